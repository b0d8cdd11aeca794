// The shape board: the entry scroll, choosing shapes (mark, name, sound, pop-in, talking
// mouth), tapping the shown shape (lock, wobble, eye roll, letter flip), the endless blink,
// the hint hand going for good at the first touch on the list, and the back button.
#include <cmath>
#include <functional>
#include <string>

#include "Classes/games/Shape_View/Shape_View.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/GameSceneTest.h"
#include "support/PictureAlpha.h"

namespace {

eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* hit = findNode(child, match)) return hit;
    return nullptr;
}

class ShapeViewTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        open("Shape_View");
    }
    eng::Node* layer() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    eng::ui::ScrollView* list() {
        return static_cast<eng::ui::ScrollView*>(
            findNode(layer(), [](eng::Node* n) { return std::string(n->getDescriptionType()) == "ScrollView"; }));
    }
    eng::Label* name() {
        return static_cast<eng::Label*>(
            findNode(layer(), [](eng::Node* n) { return std::string(n->getDescriptionType()) == "Label"; }));
    }
    // The character of shape i: the button showing "Shape_View<i>.png", or null when it is not built.
    eng::ui::Button* built(int i) {
        const std::string file = "Shape_View" + std::to_string(i) + ".png";
        return static_cast<eng::ui::Button*>(findNode(layer(), [&](eng::Node* n) {
            auto* b = dynamic_cast<eng::ui::Button*>(n);
            return b && b->getNormalFile() == file;
        }));
    }
    eng::ui::Button* shape(int i) {
        eng::ui::Button* b = built(i);
        if (!b) ADD_FAILURE() << "character " << i << " not built";
        return b;
    }
    eng::ui::Button* listButton(int i) {
        return static_cast<eng::ui::Button*>(list()->getChildByTag(Shape_View::kButtonTagBase + i));
    }
    // The design point of list button i on screen now.
    eng::Vec2 buttonPoint(int i) {
        eng::ui::ScrollView* l = list();
        const eng::Vec2 inner = l->getInnerContainerPosition();
        const eng::Vec2 b = listButton(i)->getPosition();
        return eng::Vec2(l->getPosition().x + inner.x + b.x, l->getPosition().y + inner.y + b.y);
    }
    // Scrolls so that button i is on screen (top rows at the top, the rest at the bottom),
    // waits out the entry scroll first, then taps the button.
    void choose(int i) {
        until(1.0);
        list()->jumpToPercentVertical(i <= 9 ? 0.f : 100.f);
        harness->frames(1);
        const eng::Vec2 p = buttonPoint(i);
        ASSERT_GT(p.y, 40.f) << "button " << i << " below the screen";
        ASSERT_LT(p.y, 540.f) << "button " << i << " above the list";
        tap(p.x, p.y);
    }
    void tapShape() { tap(320, 783); }
    static std::string lipsOf(eng::Node* mouth) { return static_cast<eng::Sprite*>(mouth)->getFileName(); }
};

// The face points are fixed; each character is drawn around them, so both eyes and the mouth
// sit on the body (the eye's centre and its left and right edges, the mouth's top and middle).
TEST(ShapeViewPictures, EveryFaceSitsOnItsCharacter) {
    const float eyeHalf = 18, mouthDepth = 20;
    for (int i = 1; i <= Shape_View::kShapeCount; ++i) {
        SCOPED_TRACE(Shape_View::kNames[i]);
        PictureAlpha p;
        ASSERT_TRUE(p.load("Shape_View" + std::to_string(i) + ".png"));
        const Shape_View::Face& f = Shape_View::kFaces[i];
        for (const eng::Vec2& eye : {f.eye1, f.eye2})
            for (float dx : {-eyeHalf, 0.f, eyeHalf})
                EXPECT_GT(p.at(eye.x + dx, eye.y), 200) << "eye at (" << eye.x + dx << ", " << eye.y << ")";
        EXPECT_GT(p.at(f.mouth.x, f.mouth.y), 200) << "mouth top";
        EXPECT_GT(p.at(f.mouth.x, f.mouth.y - mouthDepth), 200) << "mouth middle";
    }
}

