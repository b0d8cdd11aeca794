// The dial pad: digit keys and the scrolling display, clearing, the outgoing call's ring
// timeline, the incoming call and message, the idle timing and the back button.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionFade.h"

namespace {

// Column centres run left to right and row centres top to bottom, so y falls as the row index
// grows. The fourth row holds clear, 0 and contact.
const float kKeyX[3] = {133, 320, 507};
const float kRowY[4] = {570, 436, 302, 168};

struct Point {
    float x, y;
};
// Digits 1 to 9 fill the grid row by row: 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, so (507,
// 436). 0 needs its own case, because (0 - 1) % 3 is -1 and would index before the array.
Point keyOf(int digit) {
    if (digit == 0) return {kKeyX[1], kRowY[3]};
    return {kKeyX[(digit - 1) % 3], kRowY[(digit - 1) / 3]};
}
const Point kContact{kKeyX[2], kRowY[3]};
const Point kClear{kKeyX[0], kRowY[3]};
const Point kHangUp{320, 473};
const Point kAnswer{440, 473};
const Point kDecline{200, 473};
const Point kMessage{320, 568};
const Point kMessageClose{568, 980};
const Point kBack{82.77f, 1032.21f};

// Seeds whose first incoming event is a message / a call.
constexpr unsigned long long kMessageSeed = 5;
constexpr unsigned long long kCallSeed = 1;
// Three ticks of the screen's 1.8 s interval: the first two only count and the third brings the
// event, 3 * 1.8 = 5.4 s after the tick starts.
constexpr double kFirstEvent = 5.4;

class CallingScreen : public GameSceneTest {
protected:
    void press(const Point& p) { tap(p.x, p.y); }

    // The four display labels, left to right (the key labels sit deeper in the tree).
    std::vector<DumpNode> display() {
        // The nodes keep their dump order and are not sorted by x, so the slot order that shown()
        // and display()[0] rely on is the dump's own.
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.type == "Label" && n.depth == 2 && std::fabs(n.y - 745) < 0.01f) r.push_back(n);
        return r;
    }
    // The digits the display shows (labels at full scale and opacity).
    std::string shown() {
        // A label still growing or fading is left out, so a caller has to wait for the animations
        // to end before it compares the text.
        std::string s;
        for (const DumpNode& n : display())
            if (n.scaleX > 0.99f && n.scaleY > 0.99f && n.opacity == 255) s += n.name;
        return s;
    }
    // The pop-up layer: the parent of the pop-up back picture.
    DumpNode popUp() {
        // Walks backwards from the back picture to the nearest earlier node one level higher in
        // the tree. This relies on the dump listing a parent ahead of its children.
        std::vector<DumpNode> all = nodes();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == "Call_Pop_Bg1.png")
                for (size_t k = i; k-- > 0;)
                    if (all[k].depth == all[i].depth - 1) return all[k];
        ADD_FAILURE() << "no pop-up";
        return {};
    }
    // While a fade runs, the transition itself is the running scene, which is how the back button
    // test tells the fade from the screen that follows it.
    bool sceneIs(const char* type) {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s && std::string(s->getDescriptionType()) == type;
    }
};

struct DialCase {
    const char* keys;
    const char* display;
};

TEST_F(CallingScreen, DigitKeysSpeakAndFillTheDisplayThenScroll) {
    // 55 shows that a repeated digit counts twice. With 12345 the fifth digit pushes the 1 out on
    // the left, and the seven presses of 9081726 leave the last four, 1726.
    const DialCase cases[] = {
        {"7", "7"}, {"55", "55"}, {"1234", "1234"}, {"12345", "2345"}, {"9081726", "1726"},
    };
    for (const DialCase& c : cases) {
        SCOPED_TRACE(c.keys);
        open("Calling_Screen");
        until(1.5);
        const double start = now();
        for (const char* k = c.keys; *k; ++k) {
            press(keyOf(*k - '0'));
            wait(0.45);
        }
        wait(0.3);
        std::vector<std::string> spoken = find("effect play \"Dialing_Num_", start);
        // Has to stop the test when the counts differ, because the loop below uses the position in
        // spoken as an index into c.keys.
        ASSERT_EQ(spoken.size(), std::strlen(c.keys));
        for (size_t i = 0; i < spoken.size(); ++i)
            EXPECT_NE(spoken[i].find(std::string("Dialing_Num_") + c.keys[i] + ".mp3"), std::string::npos);
        EXPECT_EQ(shown(), c.display);
        // Only the last key pressed shows as selected.
        auto selected = all("Sprite", "Common_btn2.png");
        ASSERT_EQ(selected.size(), 1u);
        // A digit key carries its digit as its tag. With one of the ten keys selected, nine must
        // show the plain picture, so the key pressed before has been given it back.
        EXPECT_EQ(selected[0].tag, c.keys[std::strlen(c.keys) - 1] - '0');
        EXPECT_EQ(all("Sprite", "Common_btn.png").size(), 9u);
    }
}

