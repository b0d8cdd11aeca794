// Headless audio: plays nothing, but opens and decodes every file so a broken one is reported,
// and keeps virtual time so effects end after their decoded length, as they would on a device.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

class RecordingAudioBackend : public AudioBackend {
public:
    RecordingAudioBackend() = default;
    ~RecordingAudioBackend() override;
    RecordingAudioBackend(const RecordingAudioBackend&) = delete;
    RecordingAudioBackend& operator=(const RecordingAudioBackend&) = delete;

    void playMusic(const std::string& path, const std::string& name, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float v) override { _musicVolume = v; }
    void preloadEffect(const std::string& path, const std::string& name) override;
    void playEffect(unsigned id, const std::string& path, const std::string& name, bool loop,
                    float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override { _effects.clear(); }
    bool pauseEffect(unsigned id) override;
    bool resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override { _effectsVolume = v; }
    bool isEffectPlaying(unsigned id) override;
    void update(float dt) override;

    // What a device would hear: gain x effects volume, or 0 for an effect that is not playing.
    float effectGain(unsigned id) const;
    float musicVolume() const { return _musicVolume; }
    // Length in seconds (from the streaming decoder when it can tell, else from a full decode), or
    // a negative value when the file cannot be decoded.
    double lengthOf(const std::string& path, const std::string& name);

private:
    double streamedLengthOf(const std::string& path);
    struct Effect {
        double position = 0;
        double length = 0;
        float gain = 1;
        bool loop = false;
        bool paused = false;  // by pause-all
        bool held = false;    // paused by id
        bool audible() const { return !paused && !held; }
    };
    struct Music {
        bool active = false;
        bool paused = false;
        bool loop = false;
        double position = 0;
        double length = 0;
    };
    bool openDecoder();

    std::unordered_map<std::string, double> _lengths;  // by path
    std::unordered_map<unsigned, Effect> _effects;
    Music _music;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    bool _decoderTried = false;
    bool _decoderOpen = false;
    bool _ownsSdlAudio = false;
};

}  // namespace eng
