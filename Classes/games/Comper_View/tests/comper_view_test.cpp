// More or less: thirty questions answered in a row from the dump alone (the right board is
// found from the counts and the question, not from its opacity), more and less about half each,
// the layouts' scales per board, the question typing itself out under its sound, a wrong board
// that flashes once, the locks and the hint hand, and the celebration without its first lock.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"

namespace {

constexpr int kGame = 21;
const char* const kMore = "Which One Has More?";
const char* const kLess = "Which One Has Less?";

struct Question {
    DumpNode board[3];                  // 1-based
    std::vector<DumpNode> pictures[3];  // 1-based
    std::string text;
    DumpNode label;
    int count(int b) const { return int(pictures[b].size()); }
    // The board that answers the question, judged from what a child sees.
    int right() const {
        const bool more = text == kMore;
        return (count(1) > count(2)) == more ? 1 : 2;
    }
};

class ComperViewTest : public GameSceneTest {
protected:
    Question question() {
        Question q;
        int board = 0;
        bool inBoard = false, inPanel = false;
        for (const DumpNode& n : nodes()) {
            if (n.depth == 2) {
                inBoard = n.name == "Comp_Board.png" || n.name == "Right_Box.png" || n.name == "Wrong_Board.png";
                inPanel = n.name == "Comp_Panel.png";
                if (inBoard && board < 2) q.board[++board] = n;
                continue;
            }
            if (n.depth != 3) continue;
            if (inBoard) q.pictures[board].push_back(n);
            if (inPanel && n.type == "Label") {
                q.text = n.name;
                q.label = n;
            }
        }
        return q;
    }
    int bodyActions() {
        const std::string line = dumpLine({"\"Main_Phone_1.png\""});
        const size_t p = line.find("actions=");
        return p == std::string::npos ? -1 : std::atoi(line.c_str() + p + 8);
    }
    void waitIdle(double limit) {
        for (double w = 0; w < limit && bodyActions() != 0; w += 0.05) wait(0.05);
        wait(0.25);  // the pictures' pop-in
    }
    void expectValidQuestion(const Question& q) {
        ASSERT_TRUE(q.text == kMore || q.text == kLess) << q.text;
        const int a = q.count(1), b = q.count(2);
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 9);
        EXPECT_GE(b, 1);
        EXPECT_LE(b, 9);
        EXPECT_NE(a, b);
        int set = 0;
        for (int board = 1; board <= 2; ++board) {
            EXPECT_EQ(q.board[board].name, "Comp_Board.png");
            EXPECT_EQ(q.board[board].opacity, board == q.right() ? 254 : 255);
            // Each board its own scale column: they differ for 6 to 9 pictures.
            const int n = q.count(board);
            const float want = n <= 4 ? 1.f : n == 5 ? 0.9f : n <= 7 ? (board == 1 ? 0.7f : 0.68f)
                                                                   : (board == 1 ? 0.6f : 0.7f);
            for (const DumpNode& p : q.pictures[board]) {
                int s = 0, v = 0;
                ASSERT_EQ(std::sscanf(p.name.c_str(), "Find_Diffrence_%d_%d.png", &s, &v), 2) << p.name;
                EXPECT_EQ(v, 1);
                if (!set) set = s;
                EXPECT_EQ(s, set);
                EXPECT_FLOAT_EQ(p.scaleX, want) << n << " pictures on board " << board;
            }
        }
    }
};

