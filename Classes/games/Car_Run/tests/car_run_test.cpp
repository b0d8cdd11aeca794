// The car run: the road and everything on it fall by the speed each frame, objects come every
// 1.8 s, a tap changes lanes in 0.3 s, coins touching the car are collected and every sixth
// one speeds the road up, crashes freeze the world for 2 s and the car escapes into the other
// lane, the back button's stop ends with the next tap, and the pixel test compares coverage.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/games/Car_Run/Car_Run.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "support/RisingGameTest.h"

namespace {

const eng::Vec2 kFarAway(-3000, 600);     // where a case puts objects it does not want
const eng::Vec2 kCarAway(3000, 600);      // and the child's car, when nothing may crash

class CarRun : public RisingGameTest {
protected:
    Car_Run* open(unsigned long long seed = 1) {
        GameSceneTest::open("Car_Run", seed);
        v = layer<Car_Run>();
        return v;
    }
    eng::Sprite* road(int half) { return objects(v, "Car_Road_")[size_t(half - 1)]; }

    // Ends the generator chains and moves what they made out of the way, so a case builds its
    // own road. The run itself (scroll, checks) goes on.
    void quiet() {
        road(1)->stopAllActions();
        road(2)->stopAllActions();
        v->unschedule("generateStar");
        v->unschedule("generateCars");
        for (auto* list : {&v->coins(), &v->cars(), &v->hurdles()})
            for (eng::Sprite* s : *list) place(s, kFarAway);
    }
    // Draws from the generator until it makes the wanted kind; everything else is moved away.
    enum class Kind { Car, Crossing, Hurdle };
    eng::Sprite* spawn(Kind kind) {
        for (int tries = 0; tries < 200; ++tries) {
            const size_t cars = v->cars().size(), hurdles = v->hurdles().size();
            v->generateCars();
            road(1)->stopAllActions();
            eng::Sprite* made = nullptr;
            if (kind == Kind::Hurdle && v->hurdles().size() > hurdles) made = v->hurdles().back();
            if (kind == Kind::Car && v->cars().size() == cars + 1) made = v->cars().back();
            if (kind == Kind::Crossing && v->cars().size() == cars + 2) made = v->cars()[cars];  // the train follows it
            if (made) return made;
            for (size_t i = cars; i < v->cars().size(); ++i) place(v->cars()[i], kFarAway);
            for (size_t i = hurdles; i < v->hurdles().size(); ++i) place(v->hurdles()[i], kFarAway);
        }
        ADD_FAILURE() << "the generator never made the wanted kind";
        return nullptr;
    }
    eng::Sprite* spawnCoin() {
        for (int tries = 0; tries < 200; ++tries) {
            const size_t before = v->coins().size();
            v->generateStar();
            road(2)->stopAllActions();
            if (v->coins().size() > before) return v->coins().back();
        }
        ADD_FAILURE() << "no coin";
        return nullptr;
    }
    // Puts the child's car and its proxy somewhere, upright and still.
    void putCar(const eng::Vec2& at) {
        place(v->mainCar(), at);
        place(v->proxy(), at);
    }
    int countPlays(const std::string& file, double after = -1) { return int(plays(file, after).size()); }
    // Grows with every car, crossing, train or hurdle made.
    int tagsIssued() const { return v->carEndTag() + v->hurdleEndTag(); }

