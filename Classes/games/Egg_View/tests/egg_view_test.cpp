// The egg surprise: the entry layout and wobble, the four taps with their sounds, pictures,
// locks, splinter, burst and the opening (rays, name, word), pixel-exact taps, the flash and
// every sixth egg's celebration with nothing left behind, the cycling of surprises and eggs,
// "Gift Trunk" written letter by letter across its blank, and the back button.
#include <cstdio>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"

namespace {

constexpr double kFrame = 1.0 / 60 + 1e-6;
const char* const kNames[14] = {"",     "Ball",  "Carriage", "Castle",   "Crown", "Cup",  "Gift Trunk",
                                "Gift", "Heart", "Lips",     "Lipstick", "Lock",  "Ring", "Rose"};
const char* const kSounds[14] = {"",      "Abc_Obj_Snd2", "Egg_1", "Egg_2", "Abc_Obj_Snd3", "Egg_3",        "Egg_4",
                                 "Abc_Obj_Snd7", "Abc_Obj_Snd8", "Abc_Obj_Snd12", "Egg_5", "Egg_6", "Egg_7", "Abc_Obj_Snd18"};
// On the egg's drawn pixels, whole (tap 1, 2) and as the cup (tap 3, 4).
const float kOnEgg[2] = {320, 480};
const float kOnCup[2] = {320, 400};
const float kBack[2] = {82.77f, 1032.21f};

class EggTest : public GameSceneTest {
protected:
    // The surprise's number and egg's number, from their pictures.
    int objectNo() {
        for (const DumpNode& n : nodes()) {
            int k = 0;
            if (std::sscanf(n.name.c_str(), "Egg_Object_%d.png", &k) == 1) return k;
        }
        ADD_FAILURE() << "no surprise";
        return 0;
    }
    DumpNode object() {
        for (const DumpNode& n : nodes())
            if (n.name.rfind("Egg_Object_", 0) == 0) return n;
        return {};
    }
    // Egg sprites of part p (any egg number), in creation order.
    std::vector<DumpNode> parts(int p) {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes()) {
            int e = 0, q = 0;
            if (std::sscanf(n.name.c_str(), "Egg_%d_Part_%d.png", &e, &q) == 2 && q == p) r.push_back(n);
        }
        return r;
    }
    // The egg sprite (the one tested by the hit test): the fourth child created after the nest.
    DumpNode egg() {
        std::vector<DumpNode> all = nodes();
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k].name == "Nest.png") return all[k + 3];
        ADD_FAILURE() << "no nest";
        return {};
    }
    std::vector<DumpNode> labels() {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.type == "Label" && n.depth == 2) r.push_back(n);
        if (r.empty()) r.push_back(DumpNode{});
        return r;
    }
    int cracks(double after) { return int(find("effect play \"Egg_Crack_", after).size()); }
    // Four taps, each once the previous lock is over; the time of the fourth.
    double openEgg() {
        tap(kOnEgg[0], kOnEgg[1]);
        wait(0.5);
        tap(kOnEgg[0], kOnEgg[1]);
        wait(0.6);
        tap(kOnCup[0], kOnCup[1]);
        wait(0.6);
        const double t = now();
        tap(kOnCup[0], kOnCup[1]);
        return t;
    }
};

