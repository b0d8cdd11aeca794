// The musical instruments: what each instrument plays on touch and glide, the sliding layers
// and their titles, the song buttons and music toggle, and the two mended faults (a muted app
// stays muted; a held key is let go before its layer slides away).
#include <cmath>
#include <string>
#include <vector>

#include "Classes/shell/GameGlobals.h"
#include "engine/audio/AudioEngine.h"
#include "support/GameSceneTest.h"

namespace {

constexpr float kNext[2] = {562.6f, 83.75f};
constexpr float kPrev[2] = {89, 83.75f};
const char* const kTitles[] = {"", "PIANO", "XYLOPHONE", "DRUM", "TRUMPET", "GUITAR"};

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

class MusicalView : public GameSceneTest {
protected:
    void open() { GameSceneTest::open("Musical_View"); }
    void down(float x, float y) {
        harness->touchDown(x, y);
        harness->frames(1);
    }
    void move(float x, float y) {
        harness->touchMove(x, y);
        harness->frames(1);
    }
    void up(float x, float y) {
        harness->touchUp(x, y);
        harness->frames(1);
    }
    void tapNext() { tap(kNext[0], kNext[1]); }
    void tapPrev() { tap(kPrev[0], kPrev[1]); }
    // Arrows pulse for 0.4 s and answer only when idle; layers slide in 0.2 s.
    void goTo(int instrument) {
        for (int i = 1; i < instrument; ++i) {
            tapNext();
            wait(0.45);
        }
    }

    // The five instrument layers (plain layers at z 0 of the scene layer), each with its
    // children in order.
    struct LayerNodes {
        DumpNode layer;
        std::vector<DumpNode> children;
    };
    std::vector<LayerNodes> layers() {
        std::vector<LayerNodes> r;
        bool inside = false;
        for (const DumpNode& n : nodes()) {
            if (n.depth <= 2) {
                inside = n.depth == 2 && n.type == "Layer" && n.z == 0;
                if (inside) r.push_back({n, {}});
            } else if (inside && n.depth == 3) {
                r.back().children.push_back(n);
            }
        }
        EXPECT_EQ(r.size(), 5u);
        return r;
    }
    // Children of instrument `i` (1-based) whose picture name starts with `prefix`, in order.
    std::vector<DumpNode> parts(int instrument, const std::string& prefix) {
        std::vector<DumpNode> r;
        std::vector<LayerNodes> all = layers();
        if (all.size() < size_t(instrument)) return r;
        for (const DumpNode& n : all[size_t(instrument - 1)].children)
            if (n.name.rfind(prefix, 0) == 0) r.push_back(n);
        return r;
    }
    int count(const std::string& prefix) {
        int c = 0;
        for (const DumpNode& n : nodes()) c += n.name.rfind(prefix, 0) == 0;
        return c;
    }
    size_t mark() const { return out().size(); }
    // Lines since `from` containing `text`.
    std::vector<std::string> since(size_t from, const std::string& text) const {
        std::vector<std::string> r;
        for (size_t i = from; i < out().size(); ++i)
            if (detailOf(out()[i]).find(text) != std::string::npos) r.push_back(detailOf(out()[i]));
        return r;
    }
    // The effects played since `from`, file names in order.
    std::vector<std::string> effects(size_t from) const {
        std::vector<std::string> r;
        for (const std::string& l : since(from, "audio effect play \"")) {
            size_t a = l.find('"') + 1;
            r.push_back(l.substr(a, l.find('"', a) - a));
        }
        return r;
    }
    std::string title() {
        for (const DumpNode& n : nodes())
            if (n.type == "Label" && n.depth == 2) return n.name;
        return "";
    }

