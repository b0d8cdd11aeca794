// Real play through SDL2_mixer: one music stream and effects on a fixed set of mixer channels.
// SDL_mixer cannot shift pitch, so a pitch other than 1 plays at the normal pitch.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; when there is none or it fails to open, logs one line and every
    // call is a harmless no-op.
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const { return _open; }
    // True once the game plays without sound (no device, or it went away).
    bool isSilent() const { return _silent; }
    // The host saw the open device disappear: stop every sound and play silently from now on.
    void deviceRemoved();

    void playMusic(const std::string& path, const std::string& name, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float v) override;
    void preloadEffect(const std::string& path, const std::string& name) override;
    void playEffect(unsigned id, const std::string& path, const std::string& name, bool loop,
                    float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool pauseEffect(unsigned id) override;
    bool resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    bool isEffectPlaying(unsigned id) override;

    void releaseIdleSounds() override;
    // Decoded effects held (failed loads not counted).
    size_t loadedSounds() const;

private:
    struct Channel {
        unsigned id = 0;          // 0: nothing of ours
        unsigned long long started = 0;  // play order, to find the oldest
        float gain = 1;
        bool held = false;  // paused by id: resume-all leaves it paused
    };
    Mix_Chunk* chunkFor(const std::string& path, const std::string& name);
    int channelOf(unsigned id) const;
    int pickChannel() const;
    bool live() const { return _open && !_silent; }
    void goSilent(const char* what, const char* why);

    bool _open = false;
    bool _silent = false;
    bool _ownsSdlAudio = false;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // by path; null when it failed to load
    std::vector<Channel> _channels;
    unsigned long long _playCount = 0;
    Mix_Music* _music = nullptr;
    float _effectsVolume = 1;
    bool _allPaused = false;
};

}  // namespace eng
