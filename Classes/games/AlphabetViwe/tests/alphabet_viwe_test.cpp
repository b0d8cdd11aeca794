// The alphabet board: the entry (layout, the list running up, nothing shown, the case button
// asleep), choosing letters (the three-word chain in its slots, cut off by the next choice, the
// big letter, picture and word popping in, the marked button), the case button, the replays on
// the big letter and the picture, and the back button and key.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"
#include "support/GameSceneTest.h"
#include "support/DrawnBox.h"
#include "support/PictureAlpha.h"

namespace {

const char* const kWords[27] = {"",      "Apple", "Ball",   "Crown",  "Dress", "Egg",        "Flower",    "Gift",
                                "Heart", "Ice Cream", "Jug", "Kite",   "Lips",  "Mango",      "Nest",      "Orange",
                                "Pizza", "Queen", "Rose",   "Strawberry", "Train", "Umbrella", "Van", "Watermelon",
                                "Xylophone", "Yacht", "Zipper"};

constexpr double kFrame = 1.0 / 60 + 1e-6;
constexpr float kColumnX[3] = {80, 270, 460};
const float kBack[2] = {82.77f, 1032.21f};
const float kCase[2] = {573.44f, 914.45f};
const float kObject[2] = {396.8f, 800};   // inside the picture (anchor 0.5, 0.1 at y 758)
const float kBigLetter[2] = {177, 800};
const float kPanelEmpty[2] = {330, 690};  // the panel below the picture, away from the word

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string letter(int i, bool capital) { return std::string(1, char((capital ? 'A' : 'a') + i - 1)); }

class AlphabetTest : public GameSceneTest {
protected:
    void openBoard() {
        open("AlphabetViwe");
        until(1.0);  // the list has run up and the case button has grown
    }

    // Layer point of letter button i, from the scroll view, its inner container and the button.
    std::pair<float, float> letterPoint(int i) {
        std::vector<DumpNode> all = nodes();
        for (size_t k = 0; k + 1 < all.size(); ++k) {
            if (all[k].type != "ScrollView") continue;
            const DumpNode& view = all[k];
            const DumpNode& inner = all[k + 1];
            for (size_t b = k + 2; b < all.size(); ++b)
                if (all[b].type == "Button" && all[b].tag == 100 + i)
                    return {view.x + inner.x + all[b].x, view.y + inner.y + all[b].y};
        }
        ADD_FAILURE() << "letter button " << i << " not found";
        return {0, 0};
    }
    // Drags the list until button i is well inside the visible part (y 10..650), then lets it settle.
    void bringIntoView(int i) {
        for (int tries = 0; tries < 12; ++tries) {
            const float y = letterPoint(i).second;
            if (y > 80 && y < 590) return;
            const float dy = y <= 90 ? std::min(400.f, 330 - y) : -std::min(400.f, y - 330);
            drag(600, 330 - dy / 2, 600, 330 + dy / 2, 0.6);
            wait(2.5);
        }
        ADD_FAILURE() << "letter " << i << " never came into view";
    }
    // Taps letter i; the time of its "BtnNo" line.
    double choose(int i) {
        bringIntoView(i);
        auto [x, y] = letterPoint(i);
        const double t = now();
        tap(x, y);
        for (const std::string& l : find("log BtnNo...", t))
            if (detailOf(l) == "log BtnNo..." + std::to_string(i)) return timeOf(l);
        return -1;
    }
    std::vector<DumpNode> buttons() {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.type == "Button") r.push_back(n);
        return r;
    }
    // The letter labels on the buttons, A..Z in order.
    std::vector<std::string> buttonLabels() {
        std::vector<std::string> r;
        std::vector<DumpNode> all = nodes();
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k].type == "Button")
                for (size_t c = k + 1; c < all.size() && all[c].depth > all[k].depth; ++c)
                    if (all[c].type == "Label" && all[c].depth == all[k].depth + 1) r.push_back(all[c].name);
        return r;
    }
    // The display's labels: the big letter (size 252) comes before the word in creation order.
    DumpNode bigLetter() { return displayLabels().at(0); }
    DumpNode word() { return displayLabels().at(1); }
    std::vector<DumpNode> displayLabels() {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.type == "Label" && n.depth == 2) r.push_back(n);
        if (r.size() != 2) ADD_FAILURE() << r.size() << " display labels";
        while (r.size() < 2) r.push_back(DumpNode{});
        return r;
    }
    DumpNode object() {
        for (const DumpNode& n : nodes())
            if (n.name.rfind("Alphabet_Object", 0) == 0) return n;
        ADD_FAILURE() << "no object picture";
        return {};
    }
    DumpNode caseButton() {
        for (const DumpNode& n : nodes())
            if (n.name.rfind("Case_btn", 0) == 0) return n;
        ADD_FAILURE() << "no case button";
        return {};
    }
    // Time of the stop of effect `id` from `after` on, or -1 ("id=1" must not match "id=12").
    double stopOf(int id, double after) {
        for (const std::string& l : find("audio effect stop id=", after))
            if (detailOf(l) == "audio effect stop id=" + std::to_string(id)) return timeOf(l);
        return -1;
    }
    // Each sound of the chain starts in its slot and is cut when the slot ends.
    void expectChain(int i, double t0, double wordSlot) {
        SCOPED_TRACE("chain of letter " + std::to_string(i));
        struct Step {
            std::string file;
            double start, slot;
        } steps[] = {{"Abc_" + std::to_string(i) + ".mp3", 0, 0.65},
                     {"isfor.mp3", 0.65, 0.68},
                     {"Abc_Obj_Snd" + std::to_string(i) + ".mp3", 0.65 + 0.68, wordSlot}};
        for (const Step& s : steps) {
            std::vector<std::string> p = plays(s.file, t0);
            ASSERT_FALSE(p.empty()) << s.file;
            EXPECT_NEAR(timeOf(p.front()) - t0, s.start, 2 * kFrame) << s.file;
            const double stopAt = stopOf(idOf(p.front()), t0);
            ASSERT_GE(stopAt, 0) << s.file << " never cut";
            EXPECT_NEAR(stopAt - timeOf(p.front()), s.slot, 2 * kFrame) << s.file;
        }
    }
};