    static void expectHeld(const DumpNode& n) {
        EXPECT_EQ(n.opacity, 180) << n.name;
        EXPECT_EQ(n.r, 166) << n.name;
    }
    static void expectFree(const DumpNode& n) {
        EXPECT_EQ(n.opacity, 255) << n.name;
        EXPECT_EQ(n.r, 255) << n.name;
        EXPECT_EQ(n.g, 255) << n.name;
    }
};

// ---------------------------------------------------------------- layout

TEST_F(MusicalView, OpensOnThePianoWithTheOtherLayersParkedLeftAndNotYetBuilt) {
    open();
    std::vector<LayerNodes> all = layers();
    ASSERT_EQ(all.size(), 5u);
    const float startX[] = {0, -640, -1140, -640, -640};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(all[i].layer.x, startX[i]) << "layer " << i + 1;
        EXPECT_FLOAT_EQ(all[i].layer.y, 0) << "layer " << i + 1;
        if (i > 0) {
            EXPECT_TRUE(all[i].children.empty()) << "layer " << i + 1;
        }
    }
    EXPECT_EQ(title(), "PIANO");
    EXPECT_EQ(node("Instument_bg.png").z, 0);
    EXPECT_EQ(node("Main_Phone_1.png").z, 3);
    EXPECT_EQ(count("Phone_Frame.png"), 0);
    EXPECT_EQ(count("Phone_SCREEN.png"), 0);

    // Piano: white keys stacked from y 845, each one unit over the next, tags 1..8; black
    // keys tagged 0; all six buttons bright.
    std::vector<DumpNode> keys = parts(1, "Pianokey_");
    ASSERT_EQ(keys.size(), 13u);
    float y = 845;
    for (int k = 1; k <= 8; ++k) {
        const DumpNode& key = keys[size_t(k - 1)];
        EXPECT_EQ(key.name, numbered("Pianokey_%d_1.png", k));
        EXPECT_EQ(key.tag, k);
        EXPECT_FLOAT_EQ(key.x, 245);
        EXPECT_NEAR(key.y, y, 0.01);
        y = y - key.height + 1;
    }
    const float blackY[] = {803.86f, 709.03f, 528.04f, 434.66f, 346.57f};
    for (int k = 9; k <= 13; ++k) {
        EXPECT_EQ(keys[size_t(k - 1)].name, "Pianokey_0_1.png");
        EXPECT_EQ(keys[size_t(k - 1)].tag, 0);
        EXPECT_NEAR(keys[size_t(k - 1)].y, blackY[k - 9], 0.01);
    }
    std::vector<DumpNode> buttons = parts(1, "Piano_music");
    ASSERT_EQ(buttons.size(), 6u);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(buttons[size_t(n - 1)].name, numbered("Piano_music%d_2.png", n));
}

TEST_F(MusicalView, EachInstrumentIsLaidOutAsItSlidesIn) {
    open();
    // Xylophone bars 12 apart from y 842.85; trumpet keys hang from their left ends, 6 apart.
    goTo(2);
    std::vector<DumpNode> bars = parts(2, "Xylophone_");
    float y = 842.85f;
    bars.erase(bars.begin(), bars.begin() + 2);  // the two stands
    ASSERT_EQ(bars.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(bars[size_t(k - 1)].y, y, 0.01) << "bar " << k;
        if (k > 1) {
            EXPECT_LT(bars[size_t(k - 1)].width, bars[size_t(k - 2)].width) << "lower notes are longer";
        }
        y = y - bars[size_t(k - 1)].height - 12;
    }
    tapNext();
    wait(0.45);
    EXPECT_EQ(parts(3, "Drum_").size(), 9u);
    tapNext();
    wait(0.45);
    std::vector<DumpNode> trumpet = parts(4, "Trumpet");
    ASSERT_EQ(trumpet.size(), 9u);
    EXPECT_EQ(trumpet.back().name, "Trumpet.png");  // the body covers the keys' left ends
    y = 633.46f;
    for (int k = 1; k <= 8; ++k) {
        const DumpNode& key = trumpet[size_t(k - 1)];
        EXPECT_FLOAT_EQ(key.anchorX, 0);
        EXPECT_NEAR(key.x, 366.21, 0.01);
        EXPECT_NEAR(key.y, y, 0.01);
        y = y - key.height - 6;
    }
    // Guitar: buttons and strings alternate after the body.
    tapNext();
    wait(0.45);
    std::vector<DumpNode> guitar = layers()[4].children;
    ASSERT_FALSE(guitar.empty());
    EXPECT_EQ(guitar[0].name, "Guitar.png");
    ASSERT_EQ(guitar.size(), 17u);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(guitar[size_t(2 * k - 1)].name, numbered("Guitar_btn%d.png", k));
        EXPECT_EQ(guitar[size_t(2 * k)].name, numbered("Guitar_Thred%d.png", k));
    }
}

// ---------------------------------------------------------------- piano

