// Two fingers at once in the games that take touches one by one: the second finger neither
// breaks the first one's drag nor is dropped (drawing board, colour sort, fruit cut, piano).
#include <string>
#include <vector>

#include "Classes/games/Fruit_Cut/Fruit_Cut.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "support/GameSceneTest.h"

namespace {

class TwoFingers : public GameSceneTest {
protected:
    void down(int finger, float x, float y) { harness->touchDown(finger, x, y); }
    void move(int finger, float x, float y) { harness->touchMove(finger, x, y); }
    void up(int finger, float x, float y) { harness->touchUp(finger, x, y); }
    // A finger's straight slide in `steps` moves, one frame each.
    void slide(int finger, float x1, float y1, float x2, float y2, int steps = 10) {
        for (int i = 1; i <= steps; ++i) {
            const float k = float(i) / float(steps);
            move(finger, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
            harness->frames(1);
        }
    }
    // The drawing board's canvas alpha at a point of the design space.
    int canvasAlpha(float x, float y) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return -1;
        for (eng::Node* n : scene->getChildren().front()->getChildren())
            if (auto* rt = dynamic_cast<eng::RenderTexture*>(n)) {
                unsigned char p[4] = {};
                EXPECT_TRUE(rt->readPixels(int(x), int(y), 1, 1, p));
                return p[3];
            }
        ADD_FAILURE() << "no canvas";
        return -1;
    }
    // The colour sort's carried ring: the back half drawn over everything (z 10).
    DumpNode carriedRing() {
        for (const DumpNode& n : nodes())
            if (n.z == 10 && n.name.rfind("Hoope_Use", 0) == 0 && n.name.find("Front") == std::string::npos) return n;
        ADD_FAILURE() << "no carried ring";
        return {};
    }
};

TEST_F(TwoFingers, DrawingBoardDrawsEachFingersOwnLine) {
    open("DrawingView");
    until(1.5);  // pencil 1 is lifted
    down(1, 150, 700);
    harness->frames(1);
    slide(1, 150, 700, 250, 700);
    down(2, 150, 400);
    harness->frames(1);
    for (int i = 1; i <= 10; ++i) {  // both fingers move, one after the other, every frame
        move(1, 250.f + 20 * float(i), 700);
        move(2, 150.f + 30 * float(i), 400);
        harness->frames(1);
    }
    up(2, 450, 400);
    slide(1, 450, 700, 500, 700, 5);
    up(1, 500, 700);
    harness->frames(1);
    for (float x : {200.f, 300.f, 480.f}) EXPECT_EQ(canvasAlpha(x, 700), 255) << x;
    for (float x : {200.f, 300.f, 440.f}) EXPECT_EQ(canvasAlpha(x, 400), 255) << x;
    // No stroke joins one finger to the other.
    for (float y : {450.f, 550.f, 650.f}) EXPECT_EQ(canvasAlpha(300, y), 0) << y;
}

TEST_F(TwoFingers, DrawingBoardBrushSoundRunsWhileAnyFingerPaints) {
    open("DrawingView");
    until(1.5);
    const double t = now();
    down(1, 150, 700);
    slide(1, 150, 700, 250, 700, 4);
    auto brush = plays("Color_Brush.mp3", t);
    ASSERT_EQ(brush.size(), 1u);
    const std::string stop = "effect stop id=" + std::to_string(idOf(brush[0]));
    down(2, 300, 500);  // a second finger paints a little and lifts
    slide(2, 300, 500, 340, 500, 3);
    up(2, 340, 500);
    harness->frames(1);
    slide(1, 250, 700, 350, 700, 4);
    EXPECT_TRUE(find(stop, t).empty());  // the first one is still painting: no cut
    EXPECT_EQ(plays("Color_Brush.mp3", t).size(), 1u);
    up(1, 350, 700);
    harness->frames(1);
    EXPECT_EQ(find(stop, t).size(), 1u);
}

TEST_F(TwoFingers, ColourSortRingStaysWithTheFingerThatCarriesIt) {
    openGame(5, 41);
    until(3.5);
    down(1, 90, 170);  // picks up the first thumb's ring
    harness->frames(1);
    slide(1, 90, 170, 300, 500);
    // A second finger on another thumb, sliding: the ring stays with the first.
    down(2, 243, 170);
    harness->frames(1);
    slide(2, 243, 170, 500, 650, 6);
    slide(1, 300, 500, 320, 520, 2);
    DumpNode ring = carriedRing();
    EXPECT_FLOAT_EQ(ring.x, 320);
    EXPECT_FLOAT_EQ(ring.y, 520);
    // The first finger lifts: its ring is dropped there (refused, back to its thumb) and the
    // second finger, still down, now carries its own ring.
    up(1, 320, 520);
    harness->frames(1);
    slide(2, 500, 650, 450, 600, 3);
    ring = carriedRing();
    EXPECT_FLOAT_EQ(ring.x, 450);
    EXPECT_FLOAT_EQ(ring.y, 600);
    up(2, 450, 600);
    harness->frames(1);
    wait(1);
    EXPECT_LT(carriedRing().x, 0);  // nothing is carried any more
}

TEST_F(TwoFingers, FruitCutHearsASecondFingerWhileAnotherRests) {
    open("Fruit_Cut");
    until(1);
    down(1, 320, 200);  // a finger resting low on the box
    harness->frames(1);
    const double t = now();
    const eng::Vec2 apple = Fruit_Cut::buttonPos(7);
    harness->touchDown(2, apple.x, apple.y);  // another finger chooses the apple
    harness->frames(1);
    harness->touchUp(2, apple.x, apple.y);
    harness->frames(1);
    EXPECT_EQ(plays("Frut7.mp3", t).size(), 1u);
    wait(0.6);
    harness->touchDown(2, 320, Fruit_Cut::kFruitY);  // and cuts it
    harness->frames(1);
    harness->touchUp(2, 320, Fruit_Cut::kFruitY);
    harness->frames(1);
    EXPECT_EQ(plays("knife.mp3", t).size(), 1u);
    up(1, 320, 200);
    harness->frames(1);
    EXPECT_FALSE(find("log Vec2(320.00,200.00)", t).empty());  // the first finger's lift is heard too
}

TEST_F(TwoFingers, PianoKeyHeldByOneFingerIsNotRetriggeredByAnother) {
    open("Musical_View");
    until(1.5);
    const float y3 = node("Pianokey_3_1.png").y, y6 = node("Pianokey_6_1.png").y;
    const double t = now();
    down(1, 180, y3);
    harness->frames(1);
    ASSERT_EQ(plays("Piano_white3.mp3", t).size(), 1u);
    down(2, 180, y6);  // waits while key 3 is held
    harness->frames(1);
    for (int i = 1; i <= 6; ++i) {  // both fingers resting, trembling a little
        move(1, 180 + float(i % 2), y3);
        move(2, 181 - float(i % 2), y6);
        harness->frames(1);
    }
    EXPECT_EQ(plays("Piano_white3.mp3", t).size(), 1u);  // no trill between the two
    EXPECT_TRUE(plays("Piano_white6.mp3", t).empty());
    EXPECT_EQ(node("Pianokey_3_2.png").y, y3);  // key 3 still down
    up(1, 180, y3);
    harness->frames(1);
    EXPECT_EQ(plays("Piano_white6.mp3", t).size(), 1u);  // the resting finger plays now
    EXPECT_EQ(all("", "Pianokey_3_2.png").size(), 0u);
    up(2, 180, y6);
    harness->frames(1);
    EXPECT_EQ(all("", "Pianokey_6_2.png").size(), 0u);  // every key is up again
    EXPECT_EQ(plays("Piano_white3.mp3", t).size(), 1u);
}

}  // namespace
