// Maths: thirty sums solved in a row from the dump alone (the right button is found from the
// counted pictures, not from its opacity), wrong buttons that stay out, counting the pictures
// aloud and starting over, the locks after a right answer, the hint hand, and the celebration
// of every sixth right answer with its short glow.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"
#include "support/DrawnBox.h"
#include "support/PictureAlpha.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

constexpr int kGame = 20;
const float kTrayX[3] = {0, 175, 470};
constexpr float kTrayY = 770;

struct Button {
    DumpNode node;
    int value = 0;
};

struct Sum {
    std::vector<DumpNode> tray[3];  // 1-based; pictures in their tray's coordinates
    std::vector<Button> buttons;
    std::string labels[4];  // 1-based: a, b, result
    DumpNode resultLabel, cover;
};

class MathsViewTest : public GameSceneTest {
protected:
    // Reads the sum on screen: trays are the "Math_View_Put.png" sprites (first is tray 1),
    // buttons carry one label child, the big labels are the layer's own Label children.
    Sum sum() {
        Sum s;
        int tray = 0;
        const DumpNode* parent = nullptr;
        std::vector<DumpNode> all = nodes();
        std::vector<DumpNode> bigLabels;
        for (const DumpNode& n : all) {
            if (n.depth == 2) {
                parent = &n;
                if (n.name == "Math_View_Put.png") ++tray;
                if (n.type == "Label") bigLabels.push_back(n);
                if (n.name == "Math_Sign3.png") s.cover = n;
                if (n.name == "Math_Opt_Btn.png" || n.name == "Math_Right_Btn.png" || n.name == "Math_Worng_Btn.png")
                    s.buttons.push_back({n, 0});
                continue;
            }
            if (n.depth != 3 || !parent) continue;
            if (parent->name == "Math_View_Put.png" && n.name.rfind("Alphabet_Object", 0) == 0) s.tray[tray].push_back(n);
            if (n.type == "Label" && !s.buttons.empty() && parent->name == s.buttons.back().node.name &&
                parent->x == s.buttons.back().node.x && parent->y == s.buttons.back().node.y)
                s.buttons.back().value = std::atoi(n.name.c_str());
        }
        for (size_t i = 0; i < bigLabels.size() && i < 3; ++i) s.labels[i + 1] = bigLabels[i].name;
        if (bigLabels.size() >= 3) s.resultLabel = bigLabels[2];
        return s;
    }
    static eng::Vec2 onScreen(int tray, const DumpNode& picture) {
        return eng::Vec2(kTrayX[tray] - 146 + picture.x, kTrayY - 177 + picture.y);
    }
    // The button whose number is the count of both trays.
    static const Button* rightOf(const Sum& s) {
        const int total = int(s.tray[1].size() + s.tray[2].size());
        const Button* r = nullptr;
        for (const Button& b : s.buttons)
            if (b.value == total) r = &b;
        return r;
    }
    // Checks a freshly dealt, settled sum: a true sum with a + b <= 9 and four distinct buttons of
    // which exactly one, the one marked 254, is right.
    void expectValidSum(const Sum& s) {
        const int a = int(s.tray[1].size()), b = int(s.tray[2].size());
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 8);
        EXPECT_GE(b, 1);
        EXPECT_LE(a + b, 9);
        EXPECT_EQ(s.labels[1], std::to_string(a));
        EXPECT_EQ(s.labels[2], std::to_string(b));
        EXPECT_EQ(s.labels[3], std::to_string(a + b));
        EXPECT_FALSE(s.resultLabel.visible);  // covered until answered
        EXPECT_FLOAT_EQ(s.cover.scaleX, 1.f);
        ASSERT_EQ(s.buttons.size(), 4u);
        std::set<int> values;
        int right = 0, marked = 0;
        for (const Button& btn : s.buttons) {
            EXPECT_EQ(btn.node.name, "Math_Opt_Btn.png");
            EXPECT_GE(btn.value, 1);
            EXPECT_LE(btn.value, 9);
            values.insert(btn.value);
            if (btn.value == a + b) ++right;
            if (btn.node.opacity == 254) {
                ++marked;
                EXPECT_EQ(btn.value, a + b);
            } else {
                EXPECT_EQ(btn.node.opacity, 255);
            }
        }
        EXPECT_EQ(values.size(), 4u);
        EXPECT_EQ(right, 1);
        EXPECT_EQ(marked, 1);
        // Pictures of one kind, at the tray's scale for its count.
        const float scales[] = {0, 1.0f, 0.7f, 0.5f, 0.5f, 0.45f, 0.45f, 0.31f, 0.31f};
        for (int t = 1; t <= 2; ++t)
            for (const DumpNode& p : s.tray[t]) {
                EXPECT_EQ(p.name, s.tray[1].front().name);
                EXPECT_FLOAT_EQ(p.scaleX, scales[s.tray[t].size()]);
            }
    }
    bool idle() { return node("Main_Phone_1.png").actions == 0; }
    // Until the input lock is over and the new sum has grown in.
    void waitIdle(double limit) {
        for (double w = 0; w < limit && !idle(); w += 0.05) wait(0.05);
        wait(0.2);
    }
    // Where big label 1..3 (the two numbers, the result) is written, in the layer: the union of
    // its letter quads.
    eng::Rect writtenBox(int which) {
        std::vector<DumpNode> all = nodes();
        int seen = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const DumpNode& l = all[i];
            if (l.depth != 2 || l.type != "Label" || ++seen != which) continue;
            const eng::Vec2 origin(l.x - l.anchorX * l.width * l.scaleX, l.y - l.anchorY * l.height * l.scaleY);
            eng::Rect box;
            bool any = false;
            for (size_t k = i + 1; k < all.size() && all[k].depth > 2; ++k) {
                const DumpNode& g = all[k];
                const eng::Rect q(origin.x + (g.x - g.width / 2) * l.scaleX, origin.y + (g.y - g.height / 2) * l.scaleY,
                                  g.width * l.scaleX, g.height * l.scaleY);
                box = any ? box.unionWithRect(q) : q;
                any = true;
            }
            EXPECT_TRUE(any) << "no letters in \"" << l.name << "\"";
            return box;
        }
        ADD_FAILURE() << "no big label " << which;
        return {};
    }
    int glowOpacity() {
        int opacity = -1;
        const std::string line = dumpLine({"\"Effect.png\""});
        const size_t p = line.find("opacity=");
        if (p != std::string::npos) opacity = std::atoi(line.c_str() + p + 8);
        return opacity;
    }
};