TEST_F(MusicalView, EachPianoKeyPlaysItsNoteWithAPressedPictureAndASparkle) {
    open();
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("white key " + std::to_string(k));
        const DumpNode key = parts(1, "Pianokey_")[size_t(k - 1)];
        const size_t from = mark();
        down(180, key.y);  // left of the black keys
        EXPECT_EQ(effects(from), std::vector<std::string>{numbered("Piano_white%d.mp3", k)});
        EXPECT_EQ(parts(1, "Pianokey_")[size_t(k - 1)].name, numbered("Pianokey_%d_2.png", k));
        up(180, key.y);
        const DumpNode after = parts(1, "Pianokey_")[size_t(k - 1)];
        EXPECT_EQ(after.name, numbered("Pianokey_%d_1.png", k));
        expectFree(after);
    }
    EXPECT_GE(count("Pianotap1.plist"), 1);
}

TEST_F(MusicalView, ABlackKeyPlaysItsOwnNoteAndAFingerRestingOnItHoldsThatOneNote) {
    // The black keys are drawn over the white keys: a touch on one plays the black note, and a
    // finger that rests there (small moves, as a real finger makes) plays nothing more.
    for (int k = 9; k <= 13; ++k) {
        SCOPED_TRACE("black key " + std::to_string(k));
        open();
        const DumpNode black = parts(1, "Pianokey_")[size_t(k - 1)];
        const size_t from = mark();
        down(black.x, black.y);
        for (int i = 0; i < 12; ++i) move(black.x + float(i % 3) * 3 - 3, black.y + float(i % 2) * 4 - 2);
        EXPECT_EQ(effects(from), std::vector<std::string>{numbered("Piano_white%d.mp3", k)});
        std::vector<DumpNode> keys = parts(1, "Pianokey_");
        EXPECT_EQ(keys[size_t(k - 1)].name, "Pianokey_0_2.png");
        for (int w = 1; w <= 8; ++w) EXPECT_EQ(keys[size_t(w - 1)].name, numbered("Pianokey_%d_1.png", w));
        up(black.x, black.y);
        keys = parts(1, "Pianokey_");
        EXPECT_EQ(keys[size_t(k - 1)].name, "Pianokey_0_1.png");
        expectFree(keys[size_t(k - 1)]);
    }
}

TEST_F(MusicalView, AGlideFromABlackKeyOntoTheWhiteKeyBesideItPlaysTheWhiteNote) {
    open();
    const DumpNode black = parts(1, "Pianokey_")[8];  // key 9, over white keys 1 and 2
    size_t from = mark();
    down(black.x, black.y);
    move(black.x - 30, black.y);
    move(180, black.y);
    const std::vector<std::string> played = effects(from);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "Piano_white9.mp3");
    EXPECT_TRUE(played[1] == "Piano_white1.mp3" || played[1] == "Piano_white2.mp3") << played[1];
    std::vector<DumpNode> keys = parts(1, "Pianokey_");
    EXPECT_EQ(keys[8].name, "Pianokey_0_1.png");
    expectFree(keys[8]);
    up(180, black.y);
}

TEST_F(MusicalView, AGlideDownThePianoPlaysEveryWhiteKeyOnceAndHoldsOnlyTheLast) {
    open();
    std::vector<DumpNode> keys = parts(1, "Pianokey_");
    const size_t from = mark();
    down(180, keys[0].y);
    for (int k = 1; k <= 8; ++k) {
        move(180, keys[size_t(k - 1)].y - 10);  // every move of the finger
        move(180, keys[size_t(k - 1)].y + 10);
    }
    std::vector<std::string> expected;
    for (int k = 1; k <= 8; ++k) expected.push_back(numbered("Piano_white%d.mp3", k));
    EXPECT_EQ(effects(from), expected);
    keys = parts(1, "Pianokey_");
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(keys[size_t(k - 1)].name, numbered("Pianokey_%d_1.png", k));
        expectFree(keys[size_t(k - 1)]);
    }
    EXPECT_EQ(keys[7].name, "Pianokey_8_2.png");
    expectHeld(keys[7]);
}

// ---------------------------------------------------------------- songs

class MusicalSongs : public MusicalView {
protected:
    DumpNode button(int n) { return parts(1, "Piano_music")[size_t(n - 1)]; }
    void tapButton(int n) {
        const DumpNode b = button(n);
        tap(b.x, b.y);
    }
};