TEST_F(CallingScreen, KeysPopInWithPencilSoundsByRow) {
    open("Calling_Screen");
    EXPECT_EQ(one("Sprite", "Calling_Contact.png").scaleX, 0.f);
    until(1.5);
    const double rows[] = {0.1, 0.3, 0.5, 0.7};
    const size_t perRow[] = {3, 3, 3, 2};  // the contact and clear keys; key 0 pops in silently
    auto pencils = find("effect play \"Pencil_Up.mp3\"");
    ASSERT_EQ(pencils.size(), 11u);
    // i runs on across the rows: sounds 0 to 2 belong to 0.1 s, 3 to 5 to 0.3 s, 6 to 8 to 0.5 s,
    // and 9 and 10 to 0.7 s.
    size_t i = 0;
    for (int r = 0; r < 4; ++r)
        for (size_t k = 0; k < perRow[r]; ++k, ++i) EXPECT_NEAR(timeOf(pencils[i]) - opened, rows[r], 1.5 * kFrame);
    for (const DumpNode& n : all("Sprite", "Common_btn.png")) EXPECT_FLOAT_EQ(n.scaleX, 1.f);
    EXPECT_FLOAT_EQ(one("Sprite", "Calling_Clear.png").scaleX, 1.f);
}

TEST_F(CallingScreen, ClearEmptiesTheDisplayDeselectsAndLocksHalfASecond) {
    open("Calling_Screen");
    until(1.5);
    press(keyOf(1));
    until(2.0);
    press(keyOf(2));
    until(2.5);
    ASSERT_EQ(shown(), "12");
    const double t = now();
    press(kClear);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(shown(), "");
    // Checked with no wait after the tap, so the labels must drop to zero scale at once; empty
    // text alone would also fit labels that are still shrinking.
    for (const DumpNode& n : display()) EXPECT_EQ(n.scaleX, 0.f);
    EXPECT_TRUE(all("Sprite", "Common_btn2.png").empty());
    press(keyOf(3));  // inside the lock
    EXPECT_TRUE(plays("Dialing_Num_3.mp3", t).empty());
    wait(0.5);
    press(keyOf(3));
    wait(0.3);
    EXPECT_EQ(plays("Dialing_Num_3.mp3", t).size(), 1u);
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(display()[0].name, "3");  // back in the first slot
}