TEST_F(MathsViewTest, ThirtySumsInARowFromTheCountsAlone) {
    openGame(kGame, 20);
    until(0.6);
    ASSERT_EQ(find("scene Maths_View").size(), 1u);
    wait(0.5);

    std::set<int> firstAddends;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("sum " + std::to_string(n));
        waitIdle(8);
        const Sum s = sum();
        expectValidSum(s);
        firstAddends.insert(int(s.tray[1].size()));
        const Button* right = rightOf(s);
        ASSERT_NE(right, nullptr);

        // Every third sum a wrong button first: red, out of play, no new deal.
        if (n % 3 == 0) {
            const Button* wrong = &s.buttons[right == &s.buttons[0] ? 1 : 0];
            const double t = now();
            tap(wrong->node.x, wrong->node.y);
            EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
            EXPECT_EQ(find("effect play \"Wrong_", t).size(), 1u);
            wait(0.3);
            tap(wrong->node.x, wrong->node.y);  // tried already: nothing
            EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
            const Sum after = sum();
            bool red = false;
            for (const Button& b : after.buttons)
                if (b.node.x == wrong->node.x && b.node.y == wrong->node.y)
                    red = b.node.name == "Math_Worng_Btn.png" && b.node.opacity == 253;
            EXPECT_TRUE(red);
            EXPECT_EQ(after.tray[1].size(), s.tray[1].size());
        }

        const double t = now();
        tap(right->node.x, right->node.y);
        EXPECT_EQ(plays("Stack_Complete.mp3", t).size(), 1u);
        EXPECT_EQ(find("effect play \"Appri_", t).size(), 1u);
        wait(1.1);  // the result's bounce ends at 1.05 s
        const Sum answered = sum();
        EXPECT_TRUE(answered.resultLabel.visible);
        EXPECT_FLOAT_EQ(answered.resultLabel.scaleX, 1.f);
        EXPECT_FLOAT_EQ(answered.cover.scaleX, 0.f);
        int green = 0;
        for (const Button& b : answered.buttons) green += b.node.name == "Math_Right_Btn.png" ? 1 : 0;
        EXPECT_EQ(green, 1);

        if (n % 6 == 0) {
            wait(1.0);  // ViewDone at 0.8 s, the clap 1.2 s later
            EXPECT_EQ(plays("effect_clap.mp3", t).size(), 1u);
            EXPECT_FALSE(named("Black_Image.png").empty());
            wait(4.8);
        } else {
            EXPECT_EQ(plays("effect_clap.mp3", t).size(), 0u);
            wait(0.4);
        }
        EXPECT_EQ(plays("Pencil_Up.mp3", t).size(), 1u);  // exactly one new sum
    }
    EXPECT_GE(firstAddends.size(), 5u);  // the first addend varies
    EXPECT_TRUE(named("Black_Image.png").empty());
}

