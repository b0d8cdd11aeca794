/*
 * Runs a screen of five toy instruments, each in its own layer, with one on show and the others
 * parked beside it. A touch goes to the begin, glide and release methods of the instrument named
 * by Instrument_No, and Last_Key carries the held key's 1-based number between them, 0 meaning
 * none. The arrows build the neighbour if needed, slide the two layers and empty the one that
 * left, except the piano. The piano's song buttons also swap the background music, so their state
 * outlives a visit to another instrument.
 */
#include "Classes/games/Musical_View/Musical_View.h"

#include <algorithm>
#include <vector>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Entry k - kWhiteKeys - 1 belongs to piano key k, so the first black key takes entry 0. The table
// must hold kPianoKeys - kWhiteKeys entries.
const eng::Vec2 kBlackKeyPos[] = {
    {294.01f, 803.86f}, {294.01f, 709.03f}, {294.01f, 528.04f}, {294.01f, 434.66f}, {294.01f, 346.57f}};
// Button n uses entry n - 1. The drum, guitar button and string tables below are read the same
// way, so raising a count means adding a position too.
const eng::Vec2 kSongButtonPos[] = {{407.12f, 569.92f}, {382.58f, 518.9f}, {409.53f, 462.58f},
                                    {382.58f, 412.52f}, {405.2f, 354.76f}, {383.54f, 629.61f}};
const eng::Vec2 kDrumPos[] = {{265.12f, 664.75f}, {173.19f, 458.25f}, {227.1f, 245.49f},
                              {180.89f, 822.63f}, {415.31f, 615.65f}, {377.76f, 423.11f},
                              {410.98f, 806.27f}, {430.71f, 228.64f}, {540.46f, 493.39f}};
const eng::Vec2 kGuitarButtonPos[] = {{307.48f, 457.77f}, {308.45f, 509.75f}, {309.89f, 559.33f},
                                      {309.89f, 609.39f}, {310.85f, 656.57f}, {309.41f, 706.63f},
                                      {310.37f, 754.28f}, {311.33f, 799.05f}};
const eng::Vec2 kStringPos[] = {{228.54f, 274.37f}, {248.76f, 273.89f}, {270.9f, 274.85f}, {293.04f, 276.3f},
                                {314.22f, 273.89f}, {338.29f, 274.85f}, {358.51f, 274.37f}, {379.21f, 271.48f}};

// The pictures of the instruments built as they come (the piano's are its own).
constexpr const char* kXyloStandRight = "Xylophone_Stand2.png";
constexpr const char* kXyloStandLeft = "Xylophone_Stand.png";
constexpr const char* kXyloBar = "Xylophone_%d.png";
constexpr const char* kDrumPicture = "Drum_%d.png";
constexpr const char* kTrumpetKey = "Trumpet_Key_%d.png";
constexpr const char* kTrumpetBody = "Trumpet.png";
constexpr const char* kGuitarBody = "Guitar.png";
constexpr const char* kGuitarButton = "Guitar_btn%d.png";
constexpr const char* kGuitarString = "Guitar_Thred%d.png";

using GameKit::playEffect;
using GameKit::pulse;

// The grey look of a key under the finger. showFree undoes both settings, so anything added here
// needs its reverse there.
void showHeld(eng::Sprite* sprite) {
    sprite->setOpacity(Musical_View::kHeldOpacity);
    sprite->setColor(eng::Color3B::GRAY);
}

// Sets fixed values instead of undoing a change, so it may also be called for a key that was never
// greyed, as releasePianoKey does after a plain tap.
void showFree(eng::Sprite* sprite) {
    sprite->setOpacity(255);
    sprite->setColor(eng::Color3B::WHITE);
}

// One permitted move between instruments, found by the pair `from` and `forward`. The title is
// written out here as well as in titleOf, so a renamed instrument must be changed in both.
struct Slide {
    int from;
    bool forward;
    const char* title;
    float leavingX;  // W is added where `plusW`
    bool plusW;
    int arrives;
};

}  // namespace

eng::Scene* Musical_View::createScene() { return eng::createLayerScene<Musical_View>(); }