TEST_F(ComperViewTest, ThirtyQuestionsInARowFromTheCountsAlone) {
    openGame(kGame, 21);
    until(0.6);
    ASSERT_EQ(find("scene Comper_View").size(), 1u);

    int more = 0;
    std::set<int> counts;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        waitIdle(9);
        const Question q = question();
        expectValidQuestion(q);
        more += q.text == kMore ? 1 : 0;
        counts.insert(q.count(1));
        const DumpNode right = q.board[q.right()];

        const double t = now();
        tap(right.x, right.y);
        EXPECT_EQ(plays("Stack_Complete.mp3", t).size(), 1u);
        EXPECT_EQ(find("effect play \"Appri_", t).size(), 1u);
        const Question answered = question();
        EXPECT_EQ(answered.board[q.right()].name, "Right_Box.png");
        EXPECT_EQ(answered.board[q.right()].opacity, 254);
        EXPECT_EQ(all("ParticleSystem", "Find_Objec.plist").size(), 1u);

        if (n % 6 == 0) {
            wait(1.25);  // ViewDone at 1 s; FullScreen at 2.2 s
            EXPECT_FALSE(named("Black_Image.png").empty());
            wait(1.0);
            EXPECT_NEAR(first("effect play \"effect_clap.mp3\"", t) - t, 2.2, 0.05);
            // Only the celebration's lock and FullScreen's second one: no lock before the sounds.
            EXPECT_EQ(bodyActions(), 2);
            wait(4.8);
            EXPECT_NEAR(first("effect play \"Type_Sound.mp3\"", t) - t, 1 + 5.85, 0.05);
        } else {
            wait(1.9);
            EXPECT_TRUE(plays("effect_clap.mp3", t).empty());
            EXPECT_NEAR(first("effect play \"Type_Sound.mp3\"", t) - t, 1.75, 0.05);
        }
    }
    EXPECT_GE(more, 9);
    EXPECT_LE(more, 21);
    EXPECT_GE(counts.size(), 6u);
    EXPECT_TRUE(named("Black_Image.png").empty());
}

// Many first questions: each a valid one, more and less about half each.
TEST_F(ComperViewTest, MoreAndLessComeAboutEquallyOverManySeeds) {
    int more = 0;
    constexpr int kSeeds = 40;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open("Comper_View", seed);
        wait(0.6);  // past the typing, so closing the scene cuts no sound
        const Question q = question();
        expectValidQuestion(q);
        more += q.text == kMore ? 1 : 0;
    }
    EXPECT_GE(more, kSeeds * 3 / 10);
    EXPECT_LE(more, kSeeds * 7 / 10);
}

TEST_F(ComperViewTest, QuestionTypesItselfOutUnderItsSoundAndLocksMeanwhile) {
    open("Comper_View", 5);
    // Letters grow one after the other: at 0.2 s the first are in, the last still at 0.
    wait(0.2);
    std::vector<DumpNode> letters;
    const std::vector<DumpNode> all = nodes();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].type != "Label" || (all[i].name != kMore && all[i].name != kLess)) continue;
        for (size_t k = i + 1; k < all.size() && all[k].depth > all[i].depth; ++k) letters.push_back(all[k]);
        break;
    }
    ASSERT_EQ(letters.size(), 16u);  // "Which One Has ...?" without its blanks
    EXPECT_FLOAT_EQ(letters.front().scaleX, 1.f);
    EXPECT_FLOAT_EQ(letters.back().scaleX, 0.f);

    const Question q = question();
    tap(q.board[q.right()].x, q.board[q.right()].y);  // typing: refused
    EXPECT_TRUE(plays("Stack_Complete.mp3").empty());

    wait(0.4);
    const std::vector<std::string> typing = plays("Type_Sound.mp3");
    ASSERT_EQ(typing.size(), 1u);
    const double stop = first("effect stop id=" + std::to_string(idOf(typing[0])));
    EXPECT_NEAR(stop - timeOf(typing[0]), 0.01 + 0.03 * 16, 0.02);
    tap(q.board[q.right()].x, q.board[q.right()].y);
    EXPECT_EQ(plays("Stack_Complete.mp3").size(), 1u);
}

TEST_F(ComperViewTest, TheQuestionIsSaidOnceTypedAndAnAnswerCutsItShort) {
    // A child who cannot read hears the question: its own clip, as the typing ends.
    for (unsigned long long seed : {5ull, 6ull, 7ull, 8ull}) {
        SCOPED_TRACE(seed);
        open("Comper_View", seed);
        const Question q = question();
        const std::string clip = q.text == kMore ? "Comp_More.mp3" : "Comp_Less.mp3";
        wait(0.7);
        const std::vector<std::string> typing = plays("Type_Sound.mp3");
        ASSERT_EQ(typing.size(), 1u);
        const double typed = first("effect stop id=" + std::to_string(idOf(typing[0])));
        const std::vector<std::string> said = plays(clip);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NEAR(timeOf(said[0]) - typed, 0, 2 * kFrame);
        EXPECT_TRUE(plays(q.text == kMore ? "Comp_Less.mp3" : "Comp_More.mp3").empty());
        // An answer while it is said stops it.
        const double t = now();
        tap(q.board[q.right()].x, q.board[q.right()].y);
        EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(said[0])), t).empty());
        // The next question is said in its turn.
        wait(2.5);
        EXPECT_EQ(find("effect play \"Comp_", t).size(), 1u);
    }
}

