// The fruit cut: a choice grows the fruit in and names it; a tap cuts it with the blade into
// four picture quarters with bodies that settle inside the box; a tap on a quarter tosses it and
// names the fruit again; a new choice removes the old pieces and their bodies; a second cut soon
// after the first runs one blade sequence only; the name repeats on a tap; the back button.
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/games/Fruit_Cut/Fruit_Cut.h"
#include "engine/particles/MotionStreak.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/text/Label.h"
#include "support/RisingGameTest.h"

namespace {

class FruitCut : public RisingGameTest {
protected:
    Fruit_Cut* open(unsigned long long seed = 1) {
        GameSceneTest::open("Fruit_Cut", seed);
        Fruit_Cut* v = layer<Fruit_Cut>();
        until(1.2);  // the buttons have come in
        return v;
    }
    // The large fruit or its quarters: sprites tagged from 501 on, by tag.
    static std::vector<eng::Sprite*> pieces(const Fruit_Cut* v) {
        std::vector<eng::Sprite*> r;
        for (int tag = Fruit_Cut::kFirstTag; tag < v->nextTag(); ++tag)
            if (auto* s = dynamic_cast<eng::Sprite*>(v->getChildByTag(tag))) r.push_back(s);
        return r;
    }
    static eng::Label* nameLabel(const Fruit_Cut* v) {
        for (eng::Node* c : v->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l;
        return nullptr;
    }
    static eng::MotionStreak* blade(const Fruit_Cut* v) {
        for (eng::Node* c : v->getChildren())
            if (auto* m = dynamic_cast<eng::MotionStreak*>(c)) return m;
        return nullptr;
    }
    static int bodies() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene->getPhysicsWorld()->getB2World()->GetBodyCount();
    }
    static eng::Sprite* button(const Fruit_Cut* v, int k) {
        int seen = 0;
        for (eng::Node* c : v->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName().rfind("Common_btn", 0) == 0 && ++seen == k) return s;
        return nullptr;
    }
    void choose(int k) { tap(Fruit_Cut::buttonPos(k).x, Fruit_Cut::buttonPos(k).y); }
    void tapAt(const eng::Vec2& p) { tap(p.x, p.y); }
};

TEST_F(FruitCut, ChoosingAFruitGrowsItInAndNamesIt) {
    Fruit_Cut* v = open();
    tap(320, 720);  // the empty box: nothing happens
    EXPECT_TRUE(find("audio effect play", opened).empty());
    EXPECT_TRUE(pieces(v).empty());

    const double t = now();
    choose(7);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(plays("Frut7.mp3", t).size(), 1u);
    EXPECT_EQ(v->selectedFruit(), 7);
    EXPECT_EQ(button(v, 7)->getFileName(), "Common_btn2.png");
    EXPECT_EQ(nameLabel(v)->getString(), "Apple");
    std::vector<eng::Sprite*> p = pieces(v);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->getTag(), 501);
    EXPECT_EQ(p[0]->getFileName(), "Fruit_Use_7.png");
    EXPECT_EQ(p[0]->getLocalZOrder(), 10);
    EXPECT_LT(p[0]->getScaleX(), 0.6f);  // growing
    wait(0.55);
    EXPECT_FLOAT_EQ(p[0]->getScaleX(), 1.f);
    EXPECT_EQ(p[0]->getPosition(), eng::Vec2(320, Fruit_Cut::kFruitY));
    for (int i = 0; i < nameLabel(v)->getStringLength(); ++i) EXPECT_FLOAT_EQ(nameLabel(v)->getLetter(i)->getScaleX(), 1.f);
}

TEST_F(FruitCut, ACutMakesFourPictureQuartersThatSettleInsideTheBox) {
    struct Case {
        int fruit;
        unsigned long long seed;
    };
    for (const Case c : {Case{1, 1}, Case{2, 7}, Case{9, 23}, Case{5, 99}}) {
        SCOPED_TRACE(c.fruit);
        Fruit_Cut* v = open(c.seed);
        choose(c.fruit);
        wait(0.2);  // still growing: a tap cuts it all the same
        eng::Sprite* whole = pieces(v).at(0);
        const eng::Size size = whole->getContentSize();
        const std::string file = whole->getFileName();  // the fruit is gone after the cut
        const double t = now();
        tap(320, Fruit_Cut::kFruitY);
        EXPECT_TRUE(v->isCut());
        EXPECT_EQ(plays("knife.mp3", t).size(), 1u);
        char line[64];
        std::snprintf(line, sizeof line, "log Tag...501-%f", double(size.width));
        EXPECT_EQ(find(line, t).size(), 1u);
        std::vector<eng::Sprite*> q = pieces(v);
        ASSERT_EQ(q.size(), 4u);
        EXPECT_EQ(bodies(), 1 + 4);  // the box and the quarters
        const float V = size.width / 2, W = size.height / 2;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q[size_t(k)]->getTag(), 502 + k);
            EXPECT_EQ(q[size_t(k)]->getFileName(), file);
            EXPECT_EQ(q[size_t(k)]->getTextureRect(), eng::Rect(V * float(k % 2), W * float(k / 2), V, W));
            ASSERT_NE(q[size_t(k)]->getPhysicsBody(), nullptr);
            EXPECT_FLOAT_EQ(q[size_t(k)]->getPhysicsBody()->getMass(), 1.f);
        }
        wait(3.0);
        std::vector<eng::Vec2> at;
        for (eng::Sprite* s : q) at.push_back(s->getPosition());
        wait(0.5);
        const eng::Rect inside(20, 525, 600, 550);
        for (size_t k = 0; k < q.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_LT(q[k]->getPosition().distance(at[k]), 1.f);  // at rest
            const eng::Rect box = q[k]->getBoundingBox();
            EXPECT_GE(box.getMinX(), inside.getMinX() - 2);
            EXPECT_LE(box.getMaxX(), inside.getMaxX() + 2);
            EXPECT_GE(box.getMinY(), inside.getMinY() - 2);
            EXPECT_LE(box.getMaxY(), inside.getMaxY() + 2);
        }
        // Something lies on the floor.
        float lowest = 1e9f;
        for (eng::Sprite* s : q) lowest = std::min(lowest, s->getBoundingBox().getMinY());
        EXPECT_NEAR(lowest, 525, 6);
    }
}