const char* Musical_View::titleOf(int instrument) {
    // Instruments count from 1, so entry 0 is a filler. A number outside piano to guitar gives an
    // empty title instead of reading past the table.
    static const char* const kTitles[] = {"", "PIANO", "XYLOPHONE", "DRUM", "TRUMPET", "GUITAR"};
    return instrument >= kPiano && instrument <= kGuitar ? kTitles[instrument] : "";
}

bool Musical_View::init() {
    if (!GameFrame::init()) return false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The layout is drawn for 640 x 1136, or 1136 x 640 when the window is wider than high. A 768
    // x 1024 window gives a scale of 1.2 across and about 0.9 up, so pictures scaled by it are
    // stretched unevenly to fit.
    const float a = win.width < win.height ? 640.f : 1136.f;
    const float b = win.width > win.height ? 640.f : 1136.f;
    Fit_Scale = eng::Vec2(win.width / a, win.height / b);

    Background = Pictures::add(this, "Instument_bg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;
    layout.frameZ = FrameLayout::kNone;
    // The body and the panel get levels above 0, where the instrument layers, title and arrows are
    // added.
    layout.bodyZ = 3;
    layout.panelZ = 2;
    buildFrame(layout);

    // Indexed by instrument, entry 0 unused. The piano starts in place and the others wait to the
    // left, so a first visit slides in from there. Later visits start from wherever the last slide
    // left the layer.
    const float startX[] = {0, 0, -win.width, -500 - win.width, -win.width, -win.width};
    for (int i = kPiano; i <= kGuitar; ++i) {
        // All five layers exist from the start, though four are empty, because changeInstrument
        // moves them and blowNote adds to one without checking for null.
        Layers[i] = eng::Layer::create();
        Layers[i]->setPosition(startX[i], 0);
        addChild(Layers[i], 0);
    }
    buildInstrument(kPiano);

    Title = eng::Label::createWithTTF(titleOf(kPiano), "POETSENONE-REGULAR.TTF", 70);
    Title->enableOutline(eng::Color4B(72, 2, 130, 255), 4);
    Title->setPosition(win.width / 2, 970);
    addChild(Title, 0);

    Next_Arrow = Pictures::add(this, "Color_Page_next.png", eng::Vec2(562.6f, 83.75f), 0);
    Prev_Arrow = Pictures::add(this, "Color_Page_next.png", eng::Vec2(89, 83.75f), 0);
    Prev_Arrow->setFlippedX(true);

    preloadSounds();
    // touchPoint and Last_Key describe a single finger, so a second simultaneous touch would
    // overwrite the first one's held key.
    registerListeners(Fingers::OneAtATime);
    fitToScreen();
    return true;
}

void Musical_View::preloadSounds() {
    // Decoded now, while the scene fades in, so no first touch of a key waits for its sound.
    struct Set {
        const char* format;
        int count;
    };
    // These names must match the ones the begin and glide methods pass to playEffect, or the
    // preloaded sound is not the one played. The guitar has two sets: one for its buttons, one for
    // its strings.
    static const Set kSets[] = {{"Piano_white%d.mp3", kPianoKeys}, {"Xplophone_Key%d.mp3", kBars},
                                {"Drum_key%d.mp3", kDrums},         {"Trumpet_%d.mp3", kTrumpetKeys},
                                {"Guitar_%d.mp3", kStrings},        {"Guitar_Tar%d.mp3", kStrings}};
    for (const Set& set : kSets)
        for (int k = 1; k <= set.count; ++k) eng::AudioEngine::preloadEffect(Pictures::numbered(set.format, k));
}

// Lists what the matching build method will load, from the same name constants, so the prefetch
// and the build cannot drift apart in spelling. A picture added to a builder has to be added here
// too. The piano gives an empty list because it is built in init and kept.
std::vector<std::string> Musical_View::picturesOf(int instrument) {
    std::vector<std::string> files;
    auto numbered = [&](const char* format, int count) {
        for (int k = 1; k <= count; ++k) files.push_back(Pictures::numbered(format, k));
    };
    switch (instrument) {
        case kXylophone:
            files = {kXyloStandRight, kXyloStandLeft};
            numbered(kXyloBar, kBars);
            break;
        case kDrum: numbered(kDrumPicture, kDrums); break;
        case kTrumpet:
            numbered(kTrumpetKey, kTrumpetKeys);
            files.push_back(kTrumpetBody);
            break;
        case kGuitar:
            files = {kGuitarBody};
            numbered(kGuitarButton, kStrings);
            numbered(kGuitarString, kStrings);
            break;
        default: break;
    }
    return files;
}

void Musical_View::buildInstrument(int instrument) {
    // Makes the call repeatable: changeInstrument asks on every move, and an instrument still
    // standing must not get a second set of sprites on top of the first.
    if (Built[instrument]) return;
    Built[instrument] = true;
    eng::Layer* layer = Layers[instrument];
    switch (instrument) {
        case kPiano: buildPiano(layer); break;
        case kXylophone: buildXylophone(layer); break;
        case kDrum: buildDrums(layer); break;
        case kTrumpet: buildTrumpet(layer); break;
        case kGuitar: buildGuitar(layer); break;
    }
}

// Runs when a leaving layer has finished its slide, to drop its pictures until the next visit.
void Musical_View::emptyInstrument(int instrument) {
    // The piano stays because its song buttons hold the music state in their tags and pictures.
    // The instrument on show is spared as well.
    if (instrument == kPiano || instrument == Instrument_No || !Built[instrument]) return;
    Built[instrument] = false;
    Layers[instrument]->removeAllChildren();  // with any note still flying from the trumpet
    // The arrays are 1-based, so count + 1 entries are cleared, index 0 included. The sprites have
    // just been removed from their layer, and contains() relies on null to skip parts that are
    // gone.
    auto clear = [](eng::Sprite** parts, int count) { std::fill(parts, parts + count + 1, nullptr); };
    switch (instrument) {
        case kXylophone: clear(Xylo_Bars, kBars); break;
        case kDrum: clear(Drums, kDrums); break;
        case kTrumpet: clear(Trumpet_Keys, kTrumpetKeys); break;
        case kGuitar:
            clear(Guitar_Buttons, kStrings);
            clear(Guitar_Strings, kStrings);
            break;
    }
}

void Musical_View::prefetchInstrument(int instrument) {
    // The callers pass Instrument_No plus or minus 1 unchecked, so one step past the guitar or
    // before the piano ends here. Built is left alone: the prefetch only warms the pictures, and
    // the sprites are still made by buildInstrument.
    if (instrument < kPiano || instrument > kGuitar || Built[instrument]) return;
    Pictures::prefetch(picturesOf(instrument));
}

void Musical_View::buildPiano(eng::Layer* layer) {
    Pictures::add(layer, "piano2.png", eng::Vec2(224.21f, 534.3f))->setScale(Fit_Scale.x, Fit_Scale.y);
    float y = 845;
    for (int k = 1; k <= kWhiteKeys; ++k) {
        eng::Sprite* key = Pictures::add(layer, Pictures::numbered("Pianokey_%d_1.png", k), eng::Vec2(245, y));
        key->setScale(Fit_Scale.x, Fit_Scale.y);
        // The tag picks the key's picture in pressPianoKey and releasePianoKey, while the index k
        // picks its sound. For a white key the two numbers are equal.
        key->setTag(k);
        Piano_Keys[k] = key;
        // Neighbouring keys share one unit of outline.
        y = y - key->getBoundingBox().size.height + 1;
    }
    for (int k = kWhiteKeys + 1; k <= kPianoKeys; ++k) {
        eng::Sprite* key = Pictures::add(layer, "Pianokey_0_1.png", kBlackKeyPos[k - kWhiteKeys - 1]);
        key->setScale(Fit_Scale.x, Fit_Scale.y);
        // The black keys share one picture pair, number 0, but keep their own index k and so their
        // own sound.
        key->setTag(0);
        Piano_Keys[k] = key;
    }
    Pictures::add(layer, "piano1.png", eng::Vec2(443.71f, 538.15f))->setScale(Fit_Scale.x, Fit_Scale.y);
    for (int n = 1; n <= kSongButtons; ++n)
        Song_Buttons[n] =
            Pictures::add(layer, Pictures::numbered("Piano_music%d_2.png", n), kSongButtonPos[n - 1]);
}

void Musical_View::buildXylophone(eng::Layer* layer) {
    Pictures::add(layer, kXyloStandRight, eng::Vec2(419.16f, 510.23f));
    Pictures::add(layer, kXyloStandLeft, eng::Vec2(228.54f, 510.23f));
    float y = 842.85f;
    for (int k = 1; k <= kBars; ++k) {
        eng::Sprite* bar = Pictures::add(layer, Pictures::numbered(kXyloBar, k), eng::Vec2(323, y));
        bar->setScale(Fit_Scale.x, Fit_Scale.y);
        Xylo_Bars[k] = bar;
        // The step uses the height after scaling, so setScale must come first. With a bar 60 high
        // on screen the centres go 842.85, 770.85 and so on, leaving a gap of 12 between bars of
        // equal height.
        y = y - bar->getBoundingBox().size.height - 12;
    }
}

void Musical_View::buildDrums(eng::Layer* layer) {
    for (int k = 1; k <= kDrums; ++k)
        Drums[k] = Pictures::add(layer, Pictures::numbered(kDrumPicture, k), kDrumPos[k - 1]);
}

void Musical_View::buildTrumpet(eng::Layer* layer) {
    float y = 633.46f;
    for (int k = 1; k <= kTrumpetKeys; ++k) {
        eng::Sprite* key =
            Pictures::add(layer, Pictures::numbered(kTrumpetKey, k), eng::Vec2(kTrumpetKeyX, y));
        // Anchored at the left edge, so kTrumpetKeyX and kTrumpetPushedX are positions of that
        // edge and keys of different lengths line up.
        key->setAnchorPoint(eng::Vec2(0, 0.5f));
        key->setScale(Fit_Scale.x, Fit_Scale.y);
        Trumpet_Keys[k] = key;
        y = y - key->getBoundingBox().size.height - 6;
    }
    // Added after the keys, unlike the guitar's body, which goes in before its buttons and
    // strings.
    Pictures::add(layer, kTrumpetBody, eng::Vec2(321.44f, 510.23f));
}

void Musical_View::buildGuitar(eng::Layer* layer) {
    Pictures::add(layer, kGuitarBody, eng::Vec2(305.08f, 518.42f));
    for (int k = 1; k <= kStrings; ++k) {
        Guitar_Buttons[k] = Pictures::add(layer, Pictures::numbered(kGuitarButton, k), kGuitarButtonPos[k - 1]);
        Guitar_Strings[k] = Pictures::add(layer, Pictures::numbered(kGuitarString, k), kStringPos[k - 1]);
    }
}

// A null sprite counts as not hit, which covers instruments not built yet or already emptied. The
// box is in the layer's coordinates, which match the parent's when the layer rests at 0.
bool Musical_View::contains(eng::Sprite* sprite) const {
    return sprite && sprite->getBoundingBox().containsPoint(touchPoint);
}

// ------------------------------------------------------------------ touch begin

bool Musical_View::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // The base class goes first because everything below reads touchPoint, which none of these
    // methods sets.
    GameFrame::onTouchBegan(touch, event);
    // The instrument an arrow brings decodes while the finger is down.
    if (arrowAnswers(Next_Arrow)) prefetchInstrument(Instrument_No + 1);
    if (arrowAnswers(Prev_Arrow)) prefetchInstrument(Instrument_No - 1);
    switch (Instrument_No) {
        case kPiano: beginPiano(); break;
        case kXylophone: beginXylophone(); break;
        case kDrum: beginDrum(); break;
        case kTrumpet: beginTrumpet(); break;
        case kGuitar: beginGuitar(); break;
    }
    // Claims the touch even when nothing was hit, so that a finger put down beside the keys can
    // still glide onto them and the lift reaches the arrows.
    return true;
}

