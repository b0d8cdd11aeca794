/*
 * Checks AudioEngine from the outside: what its calls trace, what its queries answer, and how it
 * copes with files or devices that fail. The base fixture installs a recording backend whose
 * sounds age with AudioEngine::update, so those tests step time by hand. The mixer fixtures use
 * the SDL mixer instead, on the dummy driver by default or on drivers that cannot open. A trace
 * sink sorts lines into `audio` and `errors`, which the tests compare with the engine's own
 * answers. AudioEngine is static, so the fixture sets it up for each test and takes the backend
 * away afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Trace.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Steps time in whole frames, rounded to the nearest: 0.2 s is 12 updates, 0.15 s is 9 and 5 s is
// 300.
void advance(float seconds) {
    for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) AudioEngine::update(kFrame);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = FileUtils::instance().getAssetRoot();
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR "/audio");
        auto rec = std::make_unique<RecordingAudioBackend>();
        recording = rec.get();
        AudioEngine::setBackend(std::move(rec));
        // Lines of any kind but "audio" land in `errors`, notices included, so tests that mean
        // real errors look for the "error " prefix.
        Trace::setSink([this](std::string_view kind, std::string_view detail) {
            std::string line = std::string(kind) + " " + std::string(detail);
            (kind == "audio" ? audio : errors).push_back(line);
        });
        // Back to full volume, whatever an earlier test set. These two calls trace lines
        // themselves, hence the clear after them.
        AudioEngine::setBackgroundMusicVolume(1.f);
        AudioEngine::setEffectsVolume(1.f);
        audio.clear();
    }
    // The sink holds `this`, so it has to be gone before the fixture is destroyed.
    void TearDown() override {
        Trace::resetSink();
        AudioEngine::setBackend(nullptr);
        FileUtils::instance().setAssetRoot(_oldRoot);
    }
    // Counts lines that begin with "error " (rfind from position 0 is a prefix test). The quotes
    // around the name keep a longer name that merely contains this one from counting.
    int errorsNaming(const std::string& file) const {
        int n = 0;
        for (const auto& e : errors)
            if (e.rfind("error ", 0) == 0 && e.find("\"" + file + "\"") != std::string::npos) ++n;
        return n;
    }

    // The engine owns the backend; this bare pointer holds good just as long as that backend stays
    // installed.
    RecordingAudioBackend* recording = nullptr;
    std::vector<std::string> audio;
    std::vector<std::string> errors;

private:
    std::string _oldRoot;
};

// The ids are taken from the plays themselves, since other tests in the same process may have used
// some up. Pause-all and resume-all come after stop-all, so they must be traced even with no
// effect left to act on. Comparing the whole list also pins the order and shows that nothing extra
// was traced.
TEST_F(AudioTest, EveryCallEmitsItsExactEvent) {
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", true);
    AudioEngine::setBackgroundMusicVolume(0.055f);
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3", true);
    AudioEngine::stopEffect(id);
    unsigned once = AudioEngine::playEffect("tone_0_3s.mp3");
    AudioEngine::stopAllEffects();
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeAllEffects();
    AudioEngine::setEffectsVolume(0.001f);
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::resumeBackgroundMusic();
    AudioEngine::stopBackgroundMusic();
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", false);

    std::string n = std::to_string(id), m = std::to_string(once);
    std::vector<std::string> expected = {
        "audio music play \"tone_0_3s.mp3\" loop=1",
        "audio music volume 0.055",
        "audio effect play \"tone_0_3s.mp3\" id=" + n + " loop=1",
        "audio effect stop id=" + n,
        "audio effect play \"tone_0_3s.mp3\" id=" + m + " loop=0",
        "audio effect stop-all",
        "audio effect pause-all",
        "audio effect resume-all",
        "audio effect volume 0.001",
        "audio music pause",
        "audio music resume",
        "audio music stop",
        "audio music play \"tone_0_3s.mp3\" loop=0",
    };
    EXPECT_EQ(audio, expected);
    // The message is evaluated just when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 0.055f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.001f);
    // Queries and frame updates leave no trace.
    audio.clear();
    AudioEngine::isEffectPlaying(id);
    AudioEngine::isBackgroundMusicPlaying();
    AudioEngine::update(kFrame);
    EXPECT_TRUE(audio.empty());
}

// The first id can be seen only where nothing has played before. The child process hands the
// answer back as its exit code: 0 when the id was 1.
TEST_F(AudioTest, FirstEffectOfAProcessGetsIdOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, so no earlier plays
    EXPECT_EXIT(
        {
            Trace::setSink([](std::string_view, std::string_view) {});
            std::exit(AudioEngine::playEffect("tone_0_3s.mp3", true) == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A play that fails still uses up an id, so a < missing < b. The loop then stops an ended id, a
// failed one, one not given out and 0, while the looped c must go on playing. Stopping c twice
// checks that a repeat is accepted.
TEST_F(AudioTest, IdsAreFreshAndStoppingAnyIdIsHarmless) {
    unsigned a = AudioEngine::playEffect("tone_0_3s.mp3");
    unsigned missing = AudioEngine::playEffect("no_such_sound.mp3");
    unsigned b = AudioEngine::playEffect("tone_0_3s.mp3");
    EXPECT_GT(a, 0u);
    EXPECT_GT(missing, a);
    EXPECT_GT(b, missing);
    EXPECT_EQ(errorsNaming("no_such_sound.mp3"), 1);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(missing));

    advance(0.5f);  // both have ended
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    unsigned c = AudioEngine::playEffect("tone_0_3s.mp3", true);
    EXPECT_GT(c, b);
    for (unsigned id : {a, missing, b + 1000, 0u}) AudioEngine::stopEffect(id);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(c)) << "stopping other ids must not touch it";
    AudioEngine::stopEffect(c);
    AudioEngine::stopEffect(c);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(c));
}

// The tone lasts about 0.3 s: after 12 frames (0.2 s) it still plays, after 24 (0.4 s) it is over.
// The looped one is checked at 5 s, many lengths later.
TEST_F(AudioTest, EffectEndsAfterItsDecodedLength) {
    EXPECT_NEAR(recording->lengthOf(TEST_FIXTURE_DIR "/audio/tone_0_3s.mp3", "tone_0_3s.mp3"), 0.3, 0.01);
    unsigned once = AudioEngine::playEffect("tone_0_3s.mp3");
    unsigned looped = AudioEngine::playEffect("tone_0_3s.mp3", true);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(once));
    advance(0.2f);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(once));
    advance(0.2f);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(once));
    advance(4.6f);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(looped));
}

// 0.2 s of the 0.3 s are played before the pause. Had the sound aged during the 1 s pause, it
// would be over at the resume; had it started again from the beginning, it would still be playing
// 0.15 s later.
TEST_F(AudioTest, PausedEffectsDoNotAgeAndResumeWhereTheyWere) {
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3");
    advance(0.2f);
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    advance(1.f);
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(id));
    advance(0.15f);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
}

// The list is cleared after the set-up, so the two lines for `id` are the whole expected trace,
// and a line for a stopped or unknown id would break the comparison.
TEST_F(AudioTest, PauseAndResumeByIdEmitTheirLines) {
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3", true);
    unsigned ended = AudioEngine::playEffect("tone_0_3s.mp3");
    AudioEngine::stopEffect(ended);
    audio.clear();
    AudioEngine::pauseEffect(id);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    AudioEngine::resumeEffect(id);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(id));
    // Ids with no effect behind them (stopped, never played) are not reported paused or resumed.
    for (unsigned none : {ended, id + 1000}) {
        AudioEngine::pauseEffect(none);
        AudioEngine::resumeEffect(none);
    }
    std::string n = std::to_string(id);
    EXPECT_EQ(audio, (std::vector<std::string>{"audio effect pause id=" + n, "audio effect resume id=" + n}));
}

// Same timing as the pause of all effects above, but for one id: the held sound has gain 0 and
// stands still while the looped one plays on. By the last loop `held` has ended, so it serves
// there as an ended id.
TEST_F(AudioTest, EffectPausedByIdHoldsItsPlaceAndOnlyItStops) {
    unsigned held = AudioEngine::playEffect("tone_0_3s.mp3");
    unsigned other = AudioEngine::playEffect("tone_0_3s.mp3", true);
    advance(0.2f);
    AudioEngine::pauseEffect(held);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(held));
    EXPECT_EQ(recording->effectGain(held), 0.f);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(other));
    advance(1.f);  // a held sound does not age
    AudioEngine::resumeEffect(held);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(held));
    advance(0.15f);  // the 0.1 s it had left
    EXPECT_FALSE(AudioEngine::isEffectPlaying(held));
    // Unknown or ended ids change nothing.
    for (unsigned id : {0u, held, other + 1000}) {
        AudioEngine::pauseEffect(id);
        AudioEngine::resumeEffect(id);
    }
    EXPECT_TRUE(AudioEngine::isEffectPlaying(other));
}

// Pausing by id and pausing all are separate holds, and an effect plays when neither is on it.
// `held` starts under both. resumeAllEffects lifts one, so it plays after that just in the case
// where resumeEffect lifted the other meanwhile.
TEST_F(AudioTest, EffectPausedByIdStaysPausedThroughBackgroundAndBack) {
    struct Case {
        const char* name;
        bool resumeByIdInBackground;  // resumed by id while the app is away: plays once back
    };
    for (const Case& c : {Case{"held through", false}, Case{"released while away", true}}) {
        SCOPED_TRACE(c.name);
        unsigned held = AudioEngine::playEffect("tone_0_3s.mp3", true);
        unsigned other = AudioEngine::playEffect("tone_0_3s.mp3", true);
        AudioEngine::pauseEffect(held);
        AudioEngine::pauseAllEffects();  // background
        EXPECT_FALSE(AudioEngine::isEffectPlaying(other));
        if (c.resumeByIdInBackground) {
            AudioEngine::resumeEffect(held);
            EXPECT_FALSE(AudioEngine::isEffectPlaying(held)) << "still in the background";
        }
        AudioEngine::resumeAllEffects();  // foreground
        EXPECT_TRUE(AudioEngine::isEffectPlaying(other));
        EXPECT_EQ(AudioEngine::isEffectPlaying(held), c.resumeByIdInBackground);
        // In the second case the effect is already playing here, and resuming it must leave it so.
        AudioEngine::resumeEffect(held);
        EXPECT_TRUE(AudioEngine::isEffectPlaying(held));
        AudioEngine::stopAllEffects();
    }
}

// Music without a loop follows the effects' timing and is over by 0.4 s. The looped piece still
// plays at 5 s, so the false answers after it come from the pause and the stop, not from the tone
// running out.
TEST_F(AudioTest, MusicOnceEndsLoopedGoesOnPauseStops) {
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", false);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    advance(0.2f);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    advance(0.2f);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());

    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", true);
    advance(5.f);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
}

TEST_F(AudioTest, EachKindOfSoundHasAListenersVolumeAndOneMuteSilencesAll) {
    AudioEngine::setBackgroundMusicVolume(0.5f);
    AudioEngine::setKindVolume(SoundKind::Music, 0.4f);
    EXPECT_FLOAT_EQ(recording->musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 0.5f);  // the game's own volume stays
    AudioEngine::setKindVolume(SoundKind::Effect, 0.8f);
    AudioEngine::setKindVolume(SoundKind::Voice, 0.3f);
    const unsigned effect = AudioEngine::playEffect("tone_0_3s.mp3", true, 1.f, 0.f, 0.5f);
    EXPECT_FLOAT_EQ(recording->effectGain(effect), 0.4f);
    // The file name decides the kind: once listed as a voice, the same tone takes the voice volume
    // 0.3 and not the effects' 0.8.
    AudioEngine::setVoiceFiles({"tone_0_3s.mp3"});  // now a spoken word
    const unsigned voice = AudioEngine::playEffect("tone_0_3s.mp3", true);
    EXPECT_FLOAT_EQ(recording->effectGain(voice), 0.3f);
    // Muting leaves the set volumes as they were, so music comes back at 0.2 afterwards. An effect
    // begun while muted has gain 0.
    AudioEngine::setMuted(true);
    EXPECT_FLOAT_EQ(recording->musicVolume(), 0.f);
    EXPECT_FLOAT_EQ(recording->effectGain(AudioEngine::playEffect("tone_0_3s.mp3", true)), 0.f);
    AudioEngine::setMuted(false);
    EXPECT_FLOAT_EQ(recording->musicVolume(), 0.2f);
    EXPECT_NE(std::find(audio.begin(), audio.end(), "audio mix music=0.40 effects=0.80 voice=0.30 muted=1"), audio.end());
    AudioEngine::end();  // the mix goes with the run
    EXPECT_FLOAT_EQ(AudioEngine::getKindVolume(SoundKind::Voice), 1.f);
    EXPECT_FALSE(AudioEngine::isMuted());
    // The list of voice files is emptied too, so the tone counts as an effect again.
    EXPECT_EQ(AudioEngine::kindOf("tone_0_3s.mp3"), SoundKind::Effect);
}

// A volume change reaches effects already playing: gain 0.5 times volume 0.001 is 0.0005. Music
// has its own volume, which the effects' 0.001 does not touch.
TEST_F(AudioTest, EffectsVolumeScalesGainOfPlayingEffects) {
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3", true, 1.f, 0.f, 0.5f);
    EXPECT_FLOAT_EQ(recording->effectGain(id), 0.5f);
    AudioEngine::setEffectsVolume(0.001f);
    EXPECT_FLOAT_EQ(recording->effectGain(id), 0.0005f);
    AudioEngine::setBackgroundMusicVolume(0.055f);
    EXPECT_FLOAT_EQ(recording->musicVolume(), 0.055f);
}

// A file that cannot be decoded still yields an id above 0, so callers can stop it like any other.
// The failure is remembered, which is why the second play adds no report. The count is taken
// before the music call, so it covers effects alone.
TEST_F(AudioTest, BrokenFilesAreReportedOnceAndPlayGoesOn) {
    for (const char* file : {"broken.mp3", "garbage.mp3"}) {
        SCOPED_TRACE(file);
        errors.clear();
        unsigned id = AudioEngine::playEffect(file);
        EXPECT_GT(id, 0u);
        EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
        AudioEngine::stopEffect(id);
        AudioEngine::playEffect(file);  // decoded once: no second report
        // The message checks for an empty list, since with no report at all there would be no
        // front() to show.
        EXPECT_EQ(errorsNaming(file), 1) << (errors.empty() ? "" : errors.front());

        AudioEngine::playBackgroundMusic(file, true);
        EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());

        unsigned good = AudioEngine::playEffect("tone_0_3s.mp3");
        EXPECT_TRUE(AudioEngine::isEffectPlaying(good));
    }
}

// Runs against the SDL mixer. The base SetUp is still needed for the sink, asset root and volumes,
// but its recording backend is replaced, so `recording` must not be used in these tests.
class SdlMixerTest : public AudioTest {
protected:
    void SetUp() override {
        // SDL reads the driver name when its audio starts, so this comes before the mixer is made.
        // The last argument, 0, keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioTest::SetUp();
        auto mixer = std::make_unique<SdlMixerAudioBackend>();
        backend = mixer.get();
        AudioEngine::setBackend(std::move(mixer));
    }
    // Owned by AudioEngine; kept to reach the mixer's own methods, such as releaseIdleSounds and
    // deviceRemoved.
    SdlMixerAudioBackend* backend = nullptr;
};

// `a` loops and goes silent through stopEffect, while `b` runs out by itself. Stopping `a` again
// and stopping an unknown id must raise no error, which the check at the end covers.
TEST_F(SdlMixerTest, PlaysStopsAndEndsEffects) {
    ASSERT_TRUE(backend->isOpen()) << (errors.empty() ? "" : errors.front());
    unsigned a = AudioEngine::playEffect("tone_0_3s.mp3", true, 2.f, -0.5f, 0.8f);
    unsigned b = AudioEngine::playEffect("tone_0_3s.mp3");
    EXPECT_TRUE(AudioEngine::isEffectPlaying(a));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::setEffectsVolume(0.5f);
    AudioEngine::stopEffect(a);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopEffect(a);
    AudioEngine::stopEffect(b + 1000);

    // The mixer consumes the sound in real time even on the dummy driver.
    auto start = std::chrono::steady_clock::now();
    // The 3 s limit, about ten times the tone's length, turns a sound that never ends into a
    // failed check and not a hang.
    while (AudioEngine::isEffectPlaying(b) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        SDL_Delay(10);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));

    // Looped, so the false answer after the pause cannot come from the tone running out.
    unsigned c = AudioEngine::playEffect("tone_0_3s.mp3", true);
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(c));
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(c));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(c));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Checks the two separate holds on the mixer and adds a change of mind: `held` is resumed while
// all effects are paused, then paused by id again, so resumeAllEffects must bring back `other`
// alone.
TEST_F(SdlMixerTest, EffectPausedByIdStaysPausedThroughBackgroundAndBack) {
    ASSERT_TRUE(backend->isOpen());
    // The mixer stamps a pause with the SDL tick count, and a stamp of 0 means "not paused".
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    unsigned held = AudioEngine::playEffect("tone_0_3s.mp3", true);
    unsigned other = AudioEngine::playEffect("tone_0_3s.mp3", true);
    AudioEngine::pauseEffect(held);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(held));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(other));
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(other));
    AudioEngine::resumeEffect(held);  // while away: waits for the others
    EXPECT_FALSE(AudioEngine::isEffectPlaying(held));
    AudioEngine::pauseEffect(held);
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(other));
    EXPECT_FALSE(AudioEngine::isEffectPlaying(held));
    AudioEngine::resumeEffect(held);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(held));
    // A channel reused by a new sound does not inherit the hold.
    AudioEngine::pauseEffect(held);
    AudioEngine::stopEffect(held);
    unsigned next = AudioEngine::playEffect("tone_0_3s.mp3", true);
    // This round of pausing and resuming would leave `next` paused if its channel still carried
    // the old hold by id.
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(next));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Plays one looped sound more than there are channels. None of them ends by itself, so the last
// play has to take the channel of the oldest, ids[0], while the rest keep theirs.
TEST_F(SdlMixerTest, BusyChannelsGiveWayToTheOldestSound) {
    ASSERT_TRUE(backend->isOpen());
    std::vector<unsigned> ids;
    for (int i = 0; i <= SdlMixerAudioBackend::kChannels; ++i) ids.push_back(AudioEngine::playEffect("tone_0_3s.mp3", true));
    EXPECT_FALSE(AudioEngine::isEffectPlaying(ids[0]));
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(AudioEngine::isEffectPlaying(ids[i])) << i;
    AudioEngine::stopEffect(ids[0]);  // its channel now plays another id: left alone
    EXPECT_TRUE(AudioEngine::isEffectPlaying(ids.back()));
}

// The broken file does not count as loaded, so the count is 1 for the tone alone. It stays 1 while
// the looped effect plays and drops to 0 once that is stopped and idle sounds are released.
TEST_F(SdlMixerTest, IdleEffectsAreFreedWhenASceneEndsPlayingOnesKept) {
    ASSERT_TRUE(backend->isOpen());
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3", true);
    AudioEngine::preloadEffect("broken.mp3");
    ASSERT_EQ(backend->loadedSounds(), 1u);
    backend->releaseIdleSounds();
    EXPECT_EQ(backend->loadedSounds(), 1u);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(id));
    AudioEngine::stopEffect(id);
    backend->releaseIdleSounds();
    EXPECT_EQ(backend->loadedSounds(), 0u);
    // Loaded again when played again; the broken file is still reported only once.
    EXPECT_TRUE(AudioEngine::isEffectPlaying(AudioEngine::playEffect("tone_0_3s.mp3")));
    AudioEngine::playEffect("broken.mp3");
    // The one report came from the preload: releasing idle sounds does not forget that the file
    // failed.
    EXPECT_EQ(errorsNaming("broken.mp3"), 1);
    AudioEngine::stopAllEffects();
}

// Preloading and then playing a broken effect gives one report, and trying the same file as music
// adds a second. Errors are cleared for each file, so the counts start from 0.
TEST_F(SdlMixerTest, MusicAndBrokenFiles) {
    ASSERT_TRUE(backend->isOpen());
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", true);
    AudioEngine::setBackgroundMusicVolume(0.055f);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(errors.empty()) << errors.front();

    for (const char* file : {"broken.mp3", "garbage.mp3"}) {
        SCOPED_TRACE(file);
        errors.clear();
        AudioEngine::preloadEffect(file);
        unsigned id = AudioEngine::playEffect(file);
        EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
        AudioEngine::stopEffect(id);
        EXPECT_EQ(errorsNaming(file), 1);
        AudioEngine::playBackgroundMusic(file, true);
        EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
        EXPECT_EQ(errorsNaming(file), 2) << "music reports its own failure";
    }
    unsigned good = AudioEngine::playEffect("tone_0_3s.mp3");
    EXPECT_TRUE(AudioEngine::isEffectPlaying(good));
}

// No sound on the machine: one log line, no error, and the game's calls stay harmless.
struct NoDevice {
    const char* driver;
    const char* file;  // for the disk driver: where it would write
    const char* says;  // what the log line gives as the cause
};
// GoogleTest finds this by the argument's type and uses it to show the parameter in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const NoDevice& d, std::ostream* os) { *os << d.driver; }

// SetUp makes no mixer: it prepares the environment, and the test then builds the backend that
// fails to open.
class SilentMixerTest : public AudioTest, public ::testing::WithParamInterface<NoDevice> {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // SDL picks its driver when audio is initialised, so a subsystem still running would take
        // no notice of the names set below.
        ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "another test left SDL audio running";
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string, as the pointer from getenv may not outlive the setenv below.
        _oldDriver = old ? old : "";
        setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
        if (GetParam().file) setenv("SDL_DISKAUDIOFILE", GetParam().file, 1);
    }
    // The base TearDown goes first and drops the backend while the settings it was made under are
    // still in place.
    void TearDown() override {
        AudioTest::TearDown();
        setenv("SDL_AUDIODRIVER", _oldDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Searches `errors`, where notices land too: the line it looks for is a notice.
    std::vector<std::string> silentLines() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.find("plays silently") != std::string::npos) out.push_back(e);
        return out;
    }

private:
    std::string _oldDriver;
};

// Walks through the calls a game makes and expects nothing to play and nothing to be reported as
// an error, so the log holds just the one notice from the failed start.
TEST_P(SilentMixerTest, RunsSilentlyWithOneLogLine) {
    auto mixer = std::make_unique<SdlMixerAudioBackend>();
    SdlMixerAudioBackend* backend = mixer.get();
    AudioEngine::setBackend(std::move(mixer));
    EXPECT_TRUE(backend->isSilent());
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", true);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    unsigned id = AudioEngine::playEffect("tone_0_3s.mp3", true);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    AudioEngine::pauseEffect(id);
    AudioEngine::resumeEffect(id);
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeAllEffects();
    AudioEngine::stopEffect(id);
    AudioEngine::stopAllEffects();
    AudioEngine::playEffect("broken.mp3");  // not even decoded, so not reported
    backend->deviceRemoved();               // nothing open: no second line
    ASSERT_EQ(silentLines().size(), 1u);
    // The line has to start with this case's cause, for example `notice audio: no audio device (`.
    // What follows the bracket is left open.
    EXPECT_EQ(silentLines()[0].rfind(std::string("notice audio: ") + GetParam().says + " (", 0), 0u) << silentLines()[0];
    for (const auto& e : errors) EXPECT_NE(e.rfind("error ", 0), 0u) << e;
}

// Two ways to fail: a driver name SDL does not know, and the disk driver, which cannot open its
// output in a folder that does not exist. The lambda names the cases by whether a file is set,
// which gives the distinct test names GoogleTest needs.
INSTANTIATE_TEST_SUITE_P(NoDevice, SilentMixerTest,
                         ::testing::Values(NoDevice{"no-such-driver", nullptr, "no audio device"},
                                           NoDevice{"disk", "/nonexistent-folder/toyphone-audio.raw",
                                                    "cannot open the audio device"}),
                         [](const auto& info) { return std::string(info.param.file ? "DeviceFailsToOpen" : "NoDriver"); });

// Starts with a working device and looped sounds, so the false answers afterwards come from the
// removal. The second deviceRemoved must not log again, and a later play stays silent without an
// error.
TEST_F(SdlMixerTest, DeviceThatGoesAwayStopsEverySoundAndLogsOnce) {
    ASSERT_TRUE(backend->isOpen());
    EXPECT_FALSE(backend->isSilent());
    AudioEngine::playBackgroundMusic("tone_0_3s.mp3", true);
    unsigned looped = AudioEngine::playEffect("tone_0_3s.mp3", true);
    ASSERT_TRUE(AudioEngine::isEffectPlaying(looped));
    backend->deviceRemoved();
    backend->deviceRemoved();
    EXPECT_TRUE(backend->isSilent());
    EXPECT_FALSE(AudioEngine::isEffectPlaying(looped));
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    unsigned later = AudioEngine::playEffect("tone_0_3s.mp3");
    EXPECT_FALSE(AudioEngine::isEffectPlaying(later));
    int lines = 0;
    for (const auto& e : errors) lines += e.find("went away") != std::string::npos;
    EXPECT_EQ(lines, 1);
    for (const auto& e : errors) EXPECT_NE(e.rfind("error ", 0), 0u) << e;
}

}  // namespace
