// The chat: the opening page flash, the page buttons, sending a sticker and the contact's
// answer, the recycled bubbles, the busy and lock rules and the back button.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"

namespace {

const float kNext[2] = {590, 160};
const float kPrev[2] = {55, 160};
// Sticker k (0..7) of pages 1..3; k (0..5) of pages 4..7.
float narrowX(int k) { return 140.f + 120.f * float(k % 4); }
// The grid of buildPages with k counted from 0, so k 5 on a narrow page is x 260, y 80.
float narrowY(int k) { return k < 4 ? 210.f : 80.f; }
float wideX(int k) { return 145.f + 145.f * float(k % 3); }  // width 150 - 5
float wideY(int k) { return k < 3 ? 210.f : 80.f; }

struct Bubble {
    DumpNode panel, picture, avatar;
};

class Chat : public GameSceneTest {
protected:
    // Each test opens its own chat. until() takes seconds since that opening, while now() needs
    // opened taken off first, as in until(sentAt - opened + c.at).
    void SetUp() override {
        GameSceneTest::SetUp();
        open("Chatting");
    }
    // Fits pages 1..3; on page 1 sticker k sends picture k + 1.
    void sticker(int k) { tap(narrowX(k), narrowY(k)); }
    void next() { tap(kNext[0], kNext[1]); }
    void prev() { tap(kPrev[0], kPrev[1]); }

    // The three bubbles of a side ("Chat_Panel1.png" incoming, "Chat_Panel2.png" outgoing).
    std::vector<Bubble> bubbles(const std::string& panel) {
        // Relies on the dump listing a node right before its children, in the order buildBubble
        // adds them: picture, then avatar. The i + 2 bound keeps both reads inside the list.
        std::vector<DumpNode> all = nodes();
        std::vector<Bubble> r;
        for (size_t i = 0; i + 2 < all.size(); ++i)
            if (all[i].name == panel && all[i].depth == 2) r.push_back({all[i], all[i + 1], all[i + 2]});
        return r;
    }
    std::vector<Bubble> incoming() { return bubbles("Chat_Panel1.png"); }
    std::vector<Bubble> outgoing() { return bubbles("Chat_Panel2.png"); }
    // Pages 1..7 in order (index 0 = page 1): the layers holding the sticker buttons.
    std::vector<DumpNode> pages() {
        // A page is told from other layers by the button that directly follows it in the dump. The
        // result keeps the dump's order, which the tests take as page order.
        std::vector<DumpNode> all = nodes();
        std::vector<DumpNode> r;
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].type == "Layer" && all[i].depth == 2 && all[i + 1].type == "Button") r.push_back(all[i]);
        return r;
    }
    // Matches showDisabled: opacity 180 and the engine's grey, 166 in each channel.
    static bool grey(const DumpNode& b) { return b.opacity == 180 && b.r == 166 && b.g == 166 && b.b == 166; }
    static bool white(const DumpNode& b) { return b.opacity == 255 && b.r == 255 && b.g == 255 && b.b == 255; }
    // The sounds stand for messages: sendSticker plays one per sticker and SetMessage one per
    // answer. With the default of -1 the whole run is counted.
    int sent(double after = -1) { return int(plays("Chat_Outgoing_Message.mp3", after).size()); }
    int answers(double after = -1) { return int(plays("Chat_Incoming_Message.mp3", after).size()); }
};

TEST_F(Chat, OpeningFlashesPagesSevenToTwoThenPageOneStays) {
    // Each page is half-way through its flash (at (0, 0)) 0.2 s after it starts.
    for (int page = 7; page >= 2; --page) {
        // Start delay plus the 0.2 s slide in: 0.25 s for page 7, 0.4 s for page 6, and so on to
        // 1.0 s for page 2.
        const double centred = 0.05 + 0.15 * (7 - page) + 0.2;
        until(centred);
        SCOPED_TRACE(page);
        // A page covers 1000 units in 0.2 s, about 83 per frame at 60 frames a second, so 90
        // allows roughly one frame of error.
        EXPECT_NEAR(pages()[size_t(page - 1)].x, 0, 90);
    }
    // Page 2 ends its flash at 0.8 + 0.4 = 1.2 s and page 1 settles at 1.15 s.
    until(1.35);
    auto p = pages();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_FLOAT_EQ(p[0].x, 0);
    EXPECT_FLOAT_EQ(p[0].scaleX, 1);
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, 1000);
        EXPECT_FLOAT_EQ(p[i].scaleX, 0);
    }
    until(1.6);
    DumpNode nextButton = one("Button", "Chat_Next.png"), prevButton = one("Button", "Chat_Prev.png");
    EXPECT_EQ(nextButton.tag, 110);
    EXPECT_EQ(prevButton.tag, 111);
    EXPECT_FLOAT_EQ(nextButton.scaleX, 1);
    EXPECT_TRUE(white(nextButton));
    EXPECT_FLOAT_EQ(prevButton.scaleX, 1);
    EXPECT_TRUE(grey(prevButton));
    EXPECT_TRUE(one("Sprite", "Ind_Hand.png").visible);
}