void Musical_View::beginPiano() {
    for (int n = 1; n <= kSongButtons; ++n) {
        if (GameKit::tappedIdle(Song_Buttons[n], touchPoint)) {
            pressSongButton(n);
            break;
        }
    }
    // The keys answer too, even under a button.
    if (const int k = pianoKeyUnderFinger()) pressPianoKey(k, false);
}

// Returns the key's 1-based number, or 0 when the finger is on none.
int Musical_View::pianoKeyUnderFinger() const {
    // The black keys are drawn over the white ones, so they are asked first.
    for (int k = kWhiteKeys + 1; k <= kPianoKeys; ++k)
        if (contains(Piano_Keys[k])) return k;
    for (int k = 1; k <= kWhiteKeys; ++k)
        if (contains(Piano_Keys[k])) return k;
    return 0;
}

void Musical_View::beginXylophone() {
    for (int k = 1; k <= kBars; ++k) {
        if (!contains(Xylo_Bars[k])) continue;
        playEffect(Pictures::numbered("Xplophone_Key%d.mp3", k));
        showHeld(Xylo_Bars[k]);
        playSparkle("Pianotap1.plist", Xylo_Bars[k]->getPosition());
        // Remembered so that a glide to another bar, or the lift, can take the grey off this one.
        Last_Key = k;
        return;
    }
}