TEST_F(CallingScreen, OutgoingCallRingsTwiceThenTalksUntilHangUp) {
    open("Calling_Screen");
    until(1.5);
    press(keyOf(4));
    // Zero point of the call's timeline: the rings at 0.2 s and 2.02 s, the talk at 4.0 s and the
    // pick-up sound at 4.02 s are all measured from here.
    const double t0 = now();
    press(kContact);
    wait(0.3);
    EXPECT_TRUE(one("Sprite", "Pop_Call_Cut.png").visible);
    EXPECT_FALSE(one("Sprite", "Call_In_Pickup1.png").visible);
    EXPECT_FALSE(one("Sprite", "Call_In_Cut1.png").visible);
    EXPECT_TRUE(one("Sprite", "Call_Pop_Top.png").visible);
    EXPECT_FLOAT_EQ(popUp().scaleX, 1.f);
    EXPECT_EQ(one("Sprite", "Calling_bg.png").opacity, 255);

    // until() counts from the opening, so the call's own time is converted: a press about 1.5 s in
    // makes this about 7.5 s. That lies beyond the 5.4 s at which an idle tick left running would
    // have brought an event, so the check for none has something to catch.
    until(t0 - opened + 6.0);
    auto rings = plays("Ring.mp3", t0);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(timeOf(rings[0]) - t0, 0.2, 2 * kFrame);
    EXPECT_NEAR(timeOf(rings[1]) - t0, 2.02, 2 * kFrame);
    // Each ring is cut when its slot ends.
    EXPECT_NEAR(first("effect stop id=" + std::to_string(idOf(rings[0])), t0) - t0, 2.02, 2 * kFrame);
    auto pickUp = plays("phone_pick_up_3.mp3", t0);
    ASSERT_EQ(pickUp.size(), 1u);
    EXPECT_NEAR(timeOf(pickUp[0]) - t0, 4.02, 2 * kFrame);
    auto talk = find("effect play \"Talking_", t0);
    ASSERT_EQ(talk.size(), 1u);
    EXPECT_NEAR(timeOf(talk[0]) - t0, 4.0, 2 * kFrame);
    EXPECT_NE(talk[0].find("loop=1"), std::string::npos);
    EXPECT_TRUE(find("Incoming_", t0).empty()) << "no incoming event during a call";

    const double cut = now();
    press(kHangUp);
    // first() gives a negative time when no line matches, so a result of at least 0 means the stop
    // was logged after the cut.
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(talk[0])), cut), 0);
    EXPECT_GE(first("effect stop-all", cut), 0);
    EXPECT_EQ(plays("phone_hang_up_1.mp3", cut).size(), 1u);
    wait(0.5);
    EXPECT_FLOAT_EQ(popUp().scaleX, 0.f);
    EXPECT_EQ(one("Sprite", "Calling_bg.png").opacity, 0);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(all("Sprite", "Common_btn2.png").empty());
    // The tick starts again when the call is cut: the next event comes 5.4 s later.
    wait(5.5);
    // The two waits add up to 6.0 s, enough for the event expected 0.2 s of closing plus three
    // ticks, 5.6 s, after the cut. Either kind of event will do, since both sound names share the
    // prefix.
    double next = first("effect play \"Incoming_", cut);
    EXPECT_NEAR(next - cut, 0.2 + kFirstEvent, 3 * kFrame);
}

TEST_F(CallingScreen, HangingUpDuringTheRingsStopsThemAndNoTalkStarts) {
    open("Calling_Screen");
    until(1.5);
    const double t0 = now();
    press(kContact);
    until(2.5);
    auto rings = plays("Ring.mp3", t0);
    ASSERT_EQ(rings.size(), 1u);
    const double cut = now();
    press(kHangUp);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(rings[0])), cut), 0);
    // Runs past the moments, near 3.5 s and 5.5 s, at which the second ring and the talk would
    // have come had the hang-up left them pending.
    until(8.0);
    EXPECT_EQ(plays("Ring.mp3", t0).size(), 1u);
    EXPECT_TRUE(plays("phone_pick_up_3.mp3", t0).empty());
    EXPECT_TRUE(find("effect play \"Talking_", t0).empty());
}

