/*
 * Lets the player pick a letter and presents it as a glyph, a picture, a word and speech. init
 * builds the display, the button grid and the casing, and hides the display's contents by scaling
 * them to zero. A finished tap on a grid button goes to buttonPressed, which marks the button,
 * silences the previous letter and calls SetScreen to restart the animations and the sound chain.
 * onTouchEnded serves taps on the display, which replay a sound or switch the case. Letter_Index
 * and Case_Mode are the state these paths share, and applyCase turns them into text.
 */
#include "Classes/games/AlphabetViwe/AlphabetViwe.h"

#include <cctype>
#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

// Indexed from 1, so A is 1 and Z is 26, the same numbers that the sound and picture file names
// carry.
const char* const kWords[AlphabetViwe::kLetters + 1] = {
    "",      "Apple", "Ball",   "Crown", "Dress", "Egg",   "Flower",     "Gift",  "Heart",     "Ice Cream",
    "Jug",   "Kite",  "Lips",   "Mango", "Nest",  "Orange", "Pizza",     "Queen", "Rose",      "Strawberry",
    "Train", "Umbrella", "Van", "Watermelon", "Xylophone", "Yacht", "Zipper"};

const char* const kFont = "POETSENONE-REGULAR.TTF";
const eng::Color4B kLetterOutline(179, 38, 106, 255);
const eng::Color4B kChosenOutline(65, 133, 31, 255);
const eng::Color3B kDisplayColour(197, 47, 119);
const eng::Color3B kCaseGrey(166, 166, 166);

// The display's cream runs from x 53 and from y 687 to 948. The picture stands high enough for
// the word to fit under it (the drawn objects reach lower in their square than the others);
// the big letter so that a small letter's tail (g, j, p, q, y) and its stem both stay on the
// cream, and far enough right for the W.
const eng::Vec2 kObjectHome(396.8f, 758.37f);
// Both entrances slide sideways by about 130: the picture from 266.8 right to 396.8, the big
// letter from 307.55 left to 177.
const eng::Vec2 kObjectStart(266.8f, 758.37f);
const eng::Vec2 kBigLetterHome(177.55f, 719.36f);
const eng::Vec2 kBigLetterStart(307.55f, 719.36f);
const eng::Vec2 kBigLetterSettle(177, 719);

constexpr float kColumnX[3] = {80, 270, 460};
constexpr float kFirstRowY = 1370;
// Three letters to a row give nine rows, so the last one sits at 1370 - 8 * 158 = 106, inside the
// 1450-high inner container.
constexpr float kRowStep = 158;

// The casts to unsigned char are needed because toupper and tolower are undefined for negative
// char values. The blank in "Ice Cream" passes through unchanged.
std::string inCase(std::string s, int caseMode) {
    for (char& c : s)
        c = static_cast<char>(caseMode == AlphabetViwe::kSmallLetters ? std::tolower(static_cast<unsigned char>(c))
                                                                     : std::toupper(static_cast<unsigned char>(c)));
    return s;
}

eng::FiniteTimeAction* wordGrow() {
    return eng::Sequence::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.22f, 1.1f)),
                                  eng::EaseBackOut::create(eng::ScaleTo::create(0.12f, 1.f))});
}

}  // namespace

eng::Scene* AlphabetViwe::createScene() { return eng::createLayerScene<AlphabetViwe>(); }

const char* AlphabetViwe::wordOf(int index) { return index >= 1 && index <= kLetters ? kWords[index] : ""; }

float AlphabetViwe::wordSlotOf(int index) {
    // "Ice Cream" and "Xylophone" need about a second at a clear rate.
    return index == 9 || index == 24 ? kWholeWordSlot : kWordSlot;
}

// Expects an index from 1 to 26: index 3 gives 'A' + 3 - 1 = 'C', which inCase may then lower to
// 'c'.
std::string AlphabetViwe::letterText(int index, int caseMode) {
    char text[2] = {static_cast<char>('A' + index - 1), 0};
    return inCase(text, caseMode);
}