TEST_F(EggTest, EntryLaysOutTheGardenAndTheWobblingEgg) {
    open("Egg_View", 5);
    std::vector<DumpNode> all = nodes();
    std::vector<std::string> order;
    for (const DumpNode& n : all)
        if (n.depth == 2 && (n.type == "Sprite" || n.type == "Label")) order.push_back(n.type == "Label" ? "label" : n.name);
    const int start = objectNo();
    const std::vector<std::string> expected = {"Egg_Graden.png", "Nest.png", "Egg_1_Part_6.png",
                                               "Egg_Object_" + std::to_string(start) + ".png", "Egg_1_Part_1.png",
                                               "Egg_1_Part_5.png", "Egg_1_Part_7.png", "label", "Phone_Top_blue.png",
                                               "Phone_Frame.png", "Phone_Top_Back.png", "Main_Phone_1.png"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(node("Main_Phone_1.png").z, 3);

    DumpNode e = egg();
    const float h = e.height;
    EXPECT_FLOAT_EQ(e.x, 320);
    EXPECT_FLOAT_EQ(e.y, 568 - h / 2 - 40);
    EXPECT_FLOAT_EQ(e.anchorY, 0);
    DumpNode o = object();
    EXPECT_FLOAT_EQ(o.y, 568 - 270);
    EXPECT_FLOAT_EQ(o.scaleX, 0.75f);
    EXPECT_FALSE(o.visible);
    EXPECT_FLOAT_EQ(parts(7).front().y, 568 - h / 2 + 210);
    EXPECT_FLOAT_EQ(parts(5).front().y, 568 - 150);
    EXPECT_FALSE(parts(5).front().visible);
    EXPECT_FALSE(parts(6).front().visible);
    EXPECT_FALSE(parts(7).front().visible);
    DumpNode name = labels().front();
    EXPECT_EQ(name.name, kNames[start]);
    EXPECT_FALSE(name.visible);
    EXPECT_FLOAT_EQ(name.y, 100);
    // Every egg of every part the same size as egg 1's.
    EXPECT_FLOAT_EQ(parts(6).front().height, h);

    // The wobble turns the egg to -8 degrees and back, and keeps going.
    until(0.7);
    EXPECT_NEAR(egg().rotation, -8, 0.3);
    until(2.1);
    EXPECT_NEAR(egg().rotation, 8, 0.3);
    until(9);
    EXPECT_GT(egg().actions, 0);

    // Different seeds start with different surprises (random mod 13, plus 1).
    std::vector<int> starts;
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
        open("Egg_View", seed);
        starts.push_back(objectNo());
    }
    EXPECT_FALSE(starts[0] == starts[1] && starts[1] == starts[2] && starts[2] == starts[3]);
}

TEST_F(EggTest, FourTapsCrackSplitAndOpenTheEgg) {
    open("Egg_View", 5);
    until(1);
    const int obj = objectNo();

    double t = now();
    tap(kOnEgg[0], kOnEgg[1]);
    EXPECT_EQ(plays("Egg_Crack_1.mp3", t).size(), 1u);
    EXPECT_EQ(egg().name, "Egg_1_Part_2.png");
    EXPECT_FLOAT_EQ(egg().rotation, 0);
    wait(0.2);
    tap(kOnEgg[0], kOnEgg[1]);  // inside the 0.47 s hop: refused
    EXPECT_EQ(cracks(t), 1);
    waitUntil(t + 0.5);

    t = now();
    tap(kOnEgg[0], kOnEgg[1]);
    EXPECT_EQ(plays("Egg_Crack_2.mp3", t).size(), 1u);
    EXPECT_EQ(egg().name, "Egg_1_Part_3.png");
    EXPECT_TRUE(object().visible);
    EXPECT_TRUE(parts(6).front().visible);
    EXPECT_TRUE(parts(7).front().visible);
    wait(0.45);
    tap(kOnCup[0], kOnCup[1]);  // 0.55 s lock: refused
    EXPECT_EQ(cracks(t), 1);
    waitUntil(t + 0.62);
    EXPECT_FLOAT_EQ(parts(7).front().y, egg().y);  // the top has landed at the egg's place
    EXPECT_FLOAT_EQ(parts(7).front().scaleX, 1);

    t = now();
    tap(kOnCup[0], kOnCup[1]);
    EXPECT_EQ(plays("Egg_Crack_3.mp3", t).size(), 1u);
    EXPECT_EQ(egg().name, "Egg_1_Part_4.png");
    std::vector<DumpNode> blast = all("ParticleSystem", "Egg_Blast.plist");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_FLOAT_EQ(blast.front().x, 320);
    EXPECT_FLOAT_EQ(blast.front().y, 568 - 270 + 80);
    EXPECT_TRUE(parts(5).front().visible);
    wait(0.45);
    tap(kOnCup[0], kOnCup[1]);
    EXPECT_EQ(cracks(t), 1);
    waitUntil(t + 0.62);
    EXPECT_FALSE(parts(5).front().visible);  // flew up 110 and faded
    EXPECT_FLOAT_EQ(parts(5).front().y, 568 - 150 + 110);
    EXPECT_EQ(parts(5).front().opacity, 80);

    t = now();
    tap(kOnCup[0], kOnCup[1]);
    EXPECT_EQ(plays("Egg_Crack_4.mp3", t).size(), 1u);
    DumpNode o = object();
    EXPECT_EQ(o.tag, 105);
    // Rays behind the surprise, at its centre.
    bool rays = false;
    std::vector<DumpNode> tree = nodes();
    for (size_t k = 0; k + 1 < tree.size(); ++k)
        if (tree[k].name.rfind("Egg_Object_", 0) == 0 && tree[k + 1].name == "Inv_Rays.png")
            rays = tree[k + 1].z == -1 && tree[k + 1].x == o.width / 2 && tree[k + 1].y == o.height / 2;
    EXPECT_TRUE(rays);
    EXPECT_TRUE(labels().front().visible);
    // Hoop_Drop for 0.18 s, then the surprise's word for 1 s.
    std::vector<std::string> hoop = plays("Hoop_Drop.mp3", t);
    ASSERT_EQ(hoop.size(), 1u);
    waitUntil(t + 1.3);
    std::vector<std::string> word = plays(std::string(kSounds[obj]) + ".mp3", t);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_NEAR(timeOf(word.front()) - timeOf(hoop.front()), 0.18, 2 * kFrame);
    EXPECT_NEAR(first("effect stop id=" + std::to_string(idOf(word.front())), t) - timeOf(word.front()), 1.0, 2 * kFrame);
    o = object();
    EXPECT_FLOAT_EQ(o.y, 568 - 270 + 195);
    EXPECT_FLOAT_EQ(o.scaleX, 1);
    DumpNode r = node("Inv_Rays.png");
    EXPECT_FLOAT_EQ(r.scaleX, 2);
    EXPECT_GT(r.actions, 0);  // turning for ever
    EXPECT_EQ(labels().front().name, kNames[obj]);

    // Opened: taps on it do nothing, and the 2.5 s lock refuses them at first.
    tap(kOnCup[0], kOnCup[1]);
    waitUntil(t + 1.7);
    EXPECT_EQ(cracks(t), 1);
}