// A drum only pulses, so Last_Key stays 0 and the lift has nothing to undo.
void Musical_View::beginDrum() {
    for (int k = 1; k <= kDrums; ++k) {
        if (!contains(Drums[k])) continue;
        playSparkle("Piano_Tap.plist", Drums[k]->getPosition());
        playEffect(Pictures::numbered("Drum_key%d.mp3", k));
        Drums[k]->runAction(pulse());
        return;
    }
}

void Musical_View::beginTrumpet() {
    for (int k = 1; k <= kTrumpetKeys; ++k) {
        if (!contains(Trumpet_Keys[k])) continue;
        blowNote();
        playEffect(Pictures::numbered("Trumpet_%d.mp3", k));
        Last_Key = k;
        pushTrumpetKey(k);
        return;
    }
}

// Each round asks button k and then string k, and the first hit ends the search. A button sets no
// Last_Key, so a glide from it onto a string finds nothing to free.
void Musical_View::beginGuitar() {
    for (int k = 1; k <= kStrings; ++k) {
        if (contains(Guitar_Buttons[k])) {
            playEffect(Pictures::numbered("Guitar_%d.mp3", k));
            Guitar_Buttons[k]->runAction(pulse());
            return;
        }
        if (contains(Guitar_Strings[k])) {
            playEffect(Pictures::numbered("Guitar_Tar%d.mp3", k));
            showHeld(Guitar_Strings[k]);
            Last_Key = k;
            return;
        }
    }
}

