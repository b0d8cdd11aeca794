// What a sound backend must do. Volumes are 0..1. Ids come from the facade.
#pragma once
#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, const std::string& name, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void preloadEffect(const std::string& path, const std::string& name) = 0;
    virtual void playEffect(unsigned id, const std::string& path, const std::string& name, bool loop,
                            float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // One effect held by id; resuming all (coming back from the background) leaves it held
    // until it is resumed by id.
    // False when no effect has that id (ended, stopped or never played): nothing changed.
    virtual bool pauseEffect(unsigned id) = 0;
    virtual bool resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual bool isEffectPlaying(unsigned id) = 0;
    virtual void update(float dt) { (void)dt; }
    // A scene has ended: let go of loaded sounds that are not playing.
    virtual void releaseIdleSounds() {}
};

}  // namespace eng
