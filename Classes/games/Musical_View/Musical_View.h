// Game 11: five toy instruments played by touch (piano, xylophone, drum kit, trumpet, guitar),
// one shown at a time; two arrows slide the instrument layers in and out under a title. The
// piano also carries five song buttons that replace the background music by a looped song, and
// a sixth button that switches the music off and on. No goal, no celebration.
// The music toggle keeps its state in its tag: 1 means switched off by the toggle.
// The piano, which holds the songs' state, is built at the start; each other instrument is built
// as it slides in (its pictures decoded on a worker while the finger is on the arrow) and
// emptied once it has slid away, so the pictures of one or two instruments are held, not five.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Layer;
class Sprite;
}  // namespace eng

class Musical_View : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    enum Instrument { kPiano = 1, kXylophone, kDrum, kTrumpet, kGuitar };
    static constexpr int kWhiteKeys = 8;
    static constexpr int kPianoKeys = 13;
    static constexpr int kSongButtons = 6;  // 1..5 songs, 6 the music toggle
    static constexpr int kMusicToggle = 6;
    static constexpr int kBars = 8;
    static constexpr int kDrums = 9;
    static constexpr int kTrumpetKeys = 8;
    static constexpr int kStrings = 8;
    static constexpr int kNotePictures = 13;
    static constexpr int kToggleOff = 1;         // the toggle's tag while the music is off
    static constexpr float kSongVolume = 0.1f;   // app music under a song or switched off
    static constexpr float kTrumpetKeyX = 366.21f;
    static constexpr float kTrumpetPushedX = 376.21f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr uint8_t kHeldOpacity = 180;
    static constexpr uint8_t kArrowIdle = 200;   // an arrow at this opacity does not answer

    static const char* titleOf(int instrument);
    // The pictures instrument `instrument` is built of (the piano's apart).
    static std::vector<std::string> picturesOf(int instrument);

private:
    void preloadSounds();
    // Builds instrument `instrument` on its layer, unless it is built.
    void buildInstrument(int instrument);
    // Empties the layer of an instrument that has slid away (never the piano or the one shown).
    void emptyInstrument(int instrument);
    void prefetchInstrument(int instrument);
    void buildPiano(eng::Layer* layer);
    void buildXylophone(eng::Layer* layer);
    void buildDrums(eng::Layer* layer);
    void buildTrumpet(eng::Layer* layer);
    void buildGuitar(eng::Layer* layer);

    // Touch begin on the instrument shown.
    void beginPiano();
    int pianoKeyUnderFinger() const;  // 9..13 black, 1..8 white, 0 none
    void beginXylophone();
    void beginDrum();
    void beginTrumpet();
    void beginGuitar();
    // Glissando: the first part under the finger that is not the held one is played.
    void glidePiano();
    void glideXylophone();
    void glideGuitar();
    void glideTrumpet();

    void pressPianoKey(int k, bool gliding);
    void releasePianoKey(int k);
    void pushTrumpetKey(int k);
    void releaseTrumpetKey(int k);
    void blowNote();
    void playSparkle(const char* file, const eng::Vec2& at);
    // Lets go of the held key, bar or string of the current instrument and clears it.
    void releaseHeld();

    void pressSongButton(int n);
    void toggleMusic();
    void startSong(int n);
    void releaseSongButton(int m);
    // The app music's volume under a song or the toggle, unless the title screen muted the app.
    static void lowerAppMusic();

    void changeInstrument(bool forward);
    // The arrow holds the touch point, is idle and at full opacity.
    bool arrowAnswers(eng::Sprite* arrow) const;

    bool contains(eng::Sprite* sprite) const;

    int Instrument_No = kPiano;
    int Last_Key = 0;
    int Active_Song = 0;
    eng::Vec2 Fit_Scale{1, 1};

    eng::Layer* Layers[kGuitar + 1] = {};  // 1-based by instrument
    bool Built[kGuitar + 1] = {};
    eng::Sprite* Background = nullptr;
    eng::Sprite* Piano_Keys[kPianoKeys + 1] = {};
    eng::Sprite* Song_Buttons[kSongButtons + 1] = {};
    eng::Sprite* Xylo_Bars[kBars + 1] = {};
    eng::Sprite* Drums[kDrums + 1] = {};
    eng::Sprite* Trumpet_Keys[kTrumpetKeys + 1] = {};
    eng::Sprite* Guitar_Buttons[kStrings + 1] = {};
    eng::Sprite* Guitar_Strings[kStrings + 1] = {};
    eng::Label* Title = nullptr;
    eng::Sprite* Next_Arrow = nullptr;
    eng::Sprite* Prev_Arrow = nullptr;
};