bool AlphabetViwe::init() {
    if (!GameFrame::init()) return false;
    // Working copies, because applyCase rewrites them in place while the table keeps its
    // mixed-case spelling.
    for (int i = 1; i <= kLetters; ++i) Words[size_t(i)] = kWords[i];

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The screen and the display panel come before the top bar, so the frame sprites draw over them.
    Phone_Screen = Pictures::add(this, "Phone_SCREEN.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    Display_Panel = Pictures::add(this, "Alphabet_Screen.png", eng::Vec2(326.83f, 814.61f), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;
    layout.bodyZ = FrameLayout::kNone;  // the casing goes over the letter list, last
    buildFrame(layout);

    Object_Pic = Pictures::add(this, "Alphabet_Object1.png", kObjectHome, 0);
    Object_Pic->setAnchorPoint(eng::Vec2(0.5f, 0.1f));

    Case_Btn = Pictures::add(this, "Case_btn1.png", eng::Vec2(573.44f, 914.45f), 0);
    Case_Btn->setScale(0);
    // One step below full opacity looks the same on screen, but onTouchEnded accepts the case
    // button only at exactly 255.
    Case_Btn->setOpacity(kCaseInactive);
    Case_Btn->runAction(eng::Sequence::create({eng::EaseBounceOut::create(eng::ScaleTo::create(0.2f, 1.f)),
                                               eng::TintTo::create(0, kCaseGrey), eng::FadeTo::create(0, kCaseInactive)}));

    Big_Letter = eng::Label::createWithTTF("A", kFont, 252);
    Big_Letter->setPosition(kBigLetterHome);
    Big_Letter->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    addChild(Big_Letter, 0);

    // Between the display's border and the picture: descenders (g, j, p, q, y) keep off the
    // border, capitals and the j's dot keep under the lowest-drawn picture (the xylophone).
    Word_Lbl = eng::Label::createWithTTF(inCase(Words[1], kCapitals), kFont, 44);
    Word_Lbl->setPosition(eng::Vec2(397.65f, 695.f));
    Word_Lbl->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    addChild(Word_Lbl, 0);

    Letter_List = eng::ui::ScrollView::create();
    Letter_List->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    Letter_List->setPosition(eng::Vec2(45, 10));
    Letter_List->setContentSize(eng::Size(600, 640));
    Letter_List->setInnerContainerSize(eng::Size(600, 1450));
    Letter_List->setClippingEnabled(true);
    Letter_List->setScrollBarEnabled(false);
    addChild(Letter_List, 0);
    for (int i = 0; i < kLetters; ++i) buildLetterButton(i);

    // The children added here share z 0, so the order of adding decides what covers what; adding
    // the casing before the list would let the buttons draw over it.
    addPhoneBody(0);

    Object_Pic->setScale(0);
    Object_Pic->setRotation(80);
    Big_Letter->setScale(0);
    Big_Letter->setRotation(-80);
    // Only the height is zero, so the word later unfolds vertically at nearly its full width.
    Word_Lbl->setScale(1, 0);

    // Down at once, then up: the list visibly runs to A, B, C at the top.
    Letter_List->scrollToBottom(0.02f, false);
    scheduleOnce([this](float) { SetScroll(); }, "AlphabetViwe.SetScroll", 0.04f);

    registerListeners();
    fitToScreen();
    return true;
}

// Takes a 0-based position but stores under the 1-based letter. For i = 4 (E) the column is 4 % 3
// = 1 (x 270), the row is 4 / 3 = 1 (y 1370 - 158 = 1212), the tag is 105 and the array slot is 5.
void AlphabetViwe::buildLetterButton(int i) {
    eng::ui::Button* button = eng::ui::Button::create("Common_btn.png", "Common_btn.png");
    button->setScale9Enabled(false);
    // buttonPressed runs its own scale animation on the button, so the built-in press effect stays
    // off.
    button->setPressedActionEnabled(false);
    button->setTag(kButtonTag + 1 + i);
    button->setPosition(eng::Vec2(kColumnX[i % 3], kFirstRowY - kRowStep * float(i / 3)));
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { buttonPressed(sender, static_cast<int>(type)); });
    GameKit::addCentred(button, "Letter_btn_shadow.png", -1);

    eng::Label* label = eng::Label::createWithTTF(letterText(i + 1, kCapitals), kFont, 70, eng::Size(142, 142),
                                                  eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->enableOutline(kLetterOutline, 4);
    label->setAnchorPoint(eng::Vec2(0.5f, 1));
    label->setPosition(eng::Vec2(button->getContentSize().width / 2, 147));
    button->addChild(label);

    Letter_List->addChild(button);
    Letter_Btn[size_t(i + 1)] = button;
    Letter_Lbl[size_t(i + 1)] = label;
}

void AlphabetViwe::SetScroll() { Letter_List->scrollToTop(0.22f, true); }

// The index must be 1 to 26, since slot 0 of both arrays holds null. The same picture serves as
// normal and pressed state, so holding a button does not change its look.
void AlphabetViwe::markButton(int index, bool chosen) {
    const char* picture = chosen ? "Common_btn2.png" : "Common_btn.png";
    Letter_Btn[size_t(index)]->loadTextures(picture, picture);
    Letter_Lbl[size_t(index)]->enableOutline(chosen ? kChosenOutline : kLetterOutline, 4);
}

void AlphabetViwe::buttonPressed(eng::Ref* sender, int eventType) {
    if (eventType != static_cast<int>(eng::ui::Widget::TouchEventType::ENDED)) return;
    auto* button = static_cast<eng::ui::Button*>(sender);

    // Runs on the first choice only, as the tag is set at once. The fade to 255 stands last in the
    // sequence, so the case button starts taking taps only after its 0.2 s bounce.
    if (Case_Btn->getTag() != kCaseButtonAwake) {
        Case_Btn->setTag(kCaseButtonAwake);
        Case_Btn->runAction(eng::Sequence::create({eng::ScaleTo::create(0, 1.15f), eng::TintTo::create(0, eng::Color3B::WHITE),
                                                   eng::EaseBounceOut::create(eng::ScaleTo::create(0.2f, 1.f)),
                                                   eng::FadeTo::create(0, 255)}));
    }
    // Saved before the index is overwritten. It is 0 on the first choice, when there is no marked
    // button to clear, and equal to the new index when the same letter is chosen again, which must
    // keep its mark.
    const int previous = Selected_Index;
    // Tag 105 gives letter 5. The two indices differ only before the first choice, when
    // Letter_Index is already 1, a valid index, and Selected_Index is 0.
    Letter_Index = Selected_Index = button->getTag() - kButtonTag;
    eng::log("BtnNo...%d", Selected_Index);
    // The new letter is marked before the old one is cleared: the marked look's glyphs then stay
    // made between taps instead of being dropped with their last label and made again.
    markButton(Selected_Index, true);
    if (previous > 0 && previous != Selected_Index) markButton(previous, false);

    // The chain runs on the phone body: stopping it cuts the letter's words off.
    Phone_Body->stopAllActions();
    eng::AudioEngine::stopAllEffects();
    // Played after stopAllEffects, which would otherwise cut the tap sound as well.
    GameKit::playEffect("Btn_tap.mp3");

    SetScreen();

    button->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0, 0.8f), eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.f))}));
}

