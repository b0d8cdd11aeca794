/*
 * Runs an endless two-lane road with coins and obstacles, where a tap switches the car's lane.
 * scrollBackground moves the road strips and the object lists down, while update tests the objects
 * against the car and a proxy that follows it. Spawning is a chain of delayed actions on the road
 * strips, so stopRun ends it along with the scheduled calls. A crash goes through beginCrash and
 * endCrash, then Reset swerves the car to the other lane and Restart sets everything going again.
 * The back button stops the run too, and a later tap resumes it.
 */
#include "Classes/games/Car_Run/Car_Run.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GLView.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

const eng::Vec2 Car_Run::kStartPos(194.83f, 186.7f);
const eng::Vec2 Car_Run::kLeftLane(194.83f, 234.06f);
const eng::Vec2 Car_Run::kRightLane(452.34f, 234.06f);

namespace {
// Roads and objects share z 0, where later children are drawn on top, so objects added during play
// cover the road. The car stays above them and under the frame at 3, and the proxy lies behind the
// background.
constexpr int kObjectZ = 0;
constexpr int kCarZ = 2;
constexpr int kProxyZ = -1;
constexpr int kBurstZ = 100;
constexpr float kCoinScale = 0.9f;
constexpr float kCoinFrame = 0.08f;
constexpr float kCrossingY = 1300.f;
constexpr float kTrainTime = 4.5f;
constexpr float kSwerveAngle = 8.f;
const eng::Color3B kBlinkGrey(128, 128, 128);
constexpr int kBlinks = 5;

// Coverage only: the target's channel keeps 1 - alpha of what is drawn, so a pixel the sprite
// covers at all is below 255 there, whatever the sprite's colour.
const eng::BlendFunc kCoverageBlend{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
}  // namespace

eng::Scene* Car_Run::createScene() { return eng::createLayerScene<Car_Run>(); }

Car_Run::~Car_Run() {
    // However the scene is left, its engine must not hum on under the next one.
    GameKit::stopLoop(Engine_Sound);
    // Both were retained at first use and are still null if no pixel test or coin ever needed
    // them.
    if (Collision_Target) Collision_Target->release();
    if (Coin_Spin) Coin_Spin->release();
}

bool Car_Run::init() {
    if (!GameFrame::init()) return false;

    Engine_Sound = GameKit::playEffect("Car.mp3", true);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Background = Pictures::add(this, "Instument_bg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    Road_1 = Pictures::add(this, "Car_Road_1.png", eng::Vec2(win.width / 2, 0), 0);
    Road_1->setAnchorPoint(eng::Vec2(0.5f, 0));
    Road_1->setTag(1);
    Road_2 = Pictures::add(this, "Car_Road_2.png", eng::Vec2(win.width / 2, kRoadHeight), 0);
    Road_2->setAnchorPoint(eng::Vec2(0.5f, 0));

    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the road is the screen
    layout.topBarZ = 3;
    layout.frameZ = 3;
    layout.backZ = 3;
    layout.bodyZ = 4;
    layout.panelZ = 3;
    buildFrame(layout);

    MainCar = Pictures::add(this, "Car_Run_Main.png", kStartPos, kCarZ);
    Dumy_Car = Pictures::add(this, "Dumy_Run_Main.png", kStartPos, kProxyZ);

    // A few of each kind are alive at once; room for them up front keeps the lists from
    // growing during play.
    Coins.reserve(16);
    Cars.reserve(32);
    Hurdles.reserve(16);

    generateCars();
    scheduleOnce([this](float) { generateStar(); }, "generateStar", kFirstCoinDelay);
    schedule([this](float) { scrollBackground(); }, "scrollBackground");
    scheduleUpdate();

    registerListeners();
    fitToScreen();
    return true;
}

// Hands out the current tag and stores the next one, wrapping before end: with first 10 and end 13
// the calls give 10, 11, 12, 10.
int Car_Run::nextTag(int& tag, int first, int end) {
    const int t = tag;
    tag = tag + 1 < end ? tag + 1 : first;
    return t;
}

// The next call is queued as an action on Road_1 before anything is spawned, so the chain lives
// until stopRun stops that strip's actions. During a crash the early return lets it lapse, and
// Restart begins a new one.
void Car_Run::generateCars() {
    if (Is_Crashed) return;
    Road_1->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSpawnInterval), eng::CallFunc::create([this] { generateCars(); })}));

    // 0 to 8 give a car, 9 and 10 a crossing with its train, and 11 to 19 a hurdle: 9, 2 and 9 of
    // the 20 values.
    const unsigned g = GameRandom::mod(20);
    if (g <= 8) {
        eng::Sprite* car = eng::Sprite::create(Pictures::numbered("Car_Run_%d.png", int(g) + 1));
        const float x = GameRandom::mod(2) == 0 ? kLeftCarLane : kRightCarLane;
        car->setPosition(x, 1080.f + float(GameRandom::mod(51)));
        car->setTag(nextTag(CarEndTag, kCarTag, kCarTagEnd));
        addChild(car, kObjectZ);
        Cars.push_back(car);
    } else if (g <= 10) {
        eng::Sprite* crossing = eng::Sprite::create("Car_Railway_Track.png");
        crossing->setPosition(Road_1->getContentSize().width / 2 - 9.5f, kCrossingY);
        crossing->setOpacity(kCrossing);
        crossing->setTag(nextTag(CarEndTag, kCarTag, kCarTagEnd));
        addChild(crossing, kObjectZ);
        Cars.push_back(crossing);

        // The train sits in the same list as its track and so comes down with it at the same step,
        // while its own action carries it 800 units sideways. The 180 degree rotation also tells
        // crashOnObstacle that it came from the right.
        eng::Sprite* train = eng::Sprite::create(Pictures::numbered("Car_Eng_%d.png", int(GameRandom::mod(5)) + 1));
        train->setOpacity(kTrain);
        train->setTag(nextTag(CarEndTag, kCarTag, kCarTagEnd));
        if (GameRandom::mod(2) == 0) {
            train->setPosition(700, kCrossingY);
            train->setRotation(180);
            train->runAction(eng::MoveBy::create(kTrainTime, eng::Vec2(-800, 0)));
        } else {
            train->setPosition(-100, kCrossingY);
            train->runAction(eng::MoveBy::create(kTrainTime, eng::Vec2(800, 0)));
        }
        addChild(train, kObjectZ);
        Cars.push_back(train);
    } else {
        eng::Sprite* hurdle = eng::Sprite::create(Pictures::numbered("Car_Div_%d.png", int(GameRandom::mod(5)) + 1));
        hurdle->setPosition(kHurdleX, 1100.f + float(GameRandom::mod(251)));
        hurdle->setTag(nextTag(HurdleEndTag, kHurdleTag, kHurdleTagEnd));
        addChild(hurdle, kObjectZ);
        Hurdles.push_back(hurdle);
    }
}