TEST_F(MusicalSongs, ASongButtonReplacesTheAppMusicByItsLoopedSong) {
    open();
    size_t from = mark();
    tapButton(1);
    EXPECT_EQ(effects(from), std::vector<std::string>{"Btn_tap.mp3"});
    EXPECT_EQ(since(from, "music volume 0.100").size(), 1u);
    EXPECT_EQ(since(from, "log BgChange....Set").size(), 1u);
    EXPECT_EQ(since(from, "music play \"KeyMusic1.mp3\" loop=1").size(), 1u);
    EXPECT_EQ(since(from, "log 1").size(), 1u);
    EXPECT_TRUE(isBgChang);
    wait(0.45);
    EXPECT_EQ(button(1).opacity, 150);  // the button in use stays dimmed

    from = mark();
    tapButton(2);
    EXPECT_EQ(since(from, "music play \"KeyMusic2.mp3\" loop=1").size(), 1u);
    const DumpNode released = button(1);
    EXPECT_EQ(released.name, "Piano_music1_1.png");
    EXPECT_EQ(released.opacity, 255);
    EXPECT_FLOAT_EQ(released.scaleX, 1);
    EXPECT_EQ(released.actions, 0);
    EXPECT_EQ(button(2).name, "Piano_music2_2.png");

    // A button still pulsing does not answer.
    from = mark();
    tapButton(2);
    EXPECT_TRUE(since(from, "KeyMusic").empty());
}

TEST_F(MusicalSongs, TheToggleSwitchesTheMusicOffAndSongsThenBringBackTheAppMusic) {
    open();
    tapButton(3);
    wait(0.45);
    size_t from = mark();
    tapButton(6);
    EXPECT_EQ(since(from, "music stop").size(), 1u);
    EXPECT_EQ(since(from, "log isBgChange....").size(), 1u);
    EXPECT_EQ(since(from, "music play \"BG_Music.mp3\" loop=1").size(), 1u);
    EXPECT_EQ(since(from, "music volume 0.100").size(), 1u);
    EXPECT_EQ(since(from, "log 6").size(), 1u);
    EXPECT_FALSE(isBgChang);
    EXPECT_EQ(button(6).tag, 1);
    EXPECT_EQ(button(6).name, "Piano_music6_1.png");
    EXPECT_EQ(button(3).name, "Piano_music3_1.png");

    // A song while the music is off: the app's music restarts and the button ends bright.
    from = mark();
    tapButton(4);
    EXPECT_TRUE(since(from, "KeyMusic").empty());
    EXPECT_EQ(since(from, "music play \"BG_Music.mp3\" loop=1").size(), 1u);
    EXPECT_FALSE(isBgChang);
    wait(0.6);
    EXPECT_EQ(button(4).opacity, 255);
    EXPECT_EQ(button(4).actions, 0);

    // On again: the app's music, the volume left alone, no number logged.
    from = mark();
    tapButton(6);
    EXPECT_EQ(button(6).tag, 0);
    EXPECT_EQ(button(6).name, "Piano_music6_2.png");
    EXPECT_EQ(since(from, "music play \"BG_Music.mp3\" loop=1").size(), 1u);
    EXPECT_TRUE(since(from, "music volume").empty());
    EXPECT_TRUE(since(from, "log 6").empty());
}

// Mended fault: the song buttons and the toggle used to raise a muted app's music to 0.1.
TEST_F(MusicalSongs, AMutedAppStaysMutedWhateverTheButtonsDo) {
    open();
    isSoundOnOff = true;  // as the title screen leaves it
    eng::AudioEngine::setBackgroundMusicVolume(0.001f);
    size_t from = mark();
    tapButton(1);
    EXPECT_EQ(since(from, "music play \"KeyMusic1.mp3\" loop=1").size(), 1u);  // still starts
    wait(0.45);
    tapButton(6);
    wait(0.45);
    tapButton(2);
    EXPECT_TRUE(since(from, "music volume").empty());
    EXPECT_NEAR(eng::AudioEngine::getBackgroundMusicVolume(), 0.001f, 1e-6);
}