TEST_F(ComperViewTest, TheBoardsAndThePanelAreSeenWholeUnderTheTopBar) {
    open("Comper_View", 5);
    const Question q = question();
    // Drawn extents: the board's rows 3..409 of 410, the panel's 3..99 of 100; the top bar is
    // drawn down to 976.
    const DumpNode panel = node("Comp_Panel.png");
    const float upperTop = q.board[1].y + 205 - 3, upperBottom = q.board[1].y - 205 + 1;
    const float panelTop = panel.y + 50 - 3, panelBottom = panel.y - 50 + 1;
    const float lowerTop = q.board[2].y + 205 - 3;
    EXPECT_LT(upperTop, 976);
    EXPECT_GT(upperBottom, panelTop);
    EXPECT_GT(panelBottom, lowerTop);
}

TEST_F(ComperViewTest, WrongBoardFlashesOnceAndTheHintHandGoesForGood) {
    open("Comper_View", 8);
    until(1.7);
    Question q = question();
    EXPECT_TRUE(node("Ind_Hand.png").visible);
    EXPECT_FLOAT_EQ(node("Ind_Hand.png").y, q.board[q.right()].y);
    const int wrong = 3 - q.right();
    const DumpNode w = q.board[wrong];

    const double t = now();
    tap(w.x, w.y);
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    EXPECT_EQ(find("effect play \"Wrong_", t).size(), 1u);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    wait(0.25);
    EXPECT_EQ(question().board[wrong].name, "Wrong_Board.png");
    tap(w.x, w.y);  // still flashing: nothing
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    wait(0.5);
    q = question();
    EXPECT_EQ(q.board[wrong].name, "Comp_Board.png");
    EXPECT_EQ(q.board[3 - wrong].opacity, 254);  // the question stands
    tap(w.x, w.y);
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 2u);
    wait(0.8);

    // Touches outside the boards and the back button do nothing.
    tap(320, 514);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 0u);

    // Right: locked for 2 s (the back button too), then the next question; the hand stays hidden.
    const double r = now();
    tap(q.board[q.right()].x, q.board[q.right()].y);
    wait(0.5);
    tap(82.77f, 1032.21f);
    EXPECT_TRUE(plays("Btn_tap.mp3", r).empty());
    waitIdle(3);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    tap(82.77f, 1032.21f);
    EXPECT_EQ(plays("Btn_tap.mp3", r).size(), 1u);
    EXPECT_FALSE(find("host", r).empty());
}

// The glow flashes up as the next question is built under it, 1.75 s after the right answer.
TEST_F(ComperViewTest, NextQuestionComesUnderTheGlow) {
    open("Comper_View", 13);
    until(0.6);
    const Question q = question();
    tap(q.board[q.right()].x, q.board[q.right()].y);
    const double t = now() - kFrame;
    double fullFrom = -1, fullTo = -1;
    while (now() < t + 2.3) {
        wait(kFrame);
        const std::string line = dumpLine({"\"Effect.png\""});
        if (line.find("opacity=255 ") != std::string::npos) {
            if (fullFrom < 0) fullFrom = now();
            fullTo = now();
        }
    }
    EXPECT_NEAR(fullFrom - t, 1.75, 0.04);
    EXPECT_NEAR(fullTo - fullFrom, 0.15, 0.04);
    EXPECT_NEAR(first("effect play \"Type_Sound.mp3\"", t) - t, 1.75, 0.04);
    EXPECT_EQ(bodyActions(), 0);  // unlocked when the typing ended, at about 2.24 s
}

}  // namespace