TEST_F(EggTest, OnceCrackedEveryPieceOfTheEggAnswers) {
    // The large upper half-shell lies beside the lower one, off the egg picture's pixels: a
    // tap on it cracks the egg on, as a tap on the lower shell does.
    struct Case {
        const char* where;
        float x, y;
    };
    for (const Case& c : {Case{"upper shell, its middle", 560, 496}, Case{"upper shell, near its tip", 470, 560},
                          Case{"lower shell", kOnCup[0], kOnCup[1]}}) {
        SCOPED_TRACE(c.where);
        open("Egg_View", 5);
        until(1);
        tap(kOnEgg[0], kOnEgg[1]);
        wait(0.5);
        tap(kOnEgg[0], kOnEgg[1]);
        wait(0.6);
        ASSERT_TRUE(parts(7).front().visible);
        const double t = now();
        tap(c.x, c.y);
        EXPECT_EQ(plays("Egg_Crack_3.mp3", t).size(), 1u);
        EXPECT_EQ(egg().name, "Egg_1_Part_4.png");
    }
}

TEST_F(EggTest, TapsOffTheDrawnEggDoNothing) {
    open("Egg_View", 5);
    until(1);
    DumpNode e = egg();
    const float left = e.x - e.width / 2, bottom = e.y;
    const double t = now();
    // The egg picture's transparent corners, the nest, the sky.
    const float misses[][2] = {{left + 8, bottom + 8},
                               {left + e.width - 8, bottom + 8},
                               {left + 8, bottom + e.height - 8},
                               {left + e.width - 8, bottom + e.height - 8},
                               {314, 200},
                               {320, 850}};
    for (const auto& p : misses) {
        tap(p[0], p[1]);
        wait(0.1);
    }
    EXPECT_EQ(cracks(t), 0);
    EXPECT_EQ(egg().name, "Egg_1_Part_1.png");
    EXPECT_GT(egg().actions, 0);  // still wobbling
    tap(kOnEgg[0], kOnEgg[1]);
    EXPECT_EQ(cracks(t), 1);
}