TEST_F(FruitCut, ATappedQuarterIsTossedAndTheNameRepeats) {
    Fruit_Cut* v = open();
    choose(2);
    wait(0.6);
    tap(320, Fruit_Cut::kFruitY);
    wait(3.5);
    std::vector<eng::Sprite*> q = pieces(v);
    ASSERT_EQ(q.size(), 4u);
    // The lowest quarter, tapped at its middle.
    eng::Sprite* low = q[0];
    for (eng::Sprite* s : q)
        if (s->getPositionY() < low->getPositionY()) low = s;
    const float restY = low->getPositionY();
    const auto before = plays("Frut2.mp3");
    ASSERT_FALSE(before.empty());
    const double t = now();
    tapAt(low->getPosition());
    EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(before.back())), t).empty());
    EXPECT_EQ(plays("Frut2.mp3", t).size(), 1u);
    float highest = restY;
    for (int i = 0; i < 60; ++i) {
        harness->frames(1);
        highest = std::max(highest, low->getPositionY());
    }
    EXPECT_GT(highest, restY + 5);  // thrown up
    wait(4.0);
    EXPECT_GE(low->getBoundingBox().getMinY(), 525 - 2);  // and back inside
}

TEST_F(FruitCut, ANewChoiceRemovesTheOldPiecesAndTheirBodies) {
    Fruit_Cut* v = open();
    choose(3);
    wait(0.6);
    tap(320, Fruit_Cut::kFruitY);
    wait(0.5);
    ASSERT_EQ(pieces(v).size(), 4u);
    const auto name = plays("Frut3.mp3");
    const double t = now();
    choose(3);  // the same button again starts over with a whole fruit
    EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(name.back())), t).empty());
    std::vector<eng::Sprite*> p = pieces(v);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->getTag(), 506);
    EXPECT_FALSE(v->isCut());
    harness->frames(1);
    EXPECT_EQ(bodies(), 1);  // only the box is left in the world
    choose(4);
    EXPECT_EQ(button(v, 3)->getFileName(), "Common_btn.png");
    EXPECT_EQ(button(v, 4)->getFileName(), "Common_btn2.png");
    ASSERT_EQ(pieces(v).size(), 1u);
    EXPECT_EQ(pieces(v)[0]->getFileName(), "Fruit_Use_4.png");
}

TEST_F(FruitCut, ASecondCutSoonAfterRunsOneBladeSequence) {
    Fruit_Cut* v = open();
    choose(6);
    wait(0.3);
    tap(320, Fruit_Cut::kFruitY);
    choose(8);  // within the first cut's 0.2 s
    const float pearY = pieces(v).at(0)->getPositionY();  // it hops as it grows
    tap(320, Fruit_Cut::kFruitY);
    ASSERT_LT(now() - opened - 1.2 - 0.3, 0.2);
    eng::MotionStreak* streak = blade(v);
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getNumberOfRunningActions(), 1);
    wait(0.25);
    // The second sequence alone placed the blade: it ends below the middle of the pear.
    const eng::Size pear = eng::Sprite::create("Fruit_Use_8.png")->getContentSize();
    EXPECT_NEAR(streak->getPositionX(), 320, 0.5);
    EXPECT_NEAR(streak->getPositionY(), pearY - pear.height / 2, 3);
    EXPECT_EQ(plays("knife.mp3").size(), 2u);
}

TEST_F(FruitCut, TheNameRepeatsOnATapAndTheBackButtonWorksInBegan) {
    Fruit_Cut* v = open();
    choose(4);
    wait(0.6);
    eng::Label* label = nameLabel(v);
    const auto first = plays("Frut4.mp3");
    ASSERT_EQ(first.size(), 1u);
    const double t = now();
    tapAt(label->getPosition());
    EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(first[0])), t).empty());
    EXPECT_EQ(plays("Frut4.mp3", t).size(), 1u);
    EXPECT_GT(label->getNumberOfRunningActions(), 0);  // its pulse
    tapAt(label->getPosition());                        // while it pulses: nothing
    EXPECT_EQ(plays("Frut4.mp3", t).size(), 1u);

    const double b = now();
    harness->touchDown(82.77f, 1032.21f);
    harness->frames(1);
    EXPECT_EQ(find("host OpenKeyBackDialog", b).size(), 1u);  // on the touch itself
    EXPECT_FALSE(find("effect stop-all", b).empty());
    harness->touchUp(82.77f, 1032.21f);
    harness->frames(1);
}

}  // namespace
