// Colour sort: five deals solved by dragging (stacking heights, celebration, colours never
// repeated within four deals, the reshuffle on the fifth), the ghost ring, refused drops,
// paging at both ends and before the arrows have grown in, thumbs that are still moving,
// and the hint hand's two forms.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"

namespace {

constexpr int kGame = 5;
const float kNext[2] = {540, 53};
const float kPrev[2] = {100, 53};

float slotX(int slot) { return 90.f + 153.f * float(slot); }

class ColorSortTest : public GameSceneTest {
protected:
    struct StandState {
        DumpNode stand, overlay;
        std::vector<DumpNode> rings;  // the overlay's children in order: 4 backs, ghost, 4 fronts, ghost
    };
    std::vector<StandState> stands() {
        std::vector<StandState> r;
        std::vector<DumpNode> all = nodes();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].name != "hoop_stand1.png") continue;
            StandState s;
            s.stand = all[i - 1];
            s.overlay = all[i];
            for (size_t k = i + 1; k < all.size() && all[k].depth > all[i].depth; ++k) s.rings.push_back(all[k]);
            r.push_back(s);
        }
        return r;
    }
    // The stick point of a stand: the top centre of its picture.
    static std::pair<float, float> stick(const StandState& s) { return {s.stand.x, s.stand.y + s.stand.height / 2}; }
    int thumbCount() {
        auto lines = find("log Thumb_Count.....");
        return lines.empty() ? 1 : std::atoi(lines.back().substr(lines.back().rfind('.') + 1).c_str());
    }
    void turnTo(int colour) {
        const int page = (colour - 1) / 4 * 4 + 1;
        while (thumbCount() != page) {
            const int before = thumbCount();
            if (page > before)
                tap(kNext[0], kNext[1]);
            else
                tap(kPrev[0], kPrev[1]);
            wait(0.6);
            ASSERT_NE(thumbCount(), before) << "the arrow did not turn the page";
        }
    }
    // Drags thumb `colour` (on the visible page) so the probe lands on the stick point.
    void dragOnto(int colour, const StandState& s) {
        auto [sx, sy] = stick(s);
        drag(slotX((colour - 1) % 4), 170, sx - 7, sy - 7 - 67, 0.3);
        wait(0.3);
    }
    std::set<int> dealt() {
        std::set<int> c;
        for (const StandState& s : stands()) c.insert(s.overlay.tag);
        return c;
    }
};

TEST_F(ColorSortTest, SolvesFiveDealsInARowByDragging) {
    openGame(kGame, 41);
    until(3.5);
    ASSERT_EQ(find("scene Color_Sort").size(), 1u);

    std::set<int> seenInRound;
    for (int deal = 1; deal <= 5; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        const double dealStart = now();
        std::vector<StandState> st = stands();
        ASSERT_EQ(st.size(), 3u);
        std::set<int> colours = dealt();
        ASSERT_EQ(colours.size(), 3u);
        if (deal == 5) {
            auto resets = find("log Rnd_Count......");
            ASSERT_EQ(resets.size(), 4u);
            EXPECT_EQ(detailOf(resets.back()), "log Rnd_Count......1");  // used up: reshuffled
            seenInRound.clear();
        }
        for (int c : colours) {
            EXPECT_TRUE(seenInRound.insert(c).second) << "colour " << c << " dealt twice in one round";
        }
        for (const StandState& s : st) {
            EXPECT_EQ(s.stand.tag, 1);
            EXPECT_TRUE(s.rings[0].visible);
            EXPECT_FLOAT_EQ(s.rings[0].y, 110);
        }

        for (size_t j = 0; j < 3; ++j) {
            const int colour = stands()[j].overlay.tag;
            turnTo(colour);
            for (int ring = 1; ring <= 3; ++ring) dragOnto(colour, stands()[j]);
            const StandState done = stands()[j];
            EXPECT_EQ(done.stand.tag, 4);
            const float heights[4] = {110, 162, 202, 242};
            for (int r = 0; r < 4; ++r) {
                EXPECT_TRUE(done.rings[size_t(r)].visible);
                EXPECT_FLOAT_EQ(done.rings[size_t(r)].y, heights[r]);
                EXPECT_EQ(done.rings[size_t(r)].name, "Hoope_Use" + std::to_string(colour) + ".png");
            }
        }
        EXPECT_EQ(plays("Hoop_Drop.mp3", dealStart).size(), 9u);
        EXPECT_EQ(plays("Stack_Complete.mp3", dealStart).size(), 3u);
        wait(1.5);
        EXPECT_FALSE(named("Black_Image.png").empty());
        EXPECT_TRUE(named("Effect.png").empty());
        wait(5.2);  // the next deal at 6 s after the third stand, its lock 0.6 s
        EXPECT_EQ(find("log Rnd_Count......", dealStart).size(), 1u);
        EXPECT_TRUE(named("Black_Image.png").empty());  // the sheet is gone, not just hidden
        EXPECT_EQ(plays("effect_clap.mp3", dealStart).size(), 1u);
    }
}