TEST_F(Chat, TheContactOpensTheChatAfterSixTenthsOfASecond) {
    until(0.55);
    EXPECT_EQ(answers(), 0);
    for (const Bubble& b : incoming()) EXPECT_FALSE(b.panel.visible);
    // 0.6 s plus the 0.2 s slide is 0.8 s, so the bubble is at rest by now.
    until(0.9);
    auto answer = plays("Chat_Incoming_Message.mp3");
    ASSERT_EQ(answer.size(), 1u);
    // Scheduled calls fire on a frame, so the time may be late by part of one.
    EXPECT_NEAR(timeOf(answer[0]) - opened, 0.6, 1.5 * kFrame);
    auto in = incoming();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_TRUE(in[0].panel.visible);
    EXPECT_FLOAT_EQ(in[0].panel.y, 370);
    EXPECT_FLOAT_EQ(in[0].panel.x, 390);
    EXPECT_EQ(in[0].picture.name.rfind("Chat_Thumb_", 0), 0u);
    EXPECT_GT(in[0].avatar.actions, 0) << "the contact's avatar wiggles";
    EXPECT_FLOAT_EQ(in[0].avatar.x, -80);
    EXPECT_FALSE(in[1].panel.visible);
    for (const Bubble& b : outgoing()) EXPECT_FALSE(b.panel.visible);
}

TEST_F(Chat, SendingAStickerShowsItAndTheAnswerFollowsFourTenthsLater) {
    until(2.0);
    const double t = now();
    sticker(2);  // "Chat_Thumb_3.png"
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(sent(t), 1);
    // Past the 0.2 s slide and short of the answer at 0.4 s, so the effect of the sticker is seen
    // alone.
    wait(0.25);
    auto out = outgoing();
    EXPECT_TRUE(out[0].panel.visible);
    EXPECT_FLOAT_EQ(out[0].panel.y, 370);
    EXPECT_EQ(out[0].picture.name, "Chat_Thumb_3.png");
    EXPECT_FLOAT_EQ(out[0].avatar.x, 340 + 80);
    EXPECT_GT(out[0].avatar.actions, 0);
    EXPECT_FLOAT_EQ(incoming()[0].panel.y, 530) << "the contact's first bubble moved up";
    EXPECT_EQ(answers(t), 0);

    // 0.65 s after the send: the answer came at 0.4 s and its slide ended at 0.6 s. Two messages
    // have now pushed the contact's first bubble up, to 370 + 2 * 160 = 690.
    wait(0.4);
    auto answer = plays("Chat_Incoming_Message.mp3", t);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_NEAR(timeOf(answer[0]) - timeOf(plays("Chat_Outgoing_Message.mp3", t)[0]), 0.4, 1.5 * kFrame);
    auto in = incoming();
    EXPECT_TRUE(in[1].panel.visible);
    EXPECT_FLOAT_EQ(in[1].panel.y, 370);
    EXPECT_FLOAT_EQ(in[0].panel.y, 690);
    EXPECT_FLOAT_EQ(outgoing()[0].panel.y, 530);
    // Only the newest bubble of a side wiggles its avatar.
    EXPECT_EQ(in[0].avatar.actions, 0);
    EXPECT_FLOAT_EQ(in[0].avatar.rotation, 0);
    EXPECT_GT(in[1].avatar.actions, 0);
}