TEST_F(AlphabetTest, EntryShowsTheListRunningUpAndAnEmptyDisplay) {
    open("AlphabetViwe");
    // The list is at its bottom first, then runs up to A, B, C.
    until(0.035);
    EXPECT_FLOAT_EQ(letterPoint(26).second, 10 + 106);  // Y and Z on the bottom row, in view
    EXPECT_GT(letterPoint(1).second, 1136);
    until(0.6);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(letterPoint(i).second, 10 - 810 + 1370);

    std::vector<DumpNode> all = nodes();
    const std::vector<std::string> order = {"Phone_SCREEN.png", "Alphabet_Screen.png", "Phone_Top_blue.png",
                                            "Phone_Frame.png", "Phone_Top_Back.png", "Alphabet_Object1.png",
                                            "Case_btn1.png"};
    std::vector<std::string> seen;
    for (const DumpNode& n : all)
        if (n.depth == 2 && n.type == "Sprite") seen.push_back(n.name);
    ASSERT_GE(seen.size(), order.size() + 1);
    for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(seen[k], order[k]);
    EXPECT_EQ(seen.back(), "Main_Phone_1.png");  // the casing is created last, over the list
    for (const DumpNode& n : all)
        if (n.depth == 2 && n.type != "Setting_panel") {
            EXPECT_TRUE(n.z == 0 || n.type == "Layer") << n.name << " z " << n.z;
        }

    // Nothing chosen: letter, picture and word have no size yet.
    EXPECT_FLOAT_EQ(bigLetter().scaleX, 0);
    EXPECT_FLOAT_EQ(bigLetter().rotation, -80);
    EXPECT_EQ(bigLetter().name, "A");
    EXPECT_FLOAT_EQ(object().scaleX, 0);
    EXPECT_FLOAT_EQ(object().rotation, 80);
    EXPECT_FLOAT_EQ(object().anchorY, 0.1f);
    EXPECT_EQ(word().name, "APPLE");
    EXPECT_FLOAT_EQ(word().scaleX, 1);
    EXPECT_FLOAT_EQ(word().scaleY, 0);

    // The case button has grown, grey and asleep.
    DumpNode c = caseButton();
    EXPECT_EQ(c.name, "Case_btn1.png");
    EXPECT_FLOAT_EQ(c.scaleX, 1);
    EXPECT_EQ(c.opacity, 254);
    EXPECT_EQ(c.r, 166);
    EXPECT_EQ(c.actions, 0);

    // 26 buttons in rows of three, A to Z, each with its shadow behind and its capital.
    std::vector<DumpNode> b = buttons();
    ASSERT_EQ(b.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(b[size_t(i)].tag, 101 + i);
        EXPECT_EQ(b[size_t(i)].name, "Common_btn.png");
        EXPECT_FLOAT_EQ(b[size_t(i)].x, kColumnX[i % 3]);
        EXPECT_FLOAT_EQ(b[size_t(i)].y, 1370 - 158 * float(i / 3));
    }
    std::vector<std::string> labels = buttonLabels();
    ASSERT_EQ(labels.size(), 26u);
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(labels[size_t(i - 1)], letter(i, true));
    EXPECT_EQ(named("Letter_btn_shadow.png").size(), 26u);
    for (const DumpNode& s : named("Letter_btn_shadow.png")) EXPECT_EQ(s.z, -1);

    // Taps on the empty display, the sleeping case button and where the letter will be do nothing.
    const double t = now();
    tap(kPanelEmpty[0], kPanelEmpty[1]);
    tap(kCase[0], kCase[1]);
    tap(kBigLetter[0], kBigLetter[1]);
    tap(kObject[0], kObject[1]);
    wait(0.5);
    EXPECT_TRUE(find("effect play", t).empty());
    EXPECT_EQ(caseButton().name, "Case_btn1.png");
    EXPECT_EQ(find("log Vec2(320.00,1021.91)", t).size(), 4u);  // the top bar's place, every lift
}

