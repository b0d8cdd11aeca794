// The animal jump: one animal at a time jumps out of a free hole and drops back; no two share
// a hole; a tap on an animal that is up hits it (hammer, stones, the animal squashed and sunk
// into its hole before it is hidden, a timed drop), a tap elsewhere does nothing; a hit animal
// shows again when it next jumps; a jump with no free hole or no free holder is skipped.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/games/Animal_Jump/Animal_Jump.h"
#include "support/RisingGameTest.h"

namespace {

class AnimalJump : public RisingGameTest {
protected:
    Animal_Jump* open(unsigned long long seed = 1) {
        GameSceneTest::open("Animal_Jump", seed);
        return layer<Animal_Jump>();
    }
    static std::vector<eng::Sprite*> holders(const Animal_Jump* v) { return all(v, "Dumy_Hole.png"); }
    // Hole pictures 1..4 at index 0..3.
    static std::vector<eng::Sprite*> holes(const Animal_Jump* v) {
        std::vector<eng::Sprite*> r;
        for (const char* f : {"Hole1_1.png", "Hole1_2.png", "Hole2_1.png", "Hole2_2.png"}) r.push_back(all(v, f).at(0));
        return r;
    }
    static std::vector<eng::Sprite*> all(const eng::Node* v, const std::string& file) {
        std::vector<eng::Sprite*> r;
        for (eng::Node* c : v->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName() == file) r.push_back(s);
        return r;
    }
    static eng::Sprite* pictureOf(const eng::Sprite* holder) { return static_cast<eng::Sprite*>(holder->getChildren().at(0)); }
    static std::vector<eng::Sprite*> upHolders(const Animal_Jump* v) {
        std::vector<eng::Sprite*> r;
        for (eng::Sprite* h : holders(v))
            if (h->getOpacity() == Animal_Jump::kUp) r.push_back(h);
        return r;
    }
    // Runs frame by frame until some animal is up and near the top of its jump; null after `limit` s.
    eng::Sprite* waitForUpAnimal(const Animal_Jump* v, double limit = 3) {
        const double end = now() + limit;
        for (;;) {
            for (eng::Sprite* h : upHolders(v)) {
                const eng::Vec2 hole = Animal_Jump::kHolePos[pictureOf(h)->getTag() - 1];
                if (h->getPositionY() > hole.y + 60 && h->getNumberOfRunningActions() > 0) return h;
            }
            if (now() >= end) return nullptr;
            harness->frames(1);
        }
    }
    int hammers() { return int(plays("Hammer.mp3").size()); }
};

TEST_F(AnimalJump, TheFirstAnimalJumpsOutOfAFreeHoleAtItsMarkersDepth) {
    for (unsigned long long seed : {1ull, 5ull, 17ull}) {
        SCOPED_TRACE(seed);
        Animal_Jump* v = open(seed);
        ASSERT_EQ(holders(v).size(), 24u);
        std::map<std::string, int> animals;  // each of the six animals has four holders
        for (eng::Sprite* h : holders(v)) ++animals[pictureOf(h)->getFileName()];
        for (int a = 1; a <= 6; ++a) EXPECT_EQ(animals["Hole_Tap_" + std::to_string(a) + ".png"], 4) << a;
        std::vector<eng::Sprite*> up = upHolders(v);
        ASSERT_EQ(up.size(), 1u);
        const int hole = pictureOf(up[0])->getTag();
        ASSERT_GE(hole, 1);
        ASSERT_LE(hole, 4);
        EXPECT_EQ(find("log Rnd...." + std::to_string(hole), opened).size(), 1u);
        EXPECT_EQ(holes(v)[size_t(hole - 1)]->getOpacity(), Animal_Jump::kOccupied);
        EXPECT_EQ(up[0]->getLocalZOrder(), hole <= 2 ? 2 : 4);  // above its hole, under the row's front
        const eng::Vec2 at = Animal_Jump::kHolePos[hole - 1];
        EXPECT_NEAR(up[0]->getPositionX(), at.x, 0.01);
        until(0.3 + 0.05);
        EXPECT_NEAR(up[0]->getPositionY(), at.y + 120, 0.5);
        until(1.3 + 0.02);  // up 0.3 s, waits 0.8 s, drops 400 in 0.2 s: free again
        EXPECT_EQ(up[0]->getOpacity(), Animal_Jump::kFree);
        EXPECT_NEAR(up[0]->getPositionY(), at.y + 120 - 400, 0.5);
    }
}

TEST_F(AnimalJump, NoTwoAnimalsShareAHoleAndJumpsComeEvery08To12Seconds) {
    Animal_Jump* v = open(8);
    while (now() < opened + 20) {
        harness->frames(1);
        std::set<int> taken;
        for (eng::Sprite* h : upHolders(v)) {
            EXPECT_TRUE(taken.insert(pictureOf(h)->getTag()).second) << "hole " << pictureOf(h)->getTag() << " at " << now();
            EXPECT_EQ(holes(v)[size_t(pictureOf(h)->getTag() - 1)]->getOpacity(), Animal_Jump::kOccupied);
        }
    }
    std::vector<std::string> jumps = find("log Rnd....", opened);
    ASSERT_GE(jumps.size(), 16u);  // 20 s / 1.2 s
    EXPECT_LE(jumps.size(), 26u);  // 20 s / 0.8 s, plus the first
    for (size_t i = 1; i < jumps.size(); ++i) {
        const double gap = timeOf(jumps[i]) - timeOf(jumps[i - 1]);
        EXPECT_GE(gap, 0.8 - 0.02);
        EXPECT_LE(gap, 1.2 + 0.02);
    }
}

TEST_F(AnimalJump, AHitGivesTheHammerStonesAndATimedDropThenFreesHolderAndHole) {
    for (unsigned long long seed : {2ull, 9ull}) {
        SCOPED_TRACE(seed);
        Animal_Jump* v = open(seed);
        eng::Sprite* h = waitForUpAnimal(v);
        ASSERT_NE(h, nullptr);
        const int hole = pictureOf(h)->getTag();
        tapMiddle(h);
        const double hitAt = now();
        EXPECT_EQ(hammers(), 1);
        EXPECT_EQ(h->getOpacity(), Animal_Jump::kHit);
        EXPECT_EQ(effects(pictureOf(h), "Stone_Blast.plist").size(), 1u);
        const float frozenY = h->getPositionY();
        wait(0.9);
        EXPECT_EQ(pictureOf(h)->getOpacity(), 0);  // sunk and hidden by now
        EXPECT_FLOAT_EQ(h->getPositionY(), frozenY);  // stays where it was hit for 1 s
        EXPECT_EQ(holes(v)[size_t(hole - 1)]->getOpacity(), Animal_Jump::kOccupied);
        // Its own free-up at 1.4 s after the jump was cancelled: the hole frees 1.1 s after the hit.
        waitUntil(hitAt + 1.1 + 0.03);
        EXPECT_EQ(holes(v)[size_t(hole - 1)]->getOpacity(), Animal_Jump::kFree);
        // The drop takes time: halfway through it the holder is between the two heights.
        waitUntil(hitAt + 1.0 + Animal_Jump::kDropTime / 2);
        EXPECT_LT(h->getPositionY(), frozenY - 50);
        EXPECT_GT(h->getPositionY(), frozenY - 250);
        EXPECT_EQ(h->getOpacity(), Animal_Jump::kHit);
        waitUntil(hitAt + 1.0 + Animal_Jump::kDropTime + 0.05);
        EXPECT_NEAR(h->getPositionY(), frozenY - 300, 0.5);
        EXPECT_EQ(h->getOpacity(), Animal_Jump::kFree);
        // The stones removed themselves.
        EXPECT_TRUE(effects(pictureOf(h), "Stone_Blast.plist").empty());
    }
}

TEST_F(AnimalJump, AHitAnimalIsSeenSquashedAndSinkingIntoItsHoleThenIsHidden) {
    for (unsigned long long seed : {2ull, 9ull}) {
        SCOPED_TRACE(seed);
        Animal_Jump* v = open(seed);
        eng::Sprite* h = waitForUpAnimal(v);
        ASSERT_NE(h, nullptr);
        eng::Sprite* picture = pictureOf(h);
        const eng::Vec2 home = picture->getPosition();
        tapMiddle(h);
        const double hitAt = now();
        const float holderY = h->getPositionY();
        // Not gone at the hammer: squashed, and held so for a moment.
        waitUntil(hitAt + Animal_Jump::kSquashTime + 0.02);
        EXPECT_EQ(picture->getOpacity(), 255);
        EXPECT_FLOAT_EQ(picture->getScaleX(), Animal_Jump::kSquashX);
        EXPECT_FLOAT_EQ(picture->getScaleY(), Animal_Jump::kSquashY);
        EXPECT_FLOAT_EQ(picture->getPositionY(), home.y);
        const double sinkFrom = hitAt + Animal_Jump::kSquashTime + Animal_Jump::kSquashHold;
        waitUntil(sinkFrom);
        // Sinking: seen lower, frame after frame, while the holder stays frozen.
        float last = picture->getPositionY();
        int lower = 0;
        while (now() + 1.0 / 60 < sinkFrom + Animal_Jump::kSinkTime - 0.03) {
            harness->frames(1);
            EXPECT_EQ(picture->getOpacity(), 255) << now() - hitAt;
            if (picture->getPositionY() < last - 0.5f) ++lower;
            last = picture->getPositionY();
        }
        EXPECT_GE(lower, 8);
        EXPECT_LT(last, home.y - Animal_Jump::kSinkDepth / 2);
        EXPECT_FLOAT_EQ(h->getPositionY(), holderY);
        // At the end of the sink: hidden, and back in place for its next jump.
        waitUntil(sinkFrom + Animal_Jump::kSinkTime + 0.04);
        EXPECT_EQ(picture->getOpacity(), 0);
        EXPECT_FLOAT_EQ(picture->getPositionX(), home.x);
        EXPECT_FLOAT_EQ(picture->getPositionY(), home.y);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1);
        EXPECT_FLOAT_EQ(picture->getScaleY(), 1);
        EXPECT_EQ(h->getOpacity(), Animal_Jump::kHit);
    }
}