// The next call is queued on Road_2 before the coin toss, so a turn without a coin does not end
// the chain. Unlike generateCars it has no crash check and relies on stopRun to end it.
void Car_Run::generateStar() {
    Road_2->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSpawnInterval), eng::CallFunc::create([this] { generateStar(); })}));
    if (GameRandom::mod(2) == 0) return;

    eng::Sprite* coin = eng::Sprite::create("Car_Run_Coin1.png");
    coin->setScale(kCoinScale);
    const float x = GameRandom::between(185, 450);
    coin->setPosition(x, 1100.f + float(GameRandom::mod(251)));
    coin->setTag(nextTag(StarEndTag, kCoinTag, kCoinTagEnd));
    if (!Coin_Spin) {
        // One set of frames for every coin.
        Coin_Spin = eng::Animation::create();
        for (int i = 1; i <= 8; ++i) Coin_Spin->addSpriteFrameWithFile(Pictures::numbered("Car_Run_Coin%d.png", i));
        Coin_Spin->setDelayPerUnit(kCoinFrame);
        // Kept beyond the coin that first needed it. Eight frames at 0.08 s make one turn last
        // 0.64 s.
        Coin_Spin->retain();
    }
    coin->runAction(eng::Repeat::create(eng::Animate::create(Coin_Spin), eng::kRepeatForever));
    addChild(coin, kObjectZ);
    Coins.push_back(coin);
}

// Survivors are packed to the front in place and keep their order: with B gone, A B C becomes A C
// and the size 2. The lists hold plain pointers, so a removed sprite has to leave its list in the
// same pass.
void Car_Run::scrollKind(std::vector<eng::Sprite*>& list, float step) {
    // Moved down, and removed once wholly below the screen (nothing of it can show again).
    size_t kept = 0;
    for (eng::Sprite* s : list) {
        s->setPositionY(s->getPositionY() - step);
        if (s->getBoundingBox().getMaxY() < 0) {
            s->removeFromParent();
        } else {
            list[kept++] = s;
        }
    }
    list.resize(kept);
}