TEST_F(ColorSortTest, GhostRingShowsOnlyOverTheMatchingStandAtItsLandingHeight) {
    open("Color_Sort", 41);
    until(3.5);
    std::vector<StandState> st = stands();
    // A colour on page 1 and its stand; another stand for a wrong drop.
    int colour = 0;
    size_t j = 0;
    for (size_t k = 0; k < st.size(); ++k)
        if (st[k].overlay.tag <= 4) colour = st[k].overlay.tag, j = k;
    if (colour == 0) {
        turnTo(st[0].overlay.tag);
        colour = st[0].overlay.tag;
        j = 0;
    }
    const size_t other = (j + 1) % 3;
    auto [sx, sy] = stick(st[j]);
    auto [ox, oy] = stick(st[other]);
    const float thumbX = slotX((colour - 1) % 4);

    const double t = now();
    harness->touchDown(thumbX, 170);
    harness->frames(1);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    // Over the other stand: no ghost anywhere.
    harness->touchMove(ox - 7, oy - 74);
    harness->frames(1);
    for (const StandState& s : stands()) {
        EXPECT_FALSE(s.rings[4].visible);
        EXPECT_FALSE(s.rings[9].visible);
    }
    // Over its own stand: the ghost at the landing height, faint; the ring follows the finger.
    harness->touchMove(sx - 7, sy - 74);
    harness->frames(1);
    StandState s = stands()[j];
    EXPECT_TRUE(s.rings[4].visible);
    EXPECT_TRUE(s.rings[9].visible);
    EXPECT_FLOAT_EQ(s.rings[4].y, 162);
    EXPECT_EQ(s.rings[4].opacity, 170);
    DumpNode dragged = one("Sprite", "Hoope_Use" + std::to_string(colour) + ".png");
    for (const DumpNode& n : all("Sprite", "Hoope_Use" + std::to_string(colour) + ".png"))
        if (n.z == 10) dragged = n;
    EXPECT_FLOAT_EQ(dragged.x, sx - 7);
    EXPECT_FLOAT_EQ(dragged.y, sy - 74);
    // Well off the stand: the ghost goes.
    harness->touchMove(sx + 160, sy - 74);
    harness->frames(1);
    EXPECT_FALSE(stands()[j].rings[4].visible);
    // Released there: refused without sound, the thumb is back at once and the ring slides
    // home to it rather than vanishing.
    harness->touchUp(sx + 160, sy - 74);
    harness->frames(1);
    EXPECT_TRUE(plays("Hoop_Drop.mp3", t).empty());
    EXPECT_EQ(stands()[j].stand.tag, 1);
    const DumpNode thumb = node("Hoope_Thumb" + std::to_string(colour) + ".png");
    EXPECT_TRUE(thumb.visible);
    auto draggedRing = [&] {
        for (const DumpNode& n : all("Sprite", "Hoope_Use" + std::to_string(colour) + ".png"))
            if (n.z == 10) return n;
        return DumpNode{};
    };
    wait(0.1);
    const DumpNode sliding = draggedRing();
    EXPECT_LT(sliding.x, sx + 160);  // on its way, still seen
    EXPECT_GT(sliding.y, 170);
    EXPECT_LT(sliding.y, sy - 74);
    wait(0.25);
    EXPECT_FLOAT_EQ(draggedRing().x, -500);  // home: it is the thumb again

    // Released over the other stand: refused too.
    wait(0.1);
    drag(thumbX, 170, ox - 7, oy - 74, 0.3);
    EXPECT_TRUE(plays("Hoop_Drop.mp3", t).empty());
    EXPECT_EQ(stands()[other].stand.tag, 1);

    // Three drops fill it; a fourth of the same colour is refused.
    for (int r = 0; r < 3; ++r) {
        wait(0.3);
        drag(thumbX, 170, sx - 7, sy - 74, 0.3);
    }
    EXPECT_EQ(plays("Hoop_Drop.mp3", t).size(), 3u);
    wait(0.3);
    harness->touchDown(thumbX, 170);
    harness->frames(1);
    harness->touchMove(sx - 7, sy - 74);
    harness->frames(1);
    EXPECT_FALSE(stands()[j].rings[4].visible);  // no ghost over a full stand
    harness->touchUp(sx - 7, sy - 74);
    harness->frames(1);
    EXPECT_EQ(plays("Hoop_Drop.mp3", t).size(), 3u);
    EXPECT_EQ(stands()[j].stand.tag, 4);
}