TEST_F(AnimalJump, AnAnimalDroppingBackCanStillBeHitATapOnAHoleOrAFreeAnimalDoesNothing) {
    Animal_Jump* v = open(3);
    std::vector<eng::Sprite*> up = upHolders(v);
    ASSERT_EQ(up.size(), 1u);
    eng::Sprite* h = up[0];
    const int hole = pictureOf(h)->getTag();
    const eng::Vec2 at = Animal_Jump::kHolePos[hole - 1];
    // A free hole: nothing comes up there before the next jump at 0.8 s at the earliest.
    for (int other = 0; other < 4; ++other) {
        if (other == hole - 1) continue;
        tap(Animal_Jump::kHolePos[other].x, Animal_Jump::kHolePos[other].y + 100);
    }
    EXPECT_EQ(hammers(), 0);
    // Dropping: 1.1 to 1.3 s after the jump, still up (254) until the drop ends.
    until(1.2);
    ASSERT_EQ(h->getOpacity(), Animal_Jump::kUp);
    const eng::Rect box = h->getBoundingBox();
    tap(box.origin.x + box.size.width / 2, std::max(box.getMinY() + 20, at.y - 100));
    EXPECT_EQ(hammers(), 1);
    EXPECT_EQ(h->getOpacity(), Animal_Jump::kHit);
    // A free holder where the point lies does nothing: put a free one in a hole's place.
    eng::Sprite* freeOne = nullptr;
    for (eng::Sprite* other : holders(v))
        if (other->getOpacity() == Animal_Jump::kFree && other->getNumberOfRunningActions() == 0) freeOne = other;
    ASSERT_NE(freeOne, nullptr);
    freeOne->setPosition(eng::Vec2(320, 900));
    tap(320, 900);
    EXPECT_EQ(hammers(), 1);
}