TEST_F(AlphabetTest, EveryLetterShowsItsPictureAndWordAndSaysItsChain) {
    openBoard();
    for (int i = 1; i <= 26; ++i) {
        SCOPED_TRACE(std::string("letter ") + letter(i, true));
        const double t0 = choose(i);
        ASSERT_GE(t0, 0);
        EXPECT_FALSE(find("audio effect stop-all", t0).empty());
        EXPECT_FALSE(plays("Btn_tap.mp3", t0).empty());
        wait(2.5);
        // "Ice Cream" and "Xylophone" end the chain and play out; the rest keep the 0.75 s slot.
        expectChain(i, t0, (i == 9 || i == 24) ? 1.1 : 0.75);
        DumpNode o = object();
        EXPECT_EQ(o.name, "Alphabet_Object" + std::to_string(i) + ".png");
        EXPECT_FLOAT_EQ(o.x, 396.8f);
        EXPECT_FLOAT_EQ(o.y, 758.37f);
        EXPECT_FLOAT_EQ(o.scaleX, 1);
        EXPECT_FLOAT_EQ(o.rotation, 0);
        EXPECT_FLOAT_EQ(o.width, 220);  // every object on the same canvas
        EXPECT_FLOAT_EQ(o.height, 220);
        EXPECT_EQ(bigLetter().name, letter(i, true));
        EXPECT_FLOAT_EQ(bigLetter().x, 177);
        EXPECT_FLOAT_EQ(bigLetter().y, 719);
        EXPECT_FLOAT_EQ(bigLetter().scaleX, 1);
        EXPECT_EQ(bigLetter().r, 197);
        EXPECT_EQ(word().name, upper(kWords[i]));
        EXPECT_FLOAT_EQ(word().scaleY, 1);
        EXPECT_EQ(word().g, 47);
        // Only the chosen button is marked.
        for (const DumpNode& b : buttons())
            EXPECT_EQ(b.name, b.tag == 100 + i ? "Common_btn2.png" : "Common_btn.png") << b.tag;
    }
    // Each choice put a sparkle on its button; each is gone once it has burnt out.
    EXPECT_TRUE(all("ParticleSystem", "Btn_tap.plist").empty());
}

TEST_F(AlphabetTest, AChosenObjectIsDecodedOffTheMainThreadAndOnlyRecentOnesStayLoaded) {
    // One object is shown at a time: the board loads the first, and a choice decodes its object
    // on the prefetch worker while the picture waits its turn to grow.
    openBoard();
    eng::TextureCache& cache = eng::TextureCache::instance();
    auto cached = [&](int i) { return cache.getTextureForKey("Alphabet_Object" + std::to_string(i) + ".png") != nullptr; };
    EXPECT_TRUE(cached(1));
    for (int i = 2; i <= 26; ++i) EXPECT_FALSE(cached(i)) << i;

    ASSERT_GE(choose(7), 0);
    EXPECT_FALSE(cached(7));  // not in the tap's frame
    wait(1);
    EXPECT_EQ(object().name, "Alphabet_Object7.png");
    EXPECT_TRUE(cached(7));
    EXPECT_EQ(eng::PicturePrefetch::instance().takenCount(), 1u);  // uploaded from the worker's decode

    // Every letter in turn: each shows its own object, and the ones shown before do not pile up.
    for (int i = 1; i <= 26; ++i) {
        ASSERT_GE(choose(i), 0);
        wait(0.6);
        EXPECT_EQ(object().name, "Alphabet_Object" + std::to_string(i) + ".png");
    }
    int loaded = 0;
    for (int i = 1; i <= 26; ++i) loaded += cached(i);
    EXPECT_LT(loaded, 20);
    EXPECT_LE(cache.unusedBytes(), eng::TextureCache::kKeptUnusedBytes);
}

