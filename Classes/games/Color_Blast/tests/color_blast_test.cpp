// The colour fill: buttons that name their colour and throw a tinted blob which lands on the
// upper screen, at most twelve blobs, the sponge's sheet that clears them (and never a
// button), one press per touch, and the back button straight to the picker.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/games/Color_Blast/Color_Blast.h"
#include "engine/scene/Sprite.h"
#include "support/PictureAlpha.h"
#include "support/RisingGameTest.h"

namespace {

class ColourFill : public RisingGameTest {
protected:
    Color_Blast* open(unsigned long long seed = 1) {
        GameSceneTest::open("Color_Blast", seed);
        return layer<Color_Blast>();
    }
    static std::vector<eng::Sprite*> blobs(const Color_Blast* v) { return objects(v, "Screen_Color_"); }
    static std::vector<eng::Sprite*> buttons(const Color_Blast* v) { return objects(v, "Color_Btn_"); }
    static eng::Sprite* picture(const Color_Blast* v, const std::string& file) {
        for (eng::Node* c : v->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName() == file) return s;
        return nullptr;
    }
    static eng::Sprite* sheet(const Color_Blast* v) { return picture(v, "Full_Color.png"); }
    void press(int n) {
        const eng::Vec2 p = Color_Blast::gridPlace(n);
        tap(p.x, p.y);
    }
    // Past the entrance (buttons in place by 0.56 s, wobble over by 1.68 s).
    Color_Blast* openSettled(unsigned long long seed = 1) {
        Color_Blast* v = open(seed);
        until(1.8);
        return v;
    }
};

TEST_F(ColourFill, ButtonsRiseIntoTheGridWobbleAndCarryTheirShadowUntagged) {
    Color_Blast* v = open();
    std::vector<eng::Sprite*> b = buttons(v);
    ASSERT_EQ(b.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        eng::Sprite* s = b[size_t(n - 1)];
        EXPECT_EQ(s->getFileName(), "Color_Btn_" + std::to_string(n) + ".png");
        EXPECT_NEAR(s->getPositionY(), Color_Blast::gridPlace(n).y - 600, 1.f);
        EXPECT_FLOAT_EQ(s->getScale(), 0.f);
        EXPECT_EQ(s->getTag(), -1) << "button " << n;
        ASSERT_EQ(s->getChildren().size(), 1u);
        auto* shadow = dynamic_cast<eng::Sprite*>(s->getChildren()[0]);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->getFileName(), "Letter_btn_shadow.png");
        EXPECT_EQ(shadow->getLocalZOrder(), -1);
        // Smaller than the grid step, so gaps stay between the buttons.
        EXPECT_LT(s->getContentSize().width, 180.f);
        EXPECT_LT(s->getContentSize().height, 160.f);
    }
    until(0.6);
    for (int n = 1; n <= 12; ++n) {
        eng::Sprite* s = b[size_t(n - 1)];
        EXPECT_FLOAT_EQ(s->getPositionY(), Color_Blast::gridPlace(n).y);
        EXPECT_FLOAT_EQ(s->getPositionX(), Color_Blast::gridPlace(n).x);
        EXPECT_FLOAT_EQ(s->getScale(), 1.f);
    }
    // The wobble runs along the buttons: at 1.18 s the first has finished, the last turns.
    until(0.2 + 0.08 * 11 + 0.1);
    EXPECT_FLOAT_EQ(b[0]->getRotation(), 0.f);
    EXPECT_NEAR(b[11]->getRotation(), -5.f * 0.1f / 0.15f, 0.7f);  // within a frame
    until(1.8);
    for (eng::Sprite* s : b) EXPECT_NEAR(s->getRotation(), 0.f, 1e-3f);
    // The hint hand taps at button 1 from 1.5 s.
    DumpNode hand = node("Ind_Hand.png");
    EXPECT_TRUE(hand.visible);
    EXPECT_FLOAT_EQ(hand.x, 110);
    EXPECT_FLOAT_EQ(hand.y, 565);
}

