/*
 * Plays sound through SDL_mixer, with one music track and a fixed set of effect channels. Each
 * entry in _channels describes the mixer channel of the same index: which id it plays, its gain,
 * when it started and whether it is held. An effect goes from the chunk cache to a channel chosen
 * by pickChannel, and later calls find it again through channelOf. If the device cannot be opened
 * or goes away, the object turns silent and playback calls return early.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Trace.h"

namespace eng {

namespace {
// Scales 0..1 to the mixer's 0..128 with rounding: 0.7 gives 89.6, so 90. NaN becomes 0.
int mixVolume(float v) {
    v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
    return int(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() : _channels(kChannels) {
    // If audio is already running, _ownsSdlAudio stays false and the destructor leaves the
    // subsystem up for whoever started it.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            goSilent("no audio device", SDL_GetError());
            return;
        }
        _ownsSdlAudio = true;
    }
    // MP3 is what the game ships; other decoders load on demand.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        goSilent("cannot open the audio device", Mix_GetError());
        return;
    }
    // The mixer must have as many channels as _channels has entries, since both are indexed by the
    // same number.
    Mix_AllocateChannels(kChannels);
    _open = true;
}

// A machine without sound is normal, not a fault: one log line, then every call is a no-op.
void SdlMixerAudioBackend::goSilent(const char* what, const char* why) {
    // Only the first reason is logged; the silent state is not left again.
    if (_silent) return;
    _silent = true;
    notice("audio: %s (%s); the game plays silently", what, why && *why ? why : "no reason given");
}

void SdlMixerAudioBackend::deviceRemoved() {
    if (!_open || _silent) return;
    // A lost device stops consuming sound, so nothing would ever end: stop it all now.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // _open stays true, so the destructor still frees the music and chunks and closes the mixer.
    goSilent("the audio device went away", "unplugged or disabled");
}

// Playback stops before its data is freed, the data goes before the mixer closes, and the
// subsystem goes last.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        for (auto& [path, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache owns the chunk, so callers must not free it. Null means the file failed to load, now
// or earlier.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path, const std::string& name) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) reportError("audio: cannot decode \"%s\": %s", name.c_str(), Mix_GetError());
    // A failure is cached too: the file is reported once, not on every tap.
    _chunks.emplace(path, chunk);
    return chunk;
}

size_t SdlMixerAudioBackend::loadedSounds() const {
    size_t n = 0;
    for (const auto& [path, chunk] : _chunks) n += chunk != nullptr;
    return n;
}

void SdlMixerAudioBackend::releaseIdleSounds() {
    // Tests _open and not live(), so memory can still be released after the device has gone.
    if (!_open) return;
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        bool playing = false;
        // Mix_GetChunk still returns the last chunk after a channel finishes, so Mix_Playing is
        // needed too. It counts paused channels as playing, which keeps held sounds loaded.
        for (int ch = 0; ch < int(_channels.size()) && !playing; ++ch)
            playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second;
        // Failed loads stay cached, so a broken file is still reported once.
        if (it->second && !playing) {
            Mix_FreeChunk(it->second);
            it = _chunks.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlMixerAudioBackend::playMusic(const std::string& path, const std::string& name, bool loop) {
    if (!live()) return;
    // The track is halted and freed before the load, so a file that cannot be decoded leaves
    // silence and a null _music.
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        reportError("audio: cannot decode \"%s\": %s", name.c_str(), Mix_GetError());
        return;
    }
    // Music takes a count of plays, so 1 means once; Mix_PlayChannel takes a count of repeats,
    // where once is 0.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0)
        reportError("audio: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    if (live()) Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic() {
    if (live()) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (live()) Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() {
    // Mix_PlayingMusic stays true while the music is paused, hence the second test.
    return live() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float v) {
    if (live()) Mix_VolumeMusic(mixVolume(v));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path, const std::string& name) {
    if (live()) chunkFor(path, name);
}

// A sound that ends by itself leaves its id in the entry, so an id counts only while its channel
// plays. Paused channels still match.
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (_channels[size_t(ch)].id == id && Mix_Playing(ch)) return ch;
    return -1;
}

// A free channel, or else the one whose sound started first.
int SdlMixerAudioBackend::pickChannel() const {
    // With every channel busy and start numbers 7, 5, 9, the one with 5 is taken, even if it is
    // paused or held.
    int oldest = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) return ch;
        if (_channels[size_t(ch)].started < _channels[size_t(oldest)].started) oldest = ch;
    }
    return oldest;
}

void SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, const std::string& name,
                                      bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // no pitch shift in SDL_mixer
    if (!live()) return;
    Mix_Chunk* chunk = chunkFor(path, name);
    if (!chunk) return;
    int ch = pickChannel();
    // Cuts off the sound that had the channel if none was free. This has to come before
    // Mix_SetPanning, because the mixer drops a channel's panning when its sound ends.
    Mix_HaltChannel(ch);
    Channel& c = _channels[size_t(ch)];
    c.id = id;
    c.started = ++_playCount;
    // Kept without the effects volume, so setEffectsVolume can work out the level afresh.
    c.gain = gain;
    c.held = false;
    Mix_Volume(ch, mixVolume(gain * _effectsVolume));
    // Pan -1..1: the far side fades out, the near side stays full.
    pan = pan > -1.f ? (pan < 1.f ? pan : 1.f) : -1.f;
    // Pan 0.5 gives left 128 and right 255; pan -1 gives left 255 and right 0.
    auto left = Uint8(std::lround(255.f * (pan > 0.f ? 1.f - pan : 1.f)));
    auto right = Uint8(std::lround(255.f * (pan < 0.f ? 1.f + pan : 1.f)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        // Forgets the id, so later calls do not take this entry for a sound.
        c.id = 0;
        reportError("audio: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    if (!live() || id == 0) return;
    int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channels[size_t(ch)].id = 0;
    _channels[size_t(ch)].held = false;
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (!live()) return;
    Mix_HaltChannel(-1);
    for (Channel& c : _channels) {
        c.id = 0;
        c.held = false;
    }
}

bool SdlMixerAudioBackend::pauseEffect(unsigned id) {
    if (!live() || id == 0) return false;
    int ch = channelOf(id);
    if (ch < 0) return false;
    // Kept apart from _allPaused so that resumeAllEffects can tell this channel from the others
    // and skip it.
    _channels[size_t(ch)].held = true;
    Mix_Pause(ch);
    return true;
}

bool SdlMixerAudioBackend::resumeEffect(unsigned id) {
    if (!live() || id == 0) return false;
    int ch = channelOf(id);
    if (ch < 0) return false;
    if (!_channels[size_t(ch)].held) return true;  // playing already
    _channels[size_t(ch)].held = false;
    // Pause an id, pause all, then resume the id: only the hold is cleared, and the sound waits
    // for resumeAllEffects.
    if (!_allPaused) Mix_Resume(ch);  // else it goes on with the others
    return true;
}

void SdlMixerAudioBackend::pauseAllEffects() {
    _allPaused = true;
    if (live()) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    _allPaused = false;
    if (!live()) return;
    // Goes channel by channel because Mix_Resume(-1) would also wake the held ones.
    for (int ch = 0; ch < kChannels; ++ch)
        if (!_channels[size_t(ch)].held) Mix_Resume(ch);
}

void SdlMixerAudioBackend::setEffectsVolume(float v) {
    // Stored even when silent; playEffect multiplies each new gain by it.
    _effectsVolume = v;
    if (!live()) return;
    // Sounds already playing follow the new volume too.
    for (int ch = 0; ch < kChannels; ++ch)
        if (_channels[size_t(ch)].id != 0) Mix_Volume(ch, mixVolume(_channels[size_t(ch)].gain * v));
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) {
    if (!live() || id == 0) return false;
    int ch = channelOf(id);
    // channelOf also finds paused sounds, so one that is held or paused with the rest is reported
    // as not playing.
    return ch >= 0 && !Mix_Paused(ch);
}

}  // namespace eng
