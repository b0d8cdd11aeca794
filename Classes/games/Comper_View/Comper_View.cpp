/*
 * Runs a counting question on two boards: both show the same picture in different numbers, and the
 * child taps the one with more, or with less, as asked. SetObject deals a round: it draws the
 * counts, marks the right board through its opacity, types the question and fills the boards,
 * which SetBoxPos then arranges. onTouchEnded reads that opacity to choose between answerRight,
 * which schedules the next round or the celebration, and answerWrong, which leaves the round
 * standing.
 */
#include "Classes/games/Comper_View/Comper_View.h"

#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/text/Label.h"

namespace {

// Slot 0 of scale is unused, so a board number indexes it directly. A row fills just its first n
// positions and the rest keep their default, so a reader has to stop at the picture count.
struct BoardLayout {
    float scale[3];  // 1-based: board 1, board 2
    eng::Vec2 positions[Comper_View::kPoolSize];
};

// Index n - 1: the n pictures of a board, in the board's own coordinates.
const BoardLayout kBoardLayouts[Comper_View::kPoolSize] = {
    {{0, 1.0f, 1.0f}, {{281, 217}}},
    {{0, 1.0f, 1.0f}, {{181, 217}, {381, 217}}},
    {{0, 1.0f, 1.0f}, {{180, 317}, {380, 317}, {260, 117}}},
    {{0, 1.0f, 1.0f}, {{160, 317}, {360, 317}, {160, 127}, {360, 127}}},
    {{0, 0.9f, 0.9f}, {{110, 317}, {280, 317}, {450, 317}, {180, 127}, {360, 127}}},
    {{0, 0.7f, 0.68f}, {{110, 317}, {250, 317}, {390, 317}, {110, 127}, {250, 127}, {390, 127}}},
    {{0, 0.7f, 0.68f}, {{80, 327}, {215, 327}, {350, 327}, {110, 127}, {250, 127}, {390, 127}, {485, 327}}},
    {{0, 0.6f, 0.7f},
     {{110, 340}, {270, 340}, {430, 340}, {110, 213}, {270, 213}, {430, 213}, {110, 86}, {270, 86}}},
    {{0, 0.6f, 0.7f},
     {{110, 340}, {250, 340}, {390, 340}, {110, 213}, {250, 213}, {390, 213}, {110, 86}, {250, 86}, {390, 86}}},
};

constexpr unsigned kPoolPassModulo = 8;
// Added to the final scale when a picture appears: one that ends at 0.7 starts at 0.82 and shrinks
// back.
constexpr float kPopOvershoot = 0.12f;
const char* const kMore = "Which One Has More?";
const char* const kLess = "Which One Has Less?";
const char* const kSayMore = "Comp_More.mp3";
const char* const kSayLess = "Comp_Less.mp3";
// Shared by SetObject, which schedules the spoken question under this key, and onTouchEnded, which
// cancels it by the same key.
const char* const kSayQuestionKey = "Comper_View.SayQuestion";

std::string pictureOfSet(int set) { return Pictures::numbered("Find_Diffrence_%d_1.png", set); }

}  // namespace

eng::Scene* Comper_View::createScene() { return eng::createLayerScene<Comper_View>(); }