TEST_F(Chat, StickerPressesWhileBusyOrLockedAreDroppedNotQueued) {
    struct Case {
        // Seconds from the opening in the first loop, from the send in the second.
        double at;
        const char* why;
    };
    // The opening answer comes at 0.6 s and locks for 0.25 s.
    for (const Case& c : {Case{0.3, "before the contact's opening answer"}, Case{0.7, "inside the answer's lock"}}) {
        SCOPED_TRACE(c.why);
        until(c.at);
        sticker(0);
        EXPECT_EQ(sent(), 0);
    }
    until(2.0);
    sticker(0);
    ASSERT_EQ(sent(), 1);
    const double sentAt = now();
    // At 0.1 s the 0.25 s lock holds; at 0.3 s it is over and Busy alone blocks the tap.
    for (const Case& c : {Case{0.1, "inside the sticker's lock"}, Case{0.3, "while the answer is pending"}}) {
        SCOPED_TRACE(c.why);
        until(sentAt - opened + c.at);
        sticker(1);
        EXPECT_EQ(sent(), 1);
    }
    wait(1.0);
    EXPECT_EQ(sent(), 1) << "nothing was queued";
    EXPECT_EQ(answers(), 2);

    const double flip = now();
    next();
    ASSERT_EQ(plays("Btn_tap.mp3", flip).size(), 1u);
    until(flip - opened + 0.5);
    tap(narrowX(0), narrowY(0));
    EXPECT_EQ(sent(), 1) << "inside the page flip's 0.62 s lock";
    // Page 2 is in place and the lock has run out, so the same point now hits a sticker.
    until(flip - opened + 0.7);
    tap(narrowX(0), narrowY(0));
    EXPECT_EQ(sent(), 2);
}

TEST_F(Chat, PageButtonsWalkThePagesAndGreyOutAtBothEnds) {
    until(1.6);
    const double t = now();
    prev();  // grey on page 1
    // flipPage plays the tap sound, so silence means the press was ignored.
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    // The stickers of each page land under the finger: page p's first sticker is the
    // first number on it.
    const int firstOnPage[] = {1, 9, 17, 25, 31, 37, 43};
    for (int page = 2; page <= 7; ++page) {
        SCOPED_TRACE(page);
        const double flip = now();
        next();
        EXPECT_EQ(plays("Btn_tap.mp3", flip).size(), 1u);
        // The page buttons take 0.12 + 0.5 + 0.15 = 0.77 s to shrink, wait and grow back.
        wait(0.8);
        auto p = pages();
        EXPECT_FLOAT_EQ(p[size_t(page - 2)].x, -1000);
        EXPECT_FLOAT_EQ(p[size_t(page - 1)].x, 0);
        EXPECT_FLOAT_EQ(p[size_t(page - 1)].scaleX, 1);
        EXPECT_TRUE(white(one("Button", "Chat_Prev.png")));
        EXPECT_EQ(grey(one("Button", "Chat_Next.png")), page == 7);
        const double send = now();
        if (page >= 4)
            tap(wideX(0), wideY(0));
        else
            tap(narrowX(0), narrowY(0));
        EXPECT_EQ(sent(send), 1);
        // Long enough for the slide, yet before the answer lifts the bubble off y 370.
        wait(0.3);
        // The slot a sticker lands in changes from page to page, so all three are searched.
        bool shown = false;
        for (const Bubble& b : outgoing())
            shown = shown || (b.panel.visible && b.panel.y == 370 &&
                              b.picture.name == "Chat_Thumb_" + std::to_string(firstOnPage[page - 1]) + ".png");
        EXPECT_TRUE(shown);
        // 0.7 s after the send, past the answer and its lock, which ends at 0.65 s, so the next
        // flip is accepted.
        wait(0.4);
    }
    const double t7 = now();
    next();  // grey on page 7
    wait(0.7);
    EXPECT_TRUE(plays("Btn_tap.mp3", t7).empty());
    EXPECT_FLOAT_EQ(pages()[6].x, 0);

    const double back = now();
    prev();
    EXPECT_EQ(plays("Btn_tap.mp3", back).size(), 1u);
    wait(0.8);
    auto p = pages();
    EXPECT_FLOAT_EQ(p[6].x, 1000);
    EXPECT_FLOAT_EQ(p[5].x, 0);
    EXPECT_TRUE(white(one("Button", "Chat_Next.png")));
}