TEST_F(ShapeViewTest, EntrySlidesTheListInRunsDownAndBackUp) {
    EXPECT_EQ(node("Phone_SCREEN.png").opacity, 255);
    until(0.31);
    EXPECT_FLOAT_EQ(list()->getPosition().x, 45);
    EXPECT_FLOAT_EQ(list()->getPosition().y, -117);
    EXPECT_EQ(node("Phone_SCREEN.png").opacity, 254);  // the down run has started
    until(0.56);
    EXPECT_NEAR(list()->getScrolledPercentVertical(), 100, 0.5);
    until(1.0);
    EXPECT_NEAR(list()->getScrolledPercentVertical(), 0, 0.5);
    EXPECT_EQ(node("Phone_SCREEN.png").opacity, 254);
    wait(1.0);
    EXPECT_NEAR(list()->getScrolledPercentVertical(), 0, 0.5);  // once only
    // The list: 21 buttons in rows of three, 158 apart from 1160.
    for (int i = 1; i <= Shape_View::kShapeCount; ++i) {
        const eng::Vec2 p = listButton(i)->getPosition();
        EXPECT_FLOAT_EQ(p.x, (i - 1) % 3 == 0 ? 80.f : (i - 1) % 3 == 1 ? 275.f : 470.f) << i;
        EXPECT_FLOAT_EQ(p.y, 1160.f - 158.f * float((i - 1) / 3)) << i;
    }
}

