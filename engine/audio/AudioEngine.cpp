/*
 * Calls here share one AudioState, which holds the volumes, the listener's mix, the voice list,
 * the last id and the backend. Calls that start or stop sound write a trace line and then hand the
 * work to the backend, which is made on first need. Music loudness is worked out here as game
 * volume times listener volume and pushed on each change, while for an effect the listener's part
 * goes into its gain at play time. After end() the next call that needs a backend makes a fresh
 * one.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    float musicVolume = 1.f;
    float effectsVolume = 1.f;
    unsigned lastId = 0;
    float kindVolume[3] = {1.f, 1.f, 1.f};  // by SoundKind
    bool muted = false;
    std::set<std::string> voiceFiles;
    // Muting leaves kindVolume as it is, so unmuting brings back the listener's own levels.
    float kindGain(SoundKind k) const { return muted ? 0.f : kindVolume[int(k)]; }
    // Game volume 0.5 with a listener's music volume of 0.4 gives 0.2; muted gives 0.
    float backendMusicVolume() const { return musicVolume * kindGain(SoundKind::Music); }
};

AudioState& state() {
    static AudioState s;
    return s;
}

AudioBackend& backend() {
    AudioState& s = state();
    // Empty at first use, after setBackend(null) and after end(). The stored volumes are pushed
    // because a new backend starts from its own defaults.
    if (!s.backend) {
        s.backend = std::make_unique<RecordingAudioBackend>();
        s.backend->setMusicVolume(s.backendMusicVolume());
        // Carries no listener gain: playEffect already puts that into each effect, and here it
        // would count twice.
        s.backend->setEffectsVolume(s.effectsVolume);
    }
    return *s.backend;
}

void emitAudio(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void emitAudio(const char* fmt, ...) {
    char buf[600];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    // vsnprintf returns the length the full text would have had. For 700 characters that is 700,
    // so the minimum cuts the view to the 599 that were written.
    Trace::emit("audio", std::string_view(buf, std::min(size_t(n), sizeof buf - 1)));
}

// An empty result has been reported already.
std::string resolve(const std::string& name) {
    std::string path = FileUtils::instance().fullPathFor(name);
    if (path.empty()) reportError("audio: cannot find \"%s\"", name.c_str());
    return path;
}

// Written so that NaN fails the first test and becomes 0.
float clampVolume(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }
}  // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    AudioState& s = state();
    // The old backend lets go of the device before the new one takes it.
    s.backend.reset();
    // A null b leaves the slot empty, and backend() fills it at the next use.
    s.backend = std::move(b);
    if (s.backend) {
        s.backend->setMusicVolume(s.backendMusicVolume());
        s.backend->setEffectsVolume(s.effectsVolume);
    }
}

AudioBackend* AudioEngine::getBackend() { return &backend(); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Traced before the lookup, so a request for a missing file still shows.
    emitAudio("music play \"%s\" loop=%d", file.c_str(), loop ? 1 : 0);
    std::string path = resolve(file);
    if (path.empty()) {
        backend().stopMusic();  // a new track was asked for: the old one does not go on
        return;
    }
    backend().playMusic(path, file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    emitAudio("music stop");
    backend().stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    emitAudio("music pause");
    backend().pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    emitAudio("music resume");
    backend().resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() { return backend().isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float v) {
    v = clampVolume(v);
    state().musicVolume = v;
    emitAudio("music volume %.3f", double(v));
    backend().setMusicVolume(state().backendMusicVolume());
}

float AudioEngine::getBackgroundMusicVolume() { return state().musicVolume; }

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) backend().preloadEffect(path, file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioState& s = state();
    // Past the largest unsigned value the first increment gives 0 and the second gives 1. end()
    // does not reset the counter, so ids run on from one run to the next.
    if (++s.lastId == 0) ++s.lastId;  // 0 means "no sound" to callers
    unsigned id = s.lastId;
    // The trace shows the gain as the caller passed it, before clamping and before the listener's
    // mix.
    if (gain == 1.f)
        emitAudio("effect play \"%s\" id=%u loop=%d", file.c_str(), id, loop ? 1 : 0);
    else
        emitAudio("effect play \"%s\" id=%u loop=%d gain=%.2f", file.c_str(), id, loop ? 1 : 0, double(gain));
    std::string path = resolve(file);
    // The listener's gain is fixed at this moment: gain 0.8 for a voice file at voice volume 0.5
    // goes out as 0.4 and keeps that value if the mix changes later.
    if (!path.empty()) backend().playEffect(id, path, file, loop, pitch, pan, clampVolume(gain) * s.kindGain(kindOf(file)));
    return id;
}

namespace {
void emitMix() {
    const AudioState& s = state();
    emitAudio("mix music=%.2f effects=%.2f voice=%.2f muted=%d", double(s.kindVolume[0]), double(s.kindVolume[1]),
              double(s.kindVolume[2]), s.muted ? 1 : 0);
}
}  // namespace

void AudioEngine::setKindVolume(SoundKind kind, float v) {
    AudioState& s = state();
    v = clampVolume(v);
    // Compares the clamped value, so asking for 1.5 when the volume is already 1 changes nothing
    // and writes no trace line.
    if (s.kindVolume[int(kind)] == v) return;
    s.kindVolume[int(kind)] = v;
    emitMix();
    // Effect and Voice need no push, as playEffect reads their volumes at the next play.
    if (kind == SoundKind::Music) backend().setMusicVolume(s.backendMusicVolume());
}

float AudioEngine::getKindVolume(SoundKind kind) { return state().kindVolume[int(kind)]; }

void AudioEngine::setMuted(bool muted) {
    AudioState& s = state();
    if (s.muted == muted) return;
    s.muted = muted;
    emitMix();
    backend().setMusicVolume(s.backendMusicVolume());
}

bool AudioEngine::isMuted() { return state().muted; }

void AudioEngine::setVoiceFiles(std::set<std::string> files) { state().voiceFiles = std::move(files); }

// Matches the name exactly as given to playEffect, not the resolved path, so the voice set must
// use the same spelling.
SoundKind AudioEngine::kindOf(const std::string& effectFile) {
    return state().voiceFiles.count(effectFile) ? SoundKind::Voice : SoundKind::Effect;
}

void AudioEngine::stopEffect(unsigned id) {
    emitAudio("effect stop id=%u", id);
    backend().stopEffect(id);
}

// Only an effect that exists is reported held or resumed: a line for any other id would claim
// a pause that never happened.
void AudioEngine::pauseEffect(unsigned id) {
    if (backend().pauseEffect(id)) emitAudio("effect pause id=%u", id);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (backend().resumeEffect(id)) emitAudio("effect resume id=%u", id);
}

void AudioEngine::stopAllEffects() {
    emitAudio("effect stop-all");
    backend().stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    emitAudio("effect pause-all");
    backend().pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    emitAudio("effect resume-all");
    backend().resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float v) {
    v = clampVolume(v);
    state().effectsVolume = v;
    emitAudio("effect volume %.3f", double(v));
    backend().setEffectsVolume(v);
}

float AudioEngine::getEffectsVolume() { return state().effectsVolume; }

// Id 0 is answered here without creating a backend.
bool AudioEngine::isEffectPlaying(unsigned id) { return id != 0 && backend().isEffectPlaying(id); }

void AudioEngine::update(float dt) {
    // Reads the pointer directly instead of calling backend(), so a frame tick does not create a
    // backend.
    if (AudioBackend* b = state().backend.get()) b->update(dt);
}

void AudioEngine::end() {
    AudioState& s = state();
    // The listener's mix belongs to the run that set it.
    std::fill(std::begin(s.kindVolume), std::end(s.kindVolume), 1.f);
    s.muted = false;
    s.voiceFiles.clear();
    // The mix is reset before this return, so that happens even when no backend was made. The
    // game's music and effects volumes are kept and pushed to the next backend.
    if (!s.backend) return;
    s.backend->stopAllEffects();
    s.backend->stopMusic();
    s.backend.reset();
}

}  // namespace eng