TEST_F(ColourFill, AColourNamesItselfPuffsItsPaintAndThrowsABlobThatLandsWithASplash) {
    struct Case { int n; eng::Color3B colour; std::string sound; };
    const std::vector<Case> cases = {
        {1, {228, 52, 37}, "Color_Snd_1.mp3"}, {6, {134, 135, 5}, "Color_Snd_6.mp3"},
        {11, {246, 246, 246}, "Color_Snd_11.mp3"}, {12, {175, 97, 51}, "Color_Snd_12.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Color_Blast* v = openSettled(unsigned(c.n) * 7);
        const double t0 = now();
        press(c.n);
        EXPECT_EQ(plays("Btn_tap.mp3", t0).size(), 1u);
        EXPECT_EQ(plays(c.sound, t0).size(), 1u);
        EXPECT_FALSE(node("Ind_Hand.png").visible);
        // The puff: a child of the button, 10 above its centre, in the paint colour.
        eng::Sprite* button = buttons(v)[size_t(c.n - 1)];
        std::vector<eng::ParticleSystem*> puff = effects(button, "Color_btn.plist");
        ASSERT_EQ(puff.size(), 1u);
        EXPECT_FLOAT_EQ(puff[0]->getPositionX(), button->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(puff[0]->getPositionY(), button->getContentSize().height / 2 + 10);
        EXPECT_EQ(puff[0]->getStartColor().r, eng::Color4F(c.colour, 1).r);
        EXPECT_EQ(puff[0]->getEndColor().b, eng::Color4F(c.colour, 1).b);
        EXPECT_EQ(puff[0]->getStartColor().a, 1.f);

        std::vector<eng::Sprite*> all = blobs(v);
        ASSERT_EQ(all.size(), 1u);
        eng::Sprite* blob = all[0];
        EXPECT_EQ(blob->getTag(), 101);
        EXPECT_EQ(blob->getLocalZOrder(), 0);
        EXPECT_EQ(blob->getColor(), c.colour);
        const float x = blob->getPositionX();
        EXPECT_GE(x, 70.f);
        EXPECT_LT(x, 610.f);
        EXPECT_LT(blob->getPositionY(), 560.f);  // thrown from y 400, a frame into its jump
        // Landed after 0.8 s, full size after 0.9 s, the splash 0.5 s after the press.
        wait(0.95);
        EXPECT_FLOAT_EQ(blob->getPositionX(), x);
        EXPECT_GE(blob->getPositionY(), 680.f);
        EXPECT_LT(blob->getPositionY(), 980.f);
        EXPECT_FLOAT_EQ(blob->getScale(), 1.f);
        std::vector<std::string> splash = plays("Color_Blast.mp3", t0);
        ASSERT_EQ(splash.size(), 1u);
        EXPECT_NEAR(timeOf(splash[0]) - t0, 0.5, 2 * kFrame);
        // The puff has burnt out and gone from the button.
        wait(1.0);
        EXPECT_TRUE(effects(button, "Color_btn.plist").empty());
    }
}

// What the child sees of the easel, measured on the pictures drawn over it: above the button
// panel's highest opaque row, below the top bar's lowest one, between the phone frame's inner
// edges (its ring seen from the middle outwards, half-way up the band).
struct Opening {
    float left = 0, right = 0, bottom = 0, top = 0;
};

Opening measureOpening(eng::Sprite* panel, eng::Sprite* bar, eng::Sprite* frame) {
    Opening o;
    PictureAlpha a;
    EXPECT_TRUE(a.load(panel->getFileName()));
    int highest = -1;
    for (int y = a.height() - 1; y >= 0 && highest < 0; --y)
        for (int x = 0; x < a.width() && highest < 0; ++x)
            if (a.at(float(x), float(y))) highest = y;
    o.bottom = panel->getBoundingBox().getMinY() + float(highest + 1);

    EXPECT_TRUE(a.load(bar->getFileName()));
    int lowest = -1;
    for (int y = 0; y < a.height() && lowest < 0; ++y)
        for (int x = 0; x < a.width() && lowest < 0; ++x)
            if (a.at(float(x), float(y))) lowest = y;
    o.top = bar->getBoundingBox().getMinY() + float(lowest);

    EXPECT_TRUE(a.load(frame->getFileName()));
    const eng::Rect box = frame->getBoundingBox();
    const float row = (o.bottom + o.top) / 2 - box.getMinY();
    int l = a.width() / 2, r = a.width() / 2;
    while (l > 0 && !a.at(float(l), row)) --l;
    while (r < a.width() - 1 && !a.at(float(r), row)) ++r;
    o.left = box.getMinX() + float(l + 1);
    o.right = box.getMinX() + float(r);
    return o;
}

// Every landed blob is seen whole: each opaque pixel of its picture, placed by its own
// position, turn and scale, lies in the opening. Ten games of eleven colours each.
TEST_F(ColourFill, EveryBlobLandsWhereItIsSeenWhole) {
    for (unsigned long long seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Color_Blast* v = openSettled(seed);
        const Opening o = measureOpening(picture(v, "Color_button_bg.png"), picture(v, "Phone_Top_blue.png"),
                                         picture(v, "Phone_Frame.png"));
        if (seed == 1) {  // the measure itself: a band over the panel, the frame's ring beside it
            EXPECT_GT(o.top - o.bottom, 250.f);
            EXPECT_GT(o.left, 20.f);
            EXPECT_LT(o.right, 620.f);
        }
        for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}) press(n);
        wait(1.0);
        std::vector<eng::Sprite*> landed = blobs(v);
        ASSERT_EQ(landed.size(), 11u);
        for (eng::Sprite* blob : landed) {
            ASSERT_FLOAT_EQ(blob->getScale(), 1.f);
            PictureAlpha a;
            ASSERT_TRUE(a.load(blob->getFileName()));
            const eng::Affine place = blob->getNodeToParentTransform();
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if (!a.at(float(x), float(y))) continue;
                    const eng::Vec2 p = place.apply(eng::Vec2(float(x) + 0.5f, float(y) + 0.5f));
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
            const std::string where = blob->getFileName() + " at " + std::to_string(blob->getPositionX()) + ", " +
                                      std::to_string(blob->getPositionY());
            EXPECT_GE(minX, o.left) << where;
            EXPECT_LE(maxX, o.right) << where;
            EXPECT_GE(minY, o.bottom) << where;
            EXPECT_LE(maxY, o.top) << where;
        }
    }
}