TEST_F(AlphabetTest, ChoosingPopsTheDisplayInAndWakesTheCaseButton) {
    openBoard();
    const double t0 = choose(2);
    // At once: letter and picture start small from their start places; the chosen button dips.
    DumpNode b = buttons()[1];
    EXPECT_LT(b.scaleX, 0.9f);
    std::vector<DumpNode> tree = nodes();
    bool sparkleOnB = false;
    for (size_t k = 0; k < tree.size(); ++k)
        if (tree[k].type == "Button" && tree[k].tag == 102)
            for (size_t c = k + 1; c < tree.size() && tree[c].depth > tree[k].depth; ++c)
                sparkleOnB = sparkleOnB || (tree[c].name == "Btn_tap.plist" && tree[c].x == 68.5f && tree[c].y == 60);
    EXPECT_TRUE(sparkleOnB);
    EXPECT_EQ(find("effect stop id=0", t0).size(), 1u);  // no replay sound yet to stop
    EXPECT_EQ(caseButton().r, 255);                      // white at once
    EXPECT_EQ(caseButton().opacity, 254);
    EXPECT_EQ(caseButton().tag, 5);
    DumpNode o = object();
    EXPECT_FLOAT_EQ(o.scaleX, 0);  // waits 0.25 s
    EXPECT_FLOAT_EQ(o.x, 266.8f);
    EXPECT_FLOAT_EQ(bigLetter().y, 719.36f);
    EXPECT_GT(bigLetter().x, 250);
    EXPECT_FLOAT_EQ(word().scaleY, 0);
    waitUntil(t0 + 0.25);
    EXPECT_GT(bigLetter().scaleX, 1.05f);  // overshoots to 1.12 first
    EXPECT_FLOAT_EQ(word().scaleY, 0);     // the word waits 0.45 s
    waitUntil(t0 + 0.45 + 0.2);
    EXPECT_GT(word().scaleY, 0.9f);
    waitUntil(t0 + 0.9);
    EXPECT_FLOAT_EQ(word().scaleY, 1);
    EXPECT_FLOAT_EQ(object().scaleX, 1);
    DumpNode c = caseButton();
    EXPECT_EQ(c.opacity, 255);
    EXPECT_FLOAT_EQ(c.scaleX, 1);
    EXPECT_EQ(c.actions, 0);
    EXPECT_FLOAT_EQ(buttons()[1].scaleX, 1);
}

TEST_F(AlphabetTest, ASecondChoiceCutsTheFirstChainOff) {
    openBoard();
    const double t0 = choose(1);
    waitUntil(t0 + 0.8);  // "is for" is playing
    std::vector<std::string> isFor = plays("isfor.mp3", t0);
    ASSERT_EQ(isFor.size(), 1u);
    const double t1 = choose(3);
    ASSERT_NEAR(t1 - t0, 0.8, 0.1);
    // The running "is for" is stopped with the phone body's actions, and the apple never comes.
    EXPECT_GE(stopOf(idOf(isFor.front()), t0), t0);
    EXPECT_LE(stopOf(idOf(isFor.front()), t0), t1 + kFrame);
    wait(2.5);
    EXPECT_TRUE(plays("Abc_Obj_Snd1.mp3", t0).empty());
    expectChain(3, t1, 0.75);
    EXPECT_EQ(buttons()[0].name, "Common_btn.png");
    EXPECT_EQ(buttons()[2].name, "Common_btn2.png");
    EXPECT_EQ(bigLetter().name, "C");
    EXPECT_EQ(word().name, "CROWN");

    // The same letter again replays all of it and stays marked.
    const double t2 = choose(3);
    wait(2.5);
    expectChain(3, t2, 0.75);
    EXPECT_EQ(buttons()[2].name, "Common_btn2.png");
    EXPECT_EQ(word().name, "CROWN");
}

