// One background music track plus sound effects. The facade reports every call as an "audio"
// trace event and forwards it to a backend: SDL2_mixer for real play, or the recording backend
// for headless runs (which still opens and decodes every file so a broken one is reported).
#pragma once
#include <memory>
#include <set>
#include <string>

namespace eng {

class AudioBackend;

enum class SoundKind { Music, Effect, Voice };

class AudioEngine {
public:
    // Takes ownership; null restores the recording backend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();

    static void playBackgroundMusic(const std::string& file, bool loop = true);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static void setBackgroundMusicVolume(float v);
    static float getBackgroundMusicVolume();

    static void preloadEffect(const std::string& file);
    // A fresh id (never 0) for every play, even when the file cannot be played.
    static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f,
                               float pan = 0.f, float gain = 1.f);
    // Harmless for an id that has ended or never existed.
    static void stopEffect(unsigned id);
    static void stopAllEffects();
    // Holds one effect where it is; it stays held through pause-all and resume-all (the app
    // going to the background and back) until resumeEffect. An unknown id changes nothing and
    // leaves no trace line.
    static void pauseEffect(unsigned id);
    static void resumeEffect(unsigned id);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void setEffectsVolume(float v);
    static float getEffectsVolume();
    static bool isEffectPlaying(unsigned id);

    // A listener's volume for each kind of sound, 0..1, over the volumes the game itself sets,
    // and one mute for all; a change applies at once to the music and to every effect played
    // from then on. Reported as "audio mix music=M effects=E voice=V muted=0|1".
    static void setKindVolume(SoundKind kind, float v);
    static float getKindVolume(SoundKind kind);
    static void setMuted(bool muted);
    static bool isMuted();
    // The effect files that are spoken words (Voice); every other effect is an Effect.
    static void setVoiceFiles(std::set<std::string> files);
    static SoundKind kindOf(const std::string& effectFile);

    // Advances backend time (the recording backend ends effects by their decoded length).
    static void update(float dt);
    static void end();
};

}  // namespace eng