TEST_F(ColourFill, EachColourCutsThePreviousNameOff) {
    openSettled();
    const double t0 = now();
    press(3);
    press(9);
    press(8);  // the sponge's wipe sound cuts the name too
    std::vector<std::string> blue = plays("Color_Snd_3.mp3", t0), green = plays("Color_Snd_9.mp3", t0);
    ASSERT_EQ(blue.size(), 1u);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(blue[0])), t0), timeOf(green[0]) - 1e-3);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(green[0])), t0), 0);
    EXPECT_EQ(plays("Color_Snd_8.mp3", t0).size(), 1u);
}

TEST_F(ColourFill, BetweenButtonsNothingHappensAndAHeldFingerPressesOnce) {
    Color_Blast* v = openSettled();
    const double t0 = now();
    tap(220, 580);  // in the gap between buttons 1 and 2
    tap(320, 700);  // above the grid
    EXPECT_TRUE(plays("Btn_tap.mp3", t0).empty());
    EXPECT_TRUE(blobs(v).empty());

    // Down on button 1, slide over button 2 and hold: one press only.
    harness->touchDown(130, 580);
    harness->frames(1);
    harness->touchMove(310, 580);
    harness->frames(1);
    harness->touchDown(310, 580);
    harness->frames(1);
    EXPECT_EQ(blobs(v).size(), 1u);
    EXPECT_TRUE(plays("Color_Snd_2.mp3", t0).empty());
    harness->touchUp(310, 580);
    harness->frames(1);
    press(2);
    EXPECT_EQ(blobs(v).size(), 2u);
    EXPECT_EQ(plays("Color_Snd_2.mp3", t0).size(), 1u);
}