TEST_F(MusicalSongs, LeavingWithASongOnBringsBackTheAppMusic) {
    open();
    tapButton(5);
    ASSERT_TRUE(isBgChang);
    const size_t from = mark();
    run("key back");
    wait(0.2);
    EXPECT_EQ(since(from, "scene Loading_Screen").size(), 1u);
    EXPECT_EQ(since(from, "music play \"BG_Music.mp3\" loop=1").size(), 1u);
    EXPECT_FALSE(isBgChang);
}

// ---------------------------------------------------------------- arrows

TEST_F(MusicalView, TheArrowsSlideTheInstrumentsWithTheirTitlesAndStopAtBothEnds) {
    open();
    // Back from the piano at the start: only a pulse and a click.
    size_t from = mark();
    tapPrev();
    EXPECT_EQ(effects(from), std::vector<std::string>{"Btn_tap.mp3"});
    wait(0.45);
    EXPECT_EQ(title(), "PIANO");
    EXPECT_FLOAT_EQ(layers()[0].layer.x, 0);

    struct Step {
        bool next;
        int shown;
        float leftAt;  // where the layer just left ends
        int left;
        int nextOpacity, prevOpacity;
    };
    const Step steps[] = {
        {true, 2, 640 + 800, 1, 255, 255}, {true, 3, 640 + 500, 2, 255, 255}, {true, 4, 640 + 500, 3, 255, 255},
        {true, 5, 640 + 500, 4, 200, 255}, {false, 4, -700, 5, 255, 255},     {false, 3, -700, 4, 255, 255},
        {false, 2, -700, 3, 255, 255},     {false, 1, -700, 2, 255, 200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.next ? "next to " : "previous to ") + kTitles[s.shown]);
        s.next ? tapNext() : tapPrev();
        wait(0.45);
        EXPECT_EQ(title(), kTitles[s.shown]);
        std::vector<LayerNodes> all = layers();
        ASSERT_EQ(all.size(), 5u);
        EXPECT_FLOAT_EQ(all[size_t(s.shown - 1)].layer.x, 0);
        EXPECT_FLOAT_EQ(all[size_t(s.left - 1)].layer.x, s.leftAt);
        EXPECT_EQ(node("Color_Page_next.png").opacity, s.nextOpacity);
        if (s.shown == 5) {  // the next arrow is idle at the guitar
            from = mark();
            tapNext();
            wait(0.45);
            EXPECT_TRUE(effects(from).empty());
            EXPECT_EQ(title(), "GUITAR");
        }
    }
    // And the previous arrow is idle back on the piano.
    from = mark();
    tapPrev();
    EXPECT_TRUE(effects(from).empty());
}

// Only the piano and the instrument shown are built: one that slid away is emptied, with any
// note still flying from the trumpet, and built again when it comes back. The piano keeps a
// song's state while away.
TEST_F(MusicalView, AnInstrumentThatSlidAwayIsEmptiedAndBuiltAgainWhenItComesBack) {
    open();
    tap(node("Piano_music2_2.png").x, node("Piano_music2_2.png").y);
    wait(0.5);
    const size_t songStarted = mark();
    auto built = [&] {
        std::vector<int> r;
        std::vector<LayerNodes> all = layers();
        for (size_t i = 0; i < all.size(); ++i)
            if (!all[i].children.empty()) r.push_back(int(i) + 1);
        return r;
    };
    goTo(4);
    EXPECT_EQ(built(), (std::vector<int>{1, 4}));
    // A note in flight when the trumpet goes.
    const DumpNode key = parts(4, "Trumpet_Key_")[2];
    tap(key.x + 60, key.y);
    ASSERT_EQ(parts(4, "Music_Node").size(), 1u);
    tapNext();
    harness->frames(3);
    EXPECT_EQ(built(), (std::vector<int>{1, 4, 5})) << "both are seen while they slide";
    wait(0.45);
    EXPECT_EQ(built(), (std::vector<int>{1, 5}));
    EXPECT_EQ(count("Music_Node"), 0);
    for (int i = 4; i >= 1; --i) {
        tapPrev();
        wait(0.45);
        EXPECT_EQ(built(), (i == 1 ? std::vector<int>{1} : std::vector<int>{1, i}));
    }
    EXPECT_EQ(parts(2, "Xylophone_").size(), 0u);
    // Built again on the way back, laid out as before.
    tapNext();
    wait(0.45);
    std::vector<DumpNode> bars = parts(2, "Xylophone_");
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_NEAR(bars[2].y, 842.85, 0.01);
    // The song chosen before is still the pressed one on the piano.
    tapPrev();
    wait(0.45);
    EXPECT_EQ(node("Piano_music2_2.png").opacity, 150);
    EXPECT_TRUE(since(songStarted, "music play").empty());
    EXPECT_TRUE(since(songStarted, "music stop").empty());
}