TEST_F(CallingScreen, FirstIncomingEventComesFiveAndAHalfSecondsAfterOpening) {
    struct Case {
        unsigned long long seed;
        const char* sound;
        const char* shows;
    };
    const Case cases[] = {{kMessageSeed, "Incoming_Message.mp3", "Calling_Mess.png"},
                          {kCallSeed, "Incoming_Call_Ringtone.mp3", "Call_In_Pickup1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        open("Calling_Screen", c.seed);
        until(kFirstEvent - 0.1);
        EXPECT_TRUE(find("Incoming_").empty());
        EXPECT_FLOAT_EQ(popUp().scaleX, 0.f);
        until(kFirstEvent + 0.3);
        auto event = plays(c.sound);
        ASSERT_EQ(event.size(), 1u);
        EXPECT_NEAR(timeOf(event[0]) - opened, kFirstEvent, 1.5 * kFrame);
        EXPECT_EQ(find("Incoming_").size(), 1u) << "one event at a time";
        EXPECT_FLOAT_EQ(popUp().scaleX, 1.f);
        EXPECT_TRUE(one("Sprite", c.shows).visible);
        EXPECT_FALSE(one("Sprite", "Pop_Call_Cut.png").visible);
    }
}

TEST_F(CallingScreen, AKeyPressPutsTheNextEventOffToTheThirdTickAfterIt) {
    open("Calling_Screen");
    until(2.0);
    const double pressed = now();
    press(keyOf(8));
    until(9.0);
    double event = first("Incoming_");
    ASSERT_GT(event, 0);
    // Ticks at 3.6 and 5.4 only count; the third one, at 7.2, brings the event.
    EXPECT_NEAR(event - opened, 7.2, 2 * kFrame);
    // The bounds hold wherever between two ticks the key is pressed: just before a tick it leaves
    // two whole intervals, 3.6 s, and just after one it leaves three, 5.4 s. Here 7.2 - 2.0 = 5.2
    // s lies between them.
    EXPECT_GE(event - pressed, 3.6 - 2 * kFrame);
    EXPECT_LE(event - pressed, 5.4 + 2 * kFrame);
}

TEST_F(CallingScreen, IncomingCallAnsweredTalksUntilHungUp) {
    open("Calling_Screen", kCallSeed);
    until(kFirstEvent + 0.4);
    auto ring = plays("Incoming_Call_Ringtone.mp3");
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_NE(ring[0].find("loop=1"), std::string::npos);
    EXPECT_GT(one("Sprite", "Call_In_Pickup2.png").actions, 0) << "the answer picture rocks";

    const double t = now();
    press(kAnswer);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(ring[0])), t), 0);
    EXPECT_EQ(plays("phone_pick_up_3.mp3", t).size(), 1u);
    wait(0.3);
    auto talk = find("effect play \"Talking_", t);
    ASSERT_EQ(talk.size(), 1u);
    // Answering leads to the talk after 0.2 s, without the rings and the 4 s wait of an outgoing
    // call.
    EXPECT_NEAR(timeOf(talk[0]) - t, 0.2, 3 * kFrame);
    EXPECT_NE(talk[0].find("loop=1"), std::string::npos);
    EXPECT_TRUE(one("Sprite", "Pop_Call_Cut.png").visible);
    EXPECT_FALSE(one("Sprite", "Call_In_Pickup1.png").visible);
    EXPECT_FALSE(one("Sprite", "Call_In_Cut1.png").visible);
    // Stopping the rocking is not enough, since that could freeze the picture at a slant; the
    // rotation must be back at 0 as well.
    EXPECT_EQ(one("Sprite", "Call_In_Pickup2.png").actions, 0);
    EXPECT_FLOAT_EQ(one("Sprite", "Call_In_Pickup2.png").rotation, 0.f);

    wait(3.0);
    const double cut = now();
    press(kHangUp);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(talk[0])), cut), 0);
    EXPECT_EQ(plays("phone_hang_up_1.mp3", cut).size(), 1u);
    wait(0.5);
    EXPECT_FLOAT_EQ(popUp().scaleX, 0.f);
}

TEST_F(CallingScreen, IncomingCallDeclinedStopsTheRingtoneAndClosesThePopUp) {
    open("Calling_Screen", kCallSeed);
    until(kFirstEvent + 0.4);
    auto ring = plays("Incoming_Call_Ringtone.mp3");
    ASSERT_EQ(ring.size(), 1u);
    const double t = now();
    press(kDecline);
    EXPECT_GE(first("effect stop id=" + std::to_string(idOf(ring[0])), t), 0);
    EXPECT_GE(first("effect stop-all", t), 0);
    EXPECT_EQ(plays("phone_hang_up_1.mp3", t).size(), 1u);
    EXPECT_TRUE(plays("phone_pick_up_3.mp3", t).empty());
    wait(0.5);
    EXPECT_FLOAT_EQ(popUp().scaleX, 0.f);
    EXPECT_EQ(one("Sprite", "Calling_bg.png").opacity, 0);
    EXPECT_EQ(one("Sprite", "Call_In_Cut2.png").actions, 0);
    EXPECT_FLOAT_EQ(one("Sprite", "Call_In_Cut2.png").scaleX, 1.f);
    // Together with the 0.5 s above, this is well past the 0.2 s after which an answered call
    // starts to talk.
    wait(2.0);
    EXPECT_TRUE(find("effect play \"Talking_", t).empty());
}