// The previous-page button grows in white and turns grey only at 1.52 s; a press in that
// moment must not flip to a page before the first.
TEST_F(Chat, PreviousButtonPressedWhileStillWhiteAtTheOpeningStaysOnPageOne) {
    // Between 1.3 s, when the button starts to grow, and 1.52 s, when it greys; its scale is about
    // 0.15 / 0.22 = 0.68.
    until(1.45);
    DumpNode prevButton = one("Button", "Chat_Prev.png");
    ASSERT_EQ(prevButton.opacity, 255);
    ASSERT_GT(prevButton.scaleX, 0.5f);
    const double t = now();
    prev();
    wait(0.8);
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    EXPECT_FLOAT_EQ(pages()[0].x, 0);
    EXPECT_TRUE(grey(one("Button", "Chat_Prev.png")));
    next();
    wait(0.8);
    EXPECT_FLOAT_EQ(pages()[1].x, 0) << "page 2 comes next as usual";
}

TEST_F(Chat, ThreeBubblesPerSideAreRecycledAtTheTop) {
    until(1.6);
    // Each round takes 0.8 s, more than the 0.4 s answer delay plus the 0.25 s lock, so no sticker
    // is dropped.
    for (int i = 0; i < 6; ++i) {
        sticker(i);
        wait(0.8);
    }
    ASSERT_EQ(sent(), 6);
    ASSERT_EQ(answers(), 7);
    std::vector<float> shownY, hiddenY;
    int wiggling[2] = {0, 0};
    auto in = incoming(), out = outgoing();
    ASSERT_EQ(in.size(), 3u);
    ASSERT_EQ(out.size(), 3u);
    for (int side = 0; side < 2; ++side)
        for (const Bubble& b : side == 0 ? in : out) {
            (b.panel.visible ? shownY : hiddenY).push_back(b.panel.y);
            if (b.avatar.actions > 0) ++wiggling[side];
        }
    std::sort(shownY.begin(), shownY.end());
    // Thirteen messages have passed through six bubbles. The newest five rest one step apart,
    // three incoming and two outgoing, and the sixth is an outgoing one waiting hidden.
    EXPECT_EQ(shownY, (std::vector<float>{370, 530, 690, 850, 1010}));
    EXPECT_EQ(hiddenY, (std::vector<float>{220})) << "the oldest bubble waits on its start line";
    EXPECT_EQ(wiggling[0], 1);
    EXPECT_EQ(wiggling[1], 1);
    // The newest message, the contact's answer, is at the bottom.
    bool newestIncomingAtBottom = false;
    for (const Bubble& b : in) newestIncomingAtBottom = newestIncomingAtBottom || (b.panel.y == 370 && b.avatar.actions > 0);
    EXPECT_TRUE(newestIncomingAtBottom);
}

TEST_F(Chat, TheFirstPressPastTheGuardsHidesTheHintHandForGood) {
    until(1.7);
    ASSERT_TRUE(one("Sprite", "Ind_Hand.png").visible);
    // ThumbPressed dismisses the hand before it looks at which button was hit or its state, so
    // even a grey one counts.
    prev();  // grey, but past the busy and lock guards
    DumpNode hand = one("Sprite", "Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_EQ(hand.actions, 0);
    wait(3.0);
    EXPECT_FALSE(one("Sprite", "Ind_Hand.png").visible);
}

TEST_F(Chat, BackButtonAsksTheHostAndTheBackKeyLeavesForTheLoadingScreen) {
    until(1.6);
    const double t = now();
    tap(82.77f, 1032.21f);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_GE(first("host OpenKeyBackDialog", t), 0);
    EXPECT_FALSE(find("log Vec2(", t).empty());
    run("dialog no");
    wait(0.5);
    // A negative result means no such line was found, so the scene did not change.
    EXPECT_LT(first("scene ", t), 0) << "the chat keeps running";
    const double k = now();
    // Unlike the button, the key leaves without a dialog answer; two frames are enough for the
    // scene change to show.
    run("key back");
    run("frames 2");
    EXPECT_GE(first("effect stop-all", k), 0);
    EXPECT_GE(first("scene Loading_Screen", k), 0);
}

}  // namespace