TEST_F(AlphabetTest, CaseButtonSwitchesEveryLabelAndBack) {
    openBoard();
    choose(9);
    tap(kCase[0], kCase[1]);  // still waking (0.2 s bounce): ignored
    wait(0.6);
    EXPECT_TRUE(plays("Lower_Case.mp3").empty());

    double t = now();
    tap(kCase[0], kCase[1]);
    std::vector<std::string> small = plays("Lower_Case.mp3", t);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FALSE(plays("Btn_tap.mp3", t).empty());
    EXPECT_EQ(caseButton().name, "Case_btn2.png");
    EXPECT_LT(caseButton().r, 200);  // grey at once, white again over 0.5 s
    EXPECT_FLOAT_EQ(bigLetter().scaleX, 0);
    EXPECT_EQ(bigLetter().name, "i");
    EXPECT_EQ(word().name, "ice cream");  // the blank between the two words stays
    std::vector<std::string> labels = buttonLabels();
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(labels[size_t(i - 1)], letter(i, false));

    // A second press while the button tints is ignored.
    wait(0.2);
    tap(kCase[0], kCase[1]);
    EXPECT_TRUE(plays("Uper_Case.mp3", t).empty());
    wait(0.6);
    EXPECT_EQ(caseButton().r, 255);
    EXPECT_FLOAT_EQ(bigLetter().scaleX, 1);
    EXPECT_FLOAT_EQ(word().scaleY, 1);

    // A new letter comes in small letters; its word too.
    const double t1 = choose(23);
    wait(2.5);
    EXPECT_EQ(bigLetter().name, "w");
    EXPECT_EQ(word().name, "watermelon");
    expectChain(23, t1, 0.75);

    // Back to capitals: every label in capitals again.
    t = now();
    tap(kCase[0], kCase[1]);
    std::vector<std::string> capitals = plays("Uper_Case.mp3", t);
    ASSERT_EQ(capitals.size(), 1u);
    EXPECT_EQ(caseButton().name, "Case_btn1.png");
    wait(0.6);
    EXPECT_EQ(bigLetter().name, "W");
    EXPECT_EQ(word().name, "WATERMELON");
    labels = buttonLabels();
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(labels[size_t(i - 1)], letter(i, true));

    // Pressing twice more stops the previous case word before the next.
    t = now();
    tap(kCase[0], kCase[1]);
    wait(0.6);
    tap(kCase[0], kCase[1]);
    std::vector<std::string> again = plays("Lower_Case.mp3", t);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_GE(stopOf(idOf(again.front()), t), 0);
    EXPECT_EQ(word().name, "WATERMELON");
}

// The display's cream, found from the panel picture's edges inwards through the middle row and
// column: its blue border ends where the cream starts.
eng::Rect cream(const DumpNode& panel) {
    PictureAlpha a;
    EXPECT_TRUE(a.load(panel.name));
    auto isCream = [&](int x, int y) {
        const unsigned char* c = a.image.pixels().data() + size_t((a.height() - 1 - y) * a.width() + x) * 4;
        return c[3] == 255 && c[0] > 240 && c[1] > 230 && c[2] > 200;
    };
    const int midX = a.width() / 2, midY = a.height() / 2;
    int l = 0, r = a.width() - 1, b = 0, t = a.height() - 1;
    while (l < midX && !isCream(l, midY)) ++l;
    while (r > midX && !isCream(r, midY)) --r;
    while (b < midY && !isCream(midX, b)) ++b;
    while (t > midY && !isCream(midX, t)) --t;
    const float left = panel.x - panel.width / 2, bottom = panel.y - panel.height / 2;
    return {left + float(l), bottom + float(b), float(r + 1 - l), float(t + 1 - b)};
}

bool inside(const eng::Rect& box, const eng::Rect& in) {
    return box.getMinX() >= in.getMinX() && box.getMaxX() <= in.getMaxX() && box.getMinY() >= in.getMinY() &&
           box.getMaxY() <= in.getMaxY();
}
bool apart(const eng::Rect& a, const eng::Rect& b) {
    return a.getMaxX() < b.getMinX() || b.getMaxX() < a.getMinX() || a.getMaxY() < b.getMinY() ||
           b.getMaxY() < a.getMinY();
}