TEST_F(ColourFill, TheThirteenthBlobFadesTheOldestSoTwelveAtMostStay) {
    Color_Blast* v = openSettled(5);
    const int colours[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 1};
    for (int n : colours) press(n);
    std::vector<eng::Sprite*> twelve = blobs(v);
    ASSERT_EQ(twelve.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(twelve[size_t(i)]->getTag(), 101 + i);

    press(2);  // the 13th
    eng::Sprite* oldest = withTag(blobs(v), 101);
    ASSERT_NE(oldest, nullptr);
    EXPECT_LT(oldest->getOpacity(), 255);
    EXPECT_NE(withTag(blobs(v), 113), nullptr);
    wait(0.65);
    EXPECT_EQ(withTag(blobs(v), 101), nullptr);
    EXPECT_EQ(blobs(v).size(), 12u);

    // Many more fast taps never leave more than twelve once their fades are over.
    // (Blobs fading out may add to them for their 0.6 s; fully opaque ones stay twelve.)
    for (int i = 0; i < 30; ++i) {
        press(1 + i % 7);
        int opaque = 0;
        for (eng::Sprite* b : blobs(v)) opaque += b->getOpacity() == 255;
        EXPECT_LE(opaque, 12);
    }
    wait(0.65);
    std::vector<eng::Sprite*> left = blobs(v);
    ASSERT_EQ(left.size(), 12u);
    EXPECT_EQ(left.front()->getTag(), 101 + 43 - 12);
    EXPECT_EQ(left.back()->getTag(), 101 + 43 - 1);
}

TEST_F(ColourFill, TheSpongeSweepsTheSheetDownClearsEveryBlobAndTheTagsRestart) {
    Color_Blast* v = openSettled(3);
    eng::Sprite* wiper = sheet(v);
    ASSERT_NE(wiper, nullptr);
    const float h = wiper->getContentSize().height;
    EXPECT_FLOAT_EQ(wiper->getPositionY(), 1136 + h);
    EXPECT_FLOAT_EQ(wiper->getAnchorPoint().y, 1.f);
    EXPECT_EQ(wiper->getLocalZOrder(), 2);

    for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 1, 2, 3}) press(n);  // 14: two fade
    wait(0.7);
    ASSERT_EQ(blobs(v).size(), 12u);

    const double t0 = now();
    press(8);
    EXPECT_EQ(plays("Color_Snd_8.mp3", t0).size(), 1u);
    EXPECT_TRUE(blobs(v).size() == 12u);
    press(4);  // during the wipe: nothing
    EXPECT_TRUE(plays("Color_Snd_4.mp3", t0).empty());
    EXPECT_EQ(plays("Btn_tap.mp3", t0).size(), 1u);

    // At 1 s the sheet covers the whole screen, and the blobs are gone then.
    waitUntil(t0 + 0.98);
    EXPECT_EQ(blobs(v).size(), 12u);
    EXPECT_LE(wiper->getPositionY() - h, 0.f);
    EXPECT_GE(wiper->getPositionY(), 1136.f);
    waitUntil(t0 + 1.02);
    EXPECT_TRUE(blobs(v).empty());
    // Every button outlives the clearing.
    EXPECT_EQ(buttons(v).size(), 12u);
    std::vector<std::string> chime = plays("Stack_Complete.mp3", t0);
    ASSERT_EQ(chime.size(), 1u);
    EXPECT_NEAR(timeOf(chime[0]) - t0, 0.5, 2 * kFrame);

    // Back at its waiting place after 2 s; the next blob is 101 again.
    waitUntil(t0 + 2.05);
    EXPECT_FLOAT_EQ(wiper->getPositionY(), 1136 + h);
    EXPECT_EQ(wiper->getNumberOfRunningActions(), 0);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(chime[0])), t0), t0 + 1.9);
    press(7);
    std::vector<eng::Sprite*> after = blobs(v);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->getTag(), 101);
}

TEST_F(ColourFill, TheBackButtonLeavesForThePickerAtOnceEvenWhileWiping) {
    for (bool wiping : {false, true}) {
        SCOPED_TRACE(wiping);
        openSettled();
        press(1);
        if (wiping) press(8);
        const double t0 = now();
        tap(82.77f, 1032.21f);
        EXPECT_GE(first("effect stop-all", t0), 0);
        EXPECT_EQ(plays("Btn_tap.mp3", t0).size(), 1u);
        EXPECT_TRUE(find("host OpenKeyBackDialog", t0).empty());
        // The picker after the 0.3 s fade through white.
        wait(0.4);
        const double at = first("scene LevelScreen", t0);
        ASSERT_GE(at, 0);
        EXPECT_LT(at - t0, 0.35);
    }
}

}  // namespace