void Car_Run::scrollBackground() {
    Road_1->setPositionY(Road_1->getPositionY() - Road_Speed);
    Road_2->setPositionY(Road_2->getPositionY() - Road_Speed);
    // Traffic drives forward, so it comes down a little slower than the road.
    scrollKind(Cars, Road_Speed - 1);
    scrollKind(Coins, Road_Speed);
    scrollKind(Hurdles, Road_Speed);
    // A strip wholly below the screen goes on top of the other one, placed by that strip's
    // position and not at a fixed height, so overshoot leaves no gap: with height H, Road_1 at -H
    // - 3 finds Road_2 at -3 and moves to H - 3.
    if (Road_1->getPositionY() <= -kRoadHeight)
        Road_1->setPositionY(Road_2->getPositionY() + Road_2->getContentSize().height);
    if (Road_2->getPositionY() <= -kRoadHeight)
        Road_2->setPositionY(Road_1->getPositionY() + Road_1->getContentSize().height);
}

void Car_Run::update(float) {
    if (Is_Crashed) return;

    // The first coin touching the proxy is the only one looked at this frame.
    for (size_t i = 0; i < Coins.size(); ++i) {
        eng::Sprite* coin = Coins[i];
        if (!coin->isVisible() || !areSpritesColliding(coin, Dumy_Car, true)) continue;
        if (areSpritesColliding(coin, MainCar, true)) collectCoin(i);
        // Leaving here also keeps the index valid, since collectCoin erases from the list being
        // walked.
        break;
    }

    const eng::Rect proxyBox = Dumy_Car->getBoundingBox();
    for (eng::Sprite* obstacle : Cars) {
        // Opacity doubles as an obstacle's state. A plain car keeps 255, and kCrossing and kSpent
        // have to stay below kTrain for the track and a wreck to be driven over. Boxes alone
        // decide here, while hurdles are compared by pixel.
        if (obstacle->getOpacity() >= kTrain && obstacle->getBoundingBox().intersectsRect(proxyBox)) {
            crashOnObstacle(obstacle);
            return;
        }
    }
    for (eng::Sprite* hurdle : Hurdles) {
        if (hurdle->getOpacity() == 255 && areSpritesColliding(hurdle, Dumy_Car, true)) {
            crashOnHurdle(hurdle);
            return;
        }
    }
}

void Car_Run::collectCoin(size_t index) {
    eng::Sprite* coin = Coins[index];
    // If kCoinsPerStep were 3, the count would go 1, 2, 0 and the third coin would raise the
    // speed. The limit is checked before the step is added, so the final speed can pass it by less
    // than one step.
    if (Star_Count == kCoinsPerStep - 1) {
        Star_Count = 0;
        if (Road_Speed < kSpeedLimit) Road_Speed += kSpeedStep;
    } else {
        ++Star_Count;
    }
    eng::ParticleSystem* burst = eng::ParticleSystem::create("correct01.plist");
    if (burst) {
        burst->setPosition(coin->getPosition());
        addChild(burst, kBurstZ);
    }
    GameKit::playEffect("getMedal2.mp3");
    Coins.erase(Coins.begin() + long(index));
    coin->removeFromParent();
}

// Cancels the layer's scheduled calls, a pending Reset or Restart included. A crash must therefore
// schedule its Reset after this, and resumeRun has to make up for one lost to the back dialog.
void Car_Run::stopRun() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    for (eng::Sprite* road : {Road_1, Road_2}) {
        road->stopAllActions();
        road->unscheduleAllCallbacks();
    }
}

void Car_Run::beginCrash(eng::Sprite* obstacle) {
    // 1 stands for an obstacle in the left half of the window, 2 for the right; Reset steers the
    // car to the opposite lane.
    Crash_Side = obstacle->getPositionX() < eng::Director::getInstance()->getWinSize().width / 2 ? 1 : 2;
    Is_Crashed = true;
    stopRun();
    // Paused, not stopped, so that Restart can carry on with the same sound id.
    eng::AudioEngine::pauseEffect(Engine_Sound);
    MainCar->stopAllActions();
    Dumy_Car->stopAllActions();
    obstacle->stopAllActions();
}

void Car_Run::endCrash() {
    MainCar->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::TintTo::create(0.25f, kBlinkGrey), eng::TintTo::create(0.25f, eng::Color3B::WHITE)}),
        kBlinks));
    GameKit::playEffect("crash.mp3");
    scheduleOnce([this](float) { Reset(); }, "Reset", kCrashFreeze);
}