TEST_F(EggTest, FlashesAndEverySixthCelebrationLeaveNothingBehind) {
    open("Egg_View", 5);
    until(1);
    int obj = objectNo();
    for (int k = 1; k <= 13; ++k) {
        SCOPED_TRACE("egg " + std::to_string(k));
        const int eggNo = (k - 1) % 10 + 1;
        EXPECT_EQ(egg().name, "Egg_" + std::to_string(eggNo) + "_Part_1.png");
        EXPECT_EQ(objectNo(), obj);
        const double opened = openEgg();
        const bool sixth = k % 6 == 0;
        waitUntil(opened + 1.5 + 0.2);
        if (sixth) {
            EXPECT_TRUE(named("Effect.png").empty());
            ASSERT_EQ(named("Black_Image.png").size(), 1u);
            EXPECT_EQ(node("Black_Image.png").z, 2);
            waitUntil(opened + 1.5 + 1.25);
            EXPECT_NEAR(first("effect play \"effect_clap.mp3\"", opened) - opened, 1.5 + 1.2, 2 * kFrame);
            EXPECT_EQ(all("ParticleSystem", "FullScreen.plist").size(), 1u);
            waitUntil(opened + 1.5 + 7 - 0.1);
            EXPECT_EQ(objectNo(), obj);  // the next egg comes after 7 s
            waitUntil(opened + 1.5 + 7 + 0.1);
        } else {
            ASSERT_EQ(named("Effect.png").size(), 1u);
            EXPECT_EQ(node("Effect.png").z, 2);
            EXPECT_TRUE(named("Black_Image.png").empty());
            waitUntil(opened + 1.5 + 0.3 + 0.1);
        }
        // The next egg, the next surprise (Rose is followed by Ball), all pieces back.
        obj = obj % 13 + 1;
        EXPECT_EQ(objectNo(), obj);
        EXPECT_EQ(object().tag, 0);
        EXPECT_FALSE(object().visible);
        EXPECT_FLOAT_EQ(object().y, 568 - 220);
        EXPECT_FLOAT_EQ(object().scaleX, 0.75f);
        EXPECT_TRUE(named("Inv_Rays.png").empty());
        EXPECT_FALSE(labels().front().visible);
        EXPECT_EQ(labels().front().name, kNames[obj]);
        EXPECT_FLOAT_EQ(parts(5).front().y, 568 - 110);
        EXPECT_EQ(parts(5).front().opacity, 255);
        EXPECT_FLOAT_EQ(parts(7).front().y, 568 - egg().height / 2 + 250);
        wait(1.0);  // the flash has faded out, the sheet has gone, the 2.5 s lock is over
        EXPECT_TRUE(named("Effect.png").empty());
        EXPECT_TRUE(named("Black_Image.png").empty());
    }
    EXPECT_TRUE(all("ParticleSystem", "Egg_Blast.plist").empty());
    EXPECT_EQ(find("effect play \"effect_clap.mp3\"").size(), 2u);  // eggs 6 and 12
}

TEST_F(EggTest, GiftTrunkKeepsEachLettersBeatAcrossTheBlank) {
    open("Egg_View", 5);
    until(1);
    // Open eggs until the gift trunk is the surprise.
    for (int k = 0; k < 13 && objectNo() != 6; ++k) {
        const double opened = openEgg();
        waitUntil(opened + 1.5 + ((k + 1) % 6 == 0 ? 7 : 0.3) + 1.0);
    }
    ASSERT_EQ(objectNo(), 6);
    const double t = openEgg();
    // Letter i waits 0.1 (i + 1) s and grows in 0.15 s: "Gift" (0..3) has grown by 0.55 s, the
    // T after the blank (index 5) has not started by 0.58 s, and all are up by 1.15 s.
    waitUntil(t + 0.585);
    std::vector<DumpNode> tree = nodes();
    std::vector<DumpNode> letters;
    for (size_t k = 0; k < tree.size(); ++k)
        if (tree[k].type == "Label" && tree[k].depth == 2 && tree[k].name == "Gift Trunk")
            for (size_t c = k + 1; c < tree.size() && tree[c].depth > 2; ++c) letters.push_back(tree[c]);
    ASSERT_EQ(letters.size(), 9u);  // the blank has no letter
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(letters[size_t(i)].scaleY, 1) << i;
    EXPECT_FLOAT_EQ(letters[4].scaleY, 0);  // "T"
    EXPECT_FLOAT_EQ(letters[4].scaleX, 1);
    waitUntil(t + 1.16);
    tree = nodes();
    for (size_t k = 0; k < tree.size(); ++k) {
        if (tree[k].type != "Label" || tree[k].depth != 2) continue;
        for (size_t c = k + 1; c < tree.size() && tree[c].depth > 2; ++c) {
            EXPECT_FLOAT_EQ(tree[c].scaleY, 1);
        }
    }
    EXPECT_FALSE(plays("Egg_4.mp3", t).empty());
}

TEST_F(EggTest, BackButtonLocksAndAsksTheHost) {
    open("Egg_View", 5);
    until(1);
    double t = now();
    tap(kBack[0], kBack[1]);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_FALSE(plays("Btn_tap.mp3", t).empty());
    run("dialog no");
    wait(0.5);
    tap(kOnEgg[0], kOnEgg[1]);  // the 1.5 s lock refuses the egg
    EXPECT_EQ(cracks(t), 0);
    waitUntil(t + 1.6);
    tap(kOnEgg[0], kOnEgg[1]);
    EXPECT_EQ(cracks(t), 1);
    t = now();
    run("key back");
    harness->frames(2);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
}

}  // namespace