// Arrows tapped in quick turns: the layer on its way out turns back and is not emptied.
TEST_F(MusicalView, AnInstrumentCalledBackWhileSlidingAwayStaysBuilt) {
    open();
    tapNext();
    wait(0.45);
    tapNext();  // the xylophone starts to leave for the drums
    harness->frames(3);
    tapPrev();  // and is called back before it is gone
    wait(0.45);
    EXPECT_EQ(title(), "XYLOPHONE");
    std::vector<LayerNodes> all = layers();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FLOAT_EQ(all[1].layer.x, 0);
    EXPECT_EQ(all[1].children.size(), 10u);
    EXPECT_TRUE(all[2].children.empty()) << "the drums left again";
}

// Mended fault: a key held and released over an arrow stayed pressed on the layer sliding away.
TEST_F(MusicalView, AKeyHeldOntoTheArrowIsLetGoBeforeItsLayerSlides) {
    struct Case {
        int instrument;
        const char* prefix;
        int index;  // in the parts with that prefix
        float dx;   // from the part's position to a point on it
    };
    const Case cases[] = {
        {1, "Pianokey_", 2, -65},      // white key 3
        {2, "Xylophone_", 4, 0},       // bar 3 (after the two stands)
        {4, "Trumpet_Key_", 2, 60},    // key 3, hung from its left end
        {5, "Guitar_Thred", 2, 0},     // string 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kTitles[c.instrument]);
        open();
        goTo(c.instrument);
        const DumpNode part = parts(c.instrument, c.prefix)[size_t(c.index)];
        down(part.x + c.dx, part.y);
        move(kNext[0], kNext[1]);
        up(kNext[0], kNext[1]);
        const DumpNode after = parts(c.instrument, c.prefix)[size_t(c.index)];
        expectFree(after);
        if (c.instrument == 1) {
            EXPECT_EQ(after.name, "Pianokey_3_1.png");
        }
        if (c.instrument == 4) {
            EXPECT_NEAR(after.x, 366.21, 0.01);
            EXPECT_EQ(after.actions, 0);
        }
        if (c.instrument < 5) {
            wait(0.45);
            EXPECT_EQ(title(), kTitles[c.instrument + 1]);
        }
    }
}

// ---------------------------------------------------------------- xylophone, drums

TEST_F(MusicalView, XylophoneBarsPlayOnTouchAndAlongAGlide) {
    open();
    goTo(2);
    std::vector<DumpNode> bars = parts(2, "Xylophone_");
    bars.erase(bars.begin(), bars.begin() + 2);
    size_t from = mark();
    down(323, bars[0].y);
    EXPECT_EQ(effects(from), std::vector<std::string>{"Xplophone_Key1.mp3"});
    expectHeld(parts(2, "Xylophone_")[2]);
    from = mark();
    for (int k = 1; k <= 8; ++k) move(323, bars[size_t(k - 1)].y);
    std::vector<std::string> expected;
    for (int k = 2; k <= 8; ++k) expected.push_back(numbered("Xplophone_Key%d.mp3", k));
    EXPECT_EQ(effects(from), expected);
    std::vector<DumpNode> now = parts(2, "Xylophone_");
    for (int k = 1; k <= 7; ++k) expectFree(now[size_t(k + 1)]);
    expectHeld(now[9]);
    up(323, bars[7].y);
    expectFree(parts(2, "Xylophone_")[9]);
}