void Car_Run::crashOnObstacle(eng::Sprite* obstacle) {
    beginCrash(obstacle);
    // The kind is read from the opacity, so this has to come before kSpent is written below.
    if (obstacle->getOpacity() == kTrain) {
        const float r = float(GameRandom::mod(41) + 10);
        const bool fromTheRight = std::fabs(obstacle->getRotation() - 180.f) < 0.01f;
        obstacle->runAction(eng::RotateBy::create(0.3f, fromTheRight ? r : -r));
        MainCar->runAction(eng::Sequence::create(
            {eng::MoveBy::create(0.2f, eng::Vec2(0, -50)), eng::MoveBy::create(0.15f, eng::Vec2(0, 50))}));
    } else if (Crash_Side == 1) {
        obstacle->runAction(eng::MoveBy::create(0.2f, eng::Vec2(-20, 80)));
        obstacle->runAction(eng::RotateBy::create(0.3f, -float(GameRandom::mod(51) + 10)));
    } else {
        obstacle->runAction(eng::MoveBy::create(0.2f, eng::Vec2(20, 80)));
        obstacle->runAction(eng::RotateBy::create(0.3f, float(GameRandom::mod(71) + 20)));
    }
    // It may still overlap the car after the swerve; it must not crash it again.
    obstacle->setOpacity(kSpent);
    endCrash();
}

void Car_Run::crashOnHurdle(eng::Sprite* hurdle) {
    beginCrash(hurdle);
    hurdle->setOpacity(kSpent);
    endCrash();
}

void Car_Run::Reset() {
    eng::log("MainCar->getPositionX()..%f", double(MainCar->getPositionX()));
    if (Crash_Side == 1 || Crash_Side == 2) {
        const bool toLeft = Crash_Side == 2;
        // Cleared so that a second Reset does not steer again: if the back dialog stops the run
        // between Reset and Restart, resumeRun calls Reset once more with side 0, which then only
        // restores the colour and schedules Restart.
        Crash_Side = 0;
        Left_Lane = toLeft;
        GameKit::playEffect("Car_Horn.mp3");
        MainCar->stopAllActions();
        Dumy_Car->stopAllActions();
        for (eng::Sprite* s : {MainCar, Dumy_Car}) {
            s->setRotation(toLeft ? -kSwerveAngle : kSwerveAngle);
            s->runAction(eng::Sequence::create(
                {eng::MoveTo::create(kLaneChange, toLeft ? kLeftLane : kRightLane), eng::RotateTo::create(0, 0)}));
        }
    }
    // The blink is cut short here; the car must not stay grey.
    MainCar->setColor(eng::Color3B::WHITE);
    scheduleOnce([this](float) { Restart(); }, "Restart", kRestartDelay);
}

void Car_Run::Restart() {
    // When all effects were stopped the old loop is gone, so a new one is started and its id kept;
    // after a mere crash the loop is only paused.
    if (Engine_Stopped) {
        Engine_Sound = GameKit::playEffect("Car.mp3", true);
        Engine_Stopped = false;
    } else {
        eng::AudioEngine::resumeEffect(Engine_Sound);
    }
    scheduleOnce([this](float) { generateStar(); }, "generateStar", 2.f);
    scheduleOnce([this](float) { generateCars(); }, "generateCars", 1.f);
    schedule([this](float) { scrollBackground(); }, "scrollBackground");
    scheduleUpdate();
    // Cleared ahead of the delayed generateCars, which would otherwise return without starting its
    // chain.
    Is_Crashed = false;
}

void Car_Run::resumeRun() {
    Run_Stopped = false;
    if (Is_Crashed) {
        // The freeze's own Reset was cancelled with the rest: recover now.
        Reset();
    } else {
        Restart();
    }
}

bool Car_Run::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Car_Run::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", double(touchPoint.x), double(touchPoint.y));

    // Stopping all effects ends the engine loop too, so Engine_Stopped tells Restart to play a new
    // one. Run_Stopped turns the next tap into a resume and keeps that tap from changing lanes.
    const auto stopForBack = [this] {
        stopRun();
        eng::AudioEngine::stopAllEffects();
        Engine_Stopped = true;
        Run_Stopped = true;
    };
    if (Run_Stopped) {
        // The back dialog was closed without leaving: this tap starts the run again, unless it
        // asks for the dialog once more.
        if (!tapBackButton(stopForBack)) resumeRun();
        return;
    }
    if (!isLocked() && !Is_Crashed && Background->getBoundingBox().containsPoint(touchPoint)) changeLane();
    tapBackButton(stopForBack);
}

void Car_Run::changeLane() {
    GameKit::playEffect("Btn_tap.mp3");
    MainCar->stopAllActions();
    // The proxy follows the car; a move still running on it would pull it elsewhere.
    Dumy_Car->stopAllActions();
    // A tap in the middle of a change turns the car round from where it is, as the running moves
    // have just been stopped and both sprites now head for the other lane in the same time.
    Left_Lane = !Left_Lane;
    const eng::Vec2 lane = Left_Lane ? kLeftLane : kRightLane;
    for (eng::Sprite* s : {MainCar, Dumy_Car}) {
        s->setRotation(Left_Lane ? -kSwerveAngle : kSwerveAngle);
        s->runAction(eng::Sequence::create({eng::MoveTo::create(kLaneChange, lane), eng::RotateTo::create(0.001f, 0)}));
    }
}