TEST_F(MathsViewTest, CountingSpeaksEachNumberOnceAndStartsOver) {
    open("Maths_View", 4);
    until(0.6);
    Sum s = sum();
    const int total = int(s.tray[1].size() + s.tray[2].size());
    ASSERT_GE(total, 2);
    const double t = now();
    int spoken = 0;
    for (int tray = 1; tray <= 2; ++tray)
        for (const DumpNode& p : s.tray[tray]) {
            const eng::Vec2 at = onScreen(tray, p);
            tap(at.x, at.y);
            ++spoken;
            EXPECT_EQ(plays("Num_" + std::to_string(spoken) + ".mp3", t).size(), 1u);
            if (spoken == 1) {
                tap(at.x, at.y);  // counted already: no second number
                EXPECT_EQ(find("effect play \"Num_", t).size(), 1u);
            }
        }
    EXPECT_EQ(int(find("effect play \"Num_", t).size()), total);
    EXPECT_EQ(find("log TapCount....", t).size(), size_t(total));
    s = sum();
    for (int tray = 1; tray <= 2; ++tray)
        for (const DumpNode& p : s.tray[tray]) {
            EXPECT_EQ(p.opacity, 220);
            EXPECT_EQ(p.r, 111);
        }
    wait(1.35);  // the last one plus 1 s and the 0.3 s tint back
    s = sum();
    for (int tray = 1; tray <= 2; ++tray)
        for (const DumpNode& p : s.tray[tray]) {
            EXPECT_EQ(p.opacity, 255);
            EXPECT_EQ(p.r, 255);
        }
    const double again = now();
    const eng::Vec2 first = onScreen(1, s.tray[1].front());
    tap(first.x, first.y);
    EXPECT_EQ(plays("Num_1.mp3", again).size(), 1u);
}

TEST_F(MathsViewTest, LocksAfterARightAnswerAndTheHintHandGoesForGood) {
    open("Maths_View", 7);
    until(1.7);
    Sum s = sum();
    const Button* right = rightOf(s);
    ASSERT_NE(right, nullptr);
    DumpNode hand = node("Ind_Hand.png");
    EXPECT_TRUE(hand.visible);
    EXPECT_FLOAT_EQ(hand.x, right->node.x + (right->node.x < 320 ? 112 : -112));
    EXPECT_FLOAT_EQ(hand.y, right->node.y - 10);

    const double t = now();
    tap(right->node.x, right->node.y);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    wait(0.4);
    for (const Button& b : s.buttons) tap(b.node.x, b.node.y);  // locked: nothing
    tap(82.77f, 1032.21f);                                       // the back button too
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_TRUE(find("host", t).empty());
    wait(0.6);  // 1.2 s: still locked until the next sum
    tap(82.77f, 1032.21f);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);

    // The next sum: the hand moved to its right button but stays hidden.
    waitIdle(2);
    s = sum();
    right = rightOf(s);
    ASSERT_NE(right, nullptr);
    wait(2.0);
    hand = node("Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_FLOAT_EQ(hand.x, right->node.x + (right->node.x < 320 ? 112 : -112));
    const double back = now();
    tap(82.77f, 1032.21f);
    EXPECT_EQ(plays("Btn_tap.mp3", back).size(), 1u);
    EXPECT_FALSE(find("host", back).empty());
}

