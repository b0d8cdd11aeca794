// The fruit cut: a choice grows the fruit in and names it; a tap cuts it with the blade into
// four picture quarters with bodies that settle inside the box; a tap on a quarter tosses it and
// names the fruit again; a new choice removes the old pieces and their bodies; a second cut soon
// after the first runs one blade sequence only; the name repeats on a tap; the back button.
#include <box2d/box2d.h>

#include <algorithm>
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
        return cameIn();
    }
    // On a `w` x `h` screen, through the app's own fit to it.
    Fruit_Cut* openOn(int w, int h) {
        launch(w, h);
        opened = now();
        run("scene Fruit_Cut");
        harness->frames(1);
        return cameIn();
    }
    Fruit_Cut* cameIn() {
        view = layer<Fruit_Cut>();
        until(1.2);  // the buttons have come in
        return view;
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
    // The blade's ribbons: the horizontal stroke, then the vertical one.
    static std::vector<eng::MotionStreak*> blades(const Fruit_Cut* v) {
        std::vector<eng::MotionStreak*> r;
        for (eng::Node* c : v->getChildren())
            if (auto* m = dynamic_cast<eng::MotionStreak*>(c)) r.push_back(m);
        return r;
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
    void choose(int k) { tapAt(Fruit_Cut::buttonPos(k)); }
    // A point of the layer, touched where the screen shows it.
    void tapAt(const eng::Vec2& p) {
        const eng::Vec2 at = view->convertToWorldSpace(p);
        tap(at.x, at.y);
    }
    void cutFruit() { tapAt(eng::Vec2(320, Fruit_Cut::kFruitY)); }
    // The glass box as drawn, in layer units.
    const eng::Rect kGlass{20, 525, 600, 450};
    Fruit_Cut* view = nullptr;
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
            EXPECT_EQ(q[size_t(k)]->getFileName(), "Fruit_Quarters" + file.substr(std::string("Fruit_Use").size()));
            EXPECT_EQ(q[size_t(k)]->getTextureRect(), eng::Rect(V * float(k % 2), W * float(k / 2), V, W));
            ASSERT_NE(q[size_t(k)]->getPhysicsBody(), nullptr);
            EXPECT_FLOAT_EQ(q[size_t(k)]->getPhysicsBody()->getMass(), 1.f);
        }
        wait(3.0);
        std::vector<eng::Vec2> at;
        for (eng::Sprite* s : q) at.push_back(s->getPosition());
        wait(0.5);
        const eng::Rect inside = kGlass;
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
    float highest = restY, top = 0;
    for (int i = 0; i < 240; ++i) {
        harness->frames(1);
        highest = std::max(highest, low->getPositionY());
        for (eng::Sprite* s : q) top = std::max(top, s->getBoundingBox().getMaxY());
    }
    EXPECT_GT(highest, restY + 5);  // thrown up
    // No piece leaves the glass box for the top bar (a turned quarter's box is a little larger).
    EXPECT_LE(top, kGlass.getMaxY() + 40);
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
    ASSERT_EQ(blades(v).size(), 2u);
    eng::MotionStreak* streak = blades(v)[1];
    EXPECT_EQ(blades(v)[0]->getNumberOfRunningActions(), 1);
    EXPECT_EQ(streak->getNumberOfRunningActions(), 1);
    wait(0.25);
    // The second sequence alone placed the blade: it ends below the middle of the pear.
    const eng::Size pear = eng::Sprite::create("Fruit_Use_8.png")->getContentSize();
    EXPECT_NEAR(streak->getPositionX(), 320, 0.5);
    EXPECT_NEAR(streak->getPositionY(), pearY - pear.height / 2, 3);
    EXPECT_EQ(plays("knife.mp3").size(), 2u);
}

TEST_F(FruitCut, TheBladeDrawsTwoStraightStrokesAndNothingBetweenThem) {
    Fruit_Cut* v = open();
    choose(5);
    wait(0.6);
    cutFruit();
    ASSERT_EQ(blades(v).size(), 2u);
    std::vector<std::vector<eng::Vec2>> strokes(2);
    for (int i = 0; i < 20; ++i) {
        harness->frames(1);
        for (size_t b = 0; b < 2; ++b)
            for (size_t p = 0; p < blades(v)[b]->getPointCount(); ++p) strokes[b].push_back(blades(v)[b]->getPoint(p));
    }
    // Each ribbon is one straight line: across at the cut's height, then down the middle.
    ASSERT_GE(strokes[0].size(), 2u);
    ASSERT_GE(strokes[1].size(), 2u);
    for (const eng::Vec2& p : strokes[0]) EXPECT_NEAR(p.y, Fruit_Cut::kFruitY, 0.5f);
    for (const eng::Vec2& p : strokes[1]) EXPECT_NEAR(p.x, 320, 0.5f);
}

TEST_F(FruitCut, TheQuartersComeToRestInTheSamePlacesOnEveryScreen) {
    // The physics runs in the layer's units, so a wide screen's squeezed layer changes nothing.
    struct Screen {
        int w, h;
    };
    std::vector<std::vector<eng::Vec2>> rests;
    for (const Screen s : {Screen{640, 1136}, Screen{320, 568}, Screen{1080, 1920}, Screen{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Fruit_Cut* v = openOn(s.w, s.h);
        choose(1);
        wait(0.6);
        cutFruit();
        std::vector<eng::Sprite*> q = pieces(v);
        ASSERT_EQ(q.size(), 4u);
        wait(4.0);
        std::vector<eng::Vec2> at;
        for (eng::Sprite* p : q) {
            at.push_back(p->getPosition());
            EXPECT_LT(p->getPhysicsBody()->getVelocity().length(), 1.f);
            EXPECT_TRUE(kGlass.containsPoint(p->getPosition()));
        }
        // Two lie on the floor.
        std::vector<float> bottoms;
        for (eng::Sprite* p : q) bottoms.push_back(p->getBoundingBox().getMinY());
        std::sort(bottoms.begin(), bottoms.end());
        EXPECT_NEAR(bottoms[0], kGlass.getMinY(), 3);
        EXPECT_NEAR(bottoms[1], kGlass.getMinY(), 3);
        if (!rests.empty()) {
            for (size_t k = 0; k < 4; ++k) EXPECT_LT(at[k].distance(rests[0][k]), 4.f) << "quarter " << k;
        }
        rests.push_back(at);
    }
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