// The first touch shows only the pressed picture; a key reached by gliding is greyed too. White
// key 3 takes Pianokey_3_2.png and Piano_white3.mp3, while a black key takes Pianokey_0_2.png with
// the sound of its own number.
void Musical_View::pressPianoKey(int k, bool gliding) {
    eng::Sprite* key = Piano_Keys[k];
    key->setTexture(Pictures::numbered("Pianokey_%d_2.png", key->getTag()));
    playSparkle("Pianotap1.plist", key->getPosition());
    playEffect(Pictures::numbered("Piano_white%d.mp3", k));
    if (gliding) showHeld(key);
    Last_Key = k;
}

void Musical_View::releasePianoKey(int k) {
    eng::Sprite* key = Piano_Keys[k];
    key->setTexture(Pictures::numbered("Pianokey_%d_1.png", key->getTag()));
    showFree(key);
}

void Musical_View::pushTrumpetKey(int k) {
    eng::Sprite* key = Trumpet_Keys[k];
    // The move below is relative, so a push still running would add its remainder to the new one.
    // Stopping it and setting the start position makes the key end exactly 10 left of
    // kTrumpetPushedX.
    key->stopAllActions();
    key->setPositionX(kTrumpetPushedX);
    key->runAction(eng::MoveBy::create(0.1f, eng::Vec2(-10, 0)));
}

void Musical_View::releaseTrumpetKey(int k) {
    // A push lasts 0.1 s and a quick tap can end sooner. Without the stop it would go on shifting
    // the key after it was put back.
    Trumpet_Keys[k]->stopAllActions();
    Trumpet_Keys[k]->setPositionX(kTrumpetKeyX);
}