TEST_F(MathsViewTest, TheHintHandPointsAtTheAnswerWithoutHidingADigit) {
    for (unsigned long long seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        open("Maths_View", seed);
        until(1.7);
        const Sum s = sum();
        const Button* right = rightOf(s);
        ASSERT_NE(right, nullptr);
        const DumpNode hand = node("Ind_Hand.png");
        ASSERT_TRUE(hand.visible);
        // The picture's box (its anchor is the fingertip), and the tip inside the right button.
        const eng::Rect drawn(hand.x - hand.anchorX * hand.width, hand.y - hand.anchorY * hand.height, hand.width,
                              hand.height);
        const eng::Rect button(right->node.x - right->node.width / 2, right->node.y - right->node.height / 2,
                               right->node.width, right->node.height);
        EXPECT_TRUE(button.containsPoint(eng::Vec2(hand.x, hand.y)));
        for (const Button& b : s.buttons) {
            const eng::Rect digit(b.node.x - 22, b.node.y - 32, 44, 64);  // one 70-point digit
            EXPECT_FALSE(drawn.intersectsRect(digit)) << "over the " << b.value;
        }
        EXPECT_GE(drawn.getMinX(), 20);  // inside the phone's screen
        EXPECT_LE(drawn.getMaxX(), 620);
    }
}

// The chalkboard's green, found from the board picture's edges inwards (left, right and
// bottom) at a point of the sum's row: the wooden frame ends where the green starts.
struct Green {
    float left, right, bottom;
};
Green chalkboard(const DumpNode& board, float rowY, float columnX) {
    PictureAlpha a;
    EXPECT_TRUE(a.load(board.name));
    const float left = board.x - board.width / 2, bottom = board.y - board.height / 2;
    auto green = [&](int x, int y) {
        const unsigned char* c = a.image.pixels().data() + size_t((a.height() - 1 - y) * a.width() + x) * 4;
        return c[3] == 255 && c[1] > c[0] + 30 && c[1] >= c[2];
    };
    const int row = int(rowY - bottom), column = int(columnX - left);
    int l = 0, r = a.width() - 1, b = 0;
    while (l < a.width() - 1 && !green(l, row)) ++l;
    while (r > 0 && !green(r, row)) --r;
    while (b < a.height() - 1 && !green(column, b)) ++b;
    return {left + float(l), left + float(r + 1), bottom + float(b)};
}

// The pieces the numbers must keep clear of, measured on their pictures.
struct Row {
    Green green;
    eng::Rect plus, equals, box, trays;
    // The two numbers on the green, clear of the signs, under the trays; the result in its box.
    void expectRoomFor(const eng::Rect& first, const eng::Rect& second, const eng::Rect& result) const {
        EXPECT_GE(first.getMinX(), green.left);
        EXPECT_LT(first.getMaxX(), plus.getMinX());
        EXPECT_GT(second.getMinX(), plus.getMaxX());
        EXPECT_LT(second.getMaxX(), equals.getMinX());
        for (const eng::Rect& number : {first, second}) {
            EXPECT_GE(number.getMinY(), green.bottom);
            EXPECT_LE(number.getMaxY(), trays.getMinY());
        }
        EXPECT_GE(result.getMinX(), std::max(box.getMinX(), equals.getMaxX()));
        EXPECT_LE(result.getMaxX(), std::min(box.getMaxX(), green.right));
        EXPECT_GE(result.getMinY(), std::max(box.getMinY(), green.bottom));
        EXPECT_LE(result.getMaxY(), box.getMaxY());
    }
};

// The letters of the layer's big labels (the two numbers, the result), in the running scene.
std::vector<eng::Label*> bigLabels() {
    std::vector<eng::Label*> labels;
    for (eng::Node* layer : eng::Director::getInstance()->getRunningScene()->getChildren())
        for (eng::Node* child : layer->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(child)) labels.push_back(l);
    return labels;
}
eng::Rect lettersOf(const eng::Label* l) {
    eng::Rect box;
    for (int i = 0; i < l->getStringLength(); ++i)
        if (const eng::Sprite* letter = l->getLetter(i)) {
            const eng::Rect q = eng::transformRect(letter->getBoundingBox(), l->getNodeToParentTransform());
            box = i == 0 ? q : box.unionWithRect(q);
        }
    return box;
}