// The display shows the big letter, the picture and the word each whole on its cream and apart
// from one another, in both cases: letters with tails (g, j, p, q, y), the widest letters and
// words, the pictures drawn lowest and highest in their square (ball, jug, xylophone, zipper).
TEST_F(AlphabetTest, TheDisplayShowsLetterPictureAndWordWholeAndApartInBothCases) {
    openBoard();
    const int letters[] = {2, 7, 10, 13, 16, 17, 19, 23, 24, 25, 26};
    for (bool capitals : {true, false}) {
        if (!capitals) {
            tap(kCase[0], kCase[1]);
            wait(0.8);
        }
        for (int i : letters) {
            SCOPED_TRACE(letter(i, capitals));
            choose(i);
            wait(2.5);
            const std::vector<DumpNode> all = nodes();
            const eng::Rect area = cream(one("", "Alphabet_Screen.png"));
            const eng::Rect picture = drawnBox(object());
            // The big letter's and the word's letter quads, in the layer.
            eng::Rect written[2];
            int label = 0;
            for (size_t k = 0; k < all.size() && label < 2; ++k) {
                const DumpNode& l = all[k];
                if (l.type != "Label" || l.depth != 2) continue;
                const eng::Vec2 origin(l.x - l.anchorX * l.width * l.scaleX, l.y - l.anchorY * l.height * l.scaleY);
                bool any = false;
                for (size_t g = k + 1; g < all.size() && all[g].depth > 2; ++g) {
                    const eng::Rect q(origin.x + (all[g].x - all[g].width / 2) * l.scaleX,
                                      origin.y + (all[g].y - all[g].height / 2) * l.scaleY, all[g].width * l.scaleX,
                                      all[g].height * l.scaleY);
                    written[label] = any ? written[label].unionWithRect(q) : q;
                    any = true;
                }
                EXPECT_TRUE(any) << l.name;
                ++label;
            }
            const eng::Rect& big = written[0];
            const eng::Rect& word = written[1];
            EXPECT_TRUE(inside(big, area)) << "the big letter, y " << big.getMinY() << ".." << big.getMaxY();
            EXPECT_TRUE(inside(word, area)) << "the word, y " << word.getMinY();
            EXPECT_TRUE(inside(picture, area)) << "the picture, y " << picture.getMaxY();
            EXPECT_TRUE(apart(word, picture)) << "the word under the picture: " << word.getMaxY() << " / "
                                              << picture.getMinY();
            EXPECT_TRUE(apart(word, big)) << "the word beside the big letter";
            EXPECT_TRUE(apart(big, picture)) << "the big letter beside the picture";
        }
    }
}

TEST_F(AlphabetTest, BigLetterAndPictureSayTheirSoundAgain) {
    openBoard();
    choose(11);
    wait(2.5);

    double t = now();
    tap(kObject[0], kObject[1]);
    std::vector<std::string> kite = plays("Abc_Obj_Snd11.mp3", t);
    ASSERT_EQ(kite.size(), 1u);
    EXPECT_FALSE(plays("Btn_tap.mp3", t).empty());
    wait(0.05);
    EXPECT_LT(object().scaleX, 1);
    // While it grows back, taps on it are ignored.
    wait(0.3);
    tap(kObject[0], kObject[1]);
    EXPECT_EQ(plays("Abc_Obj_Snd11.mp3", t).size(), 1u);
    wait(1.0);
    EXPECT_FLOAT_EQ(object().scaleX, 1);

    // The big letter: the picture's word is stopped before the letter plays.
    t = now();
    tap(kBigLetter[0], kBigLetter[1]);
    std::vector<std::string> k = plays("Abc_11.mp3", t);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_GE(stopOf(idOf(kite.front()), t), 0);
    wait(0.1);
    EXPECT_GT(bigLetter().y, 719 + 30);  // up in its first hop
    tap(kBigLetter[0], kBigLetter[1]);
    EXPECT_EQ(plays("Abc_11.mp3", t).size(), 1u);
    wait(1.0);
    EXPECT_FLOAT_EQ(bigLetter().y, 719);
    EXPECT_FLOAT_EQ(bigLetter().scaleX, 1);

    // A new choice stops the replayed letter first.
    const double t1 = choose(12);
    EXPECT_GE(stopOf(idOf(k.front()), t1), 0);
}

TEST_F(AlphabetTest, BackButtonAsksTheHostAndTheBackKeyLeaves) {
    openBoard();
    double t = now();
    tap(kBack[0], kBack[1]);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    tap(kBack[0], kBack[1]);  // during its pulse: nothing
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    run("dialog no");
    wait(0.5);
    t = now();
    run("key back");
    harness->frames(2);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
}

}  // namespace