bool Comper_View::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    Screen = Pictures::add(this, "Screen_compar.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the game's own screen above
    layout.topBarZ = 2;
    layout.frameZ = 2;
    layout.backZ = 2;
    layout.bodyZ = 4;
    buildFrame(layout);

    // The upper board's top edge just under the top bar (drawn down to 976), the panel between
    // the boards.
    Question_Panel = Pictures::add(this, "Comp_Panel.png", eng::Vec2(win.width / 2, 510), 0);
    Question_Label = eng::Label::createWithTTF(kMore, "POETSENONE-REGULAR.TTF", 42, eng::Size(0, 0),
                                               eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    Question_Label->setPosition(GameKit::centreOf(Question_Panel));
    Question_Panel->addChild(Question_Label);
    Board[1] = Pictures::add(this, "Comp_Board.png", eng::Vec2(win.width / 2, 766), 0);
    Board[2] = Pictures::add(this, "Comp_Board.png", eng::Vec2(win.width / 2, 250), 0);

    addWinGlow();
    nextPuzzle = [this] { SetObject(); };
    fullScreenLocksInput = false;
    Hint_Hand = addHintHand(Board[1]->getPosition());
    runHintTap(Hint_Hand);

    // The pool holds each count from 1 to kPoolSize once, so the two entries SetObject takes from
    // it differ and one board is always the right answer. It has to be filled before the first
    // deal, which also needs the boards, the label and the hand made above.
    for (int i = 0; i < kPoolSize; ++i) Count_Pool[i] = i + 1;
    SetObject();

    registerListeners();
    fitToScreen();
    return true;
}

// Deals a round on the same two board sprites, so it first undoes what the last one left: the
// opacity mark, the pictures and the texture answerRight swapped in.
void Comper_View::SetObject() {
    const int set = int(GameRandom::mod(kPictureSets)) + 1;
    GameRandom::shuffleInPasses(Count_Pool, kPoolSize, kPoolPassModulo);
    for (int b = 1; b <= 2; ++b) {
        Board[b]->setOpacity(255);
        Board[b]->removeAllChildren();
        Board[b]->setTexture("Comp_Board.png");
    }
    const int a = Count_Pool[0];
    const int b = Count_Pool[1];

    // With a = 3 and b = 7, "more" fails a > b and marks board 2, while "less" passes a < b and
    // marks board 1. The mark is the sole record of the answer, so kRightBoard must differ from
    // 255.
    const bool more = GameRandom::mod(2) == 0;
    if (more) {
        Question_Label->setString(kMore);
        Board[a > b ? 1 : 2]->setOpacity(kRightBoard);
    } else {
        Question_Label->setString(kLess);
        Board[a < b ? 1 : 2]->setOpacity(kRightBoard);
    }
    const float typing = typeQuestion();
    // Said once typed, so a child who cannot read yet hears what to look for.
    eng::AudioEngine::stopEffect(Question_Sound);
    scheduleOnce([this, more](float) { Question_Sound = GameKit::playEffect(more ? kSayMore : kSayLess); },
                 kSayQuestionKey, typing);

    for (int board = 1; board <= 2; ++board) {
        const int n = board == 1 ? a : b;
        for (int k = 0; k < n; ++k) Board[board]->addChild(eng::Sprite::create(pictureOfSet(set)));
    }
    // The hand points at the marked board, so this has to follow the marking above.
    Hint_Hand->setPosition(Board[Board[1]->getOpacity() != 255 ? 1 : 2]->getPosition());
    // Placing comes after the pictures are added, since SetBoxPos walks the board's children.
    SetBoxPos(1, a);
    SetBoxPos(2, b);
}

// Returns how long the typing takes, which SetObject uses as the delay before the question is
// spoken. The label's text must be set beforehand, as its letters are what gets animated.
float Comper_View::typeQuestion() {
    GameKit::LetterPopIn typing;
    typing.firstDelay = 0.01f;
    typing.step = 0.03f;
    typing.growTime = 0.03f;
    typing.stopFirst = true;
    typing.count = GameKit::LetterCount::DrawnLetters;  // blanks take no time
    const float t = GameKit::popInLetters(Question_Label, typing);
    // The sound lasts as long as the typing and locks input meanwhile.
    Phone_Body->runAction(TimedSoundAction::create("Type_Sound.mp3", t));
    return t;
}

// Gives the board's children their places in the order they were added. A board or count out of
// range returns early, leaving the pictures unplaced; the check also keeps count - 1 inside the
// table.
void Comper_View::SetBoxPos(int board, int count) {
    if ((board != 1 && board != 2) || count < 1 || count > kPoolSize) return;
    const BoardLayout& layout = kBoardLayouts[count - 1];
    Board_Scale[board] = layout.scale[board];
    int k = 0;
    for (eng::Node* picture : Board[board]->getChildren()) {
        if (k >= count) break;
        picture->setPosition(layout.positions[k++]);
        picture->setScale(Board_Scale[board] + kPopOvershoot);
        picture->runAction(eng::ScaleTo::create(0.2f, Board_Scale[board]));
    }
}

bool Comper_View::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Comper_View::onTouchMoved(eng::Touch* touch, eng::Event* event) { GameFrame::onTouchMoved(touch, event); }

void Comper_View::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // Asked again although onTouchBegan checked it, because the lock may have set in while the
    // finger was down. The back button below is handled either way.
    if (!isLocked()) {
        for (int b = 1; b <= 2; ++b) {
            eng::Sprite* board = Board[b];
            if (!board->getBoundingBox().containsPoint(touchPoint)) continue;
            GameKit::dismissHintHand(Hint_Hand);
            // An answer cuts the question short, or calls it off while it is being typed.
            unschedule(kSayQuestionKey);
            eng::AudioEngine::stopEffect(Question_Sound);
            if (board->getOpacity() == kRightBoard)
                answerRight(board);
            else if (board->getNumberOfRunningActions() == 0)
                answerWrong(board);
        }
    }
    tapBackButton();
}

void Comper_View::answerRight(eng::Sprite* board) {
    GameKit::playEffect(Pictures::numbered("Appri_%d.mp3", int(GameRandom::mod(7)) + 1));
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("Find_Objec.plist");
    sparkle->setPosition(board->getPosition());
    addChild(sparkle, 10);
    GameKit::playUnderVoice("Stack_Complete.mp3");
    board->setTexture("Right_Box.png");
    ++Right_Count;
    // The board keeps its mark until the next SetObject, so while the lock holds it stops a second
    // tap from counting as another right answer.
    lockInput(kRightLock);
    // The celebration replaces both the glow and the scheduled next question, hence the early
    // return.
    if (Right_Count >= kWinsPerCelebration) {
        Right_Count = 0;
        scheduleOnce([this](float) { ViewDone(); }, "Comper_View.ViewDone", kViewDoneDelay);
        return;
    }
    // Hidden, set to opacity 0 and shown again, the glow ends visible but fully transparent, ready
    // for the next fade-in. The whole run takes 2.15 s.
    Win_Glow->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.5f), eng::FadeTo::create(0.25f, 255), eng::DelayTime::create(0.15f),
         eng::FadeTo::create(0.25f, 80), eng::Hide::create(), eng::FadeTo::create(0, 0), eng::Show::create()}));
    scheduleOnce([this](float) { SetObject(); }, "Comper_View.SetObject", kNextQuestionDelay);
}

// Neither locks input nor touches Right_Count, so the child can try the other board at once and
// keeps the wins so far.
void Comper_View::answerWrong(eng::Sprite* board) {
    GameKit::playUnderVoice("wrong_answer.mp3");
    GameKit::playEffect(Pictures::numbered("Wrong_%d.mp3", int(GameRandom::mod(5)) + 1));
    eng::Animation* flash = eng::Animation::create();
    flash->addSpriteFrameWithFile("Comp_Board.png");
    flash->addSpriteFrameWithFile("Wrong_Board.png");
    // Ending on the plain picture restores the board without a separate step.
    flash->addSpriteFrameWithFile("Comp_Board.png");
    flash->setDelayPerUnit(kFlashFrame);
    board->runAction(eng::Animate::create(flash));
}
