#include "engine/audio/RecordingAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Trace.h"

namespace eng {

RecordingAudioBackend::~RecordingAudioBackend() {
    // The mixer must close before the SDL audio subsystem it runs on, and that subsystem is shut
    // down only if this object started it.
    if (_decoderOpen) Mix_CloseAudio();
    if (_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL_mixer only decodes once audio is open; the dummy driver opens it without a device.
bool RecordingAudioBackend::openDecoder() {
    // Only one attempt is made, so a failed start is reported once and later calls return false
    // quietly.
    if (_decoderTried) return _decoderOpen;
    _decoderTried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Override priority beats a driver chosen through the environment. The hint is reset right
        // after the start, so it does not affect a later audio start.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            reportError("audio: cannot start the decoder: %s", SDL_GetError());
            return false;
        }
        _ownsSdlAudio = true;
    }
    // Same format as the device backend so a shared open stays compatible.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reportError("audio: cannot start the decoder: %s", Mix_GetError());
        return false;
    }
    _decoderOpen = true;
    return true;
}

double RecordingAudioBackend::lengthOf(const std::string& path, const std::string& name) {
    auto it = _lengths.find(path);
    if (it != _lengths.end()) return it->second;
    // The streaming decoder knows the length from the file's frames at a tenth of the cost of
    // decoding it whole (measured on every sound of the game: the same length to the sample).
    double length = streamedLengthOf(path);
    if (length >= 0) {
        _lengths.emplace(path, length);
        return length;
    }
    if (openDecoder()) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
            length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
            Mix_FreeChunk(chunk);
        } else {
            reportError("audio: cannot decode \"%s\": %s", name.c_str(), Mix_GetError());
        }
    }
    // A failure is remembered too: the file is reported once, not on every play.
    _lengths.emplace(path, length);
    return length;
}

// Music files are long and effects many: the length comes from the streaming decoder, without
// decoding the whole file into memory; -1 when it cannot tell.
double RecordingAudioBackend::streamedLengthOf(const std::string& path) {
    if (!openDecoder()) return -1;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return -1;
    double length = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return length;
}

void RecordingAudioBackend::playMusic(const std::string& path, const std::string& name, bool loop) {
    double length = lengthOf(path, name);
    _music = Music{};
    if (length < 0) return;
    _music.active = true;
    _music.loop = loop;
    _music.length = length;
}

void RecordingAudioBackend::stopMusic() { _music = Music{}; }
void RecordingAudioBackend::pauseMusic() { _music.paused = true; }
void RecordingAudioBackend::resumeMusic() { _music.paused = false; }
bool RecordingAudioBackend::isMusicPlaying() { return _music.active && !_music.paused; }

void RecordingAudioBackend::preloadEffect(const std::string& path, const std::string& name) {
    lengthOf(path, name);
}

void RecordingAudioBackend::playEffect(unsigned id, const std::string& path, const std::string& name,
                                       bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    (void)pan;
    double length = lengthOf(path, name);
    if (length < 0) return;
    Effect e;
    e.length = length;
    e.loop = loop;
    e.gain = gain;
    // Using an id again replaces its entry and starts it from position 0, neither paused nor held.
    _effects[id] = e;
}

void RecordingAudioBackend::stopEffect(unsigned id) { _effects.erase(id); }

bool RecordingAudioBackend::pauseEffect(unsigned id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return false;
    it->second.held = true;
    return true;
}

bool RecordingAudioBackend::resumeEffect(unsigned id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return false;
    it->second.held = false;
    return true;
}

void RecordingAudioBackend::pauseAllEffects() {
    for (auto& [id, e] : _effects) e.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    for (auto& [id, e] : _effects) e.paused = false;
}

bool RecordingAudioBackend::isEffectPlaying(unsigned id) {
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.audible();
}

float RecordingAudioBackend::effectGain(unsigned id) const {
    auto it = _effects.find(id);
    if (it == _effects.end() || !it->second.audible()) return 0;
    // A gain of 0.5 at effects volume 0.5 gives 0.25.
    return it->second.gain * _effectsVolume;
}

void RecordingAudioBackend::update(float dt) {
    // Virtual time does not stand still for free or run backwards: zero and negative steps are
    // dropped.
    if (dt <= 0) return;
    for (auto it = _effects.begin(); it != _effects.end();) {
        Effect& e = it->second;
        // Looping effects do not advance, so they stay until stopped; paused and held ones keep
        // their position.
        if (e.audible() && !e.loop) {
            e.position += dt;
            if (e.position >= e.length) {
                // erase returns the next entry, so the increment below must be skipped; e is
                // dangling from here on.
                it = _effects.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (_music.active && !_music.paused && !_music.loop) {
        _music.position += dt;
        // Clearing the whole record also makes isMusicPlaying false. A track of length 0 ends at
        // the first positive step.
        if (_music.position >= _music.length) _music = Music{};
    }
}

}  // namespace eng