TEST_F(MusicalView, EachDrumPlaysItsSoundWithAPulseAndMovesPlayNothing) {
    open();
    goTo(3);
    std::vector<DumpNode> drums = parts(3, "Drum_");
    ASSERT_EQ(drums.size(), 9u);
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE("drum " + std::to_string(k));
        size_t from = mark();
        down(drums[size_t(k - 1)].x, drums[size_t(k - 1)].y);
        EXPECT_EQ(effects(from), std::vector<std::string>{numbered("Drum_key%d.mp3", k)});
        EXPECT_EQ(parts(3, "Drum_")[size_t(k - 1)].actions, 1);
        EXPECT_GE(count("Piano_Tap.plist"), 1);
        from = mark();
        for (const DumpNode& other : drums) move(other.x, other.y);
        EXPECT_TRUE(effects(from).empty());
        up(drums[size_t(k - 1)].x, drums[size_t(k - 1)].y);
    }
    wait(0.5);
    for (const DumpNode& d : parts(3, "Drum_")) EXPECT_FLOAT_EQ(d.scaleX, 1) << d.name;
}

// ---------------------------------------------------------------- trumpet

TEST_F(MusicalView, TrumpetKeysPlayAtEveryMoveAndBlowNotesThatFlyAway) {
    open();
    goTo(4);
    const DumpNode key = parts(4, "Trumpet_Key_")[4];  // key 5
    size_t from = mark();
    down(key.x + 60, key.y);
    EXPECT_EQ(effects(from), std::vector<std::string>{"Trumpet_5.mp3"});
    EXPECT_NEAR(parts(4, "Trumpet_Key_")[4].x, 376.21, 0.01);  // pushed in
    std::vector<DumpNode> notes = parts(4, "Music_Node");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].z, 3);
    EXPECT_FLOAT_EQ(notes[0].scaleX, 0.7f);
    EXPECT_FLOAT_EQ(notes[0].anchorY, 0.1f);
    EXPECT_NEAR(notes[0].x, 320, 0.01);
    EXPECT_GE(notes[0].y, 908);
    EXPECT_LT(notes[0].y, 938 + 1);
    wait(0.12);
    EXPECT_NEAR(parts(4, "Trumpet_Key_")[4].x, 366.21, 0.01);  // and slid back in 0.1 s

    // The same key again at every move.
    from = mark();
    for (int i = 0; i < 3; ++i) move(key.x + 60 + float(i), key.y);
    EXPECT_EQ(effects(from), (std::vector<std::string>{"Trumpet_5.mp3", "Trumpet_5.mp3", "Trumpet_5.mp3"}));
    EXPECT_EQ(parts(4, "Music_Node").size(), 4u);
    up(key.x + 62, key.y);
    EXPECT_NEAR(parts(4, "Trumpet_Key_")[4].x, 366.21, 0.01);

    // Every note is gone once its flight is over.
    wait(1.3);
    EXPECT_TRUE(parts(4, "Music_Node").empty());
}

// ---------------------------------------------------------------- guitar

TEST_F(MusicalView, GuitarButtonsStrumChordsAndStringsPlayAndGlide) {
    open();
    goTo(5);
    std::vector<DumpNode> buttons = parts(5, "Guitar_btn");
    std::vector<DumpNode> strings = parts(5, "Guitar_Thred");
    ASSERT_EQ(buttons.size(), 8u);
    ASSERT_EQ(strings.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        size_t from = mark();
        tap(buttons[size_t(k - 1)].x, buttons[size_t(k - 1)].y);
        EXPECT_EQ(effects(from), std::vector<std::string>{numbered("Guitar_%d.mp3", k)}) << "button " << k;
        EXPECT_EQ(parts(5, "Guitar_btn")[size_t(k - 1)].actions, 1);
    }
    // A glide across the strings plays each once; the buttons do not answer moves.
    size_t from = mark();
    down(strings[0].x, strings[0].y);
    expectHeld(parts(5, "Guitar_Thred")[0]);
    for (int k = 2; k <= 8; ++k) move(strings[size_t(k - 1)].x, strings[size_t(k - 1)].y);
    move(buttons[3].x, buttons[3].y);
    std::vector<std::string> expected;
    for (int k = 1; k <= 8; ++k) expected.push_back(numbered("Guitar_Tar%d.mp3", k));
    EXPECT_EQ(effects(from), expected);
    std::vector<DumpNode> now = parts(5, "Guitar_Thred");
    for (int k = 1; k <= 7; ++k) expectFree(now[size_t(k - 1)]);
    expectHeld(now[7]);
    up(buttons[3].x, buttons[3].y);
    expectFree(parts(5, "Guitar_Thred")[7]);
}

}  // namespace