// Converts only this one word; the others are converted when their letter is chosen. Word_Lbl is
// not touched, so callers must set its string from Words afterwards.
void AlphabetViwe::applyCase(int index) {
    std::string& word = Words[size_t(index)];
    word = inCase(word, Case_Mode);
    Big_Letter->setString(letterText(index, Case_Mode));
}

void AlphabetViwe::SetScreen() {
    const int n = Letter_Index;
    // Stops a replay started by tapObject or tapBigLetter; the id is still 0 if neither has run.
    eng::AudioEngine::stopEffect(Word_Sound_Id);
    // The button is still waking on the first choice, so it turns white here at once instead of
    // when its action first runs.
    if (Case_Btn->getOpacity() == kCaseInactive) Case_Btn->setColor(eng::Color3B::WHITE);

    // Actions are stopped before the values are reset, or a running scale or move would overwrite
    // them on the next frame. It also drops a pending texture change, so a quick second choice
    // never brings up the earlier letter's picture.
    Big_Letter->stopAllActions();
    Object_Pic->stopAllActions();
    Word_Lbl->stopAllActions();
    Word_Lbl->setScale(1, 0);
    Big_Letter->setScale(0);
    Big_Letter->setRotation(0);
    Big_Letter->setPosition(kBigLetterStart);
    Object_Pic->setScale(0);
    Object_Pic->setRotation(0);
    Object_Pic->setPosition(kObjectStart);

    eng::ui::Button* button = Letter_Btn[size_t(n)];
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("Btn_tap.plist");
    sparkle->setPosition(GameKit::centreOf(button));
    // As a child of the button, the sparkle scrolls along with the list.
    button->addChild(sparkle);

    // Swells to 1.12 in 0.25 s, then settles to full size while sliding left for 0.3 s.
    Big_Letter->runAction(eng::Sequence::create(
        {eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.12f)),
         eng::Spawn::create({eng::MoveTo::create(0.3f, kBigLetterSettle), eng::ScaleTo::create(0.25f, 1.f)})}));

    // The letter starts at 0, "is for" at 0.65 s and the word at 0.65 + 0.68 = 1.33 s. The chain
    // ends at 2.08 s, or at 2.43 s for the two long words.
    Phone_Body->runAction(eng::Sequence::create(
        {TimedSoundAction::create(Pictures::numbered("Abc_%d.mp3", n), kLetterSlot),
         TimedSoundAction::create("isfor.mp3", kIsForSlot),
         TimedSoundAction::create(Pictures::numbered("Abc_Obj_Snd%d.mp3", n), wordSlotOf(n))}));

    // The object decodes off the main thread while it waits its turn, and is shown once it grows.
    const std::string object = Pictures::numbered("Alphabet_Object%d.png", n);
    Pictures::prefetch({object});
    // The name is captured by value because the callback runs 0.25 s later, when the local string
    // is gone.
    Object_Pic->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.25f), eng::CallFunc::create([this, object] { Object_Pic->setTexture(object); }),
         eng::Spawn::create({eng::ScaleTo::create(0.25f, 1.f), eng::MoveTo::create(0.25f, kObjectHome)})}));

    // Must come before Word_Lbl takes its string below, so that the word already has the current
    // case.
    applyCase(n);

    // The word starts at 0.45 s, just before the picture reaches full size at 0.5 s, and is done
    // after another 0.34 s.
    Word_Lbl->runAction(eng::Sequence::create({eng::DelayTime::create(0.45f), wordGrow()}));
    Word_Lbl->setString(Words[size_t(n)]);

    Word_Lbl->setColor(kDisplayColour);
    Big_Letter->setColor(kDisplayColour);
}