TEST_F(ShapeViewTest, ChoosingAShapeMarksItSpeaksItAndPopsItIn) {
    struct Case {
        int shape;
        const char* name;
    };
    for (const Case& c : {Case{1, "SQUARE"}, Case{4, "TRIANGLE"}, Case{16, "TRAPEZIUM"}, Case{21, "SEMICIRCLE"}}) {
        SCOPED_TRACE(c.name);
        open("Shape_View");
        choose(c.shape);
        const double t = now();
        const std::string n = std::to_string(c.shape);
        EXPECT_EQ(find("log TapNo...." + n, t - 0.05).size(), 1u);
        EXPECT_EQ(plays("Shape_Sound_" + n + ".mp3", t - 0.05).size(), 1u);
        EXPECT_EQ(plays("Btn_tap.mp3", t - 0.05).size(), 1u);
        EXPECT_EQ(listButton(c.shape)->getNormalFile(), "Common_btn2.png");
        EXPECT_EQ(listButton(c.shape)->getPressedFile(), "Common_btn2.png");
        EXPECT_EQ(named("Shape_Btn_sel" + n + ".png").size(), 1u);
        EXPECT_EQ(name()->getString(), c.name);
        EXPECT_GT(shape(c.shape)->getScale(), 1.f);  // pops in from 1.2
        EXPECT_TRUE(shape(c.shape)->isVisible());
        wait(0.25);
        EXPECT_FLOAT_EQ(shape(c.shape)->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(shape(c.shape)->getPosition().y, 783.f);  // the jump lands where it began
        EXPECT_FLOAT_EQ(listButton(c.shape)->getScale(), 1.f);
        // Only the chosen character is built.
        for (int other = 1; other <= Shape_View::kShapeCount; ++other)
            if (other != c.shape) {
                EXPECT_EQ(built(other), nullptr) << other;
            }
    }
}

TEST_F(ShapeViewTest, TheMouthTalksSevenFramesAndEndsClosed) {
    choose(7);
    const double t = now();
    eng::Node* mouth = shape(7)->getChildByTag(Shape_View::kMouthTag);
    ASSERT_NE(mouth, nullptr);
    EXPECT_GT(mouth->getNumberOfRunningActions(), 0u);
    waitUntil(t + 7 * Shape_View::kLipFrame - 0.05);
    EXPECT_GT(mouth->getNumberOfRunningActions(), 0u);
    waitUntil(t + 7 * Shape_View::kLipFrame + 0.05);
    EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(lipsOf(mouth), "Shape_Lips1.png");
}

TEST_F(ShapeViewTest, TheNameGrowsLetterByLetterAndParallelogramEndsAt121) {
    choose(15);
    const double t = now() - 1.0 / 60;  // the choice is made on the tap's lift
    eng::Label* label = name();
    ASSERT_EQ(label->getString(), "PARALLELOGRAM");
    ASSERT_EQ(label->getStringLength(), 13);
    waitUntil(t + 1.20);
    EXPECT_FLOAT_EQ(label->getLetter(12)->getScaleX(), 0.f);
    EXPECT_GT(label->getLetter(11)->getScaleX(), 0.f);
    waitUntil(t + 1.24);
    EXPECT_GT(label->getLetter(12)->getScaleX(), 0.f);
    waitUntil(t + 1.40);
    for (int k = 0; k < 13; ++k) EXPECT_FLOAT_EQ(label->getLetter(k)->getScaleX(), 1.f) << k;
}

TEST_F(ShapeViewTest, ChoosingAnotherHidesThePreviousAndTheSameOneShowsAgainInFull) {
    choose(2);
    wait(0.5);
    choose(3);
    EXPECT_EQ(built(2), nullptr);
    EXPECT_EQ(listButton(2)->getNormalFile(), "Common_btn.png");
    EXPECT_EQ(named("Shape_Btn2.png").size(), 1u);
    EXPECT_EQ(named("Shape_Btn_sel2.png").size(), 0u);
    EXPECT_EQ(name()->getString(), "RECTANGLE");

    wait(1.5);
    const double again = now();
    const auto before = plays("Shape_Sound_3.mp3");
    ASSERT_EQ(before.size(), 1u);
    choose(3);
    EXPECT_GT(shape(3)->getScale(), 1.f);  // the full pop-in again
    const auto after = plays("Shape_Sound_3.mp3", again);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(find("effect stop id=" + std::to_string(idOf(before.front())), again).size(), 1u);
    EXPECT_EQ(name()->getLetter(0)->getScaleX(), 0.f);  // the name grows again
    wait(1.2);
    EXPECT_FLOAT_EQ(name()->getLetter(8)->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(shape(3)->getScaleX(), 1.f);
}

TEST_F(ShapeViewTest, TappingTheShapeIsLockedAtFirstThenWobblesRollsTheEyesAndTalks) {
    choose(1);
    const double chosen = now();
    tapShape();  // inside the 0.25 s lock
    EXPECT_EQ(plays("Btn_tap.mp3", chosen).size(), 0u);
    EXPECT_EQ(plays("Shape_Sound_1.mp3", chosen).size(), 0u);

    waitUntil(chosen + 0.4);
    const auto first = plays("Shape_Sound_1.mp3");
    ASSERT_EQ(first.size(), 1u);
    eng::ui::Button* square = shape(1);
    eng::Node* ball1 = square->getChildByTag(Shape_View::kEyeBall1Tag);
    eng::Node* ball2 = square->getChildByTag(Shape_View::kEyeBall2Tag);
    ASSERT_NE(ball1, nullptr);
    ASSERT_NE(ball2, nullptr);
    const float x1 = ball1->getPosition().x, x2 = ball2->getPosition().x;
    const double t = now();
    tapShape();
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(plays("Shape_Sound_1.mp3", t).size(), 1u);
    EXPECT_EQ(find("effect stop id=" + std::to_string(idOf(first.front())), t).size(), 1u);

    waitUntil(t + 0.12);
    EXPECT_LT(square->getSkewX(), -5.f);  // leaning left
    waitUntil(t + 0.2);
    EXPECT_NEAR(ball1->getPosition().x, x1 + 10, 0.01);
    EXPECT_NEAR(ball2->getPosition().x, x2 - 10, 0.01);
    EXPECT_GT(ball1->getScale(), 1.1f);
    // A flip: the last letter (its turn at 0.51 s) passes through a negative x scale.
    bool flipped = false;
    while (now() < t + 0.7) {
        flipped = flipped || name()->getLetter(5)->getScaleX() < 0;
        harness->frames(1);
    }
    EXPECT_TRUE(flipped);

    waitUntil(t + 0.6);
    tapShape();  // still wobbling: ignored
    EXPECT_EQ(plays("Btn_tap.mp3", t + 0.1).size(), 0u);

    waitUntil(t + 1.0);
    EXPECT_FLOAT_EQ(name()->getLetter(5)->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(square->getSkewX(), 0.f);
    EXPECT_NEAR(ball1->getPosition().x, x1, 0.01);
    EXPECT_NEAR(ball2->getPosition().x, x2, 0.01);
    EXPECT_FLOAT_EQ(ball1->getScale(), 1.f);
    waitUntil(t + 11 * Shape_View::kLipFrame + 0.05);
    eng::Node* mouth = square->getChildByTag(Shape_View::kMouthTag);
    EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(lipsOf(mouth), "Shape_Lips1.png");
}

TEST_F(ShapeViewTest, AShapeHiddenMidWobbleComesBackUpright) {
    choose(5);
    wait(0.4);
    tapShape();
    wait(0.1);  // leaning
    ASSERT_LT(shape(5)->getSkewX(), -5.f);
    choose(6);
    choose(5);
    for (int i = 0; i < 30; ++i) {
        ASSERT_FLOAT_EQ(shape(5)->getSkewX(), 0.f) << "frame " << i;
        harness->frames(1);
    }
}

TEST_F(ShapeViewTest, TheShownCharactersEyesBlinkForEver) {
    // Each closed eye: hidden, shown from 0.5 s to 0.95 s of every 2.95 s cycle from the
    // character's entrance. Nothing is built before a choice.
    auto lidsShown = [this] {
        int shown = 0;
        for (const DumpNode& n : named("Shape_Eye_Close.png")) shown += n.visible;
        return shown;
    };
    EXPECT_TRUE(named("Shape_Eye_Close.png").empty());
    choose(8);
    const double t = now();
    EXPECT_EQ(named("Shape_Eye_Close.png").size(), 2u);
    waitUntil(t + 0.3);
    EXPECT_EQ(lidsShown(), 0);
    waitUntil(t + 0.7);
    EXPECT_EQ(lidsShown(), 2);
    waitUntil(t + 1.1);
    EXPECT_EQ(lidsShown(), 0);
    waitUntil(t + 3 * 2.95 + 0.7);
    EXPECT_EQ(lidsShown(), 2);
    waitUntil(t + 3 * 2.95 + 1.1);
    EXPECT_EQ(lidsShown(), 0);
}

TEST_F(ShapeViewTest, ChoosingShapeAfterShapeKeepsOnlyTheShownCharacterAndAFewRecentOnesLoaded) {
    // The top rows and the bottom ones: fifteen characters, each 0.2-0.4 MB.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 21}) {
        choose(i);
        wait(0.3);
        ASSERT_NE(shape(i), nullptr);
    }
    eng::TextureCache& cache = eng::TextureCache::instance();
    int loaded = 0;
    for (int i = 1; i <= Shape_View::kShapeCount; ++i)
        loaded += cache.getTextureForKey("Shape_View" + std::to_string(i) + ".png") != nullptr;
    EXPECT_LE(loaded, 10);
    EXPECT_LE(cache.unusedBytes(), eng::TextureCache::kKeptUnusedBytes);
}

TEST_F(ShapeViewTest, AnyTouchOnTheListSendsTheHintHandAwayForGood) {
    until(1.6);
    DumpNode hand = node("Ind_Hand.png");
    EXPECT_TRUE(hand.visible);
    EXPECT_FLOAT_EQ(hand.x, 95);
    EXPECT_FLOAT_EQ(hand.y, 380);
    EXPECT_GT(hand.actions, 0);
    // Only a scroll between the buttons, no choice.
    drag(320, 120, 320, 300, 0.3);
    EXPECT_TRUE(find("log TapNo").empty());
    hand = node("Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_EQ(hand.actions, 0);
    choose(1);
    wait(3);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
}

TEST_F(ShapeViewTest, BackButtonAsksForTheDialogOnceAndTheDisplayDoesNotCoverIt) {
    until(1.0);
    const double t = now();
    tap(82.77f, 1032.21f);
    tap(82.77f, 1032.21f);  // the pulse still runs
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    // The display backdrop swallows touches: its top stays under the top bar.
    const DumpNode backdrop = node("Shape_screen.png");
    EXPECT_LE(backdrop.y + backdrop.height / 2, 976.f);
}

}  // namespace