TEST_F(ColorSortTest, ARingLetGoWhereItVisiblySitsOnItsStandIsTaken) {
    // The dragged ring hangs above the finger (its foot on it, 110 high); where it is let go
    // counts by its middle, generously around the pole from its landing place to the stand top.
    struct Case {
        const char* where;
        float dx, dy;  // of the ring's middle from the ghost ring's place
        bool taken;
    };
    const Case cases[] = {
        {"on its landing place", 0, 0, true},
        {"a little low and left", -60, -50, true},
        {"high up the pole", 20, 140, true},
        {"at the stand's top", 0, 160, true},
        {"off to the side", 135, 0, false},
        {"far above the stand", 0, 330, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        open("Color_Sort", 41);
        until(3.5);
        std::vector<StandState> st = stands();
        size_t j = 0;
        for (size_t k = 0; k < st.size(); ++k)
            if (st[k].overlay.tag <= 4) j = k;
        const int colour = st[j].overlay.tag;
        turnTo(colour);
        // The ghost's place in the layer: the overlay's foot plus the landing height 162.
        const float ghostX = st[j].overlay.x, ghostY = st[j].overlay.y - st[j].overlay.height / 2 + 162;
        const double t = now();
        drag(slotX((colour - 1) % 4), 170, ghostX + c.dx, ghostY + c.dy - 55, 0.3);
        EXPECT_EQ(plays("Hoop_Drop.mp3", t).size(), c.taken ? 1u : 0u);
        EXPECT_EQ(stands()[j].stand.tag, c.taken ? 2 : 1);
    }
}

TEST_F(ColorSortTest, ArrowsIgnoreTapsUntilGrownAndPageOnlyWithinTheTray) {
    open("Color_Sort", 7);
    // During the entrance: "previous" must not turn back from page 1, nor "next" answer early.
    for (double at : {0.5, 2.7, 2.85}) {
        until(at);
        tap(kPrev[0], kPrev[1]);
        tap(kNext[0], kNext[1]);
    }
    EXPECT_TRUE(find("log Thumb_Count").empty());
    EXPECT_TRUE(plays("Btn_tap.mp3").empty());
    DumpNode prev = node("color_pevt.png");
    EXPECT_EQ(prev.opacity, 254);
    EXPECT_EQ(prev.r, 205);

    until(3.0);  // grown in: previous disabled, next enabled
    prev = node("color_pevt.png");
    DumpNode next = node("color_next.png");
    EXPECT_FLOAT_EQ(prev.scaleX, 1);
    EXPECT_EQ(prev.opacity, 254);
    EXPECT_EQ(next.opacity, 255);
    tap(kPrev[0], kPrev[1]);
    EXPECT_TRUE(find("log Thumb_Count").empty());

    const int pages[] = {5, 9};
    for (int page : pages) {
        tap(kNext[0], kNext[1]);
        wait(0.6);
        EXPECT_EQ(thumbCount(), page);
        for (int k = 0; k < 4; ++k) {
            DumpNode thumb = node("Hoope_Thumb" + std::to_string(page + k) + ".png");
            EXPECT_TRUE(thumb.visible);
            EXPECT_FLOAT_EQ(thumb.x, slotX(k));
        }
        EXPECT_EQ(node("color_pevt.png").opacity, 255);
    }
    EXPECT_EQ(node("color_next.png").opacity, 254);  // last page
    EXPECT_EQ(node("color_next.png").r, 205);
    tap(kNext[0], kNext[1]);
    wait(0.6);
    EXPECT_EQ(thumbCount(), 9);

    tap(kPrev[0], kPrev[1]);
    wait(0.6);
    EXPECT_EQ(thumbCount(), 5);
    EXPECT_EQ(node("color_next.png").opacity, 255);
    tap(kPrev[0], kPrev[1]);
    wait(0.6);
    EXPECT_EQ(thumbCount(), 1);
    EXPECT_EQ(node("color_pevt.png").opacity, 254);
    tap(kPrev[0], kPrev[1]);
    wait(0.6);
    EXPECT_EQ(thumbCount(), 1);
    EXPECT_EQ(find("log Thumb_Count").size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(node("Hoope_Thumb" + std::to_string(1 + k) + ".png").x, slotX(k));
}

TEST_F(ColorSortTest, MovingThumbsCannotBePickedUp) {
    open("Color_Sort", 7);
    until(1.5);  // thumb 1 is still sliding home
    tap(slotX(0), 170);
    EXPECT_TRUE(plays("Btn_tap.mp3").empty());
    until(3.5);
    const double t = now();
    tap(slotX(0), 170);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
}

TEST_F(ColorSortTest, HintHandLeadsToTheStandOrToTheArrowOfItsPage) {
    // Seed 1 deals 5, 2 and 4 (4 on page 1); seed 6 deals 6, 9 and 11, none of them on page 1.
    const struct {
        unsigned long long seed;
        bool onFirstPage;
    } kCases[] = {{1, true}, {6, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        open("Color_Sort", c.seed);
        until(5.9);
        EXPECT_FALSE(node("Ind_Hand.png").visible);
        until(6.2);
        std::vector<StandState> st = stands();
        int onPage = 0;
        size_t standOf = 0;
        for (size_t k = 0; k < st.size(); ++k) {
            if (st[k].overlay.tag <= 4 && st[k].overlay.tag > onPage) {
                onPage = st[k].overlay.tag;
                standOf = k;
            }
        }
        ASSERT_EQ(onPage != 0, c.onFirstPage);
        DumpNode hand = node("Ind_Hand.png");
        EXPECT_TRUE(hand.visible);
        EXPECT_GT(hand.actions, 0);
        if (onPage) {
            EXPECT_EQ(find("log Put..." + std::to_string(onPage) + "...Thumb_Count=4").size(), 1u);
            wait(0.7);  // on its way to the stick point
            auto [sx, sy] = stick(st[standOf]);
            hand = node("Ind_Hand.png");
            EXPECT_NEAR(hand.x, sx - 30, 2);
            EXPECT_NEAR(hand.y, sy - 30, 2);
        } else {
            // Lying on its side left of the next arrow, its fingertip on the arrow's left edge:
            // the arrow is seen whole and the hand stays on the screen.
            EXPECT_NEAR(hand.x, kNext[0] - 40, 0.01);
            EXPECT_NEAR(hand.rotation, 90, 0.01);
            // Turned a quarter clockwise about the fingertip, the picture spans x from 133 left of
            // the tip to 17 right of it, and y from 54 below to 76 above.
            const eng::Rect drawn(hand.x - 133, hand.y - 54, 150, 130);
            const eng::Rect arrow(kNext[0] - 40, kNext[1] - 40, 80, 80);
            EXPECT_LE(drawn.getMaxX(), arrow.getMinX() + 18);  // the fingertip just touches it
            EXPECT_GE(drawn.getMinY(), 14);                    // above the screen's foot
        }
        // Picking up a ring sends the hand away.
        tap(slotX(0), 170);
        EXPECT_FALSE(node("Ind_Hand.png").visible);
    }
}

}  // namespace