TEST_F(CallingScreen, TappingTheMessageOpensTheChat) {
    open("Calling_Screen", kMessageSeed);
    until(kFirstEvent + 0.7);  // the message has landed
    const double t = now();
    press(kMessage);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    wait(0.6);
    double chat = first("scene Chatting", t);
    ASSERT_GT(chat, 0);
    EXPECT_NEAR(chat - t, 0.25, 3 * kFrame);
}

TEST_F(CallingScreen, ClosingTheMessageDismissesItAndTheTickResumes) {
    open("Calling_Screen", kMessageSeed);
    until(kFirstEvent + 0.7);
    const double t = now();
    press(kMessageClose);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    wait(0.7);
    EXPECT_FLOAT_EQ(popUp().scaleX, 0.f);
    EXPECT_FALSE(one("Sprite", "Calling_Mess.png").visible);
    EXPECT_FALSE(one("Sprite", "Mess_close.png").visible);
    EXPECT_EQ(one("Sprite", "Calling_bg.png").opacity, 0);
    // 0.7 s + 5.5 s = 6.2 s reaches past the next event at 0.3 + 5.4 = 5.7 s, and the chat must
    // not have opened in that time.
    wait(5.5);
    EXPECT_LT(first("scene Chatting", t), 0);
    double next = first("effect play \"Incoming_", t);
    EXPECT_NEAR(next - t, 0.3 + kFirstEvent, 3 * kFrame) << "close pulse 0.3 s, then three ticks";
}

TEST_F(CallingScreen, BackButtonGoesStraightToThePickerThroughAFade) {
    open("Calling_Screen");
    until(2.0);
    const double t = now();
    press(kBack);
    EXPECT_GE(first("effect stop-all", t), 0);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_TRUE(find("host OpenKeyBackDialog", t).empty());
    EXPECT_TRUE(sceneIs("TransitionFade"));
    // The fade lasts 0.3 s: at 0.25 s the transition is still running, and at 0.35 s the plain
    // scene has taken over.
    wait(0.25);
    EXPECT_TRUE(sceneIs("TransitionFade"));
    wait(0.1);
    EXPECT_TRUE(sceneIs("Scene"));
    EXPECT_GE(first("scene LevelScreen", t), 0);
}

TEST_F(CallingScreen, BackButtonDoesNothingWhileThePopUpIsOpen) {
    open("Calling_Screen", kCallSeed);
    until(kFirstEvent + 0.4);
    const double t = now();
    press(kBack);
    wait(0.5);
    // Silence, no scene change and no stopped sound together show that the tap was ignored. The
    // search for "effect stop" covers single stops and stop-all alike, as both lines begin that
    // way.
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    EXPECT_LT(first("scene LevelScreen", t), 0);
    EXPECT_TRUE(find("effect stop", t).empty()) << "the ringtone keeps ringing";
}

// The dial pad keeps running under the 0.3 s fade; its tick must not ring a call there, or the
// looping ringtone would go on in the picker with nothing left to stop it.
TEST_F(CallingScreen, LeavingJustBeforeTheFirstEventRingsNothing) {
    open("Calling_Screen", kCallSeed);
    // Leaves at 5.3 s, so the fade lasts until about 5.6 s and the tick due at 5.4 s falls inside
    // it.
    until(kFirstEvent - 0.1);
    press(kBack);
    until(kFirstEvent + 1.0);
    EXPECT_TRUE(find("Incoming_").empty());
    EXPECT_GE(first("scene LevelScreen"), 0);
}

TEST_F(CallingScreen, BackKeyDuringARingingCallLeavesForTheLoadingScreenInSilence) {
    open("Calling_Screen", kCallSeed);
    until(kFirstEvent + 0.4);
    const double t = now();
    run("key back");
    // Both the silence and the scene change must come within these two frames. Unlike the
    // on-screen back button, the key works while the pop-up is open, and it leads to a different
    // scene.
    run("frames 2");
    EXPECT_GE(first("effect stop-all", t), 0);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
}

}  // namespace