TEST_F(AnimalJump, AHitAnimalShowsAgainWhenItsHolderNextJumps) {
    // Hit every animal that comes up; every holder that goes up again must be visible.
    Animal_Jump* v = open(4);
    std::set<eng::Sprite*> wasHit;
    int rejumps = 0;
    std::map<eng::Sprite*, bool> upBefore;
    while (now() < opened + 60 && rejumps < 3) {
        harness->frames(1);
        for (eng::Sprite* h : holders(v)) {
            const bool up = h->getOpacity() == Animal_Jump::kUp;
            if (up && !upBefore[h]) {
                EXPECT_EQ(pictureOf(h)->getOpacity(), 255);
                if (wasHit.count(h)) ++rejumps;
            }
            upBefore[h] = up;
        }
        if (eng::Sprite* h = waitForUpAnimal(v, 0)) {
            tapMiddle(h);
            wasHit.insert(h);
        }
    }
    EXPECT_GE(rejumps, 3) << "hit holders jumped again";
}

TEST_F(AnimalJump, AJumpIsSkippedWhenNoHoleOrNoHolderIsFree) {
    struct Case {
        const char* what;
        bool holesTaken;
    };
    for (const Case& c : {Case{"holes", true}, Case{"holders", false}}) {
        SCOPED_TRACE(c.what);
        Animal_Jump* v = open(6);
        until(1.5);  // the first jump is over
        std::vector<eng::Sprite*> taken = c.holesTaken ? holes(v) : holders(v);
        for (eng::Sprite* s : taken) {
            s->stopAllActions();
            s->setOpacity(c.holesTaken ? Animal_Jump::kOccupied : Animal_Jump::kHit);
        }
        const double from = now();
        wait(2.5);
        std::vector<std::string> jumps = find("log Rnd....", from);
        ASSERT_GE(jumps.size(), 2u);
        for (const std::string& j : jumps) EXPECT_NE(j.find("Rnd....0"), std::string::npos) << j;
        EXPECT_TRUE(c.holesTaken ? upHolders(v).empty() : true);
        // Freed again, the jumps resume.
        for (eng::Sprite* s : taken) s->setOpacity(Animal_Jump::kFree);
        const double resumed = now();
        wait(1.3);
        EXPECT_EQ(find("log Rnd....0", resumed).size(), 0u);
        EXPECT_FALSE(upHolders(v).empty());
    }
}

TEST_F(AnimalJump, NodeCountStaysBoundedOverLongPlayWithFrequentTaps) {
    Animal_Jump* v = open(10);
    int early = 0, peak = 0;
    for (double t = 0.3; t <= 30; t += 0.3) {
        until(t);
        if (eng::Sprite* h = waitForUpAnimal(v, 0)) {
            tapMiddle(h);
        } else {
            tap(Animal_Jump::kHolePos[int(t * 10) % 4].x, Animal_Jump::kHolePos[int(t * 10) % 4].y + 150);
        }
        peak = std::max(peak, countNodes(v));
        if (early == 0 && t >= 10) early = countNodes(v);
    }
    EXPECT_GT(hammers(), 10);
    EXPECT_LE(countNodes(v), early + 10);
    EXPECT_LE(peak, early + 10);
}

}  // namespace