void AlphabetViwe::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    const eng::Vec2& bar = Top_Bar->getPosition();
    eng::log("Vec2(%0.2f,%0.2f)", bar.x, bar.y);

    if (tapBackButton()) return;
    // One tap triggers at most one reaction: the back button comes first, then the case button,
    // the picture and the big letter.
    if (GameKit::tappedIdle(Case_Btn, touchPoint) && Case_Btn->getOpacity() == 255)
        tapCaseButton();
    else if (GameKit::tappedIdle(Object_Pic, touchPoint))
        tapObject();
    else if (GameKit::tappedIdle(Big_Letter, touchPoint))
        tapBigLetter();
}

void AlphabetViwe::tapCaseButton() {
    GameKit::playUnderVoice("Btn_tap.mp3");
    // Besides giving feedback, this half-second tint keeps the button busy, and a second press
    // during it is ignored.
    Case_Btn->runAction(
        eng::Sequence::create({eng::TintTo::create(0, kCaseGrey), eng::TintTo::create(0.5f, eng::Color3B::WHITE)}));
    // Cuts the previous case announcement so that two quick switches do not talk over each other.
    eng::AudioEngine::stopEffect(Case_Sound_Id);
    if (Case_Mode == kCapitals) {
        Case_Sound_Id = GameKit::playEffect("Lower_Case.mp3");
        Case_Btn->setTexture("Case_btn2.png");
        Case_Mode = kSmallLetters;
    } else {
        Case_Sound_Id = GameKit::playEffect("Uper_Case.mp3");
        Case_Btn->setTexture("Case_btn1.png");
        Case_Mode = kCapitals;
    }

    // Collapsed first, so the text changes while nothing is visible and then grows back in the new
    // case.
    Word_Lbl->setScale(1, 0);
    Big_Letter->setScale(0);
    applyCase(Letter_Index);
    Word_Lbl->setString(Words[size_t(Letter_Index)]);
    Big_Letter->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.f)));
    Word_Lbl->runAction(wordGrow());
    // The button labels switch together here, whereas the words of unchosen letters wait for
    // applyCase.
    for (int i = 1; i <= kLetters; ++i) Letter_Lbl[size_t(i)]->setString(letterText(i, Case_Mode));
}

void AlphabetViwe::tapObject() {
    // Word_Sound_Id is shared with tapBigLetter, so replaying the picture's word cuts a replayed
    // letter and the other way round.
    eng::AudioEngine::stopEffect(Word_Sound_Id);
    Word_Sound_Id = GameKit::playEffect(Pictures::numbered("Abc_Obj_Snd%d.mp3", Letter_Index));
    GameKit::playUnderVoice("Btn_tap.mp3");
    // Shrinks in 0.1 s and grows back in 0.8 s; further taps on the picture are ignored until both
    // are over.
    Object_Pic->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 0), eng::EaseBackOut::create(eng::ScaleTo::create(0.8f, 1.f))}));
}

void AlphabetViwe::tapBigLetter() {
    GameKit::playUnderVoice("Btn_tap.mp3");
    eng::AudioEngine::stopEffect(Word_Sound_Id);
    Word_Sound_Id = GameKit::playEffect(Pictures::numbered("Abc_%d.mp3", Letter_Index));
    // The two hops, 55 high, have no net displacement, so the letter lands where it started while
    // it shrinks and grows back.
    Big_Letter->runAction(eng::Spawn::create(
        {eng::Sequence::create({eng::ScaleTo::create(0.1f, 0), eng::EaseBackOut::create(eng::ScaleTo::create(0.8f, 1.f))}),
         eng::JumpBy::create(0.4f, eng::Vec2(0, 0), 55, 2)}));
}