void Musical_View::blowNote() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The random draw counts from 0 and the picture files from 1, hence the + 1.
    eng::Sprite* note = eng::Sprite::create(Pictures::numbered("Music_Node%d.png", int(GameRandom::mod(kNotePictures)) + 1));
    const float y0 = 908 + GameRandom::between(0, 30);
    note->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    note->setScale(0.7f);
    note->setPosition(win.width / 2, y0);
    // The note belongs to the trumpet's layer, so it slides away with the instrument and is
    // removed when the layer is emptied.
    Layers[kTrumpet]->addChild(note, 3);

    const float r = 1 + GameRandom::between(0, 359);
    const float landX = 398 + GameRandom::between(0, 190);
    // While it shrinks away at the end it drifts a little up or down.
    const float drift = GameRandom::between(-12, 12);
    // The time grows with the angle, 0.1 s for each 15: an angle of 90 takes 0.6 s. An angle of
    // 360 asks for 2.4 s, but the note is gone after 1.21 s, so long turns are cut short.
    note->runAction(eng::RotateTo::create(r * 0.1f / 15, r));
    // The shrink is over at 0.9 s, before the final shrink below begins at 1 s, so the two never
    // set the scale at the same time. The fade ends at 1.1 s.
    note->runAction(eng::Sequence::create({eng::ScaleTo::create(0.9f, 0.25f), eng::FadeTo::create(0.2f, 0)}));
    // One hop of 1 s that lands 135 above its start, then 0.21 s of shrinking and drifting.
    // RemoveSelf has to come last, since it takes the note out of the layer.
    note->runAction(eng::Sequence::create(
        {eng::JumpTo::create(1.f, eng::Vec2(landX, y0 + 135), 140, 1),
         eng::Spawn::create({eng::ScaleTo::create(0.21f, 0.08f), eng::MoveBy::create(0.21f, eng::Vec2(0, drift))}),
         eng::RemoveSelf::create()}));
}

void Musical_View::playSparkle(const char* file, const eng::Vec2& at) {
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create(file);
    if (!sparkle) return;  // a missing file is reported by the loader; the key still plays
    sparkle->setPosition(at);
    // Added to this screen instead of the instrument's layer, so a sparkle stays where it was
    // struck when the instrument slides away.
    addChild(sparkle, 0);
}

// ------------------------------------------------------------------ glissando

void Musical_View::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchMoved(touch, event);
    switch (Instrument_No) {
        case kPiano: glidePiano(); break;
        case kXylophone: glideXylophone(); break;
        case kTrumpet: glideTrumpet(); break;
        case kGuitar: glideGuitar(); break;
        default: break;  // the drums answer taps only
    }
}

void Musical_View::glidePiano() {
    // Only the key on top under the finger plays, so a finger resting on a black key holds
    // one note instead of trilling with the white key beneath it.
    const int k = pianoKeyUnderFinger();
    // Move events arrive repeatedly while the finger is on one key, and the test against Last_Key
    // keeps it from sounding again each time. Off the keys, the last one stays pressed until
    // another is reached or the finger lifts.
    if (!k || k == Last_Key) return;
    if (Last_Key) releasePianoKey(Last_Key);
    pressPianoKey(k, true);
}

void Musical_View::glideXylophone() {
    for (int k = 1; k <= kBars; ++k) {
        // Skips the bar already held, so it does not repeat. In the gap between bars nothing
        // matches and the last bar stays grey.
        if (k == Last_Key || !contains(Xylo_Bars[k])) continue;
        if (Last_Key) showFree(Xylo_Bars[Last_Key]);
        playSparkle("Pianotap1.plist", Xylo_Bars[k]->getPosition());
        playEffect(Pictures::numbered("Xplophone_Key%d.mp3", k));
        showHeld(Xylo_Bars[k]);
        Last_Key = k;
        return;
    }
}

// Only the strings answer a glide; the guitar's buttons need a fresh touch.
void Musical_View::glideGuitar() {
    for (int k = 1; k <= kStrings; ++k) {
        if (k == Last_Key || !contains(Guitar_Strings[k])) continue;
        if (Last_Key) showFree(Guitar_Strings[Last_Key]);
        playEffect(Pictures::numbered("Guitar_Tar%d.mp3", k));
        showHeld(Guitar_Strings[k]);
        Last_Key = k;
        return;
    }
}

void Musical_View::glideTrumpet() {
    for (int k = 1; k <= kTrumpetKeys; ++k) {
        // There is no test against Last_Key here, unlike the other glides: each move event over a
        // key, even the same one, pushes it again, sounds it and sends up another note.
        if (!contains(Trumpet_Keys[k])) continue;
        if (Last_Key) releaseTrumpetKey(Last_Key);
        blowNote();
        playEffect(Pictures::numbered("Trumpet_%d.mp3", k));
        Last_Key = k;
        pushTrumpetKey(k);
        return;
    }
}