    Car_Run* v = nullptr;
};

TEST_F(CarRun, OpensWithTheEngineTheRoadTheCarAndItsHiddenProxy) {
    open();
    const auto engine = find("effect play \"Car.mp3\"", opened);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_NE(engine[0].find("loop=1"), std::string::npos);
    EXPECT_LT(indexOf("effect play \"Car.mp3\""), indexOf("scene Car_Run"));  // first thing init does

    EXPECT_EQ(road(1)->getTag(), 1);
    EXPECT_EQ(road(1)->getContentSize().height, Car_Run::kRoadHeight);
    EXPECT_EQ(road(2)->getContentSize().height, Car_Run::kRoadHeight);
    EXPECT_EQ(road(1)->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(road(2)->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_NEAR(road(1)->getPositionX(), 320, 1e-3);
    EXPECT_NEAR(road(2)->getPositionY() - road(1)->getPositionY(), Car_Run::kRoadHeight, 1e-3);

    EXPECT_EQ(v->mainCar()->getPosition(), Car_Run::kStartPos);
    EXPECT_EQ(v->proxy()->getPosition(), Car_Run::kStartPos);
    EXPECT_EQ(v->mainCar()->getLocalZOrder(), 2);
    EXPECT_EQ(v->proxy()->getLocalZOrder(), -1);  // under the background: never seen
    EXPECT_EQ(node("Instument_bg.png").z, 0);
    EXPECT_EQ(node("Phone_Top_blue.png").z, 3);
    EXPECT_EQ(node("Phone_Top_Back.png").z, 3);
    EXPECT_EQ(node("Main_Phone_1.png").z, 4);
    EXPECT_TRUE(named("Phone_SCREEN.png").empty());

    // The first object comes at once, the first coin not before 2 s.
    EXPECT_GT(v->cars().size() + v->hurdles().size(), 0u);
    EXPECT_TRUE(v->coins().empty());
}

TEST_F(CarRun, LeavingTheSceneAnyWayStopsTheEngine) {
    open();
    const int engineId = idOf(find("effect play \"Car.mp3\"")[0]);
    run("scene LevelScreen");
    harness->frames(2);
    EXPECT_EQ(find("effect stop id=" + std::to_string(engineId), opened).size(), 1u);
}

TEST_F(CarRun, TheRoadAndEverythingOnItFallByTheSpeedEachFrame) {
    open(4);
    quiet();
    putCar(kCarAway);  // nothing can crash
    eng::Sprite* car = spawn(Kind::Car);
    eng::Sprite* hurdle = spawn(Kind::Hurdle);
    eng::Sprite* coin = spawnCoin();
    place(car, {209.83f, 900});
    place(hurdle, {430, 900});
    place(coin, {300, 900});
    const float road1 = road(1)->getPositionY();
    harness->frames(10);
    EXPECT_NEAR(road(1)->getPositionY(), road1 - 100, 1e-3);
    EXPECT_NEAR(car->getPositionY(), 900 - 90, 1e-3);  // traffic drives: one unit a frame slower
    EXPECT_NEAR(hurdle->getPositionY(), 900 - 100, 1e-3);
    EXPECT_NEAR(coin->getPositionY(), 900 - 100, 1e-3);

    // The halves wrap into an endless road: always one on top of the other.
    for (int i = 0; i < 400; ++i) {
        harness->frames(1);
        const float a = road(1)->getPositionY(), b = road(2)->getPositionY();
        ASSERT_NEAR(std::fabs(a - b), Car_Run::kRoadHeight, 1e-2) << i;
        ASSERT_GT(std::min(a, b), -Car_Run::kRoadHeight - 1e-3) << i;
        ASSERT_LE(std::min(a, b), 0.f) << i;  // the screen's bottom is always covered
    }
}

TEST_F(CarRun, ObjectsComeEveryOnePointEightSecondsAndCoinsFromTwoSeconds) {
    open(6);
    putCar(kCarAway);
    std::vector<double> objectTimes, coinTimes;
    int lastObjectTag = -1, lastCoinTag = -1;
    auto note = [&](const std::vector<eng::Sprite*>& list, int& last, std::vector<double>& times) {
        for (eng::Sprite* s : list)
            if (s->getTag() > last && s->getOpacity() != Car_Run::kTrain) {  // a train comes with its crossing
                last = s->getTag();
                times.push_back(now() - opened);
            }
    };
    int lastHurdleTag = -1;
    std::vector<double> hurdleTimes;
    while (now() - opened < 12) {
        note(v->cars(), lastObjectTag, objectTimes);
        note(v->hurdles(), lastHurdleTag, hurdleTimes);
        note(v->coins(), lastCoinTag, coinTimes);
        harness->frames(1);
    }
    objectTimes.insert(objectTimes.end(), hurdleTimes.begin(), hurdleTimes.end());
    std::sort(objectTimes.begin(), objectTimes.end());
    ASSERT_EQ(objectTimes.size(), 7u);  // 0, 1.8, ... 10.8
    for (size_t i = 0; i < objectTimes.size(); ++i) EXPECT_NEAR(objectTimes[i], 1.8 * double(i), 0.04) << i;
    ASSERT_FALSE(coinTimes.empty());
    for (double t : coinTimes) {
        const double k = (t - 2.0) / 1.8;  // a coin, or none, at 2, 3.8, 5.6, ...
        EXPECT_NEAR(k, std::round(k), 0.025) << t;
        EXPECT_GE(t, 2.0 - 0.04);
    }
    // Hurdles stand only in the right lane; cars in one of the two car lanes.
    for (eng::Sprite* h : v->hurdles()) EXPECT_EQ(h->getPositionX(), Car_Run::kHurdleX);
}

TEST_F(CarRun, ATapChangesLanesInAThirdOfASecondAndTheProxyFollows) {
    open();
    quiet();
    tap(320, 600);
    EXPECT_EQ(countPlays("Btn_tap.mp3", opened), 1);
    EXPECT_FALSE(v->leftLane());
    EXPECT_NEAR(v->mainCar()->getRotation(), 8, 1e-3);
    wait(Car_Run::kLaneChange);
    EXPECT_EQ(v->mainCar()->getPosition(), Car_Run::kRightLane);
    EXPECT_EQ(v->proxy()->getPosition(), Car_Run::kRightLane);
    EXPECT_EQ(v->mainCar()->getRotation(), 0);
    EXPECT_EQ(v->proxy()->getRotation(), 0);

    // Back again, changing its mind halfway: the proxy still ends where the car ends.
    tap(320, 600);
    wait(0.1);
    tap(320, 600);
    for (int i = 0; i < 20; ++i) {  // the proxy is where the car is, turned as it is, all along
        ASSERT_EQ(v->proxy()->getPosition(), v->mainCar()->getPosition()) << i;
        ASSERT_EQ(v->proxy()->getRotation(), v->mainCar()->getRotation()) << i;
        harness->frames(1);
    }
    EXPECT_TRUE(v->leftLane() == false);
    EXPECT_EQ(v->mainCar()->getPosition(), Car_Run::kRightLane);
    EXPECT_EQ(v->proxy()->getPosition(), Car_Run::kRightLane);
    tap(320, 600);
    wait(Car_Run::kLaneChange + 0.02);
    EXPECT_EQ(v->mainCar()->getPosition(), Car_Run::kLeftLane);
    EXPECT_EQ(v->proxy()->getPosition(), Car_Run::kLeftLane);
}

TEST_F(CarRun, ACoinTouchingTheCarIsCollectedWithStarsAndAChime) {
    open();
    quiet();
    putCar(Car_Run::kLeftLane);
    eng::Sprite* coin = spawnCoin();
    EXPECT_NEAR(coin->getScaleX(), 0.9f, 1e-6);
    EXPECT_GE(coin->getTag(), Car_Run::kCoinTag);
    place(coin, Car_Run::kLeftLane);
    const double before = now();
    harness->frames(1);
    EXPECT_EQ(countPlays("getMedal2.mp3", before), 1);
    EXPECT_EQ(v->starCount(), 1);
    EXPECT_TRUE(v->coins().empty());
    EXPECT_TRUE(objects(v, "Car_Run_Coin").empty());
    auto bursts = effects(v, "correct01.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 100);
    EXPECT_NEAR(bursts[0]->getPositionX(), Car_Run::kLeftLane.x, 1e-3);
    wait(3);  // a finite burst: gone by itself
    EXPECT_TRUE(effects(v, "correct01.plist").empty());
}

TEST_F(CarRun, EverySixthCoinRaisesTheSpeedByOnePointFiveUpToTwentyPointFive) {
    struct Case {
        int coins;
        float speed;
        int count;
    } cases[] = {{5, 10, 5}, {6, 11.5f, 0}, {7, 11.5f, 1}, {12, 13, 0}, {36, 19, 0}, {42, 20.5f, 0}, {48, 20.5f, 0}};
    open();
    quiet();
    putCar(Car_Run::kLeftLane);
    int collected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        while (collected < c.coins) {
            eng::Sprite* coin = spawnCoin();
            place(coin, Car_Run::kLeftLane);
            harness->frames(1);
            ASSERT_TRUE(v->coins().empty());
            ++collected;
        }
        EXPECT_FLOAT_EQ(v->roadSpeed(), c.speed);
        EXPECT_EQ(v->starCount(), c.count);
    }
    // The road now falls by the new speed.
    const float y = road(1)->getPositionY();
    harness->frames(1);
    const float step = y - road(1)->getPositionY();
    EXPECT_TRUE(std::fabs(step - 20.5f) < 1e-3 || road(1)->getPositionY() > y);  // or it wrapped
}

// The proxy's box has square-ish corners and reaches past the car's body at its sides; the
// car's picture is transparent there.
TEST_F(CarRun, ACoinTouchingOnlyTheProxyIsNotCollectedAndHoldsBackTheNextOne) {
    open();
    quiet();
    putCar(Car_Run::kLeftLane);
    eng::Sprite* first = spawnCoin();
    eng::Sprite* second = spawnCoin();
    const eng::Rect proxy = v->proxy()->getBoundingBox();
    const float radius = 28.5f * 0.9f;  // the coin's disc with its outline
    // Three units into the proxy's left side, halfway up: between the car's wheels and mirror.
    place(first, {proxy.getMinX() + 3 - radius, proxy.getMidY() - 12});
    place(second, Car_Run::kLeftLane);
    ASSERT_TRUE(v->areSpritesColliding(first, v->proxy(), true));
    ASSERT_FALSE(v->areSpritesColliding(first, v->mainCar(), true));
    harness->frames(1);
    EXPECT_EQ(v->coins().size(), 2u);  // the first is looked at, the second waits
    EXPECT_EQ(v->starCount(), 0);
    place(first, kFarAway);
    harness->frames(1);
    ASSERT_EQ(v->coins().size(), 1u);
    EXPECT_EQ(v->coins()[0], first);
    EXPECT_EQ(v->starCount(), 1);
}

struct CrashCase {
    const char* name;
    bool carOnRight;  // the child's car waits in the right lane
    int kind;         // 0 car, 1 train, 2 hurdle
    bool toLeft;      // where the car escapes
};

class CarRunCrash : public CarRun, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CarRunCrash, FreezesTheWorldForTwoSecondsThenHornsAndSwervesAway) {
    const CrashCase& c = GetParam();
    open(9);
    quiet();
    if (c.carOnRight) {
        tap(320, 600);
        wait(Car_Run::kLaneChange + 0.05);
    }
    const eng::Vec2 lane = c.carOnRight ? Car_Run::kRightLane : Car_Run::kLeftLane;
    eng::Sprite* obstacle = nullptr;
    if (c.kind == 2) {
        obstacle = spawn(Kind::Hurdle);
        place(obstacle, {Car_Run::kHurdleX, lane.y + 40});
    } else if (c.kind == 1) {
        eng::Sprite* crossing = spawn(Kind::Crossing);
        place(crossing, kFarAway);
        obstacle = v->cars().back();
        ASSERT_EQ(obstacle->getOpacity(), Car_Run::kTrain);
        const float r = obstacle->getRotation();
        place(obstacle, {lane.x, lane.y + 60});
        obstacle->setRotation(r);
    } else {
        obstacle = spawn(Kind::Car);
        place(obstacle, {c.carOnRight ? Car_Run::kRightCarLane : Car_Run::kLeftCarLane, lane.y + 60});
    }
    const float rotation = obstacle->getRotation();
    const int engineId = idOf(find("effect play \"Car.mp3\"")[0]);
    const double crashAt = now();
    harness->frames(1);
    ASSERT_TRUE(v->isCrashed());
    EXPECT_EQ(countPlays("crash.mp3", crashAt), 1);
    EXPECT_EQ(find("effect pause id=" + std::to_string(engineId), crashAt).size(), 1u);
    EXPECT_TRUE(find("effect stop", crashAt).empty());  // only the engine is held

    const float roadY = road(1)->getPositionY();
    const double horn = runUntil("effect play \"Car_Horn.mp3\"", 3);
    EXPECT_NEAR(horn - crashAt, Car_Run::kCrashFreeze, 0.034);
    EXPECT_EQ(road(1)->getPositionY(), roadY);  // frozen until then
    EXPECT_FALSE(find("MainCar->getPositionX()..", crashAt).empty());
    if (c.kind == 1) {
        const float turned = obstacle->getRotation() - rotation;
        EXPECT_GE(std::fabs(turned), 10 - 1e-3);
        EXPECT_LE(std::fabs(turned), 50 + 1e-3);
        EXPECT_EQ(turned > 0, std::fabs(rotation - 180) < 1e-3);
    } else if (c.kind == 0) {
        const float turned = obstacle->getRotation() - rotation;
        EXPECT_EQ(turned > 0, c.carOnRight);
        EXPECT_NEAR(obstacle->getPositionY(), lane.y + 60 + 80, 1e-2);
    }

    const double resumeAt = runUntil("effect resume id=" + std::to_string(engineId), 1);
    EXPECT_NEAR(resumeAt - horn, Car_Run::kRestartDelay, 0.034);
    EXPECT_FALSE(v->isCrashed());
    const eng::Vec2 escape = c.toLeft ? Car_Run::kLeftLane : Car_Run::kRightLane;
    EXPECT_EQ(v->leftLane(), c.toLeft);
    EXPECT_EQ(v->mainCar()->getPosition(), escape);
    EXPECT_EQ(v->proxy()->getPosition(), escape);
    EXPECT_EQ(v->mainCar()->getColor(), eng::Color3B::WHITE);  // the cut blink leaves no grey
    harness->frames(1);
    EXPECT_LT(road(1)->getPositionY(), roadY);  // running again
    // The generators come back: a new object after 1 s, so the road fills again.
    const int issued = tagsIssued();
    wait(1.05);
    EXPECT_GT(tagsIssued(), issued);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, CarRunCrash,
                         ::testing::Values(CrashCase{"CarOnTheLeft", false, 0, false},
                                           CrashCase{"CarOnTheRight", true, 0, true},
                                           CrashCase{"TrainOnTheLeft", false, 1, false},
                                           CrashCase{"HurdleOnTheRight", true, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarRun, ACrossingWithoutItsTrainIsNoCrash) {
    open(9);
    quiet();
    putCar(Car_Run::kLeftLane);
    eng::Sprite* crossing = spawn(Kind::Crossing);
    place(v->cars().back(), kFarAway);  // its train
    place(crossing, {crossing->getPositionX(), Car_Run::kLeftLane.y + 20});
    ASSERT_TRUE(crossing->getBoundingBox().intersectsRect(v->proxy()->getBoundingBox()));
    harness->frames(10);
    EXPECT_FALSE(v->isCrashed());
    EXPECT_TRUE(plays("crash.mp3", opened).empty());
}

TEST_F(CarRun, AnObstacleThatCausedACrashNeverCausesAnother) {
    for (Kind kind : {Kind::Car, Kind::Hurdle}) {
        open(9);
        quiet();
        tap(320, 600);  // to the right lane
        wait(Car_Run::kLaneChange + 0.05);
        eng::Sprite* obstacle = spawn(kind);
        const eng::Vec2 at(kind == Kind::Hurdle ? Car_Run::kHurdleX : Car_Run::kRightCarLane, Car_Run::kRightLane.y + 40);
        place(obstacle, at);
        ASSERT_TRUE(runUntil("effect play \"crash.mp3\"", 0.1) > 0);
        ASSERT_TRUE(runUntil("effect resume", 3) > 0);
        // Still lying where the car now is (as a train across both lanes would): no second crash.
        place(obstacle, v->mainCar()->getPosition());
        const double after = now();
        harness->frames(30);
        EXPECT_FALSE(v->isCrashed());
        EXPECT_TRUE(plays("crash.mp3", after).empty());
    }
}

TEST_F(CarRun, TapsDuringACrashChangeNothing) {
    open(9);
    quiet();
    putCar(Car_Run::kLeftLane);
    place(spawn(Kind::Car), {Car_Run::kLeftCarLane, Car_Run::kLeftLane.y + 40});
    harness->frames(1);
    ASSERT_TRUE(v->isCrashed());
    const double crashAt = now();
    tap(320, 600);
    tap(500, 300);
    EXPECT_TRUE(plays("Btn_tap.mp3", crashAt).empty());
    EXPECT_TRUE(v->leftLane());
    ASSERT_TRUE(runUntil("effect resume", 3) > 0);
    tap(320, 600);  // lanes change again after the restart
    EXPECT_EQ(countPlays("Btn_tap.mp3", crashAt), 1);
    EXPECT_TRUE(v->leftLane());  // it escaped right; the tap brings it back left
}

TEST_F(CarRun, TheBackButtonStopsTheRunAndTheFirstTapAfterANoResumesIt) {
    open(9);
    quiet();  // nothing on the road to crash into
    wait(0.5);
    const int issued = tagsIssued();
    const double backAt = now();
    tap(82.77f, 1032.21f);
    EXPECT_EQ(find("host OpenKeyBackDialog", backAt).size(), 1u);
    EXPECT_EQ(find("effect stop-all", backAt).size(), 1u);
    EXPECT_EQ(countPlays("Btn_tap.mp3", backAt), 2);  // the lane change's, then the button's
    EXPECT_TRUE(v->isStopped());
    const float y = road(1)->getPositionY();
    wait(1);
    EXPECT_EQ(road(1)->getPositionY(), y);
    run("dialog no");
    wait(0.5);
    EXPECT_EQ(road(1)->getPositionY(), y);  // still waiting for the child

    const double resumeAt = now();
    tap(320, 600);
    EXPECT_FALSE(v->isStopped());
    EXPECT_TRUE(plays("Btn_tap.mp3", resumeAt).empty());  // this tap only resumes
    const auto engine = plays("Car.mp3", resumeAt);
    ASSERT_EQ(engine.size(), 1u);  // the stopped engine starts anew
    EXPECT_NE(engine[0].find("loop=1"), std::string::npos);
    EXPECT_LT(road(1)->getPositionY(), y);
    wait(2.05);  // the generators came back: new objects after 1 s and 2 s
    EXPECT_GT(tagsIssued(), issued);
    tap(320, 600);
    EXPECT_EQ(countPlays("Btn_tap.mp3", resumeAt), 1);  // and taps change lanes again
}

TEST_F(CarRun, TheBackButtonDuringACrashResumesIntoTheSwerve) {
    open(9);
    quiet();
    putCar(Car_Run::kLeftLane);
    place(spawn(Kind::Car), {Car_Run::kLeftCarLane, Car_Run::kLeftLane.y + 40});
    harness->frames(1);
    ASSERT_TRUE(v->isCrashed());
    const double crashAt = now();
    tap(82.77f, 1032.21f);
    run("dialog no");
    waitUntil(crashAt + 2.1);
    EXPECT_TRUE(find("Car_Horn.mp3", opened).empty());  // the freeze's recovery was cancelled
    ASSERT_NE(v->mainCar()->getColor(), eng::Color3B::WHITE);  // the last blink is going grey
    tap(320, 600);
    EXPECT_EQ(find("Car_Horn.mp3", opened).size(), 1u);
    wait(Car_Run::kRestartDelay + 0.05);
    EXPECT_FALSE(v->isCrashed());
    EXPECT_EQ(v->mainCar()->getPosition(), Car_Run::kRightLane);
    EXPECT_EQ(v->mainCar()->getColor(), eng::Color3B::WHITE);  // the cut blink leaves no grey
}

TEST_F(CarRun, YesInTheBackDialogAndTheBackKeyLeaveForTheLoadingScreen) {
    for (bool key : {false, true}) {
        open();
        if (key) {
            run("key back");
        } else {
            tap(82.77f, 1032.21f);
            run("dialog yes");
        }
        harness->frames(2);
        EXPECT_FALSE(find("scene Loading_Screen", opened).empty()) << key;
    }
}

// The pixel test compares coverage: a sprite drawn in any colour, black or pure blue
// included, collides where it is opaque, and transparent parts of its picture never do.
TEST_F(CarRun, ThePixelTestComparesCoverageNotColour) {
    open();
    quiet();
    putCar(Car_Run::kLeftLane);
    eng::Sprite* coin = spawnCoin();
    place(coin, Car_Run::kLeftLane);
    const eng::Color3B tints[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    for (const eng::Color3B& a : tints)
        for (const eng::Color3B& b : tints) {
            coin->setColor(a);
            v->proxy()->setColor(b);
            EXPECT_TRUE(v->areSpritesColliding(coin, v->proxy(), true))
                << int(a.r) << "," << int(a.g) << "," << int(a.b) << " on " << int(b.r) << "," << int(b.g) << "," << int(b.b);
        }
    v->proxy()->setColor(eng::Color3B::WHITE);
    coin->setColor(eng::Color3B::WHITE);
    // Boxes overlapping at the corners only, where the disc and the proxy's rounded corner
    // leave nothing: the boxes say yes, the pixels no.
    const eng::Rect p = v->proxy()->getBoundingBox();
    place(coin, {p.getMinX() - 20, p.getMaxY() + 20});
    EXPECT_TRUE(v->areSpritesColliding(coin, v->proxy(), false));
    EXPECT_FALSE(v->areSpritesColliding(coin, v->proxy(), true));
    // One read-back per pixel test whose boxes meet, none when they do not.
    const unsigned long long reads = v->pixelReads();
    v->areSpritesColliding(coin, v->proxy(), true);
    EXPECT_EQ(v->pixelReads(), reads + 1);
    place(coin, kFarAway);
    EXPECT_FALSE(v->areSpritesColliding(coin, v->proxy(), true));
    EXPECT_EQ(v->pixelReads(), reads + 1);
    // An invisible coin draws nothing and so touches nothing.
    place(coin, Car_Run::kLeftLane);
    coin->setVisible(false);
    EXPECT_FALSE(v->areSpritesColliding(coin, v->proxy(), true));
}

TEST_F(CarRun, TagsWrapInsideTheirOwnRange) {
    int tag = Car_Run::kCoinTagEnd - 2;
    EXPECT_EQ(Car_Run::nextTag(tag, Car_Run::kCoinTag, Car_Run::kCoinTagEnd), Car_Run::kCoinTagEnd - 2);
    EXPECT_EQ(Car_Run::nextTag(tag, Car_Run::kCoinTag, Car_Run::kCoinTagEnd), Car_Run::kCoinTagEnd - 1);
    EXPECT_EQ(Car_Run::nextTag(tag, Car_Run::kCoinTag, Car_Run::kCoinTagEnd), Car_Run::kCoinTag);
    EXPECT_EQ(tag, Car_Run::kCoinTag + 1);
    EXPECT_LE(Car_Run::kCoinTagEnd, Car_Run::kCarTag);
    EXPECT_LE(Car_Run::kCarTagEnd, Car_Run::kHurdleTag);
}

double percentile99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[size_t(double(v.size() - 1) * 0.99)];
}

// Half an hour of play with a lane change every second: objects leave once below the screen,
// so the node count stays bounded and a frame's update costs the same at the end as at the
// start. Frames are updated without drawing (drawing does not depend on play time, and software
// GL would take the half hour).
TEST_F(CarRun, HalfAnHourOfPlayStaysBoundedInNodesAndUpdateCost) {
    open(23);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    constexpr int kMinute = 3600;
    constexpr int kFrames = 30 * kMinute;
    std::vector<double> first, last;
    int maxNodes = 0, maxLive = 0, lastMinuteMaxNodes = 0;
    double readTime = 0;
    const unsigned long long reads0 = v->pixelReads();
    for (int f = 0; f < kFrames; ++f) {
        if (f % 60 == 30) {
            harness->touchDown(320, 600);
            harness->touchUp(320, 600);
        }
        const auto t0 = std::chrono::steady_clock::now();
        director->updateFrame(1.f / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        eng::AutoreleasePool::instance().drain();
        if (f < kMinute) first.push_back(ms);
        if (f >= kFrames - kMinute) last.push_back(ms);
        if (f % 30 == 0) {
            const int nodes = countNodes(scene);
            maxNodes = std::max(maxNodes, nodes);
            if (f >= kFrames - kMinute) lastMinuteMaxNodes = std::max(lastMinuteMaxNodes, nodes);
            maxLive = std::max(maxLive, int(v->coins().size() + v->cars().size() + v->hurdles().size()));
        }
    }
    // What one read-back costs: the test on the coin or hurdle under the car, timed alone.
    eng::Sprite* coin = spawnCoin();
    place(coin, v->proxy()->getPosition());
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) v->areSpritesColliding(coin, v->proxy(), true);
    readTime = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 200;

    const double p99First = percentile99(first), p99Last = percentile99(last);
    const double readsPerFrame = double(v->pixelReads() - reads0 - 200) / kFrames;
    std::printf("car run, 30 min: nodes max %d (last minute %d), live objects max %d, update p99 first minute "
                "%.4f ms, last minute %.4f ms; read-backs per frame %.3f, one read-back %.3f ms\n",
                maxNodes, lastMinuteMaxNodes, maxLive, p99First, p99Last, readsPerFrame, readTime);
    RecordProperty("update_p99_first_ms", std::to_string(p99First));
    RecordProperty("update_p99_last_ms", std::to_string(p99Last));
    EXPECT_LE(maxLive, 20);
    EXPECT_LE(maxNodes, 80);
    // The update takes microseconds: a few of scheduler noise from other tests running beside
    // this one are not growth, a cost that rises with play time is.
    EXPECT_LE(p99Last, p99First * 1.10 + 0.01) << "the update grew with play time";
    EXPECT_GT(v->roadSpeed(), Car_Run::kStartSpeed);  // coins were collected on the way
}

}  // namespace