// Every number the sums show (1..8 on the left, 1..8 on the right, 2..9 as the result) is
// written on the chalkboard's green, clear of the signs beside it and under the trays, the
// result inside its box: first in sums played by touch, then for every digit written in the
// scene's own labels (the right addend 8 comes only after 1, one sum in 64).
TEST_F(MathsViewTest, EveryNumberIsWrittenOnTheBoardClearOfTheSigns) {
    Row row;
    std::set<int> firsts;
    for (unsigned long long seed = 1; seed <= 8; ++seed) {
        open("Maths_View", seed);
        waitIdle(8);
        const Sum s = sum();
        SCOPED_TRACE(s.labels[1] + " + " + s.labels[2] + ", seed " + std::to_string(seed));
        for (const DumpNode& d : nodes()) {
            if (d.name == "Math_Sign1.png") row.plus = drawnBox(d);
            if (d.name == "Math_Sign2.png") row.equals = drawnBox(d);
            if (d.name == "Math_ViewBox.png") row.box = drawnBox(d);
            if (d.name == "Math_View_Put.png") row.trays = drawnBox(d);
            if (d.name == "Math_View_Bg.png") row.green = chalkboard(d, 466, 320);
        }
        const eng::Rect first = writtenBox(1), second = writtenBox(2);
        const Button* right = rightOf(s);
        ASSERT_NE(right, nullptr);
        tap(right->node.x, right->node.y);
        wait(1.1);  // the result has bounced in
        row.expectRoomFor(first, second, writtenBox(3));
        firsts.insert(std::atoi(s.labels[1].c_str()));
    }
    EXPECT_TRUE(firsts.count(8)) << "the wide 8 on the left";
    // The measure itself: the green inside the frame, the signs and the box in a row.
    EXPECT_GT(row.green.left, 20.f);
    EXPECT_LT(row.green.right, 620.f);
    EXPECT_LT(row.plus.getMaxX(), row.equals.getMinX());
    EXPECT_LT(row.equals.getMaxX(), row.box.getMinX());

    std::vector<eng::Label*> labels = bigLabels();
    ASSERT_EQ(labels.size(), 3u);
    for (int d = 1; d <= 9; ++d) {
        SCOPED_TRACE(d);
        for (eng::Label* l : labels) l->setString(std::to_string(d));
        row.expectRoomFor(lettersOf(labels[0]), lettersOf(labels[1]), lettersOf(labels[2]));
    }
}

// The glow holds full for 0.1 s after an ordinary right answer and 0.15 s in the celebration.
TEST_F(MathsViewTest, GlowHoldsAfterRightAnswersAndTheSixthCelebrates) {
    open("Maths_View", 11);
    until(0.6);
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        waitIdle(3);
        const Sum s = sum();
        const Button* right = rightOf(s);
        ASSERT_NE(right, nullptr);
        tap(right->node.x, right->node.y);
        const double t = now() - kFrame;  // the lift was handled in the tap's last frame
        double fullFrom = -1, fullTo = -1;
        const double span = win < 6 ? 2.0 : 7.2;
        while (now() < t + span) {
            wait(kFrame);
            if (glowOpacity() == 255) {
                if (fullFrom < 0) fullFrom = now();
                fullTo = now();
            }
        }
        ASSERT_GT(fullFrom, 0);
        if (win < 6) {
            EXPECT_NEAR(fullFrom - t, 1.25, 0.05);
            EXPECT_NEAR(fullTo - fullFrom, 0.1, 0.04);
            EXPECT_TRUE(plays("effect_clap.mp3", t).empty());
        } else {
            EXPECT_NEAR(fullFrom - t, 0.8 + 5.85, 0.05);
            EXPECT_NEAR(fullTo - fullFrom, 0.15, 0.04);
            EXPECT_NEAR(first("effect play \"effect_clap.mp3\"", t) - t, 2.0, 0.05);
            EXPECT_NEAR(first("effect play \"Pencil_Up.mp3\"", t) - t, 0.8 + 5.85 + 0.15, 0.05);
        }
    }
}

}  // namespace