// ------------------------------------------------------------------ touch end

void Musical_View::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    if (tapBackButton()) {
        // the back button's standard form ran
    } else if (arrowAnswers(Next_Arrow)) {
        Next_Arrow->runAction(pulse());
        playEffect("Btn_tap.mp3");
        Prev_Arrow->setOpacity(255);
        // Let go of the held key first: it slides away with its layer.
        releaseHeld();
        changeInstrument(true);
    } else if (arrowAnswers(Prev_Arrow)) {
        // Must come before changeInstrument, because releaseHeld uses Instrument_No to choose the
        // array that Last_Key points into. Afterwards the number would be looked up in the new
        // instrument.
        releaseHeld();
        // After a step back there is an instrument ahead again, so the next arrow is put back to
        // full opacity, which arrowAnswers requires.
        Next_Arrow->setOpacity(255);
        Prev_Arrow->runAction(pulse());
        playEffect("Btn_tap.mp3");
        changeInstrument(false);
    }
    // Covers the lifts that hit no arrow. After an arrow Last_Key is already 0 and this does
    // nothing.
    releaseHeld();
}

// Opacity doubles as the on/off state: an arrow dimmed to kArrowIdle at either end of the row
// stops answering, for prefetching as well as for the tap.
bool Musical_View::arrowAnswers(eng::Sprite* arrow) const {
    return GameKit::tappedIdle(arrow, touchPoint) && arrow->getOpacity() == 255;
}

// Puts the held key back to its resting look and clears Last_Key. May be called twice in a row, as
// the second call finds 0.
void Musical_View::releaseHeld() {
    if (Last_Key) {
        switch (Instrument_No) {
            case kPiano: releasePianoKey(Last_Key); break;
            case kXylophone: showFree(Xylo_Bars[Last_Key]); break;
            case kTrumpet: releaseTrumpetKey(Last_Key); break;
            case kGuitar: showFree(Guitar_Strings[Last_Key]); break;
            default: break;  // a drum is never held
        }
    }
    Last_Key = 0;
}

void Musical_View::changeInstrument(bool forward) {
    const float w = eng::Director::getInstance()->getWinSize().width;
    // The instruments form a row without wrapping, so there are four steps forward and four back.
    // The guitar has no forward row and the piano no backward one; such a request falls through
    // the loop.
    static const Slide kSlides[] = {
        {kPiano, true, "XYLOPHONE", 800, true, kXylophone},   {kXylophone, true, "DRUM", 500, true, kDrum},
        {kDrum, true, "TRUMPET", 500, true, kTrumpet},        {kTrumpet, true, "GUITAR", 500, true, kGuitar},
        {kXylophone, false, "PIANO", -700, false, kPiano},    {kDrum, false, "XYLOPHONE", -700, false, kXylophone},
        {kTrumpet, false, "DRUM", -700, false, kDrum},        {kGuitar, false, "TRUMPET", -700, false, kTrumpet},
    };
    for (const Slide& s : kSlides) {
        if (s.from != Instrument_No || s.forward != forward) continue;
        Title->setString(s.title);
        // Forward the old layer leaves to the right: from the piano in a window 640 wide it goes
        // to 640 + 800 = 1440. Backward it leaves to the left, to -700.
        const float leavingX = s.plusW ? w + s.leavingX : s.leavingX;
        // Built before the slide starts, so the arriving layer has its pictures from the first
        // frame.
        buildInstrument(s.arrives);
        // A layer still sliding the other way turns back, and one coming back is not emptied.
        Layers[s.from]->stopAllActions();
        Layers[s.arrives]->stopAllActions();
        const int leaving = s.from;
        // Emptied only at the end of the move, since the layer is still in view until then. A
        // stopAllActions during the slide drops this call together with the move.
        Layers[s.from]->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kSlideTime, eng::Vec2(leavingX, 0)),
             eng::CallFunc::create([this, leaving] { emptyInstrument(leaving); })}));
        Layers[s.arrives]->runAction(eng::MoveTo::create(kSlideTime, eng::Vec2(0, 0)));
        if (s.arrives == kGuitar) Next_Arrow->setOpacity(kArrowIdle);
        if (s.arrives == kPiano) Prev_Arrow->setOpacity(kArrowIdle);
        // Changed at once, not when the slide ends, so the next touch already goes to the arriving
        // instrument. It also lets emptyInstrument tell the layer that left from the one on show.
        Instrument_No = s.arrives;
        return;
    }
    // Back from the piano: the arrow pulsed and clicked, nothing moves.
}