// Draws the sprite moved by shift, then puts back its position and blend so that the test leaves
// no trace on the road.
void Car_Run::drawCoverage(eng::Sprite* s, const eng::Vec2& shift) {
    const eng::BlendFunc blend = s->getBlendFunc();
    const eng::Vec2 position = s->getPosition();
    s->setBlendFunc(kCoverageBlend);
    s->setPosition(position - shift);
    s->visitAlone(eng::Renderer::instance());
    s->setPosition(position);
    s->setBlendFunc(blend);
}

// A cleared pixel is 255 in red and green; drawing lowers red where a covers it and green where b
// does. Both below 255 means a shared pixel: opaque a over empty b leaves 0 and 255, so no hit. A
// failed read counts as no collision.
bool Car_Run::tileCollides(eng::Sprite* a, eng::Sprite* b, int x0, int y0, int w, int h, float scale) {
    // The tile's corner goes to the target's origin; red keeps a's coverage, green b's.
    const eng::Vec2 shift(float(x0) / scale, float(y0) / scale);
    eng::Renderer& renderer = eng::Renderer::instance();
    Collision_Target->beginWithClear(1, 1, 0, 0);
    renderer.pushScissor(eng::Rect(0, 0, float(w) / scale, float(h) / scale));
    renderer.addColorMask(true, false, false, false);
    drawCoverage(a, shift);
    renderer.addColorMask(false, true, false, false);
    drawCoverage(b, shift);
    // The full mask has to come back here, or whatever is drawn next would reach the green channel
    // only.
    renderer.addColorMask(true, true, true, true);
    renderer.popScissor();
    Collision_Target->end();

    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (Overlap_Pixels.size() < bytes) Overlap_Pixels.resize(bytes);
    ++Pixel_Reads;
    if (!Collision_Target->readPixels(0, 0, w, h, Overlap_Pixels.data())) return false;
    for (size_t i = 0; i < bytes; i += 4)
        if (Overlap_Pixels[i] < 255 && Overlap_Pixels[i + 1] < 255) return true;
    return false;
}

// Both boxes must be in the same coordinates, which holds for the sprites passed here, all
// children of this layer. Without pixelPerfect the box overlap alone is the answer.
bool Car_Run::areSpritesColliding(eng::Sprite* a, eng::Sprite* b, bool pixelPerfect) {
    const eng::Rect boxA = a->getBoundingBox();
    const eng::Rect boxB = b->getBoundingBox();
    const bool boxes = boxA.intersectsRect(boxB);
    if (!boxes || !pixelPerfect) return boxes;

    float scale = 1.f;
    if (eng::GLView* view = eng::Director::getInstance()->getOpenGLView()) scale = view->getContentScaleFactor();
    // The whole pixels inside both boxes.
    const int x0 = int(std::ceil(std::max(boxA.getMinX(), boxB.getMinX()) * scale));
    const int y0 = int(std::ceil(std::max(boxA.getMinY(), boxB.getMinY()) * scale));
    const int x1 = int(std::floor(std::min(boxA.getMaxX(), boxB.getMaxX()) * scale));
    const int y1 = int(std::floor(std::min(boxA.getMaxY(), boxB.getMaxY()) * scale));
    // Lower edges round up and upper edges down, so at scale 1 an overlap from 10.4 to 13.8 gives
    // 11 to 13, two pixels wide. One too thin to hold a whole pixel counts as no hit.
    if (x1 <= x0 || y1 <= y0) return false;

    if (!Collision_Target) {
        Collision_Target = eng::RenderTexture::create(kCollisionTile, kCollisionTile);
        if (!Collision_Target) return false;  // reported by the engine; nothing collides
        Collision_Target->retain();
    }
    // The overlap is rarely larger than the car; a larger one is tested a tile at a time.
    const int tileW = Collision_Target->getPixelsWide(), tileH = Collision_Target->getPixelsHigh();
    // With 128 pixel tiles, an overlap 300 pixels wide would be read as 128, 128 and 44; the first
    // tile with a hit ends the search.
    for (int y = y0; y < y1; y += tileH)
        for (int x = x0; x < x1; x += tileW)
            if (tileCollides(a, b, x, y, std::min(tileW, x1 - x), std::min(tileH, y1 - y), scale)) return true;
    return false;
}