// ------------------------------------------------------------------ songs

void Musical_View::pressSongButton(int n) {
    playEffect("Btn_tap.mp3");
    if (n == kMusicToggle)
        toggleMusic();
    else
        startSong(n);
}

void Musical_View::lowerAppMusic() {
    // Muted on the title screen: stay muted, whatever the piano's buttons do.
    if (!isSoundOnOff) eng::AudioEngine::setBackgroundMusicVolume(kSongVolume);
}

void Musical_View::toggleMusic() {
    eng::Sprite* toggle = Song_Buttons[kMusicToggle];
    // The toggle's tag is the music switch, and startSong reads it too. Turning it back on
    // restarts the app's music and leaves the song buttons as they are.
    if (toggle->getTag() == kToggleOff) {
        toggle->setTag(0);
        toggle->setTexture(Pictures::numbered("Piano_music%d_2.png", kMusicToggle));
        eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
        return;
    }
    eng::AudioEngine::stopBackgroundMusic();
    // isBgChang means a song has taken the place of the app's music. In that case the app's music
    // returns after the stop; otherwise it stays silent.
    if (isBgChang) {
        eng::log("isBgChange....");
        isBgChang = false;
        eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
    }
    lowerAppMusic();
    toggle->setTag(kToggleOff);
    toggle->setTexture(Pictures::numbered("Piano_music%d_1.png", kMusicToggle));
    if (Active_Song) releaseSongButton(Active_Song);
    Active_Song = 0;
    eng::log("%d", kMusicToggle);
}

void Musical_View::startSong(int n) {
    // Also runs when the same button is pressed again: its old actions are stopped before the new
    // press begins, and the song starts over.
    if (Active_Song) releaseSongButton(Active_Song);
    eng::Sprite* button = Song_Buttons[n];
    // One scale for both directions, 80 percent of the mean fit. With 1.2 and 0.9 that is 0.8 *
    // 2.1 / 2 = 0.84.
    const float pressed = 0.8f * (Fit_Scale.x + Fit_Scale.y) / 2;
    // Makes new actions at each call, because the branch below needs a second set and an action
    // object cannot serve in two running sequences. The closing fade to 150 marks the chosen song.
    auto press = [&] {
        return std::vector<eng::FiniteTimeAction*>{eng::ScaleTo::create(0.2f, pressed),
                                                   eng::ScaleTo::create(0.2f, Fit_Scale.x, Fit_Scale.y),
                                                   eng::FadeTo::create(0, 150)};
    };
    button->runAction(eng::Sequence::create(press()));
    Active_Song = n;
    button->setTexture(Pictures::numbered("Piano_music%d_2.png", n));
    if (Song_Buttons[kMusicToggle]->getTag() == kToggleOff) {
        // Music switched off: the app's own music comes back instead of the song.
        isBgChang = false;
        eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
        // Runs beside the first press with the same timing, then adds its own end: both dim the
        // button at 0.4 s and this one restores full opacity at 0.5 s, so a song that is not
        // playing is not left marked.
        std::vector<eng::FiniteTimeAction*> steps = press();
        steps.push_back(eng::DelayTime::create(0.1f));
        steps.push_back(eng::FadeTo::create(0, 255));
        button->runAction(eng::Sequence::create(steps));
    } else {
        lowerAppMusic();
        eng::log("BgChange....Set");
        // Remembered so that toggleMusic knows to bring the app's music back when it stops this
        // song.
        isBgChang = true;
        eng::AudioEngine::playBackgroundMusic(Pictures::numbered("KeyMusic%d.mp3", n), true);
    }
    eng::log("%d", n);
}

void Musical_View::releaseSongButton(int m) {
    eng::Sprite* button = Song_Buttons[m];
    // Stopped first, or a press still running would go on scaling the button and dim it to 150
    // after the reset below.
    button->stopAllActions();
    button->setScale(1, 1);
    button->setOpacity(255);
    button->setTexture(Pictures::numbered("Piano_music%d_1.png", m));
}
