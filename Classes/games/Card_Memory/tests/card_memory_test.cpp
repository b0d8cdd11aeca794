// The memory cards: dealing (sizes, layouts, scales, pairs), turning, matching and
// mismatching with their locks, the win celebration and the next deals, the back button.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "CardMemoryTest.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// What a settled deal must look like. Positions form a set because the slots are shuffled, and the
// scale is the one in effect: 1.0 for 6 cards, where the game's own table has 0 and keeps the
// previous scale.
struct DealRow {
    int cards;
    float scale;
    Points positions;
};

// Rows follow the order of the deals, since the solving test uses the deal number as index.
const DealRow kDeals[] = {
    {4, 1.0f, {{170, 800}, {170, 460}, {475, 800}, {475, 460}}},
    {6, 1.0f, {{170, 910}, {475, 910}, {170, 590}, {475, 590}, {170, 270}, {475, 270}}},
    {8, 0.8f, {{170, 925}, {170, 685}, {170, 445}, {170, 205}, {475, 920}, {475, 680}, {475, 440}, {475, 200}}},
    {10, 0.68f,
     {{120, 900}, {320, 900}, {520, 900}, {230, 670}, {430, 670}, {120, 440}, {320, 440}, {520, 440}, {230, 210},
      {430, 210}}},
    {12, 0.68f,
     {{120, 925}, {320, 925}, {520, 925}, {120, 690}, {320, 690}, {520, 690}, {120, 455}, {320, 455}, {520, 455},
      {120, 220}, {320, 220}, {520, 220}}},
    {12, 0.68f,  // every later deal stays at 12
     {{120, 925}, {320, 925}, {520, 925}, {120, 690}, {320, 690}, {520, 690}, {120, 455}, {320, 455}, {520, 455},
      {120, 220}, {320, 220}, {520, 220}}},
};

// The 0.18 s pop plus the 0.1 s settling step in Deal. Tests add two frames before they read final
// scales.
constexpr double kPopIn = 0.28;
// The point tapped to press the back button.
const float kBack[2] = {82.77f, 1032.21f};

class CardMemory : public CardMemoryTest {
protected:
    int styleOfBackground() {
        // The prefix is 10 characters long, so "Memory_Bg_2.png" yields 2. Without a background
        // the result is -1, and the card back name built from it matches no card.
        for (const MemNode& n : nodes())
            if (n.name.rfind("Memory_Bg_", 0) == 0) return std::atoi(n.name.c_str() + 10);
        return -1;
    }
    // The deal on screen is a correct deal of `row`: positions, scale, tags in halves, pairs,
    // card backs of the background's style, face and shadow, the "Akk" log from `dealtAt`.
    void expectDeal(const DealRow& row, double dealtAt) {
        std::vector<MemCard> all = cards();
        // Asserted because the loop below indexes by k. A failed ASSERT leaves just this helper,
        // so a caller that must stop has to ask HasFatalFailure.
        ASSERT_EQ(int(all.size()), row.cards);
        Points seen;
        const int half = row.cards / 2;
        char back[32];
        std::snprintf(back, sizeof back, "Memory_Card_%d.png", styleOfBackground());
        // buildCard logs one line per card in creation order, so akk[k] belongs to all[k].
        // Searching from dealtAt leaves out earlier deals.
        std::vector<std::string> akk = find("log Akk RandomCard[i-1] ", dealtAt);
        ASSERT_EQ(int(akk.size()), row.cards);
        for (int k = 0; k < row.cards; ++k) {
            const MemCard& c = all[size_t(k)];
            SCOPED_TRACE("card " + std::to_string(k + 1));
            // Two cards on one spot would collapse into one entry, and the comparison with
            // row.positions would fail.
            seen.insert({int(std::lround(c.node.x)), int(std::lround(c.node.y))});
            EXPECT_FLOAT_EQ(c.node.scaleX, row.scale);
            EXPECT_FLOAT_EQ(c.node.scaleY, row.scale);
            EXPECT_FLOAT_EQ(c.node.anchorY, 0.8f);
            EXPECT_EQ(c.node.opacity, 255);
            EXPECT_EQ(c.node.z, 0);
            EXPECT_EQ(c.node.name, back);
            EXPECT_FALSE(c.faceVisible);
            EXPECT_TRUE(c.hasShadow);
            EXPECT_EQ(c.shadowZ, -1);
            EXPECT_GE(c.picture, 1);
            EXPECT_LE(c.picture, 14);
            EXPECT_EQ(c.node.tag, c.picture + (k < half ? 100 : 200));
            EXPECT_EQ(c.object, "Memory_Object" + std::to_string(c.picture) + ".png");
            EXPECT_NE(akk[size_t(k)].find("Akk RandomCard[i-1] " + std::to_string(c.picture)), std::string::npos);
            if (k >= half) {
                EXPECT_EQ(c.picture, all[size_t(k - half)].picture);  // card k+half repeats card k
            }
        }
        EXPECT_EQ(seen, row.positions);
        // The loop proved that the halves agree, but four cards with picture 5 would pass it too.
        // Here they would give a set of size 1 instead of 2.
        std::set<int> firstHalf;
        for (int k = 0; k < half; ++k) firstHalf.insert(all[size_t(k)].picture);
        EXPECT_EQ(int(firstHalf.size()), half);  // every picture on exactly two cards
    }
    // turnCard plays this sound at once for an accepted card, so its absence means that no card
    // was turned.
    bool flippedSince(double t) { return !find("audio effect play \"Flip_Card.mp3\"", t).empty(); }
    // onTouchEnded logs the point before it looks at the cards. No line means the touch was
    // refused at its start; a line without a flip means it arrived but no card took it.
    bool touchSeenSince(double t) { return !find("log Vec2(", t).empty(); }
};

TEST_F(CardMemory, FirstDealPopsInFourPairedCardsWithTheHintHand) {
    // Pictures, slots and the hinted card are drawn at random, so several seeds are tried.
    for (unsigned long long seed : {1ull, 2ull, 7ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open(seed);
        ASSERT_EQ(cards().size(), 4u);
        for (const MemCard& c : cards()) EXPECT_LT(c.node.scaleX, 0.5f);  // popping in from nothing
        // Still inside the 0.18 s pop, so this catches cards that appear late or grow too slowly.
        waitUntil(opened + 0.12);
        for (const MemCard& c : cards()) EXPECT_GT(c.node.scaleX, 0.6f);
        waitUntil(opened + kPopIn + 2 * kFrame);
        expectDeal(kDeals[0], opened);
        for (const MemCard& c : cards()) EXPECT_EQ(c.node.actions, 0);

        MemNode hand = node("Ind_Hand.png");
        EXPECT_EQ(hand.z, 10);
        EXPECT_FALSE(hand.visible);
        bool overACard = false;
        // Exact equality works because init takes the hand's position from a card's own position,
        // less 80.
        for (const MemCard& c : cards()) overACard = overACard || (hand.x == c.node.x && hand.y == c.node.y - 80);
        EXPECT_TRUE(overACard) << hand.x << "," << hand.y;
        waitUntil(opened + 1.55);
        EXPECT_TRUE(node("Ind_Hand.png").visible);

        EXPECT_EQ(node("Main_Phone_1.png").z, 4);
        EXPECT_EQ(node("Effect.png").z, 3);
        EXPECT_EQ(node("Effect.png").opacity, 0);
        // Relies on the dump order: a node added ahead of the background would shift this index.
        MemNode bg = nodes()[2];
        EXPECT_EQ(bg.name.rfind("Memory_Bg_", 0), 0u) << bg.name;
        // Half of the 1136 design height is 568, less the 20 that init subtracts.
        EXPECT_FLOAT_EQ(bg.y, 548);
        // The layout sets screenZ to kNone, so the frame must not add its own screen picture.
        EXPECT_TRUE(named("Phone_SCREEN.png").empty());
    }
}

// Shuffle in passes: a uniform permutation per pass; after pass p another follows while p is
// at most a fresh draw modulo m.
void shuffleInPassesModel(std::vector<int>& v, unsigned m) {
    for (unsigned pass = 1;; ++pass) {
        // Element i swaps with one from i to the end: with 4 elements and i = 1 the partner is 1,
        // 2 or 3. The last element costs no draw, so a pass over 4 takes 3 draws.
        for (size_t i = 0; i + 1 < v.size(); ++i) std::swap(v[i], v[i + eng::Random::next() % (v.size() - i)]);
        // One more draw per pass decides whether to stop. With m = 8 a draw of 0 ends it after the
        // first pass, and pass 8 is the last possible, as the remainder is at most 7.
        if (pass > eng::Random::next() % m) break;
    }
}

TEST_F(CardMemory, DealsFollowTheRandomDraws) {
    // Ordered like the game's own table because slots index into it; the sets in kDeals lose that
    // order.
    const std::pair<int, int> layout4[] = {{170, 800}, {170, 460}, {475, 800}, {475, 460}};
    const std::pair<int, int> layout6[] = {{170, 910}, {475, 910}, {170, 590}, {475, 590}, {170, 270}, {475, 270}};
    auto expectCards = [&](const std::vector<int>& pictures, const std::vector<int>& slots,
                           const std::pair<int, int>* layout) {
        std::vector<MemCard> all = cards();
        const size_t n = slots.size();
        ASSERT_EQ(all.size(), n);
        for (size_t k = 0; k < n; ++k) {
            // With n = 4, cards 1 and 3 both read pictures[0], which is the pairing buildCard
            // makes.
            EXPECT_EQ(all[k].picture, pictures[k % (n / 2)]) << "card " << k + 1;
            EXPECT_EQ(all[k].node.x, layout[slots[k]].first) << "card " << k + 1;
            EXPECT_EQ(all[k].node.y, layout[slots[k]].second) << "card " << k + 1;
        }
    };
    for (uint64_t seed : {11ull, 12ull, 13ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open(1);
        // Opening: style, pictures (passes modulo 20), positions (passes modulo 8), hint's card.
        eng::Random::seed(seed);
        // The model must draw in the order init does; one draw more or less would shift everything
        // after it.
        int style = int(eng::Random::next() % 3) + 1;
        std::vector<int> pictures{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        shuffleInPassesModel(pictures, 20);
        std::vector<int> slots{0, 1, 2, 3};
        shuffleInPassesModel(slots, 8);
        const auto hinted = layout4[slots[eng::Random::next() % 4]];

        // The model has used up draws, so the generator is rewound to let the scene start from the
        // same state.
        eng::Random::seed(seed);
        run("scene Card_Memory");
        waitUntil(now() + kPopIn + 2 * kFrame);
        EXPECT_EQ(styleOfBackground(), style);
        expectCards(pictures, slots, layout4);
        EXPECT_EQ(node("Ind_Hand.png").x, hinted.first);
        EXPECT_EQ(node("Ind_Hand.png").y, hinted.second - 80);

        // Next deal: style, the same pictures reshuffled (modulo 30), six positions (modulo 8).
        const double w = solveDeal() + 0.5;
        // The deal is due at w + 5.85. Seeding just before it matters because any other draw in
        // between would shift the results.
        waitUntil(w + 5.8);
        eng::Random::seed(seed + 100);
        style = int(eng::Random::next() % 3) + 1;
        // pictures still holds the opening order, as Reset shuffles RandomCard in place and does
        // not refill it.
        shuffleInPassesModel(pictures, 30);
        slots = {0, 1, 2, 3, 4, 5};
        shuffleInPassesModel(slots, 8);
        eng::Random::seed(seed + 100);
        // The Akk line marks the moment of the deal, from which the pop-in wait is counted.
        ASSERT_GE(runUntil("log Akk RandomCard", 0.2), 0);
        waitUntil(now() + kPopIn + 2 * kFrame);
        EXPECT_EQ(styleOfBackground(), style);
        expectCards(pictures, slots, layout6);
    }
}

TEST_F(CardMemory, SolvingDealsGrowsThemToTwelveWithTheirLayoutsAndScales) {
    open(3);
    double dealtAt = opened;
    waitUntil(opened + kPopIn + 2 * kFrame);
    for (size_t d = 0; d < std::size(kDeals); ++d) {
        SCOPED_TRACE("deal " + std::to_string(d + 1));
        expectDeal(kDeals[d], dealtAt);
        // Without this, a wrong card count would go on into solveDeal and bury the first failure
        // under others.
        if (HasFatalFailure()) return;
        double lastCheck = solveDeal();
        ASSERT_GE(lastCheck, 0);
        for (const MemCard& c : cards()) {
            EXPECT_EQ(c.node.opacity, 254);  // every pair stays open to the end of the deal
            EXPECT_TRUE(c.faceVisible);
        }
        // Searches the whole run. solveDeal picks pairs by their tags, so a wrong answer would
        // mean that tags and comparison disagree.
        EXPECT_EQ(find("audio effect play \"wrong_answer.mp3\"").size(), 0u);
        dealtAt = runUntil("log Akk RandomCard", 7);
        ASSERT_GE(dealtAt, 0);
        // 0.5 s from the last Check to ViewDone, then 5.85 s until nextPuzzle calls Reset.
        EXPECT_NEAR(dealtAt - lastCheck, 0.5 + 5.85, 2 * kFrame);
        waitUntil(dealtAt + kPopIn + 2 * kFrame);
        EXPECT_FALSE(node("Ind_Hand.png").visible);  // never back after the first pick
    }
}

TEST_F(CardMemory, TurningACardFlipsItOpenAndLocksInputBriefly) {
    open(1);
    // Late enough for the hint hand to be showing, so that its dismissal can be observed.
    waitUntil(opened + 2);
    ASSERT_TRUE(node("Ind_Hand.png").visible);
    auto p = pairs();
    const MemCard picked = p[0].first;
    const double t0 = now();
    tapCard(picked);
    // Later times count from the logged touch, because t0 is read before the tap is carried out.
    const double t = first("log Vec2(", t0);
    ASSERT_GE(t, 0);
    char where[64];
    // The tap hits the card's middle: (0.8 - 0.5) * 260 = 78 below its position at scale 1.
    std::snprintf(where, sizeof where, "Vec2(%0.2f,%0.2f)", picked.node.x, picked.node.y - 78);
    EXPECT_GE(first(where, t0), 0);
    ASSERT_EQ(find("audio effect play \"Flip_Card.mp3\"", t0).size(), 1u);
    EXPECT_NEAR(first("audio effect play \"Flip_Card.mp3\"", t0), t, 1e-3);
    EXPECT_NE(find("audio effect play \"Flip_Card.mp3\"", t0)[0].find("loop=0"), std::string::npos);

    MemCard now0 = cardAt(picked.node.x, picked.node.y);
    EXPECT_EQ(now0.node.opacity, 254);
    EXPECT_LT(now0.node.scaleX, 0.f);  // mirrored at once, then turns back to the front
    EXPECT_FLOAT_EQ(now0.node.scaleY, 1.f);
    EXPECT_FALSE(now0.faceVisible);
    MemNode hand = node("Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_EQ(hand.actions, 0);
    // The pick lock is a running action on the phone body, so its action count shows whether the
    // lock is still on.
    EXPECT_GT(node("Main_Phone_1.png").actions, 0);

    // A touch during the 0.4 s lock is refused before it reaches the cards.
    waitUntil(t + 0.2);
    const double locked = now();
    tapCard(p[1].first);
    EXPECT_FALSE(touchSeenSince(locked));
    EXPECT_FALSE(flippedSince(locked));

    waitUntil(t + 0.14);
    EXPECT_TRUE(cardAt(picked.node.x, picked.node.y).faceVisible);
    waitUntil(t + 0.26);
    EXPECT_FLOAT_EQ(cardAt(picked.node.x, picked.node.y).node.scaleX, 1.f);
    EXPECT_EQ(cardAt(picked.node.x, picked.node.y).node.actions, 0);
    // The two waits bracket the 0.4 s lock from both sides.
    waitUntil(t + 0.38);
    EXPECT_GT(node("Main_Phone_1.png").actions, 0);
    waitUntil(t + 0.41);
    EXPECT_EQ(node("Main_Phone_1.png").actions, 0);
    EXPECT_EQ(node("Main_Phone_1.png").opacity, 255);

    // The open card cannot be turned again.
    const double again = now();
    tapCard(picked);
    EXPECT_TRUE(touchSeenSince(again));
    EXPECT_FALSE(flippedSince(again));
    EXPECT_EQ(cardAt(picked.node.x, picked.node.y).node.opacity, 254);
}

TEST_F(CardMemory, SecondCardWaitsForCheckAndAThirdCannotBeTurned) {
    open(1);
    // Past the 0.28 s pop-in, since a card must be idle to be tapped.
    waitUntil(opened + 0.5);
    auto p = pairs();
    tapCard(p[0].first);
    wait(0.45);
    const double t0 = now();
    // pairs groups by picture, so cards from p[0] and p[1] differ and Check must find a mismatch.
    tapCard(p[1].first);
    const double t = first("audio effect play \"Flip_Card.mp3\"", t0);
    ASSERT_GE(t, 0);
    EXPECT_EQ(node("Main_Phone_1.png").opacity, 254);
    EXPECT_EQ(node("Main_Phone_1.png").actions, 0);  // no lock: the body's opacity holds the cards

    // Between the second pick and Check at 0.46 s, while the body's opacity is 254.
    waitUntil(t + 0.2);
    const double third = now();
    tapCard(p[0].second);
    EXPECT_TRUE(touchSeenSince(third));
    EXPECT_FALSE(flippedSince(third));
    EXPECT_EQ(cardAt(p[0].second.node.x, p[0].second.node.y).node.opacity, 255);

    double check = runUntil("audio effect play \"wrong_answer.mp3\"", 1);
    // 0.7 of a frame is about 0.012 s, tight enough to tell 0.46 from 0.5.
    EXPECT_NEAR(check - t, 0.46, 0.7 * kFrame);  // within a frame, not 0.5
    EXPECT_EQ(node("Main_Phone_1.png").opacity, 255);
}

TEST_F(CardMemory, MismatchTurnsBothCardsBack) {
    open(1);
    waitUntil(opened + 0.5);
    auto p = pairs();
    // One card from each half, with different pictures, so both tag ranges take part in the
    // mismatch.
    const MemCard a = p[0].first, b = p[1].second;
    tapCard(a);
    wait(0.45);
    tapCard(b);
    const double check = runUntil("audio effect play \"wrong_answer.mp3\"", 1);
    ASSERT_GE(check, 0);
    EXPECT_TRUE(find("audio effect play \"right_answer.mp3\"").empty());
    // Gives the zero-length first step of the flip a frame to mirror the cards.
    harness->frames(1);
    for (const MemCard& c : {cardAt(a.node.x, a.node.y), cardAt(b.node.x, b.node.y)}) {
        EXPECT_LT(c.node.scaleX, 0.f);
        EXPECT_TRUE(c.faceVisible);
        EXPECT_EQ(c.node.opacity, 254);
    }
    // The 0.15 s lock refuses touches.
    waitUntil(check + 0.08);
    double locked = now();
    tapCard(p[0].second);
    EXPECT_FALSE(touchSeenSince(locked));
    // Past the face's hiding and the lock, both 0.15 s, but before the flip ends at 0.25 s.
    waitUntil(check + 0.17);
    for (const MemCard& c : {cardAt(a.node.x, a.node.y), cardAt(b.node.x, b.node.y)}) {
        EXPECT_FALSE(c.faceVisible);
        EXPECT_EQ(c.node.opacity, 254);  // still turning: not selectable yet
    }
    EXPECT_EQ(node("Main_Phone_1.png").actions, 0);
    double early = now();
    // This touch gets through the lock, so the card's opacity alone must refuse it.
    tapCard(a);
    EXPECT_TRUE(touchSeenSince(early));
    EXPECT_FALSE(flippedSince(early));

    // The flip is done and the closing FadeTo has restored 255, which makes the cards selectable
    // again.
    waitUntil(check + 0.27);
    for (const MemCard& c : {cardAt(a.node.x, a.node.y), cardAt(b.node.x, b.node.y)}) {
        EXPECT_EQ(c.node.opacity, 255);
        EXPECT_FLOAT_EQ(c.node.scaleX, 1.f);
        EXPECT_EQ(c.node.actions, 0);
    }
    double later = now();
    tapCard(a);
    EXPECT_TRUE(flippedSince(later));
    EXPECT_EQ(cardAt(a.node.x, a.node.y).node.opacity, 254);
}

TEST_F(CardMemory, MatchPulsesAndJumpsThePairWhichStaysOpen) {
    open(1);
    waitUntil(opened + 0.5);
    auto p = pairs();
    const MemCard a = p[0].first, b = p[0].second;
    tapCard(a);
    wait(0.45);
    tapCard(b);
    const double check = runUntil("audio effect play \"right_answer.mp3\"", 1);
    ASSERT_GE(check, 0);
    EXPECT_TRUE(find("audio effect play \"wrong_answer.mp3\"").empty());

    // The pulse reaches 1.0 - 0.2 = 0.8 at 0.15 s, while the 0.35 s jump of height 30 is near its
    // top, at about 29.
    waitUntil(check + 0.15);
    std::vector<MemCard> mid = cards();
    for (const MemCard& orig : {a, b}) {
        bool found = false;
        // Looked up by tag, because cardAt would miss a card in mid-jump. Tags are unique within a
        // deal: pictures differ inside a half, and the halves have separate bases.
        for (const MemCard& c : mid)
            if (c.node.tag == orig.node.tag) {
                found = true;
                EXPECT_NEAR(c.node.scaleX, 0.8f, 0.03f);   // the pulse's low point
                EXPECT_GT(c.node.y, orig.node.y + 20);   // in the air
                EXPECT_FLOAT_EQ(c.node.x, orig.node.x);
            }
        EXPECT_TRUE(found);
    }
    // The 0.35 s lock refuses touches.
    double locked = now();
    tapCard(p[1].first);
    EXPECT_FALSE(touchSeenSince(locked));

    // Past the jump and the match lock, which both last 0.35 s; the 0.3 s pulse ended before them.
    waitUntil(check + 0.37);
    for (const MemCard& orig : {a, b}) {
        MemCard c = cardAt(orig.node.x, orig.node.y);  // back in place
        EXPECT_FLOAT_EQ(c.node.scaleX, 1.f);
        EXPECT_EQ(c.node.opacity, 254);
        EXPECT_TRUE(c.faceVisible);
        EXPECT_EQ(c.node.actions, 0);
    }
    EXPECT_EQ(node("Main_Phone_1.png").actions, 0);
    double again = now();
    tapCard(a);
    EXPECT_TRUE(touchSeenSince(again));
    EXPECT_FALSE(flippedSince(again));
}

TEST_F(CardMemory, WinCelebratesAndDealsSixCardsUnderTheGlow) {
    open(5);
    waitUntil(opened + 0.5);
    const double lastCheck = solveDeal();
    ASSERT_GE(lastCheck, 0);
    // Just short of the 0.5 s win delay, to prove the celebration does not start early.
    waitUntil(lastCheck + 0.47);
    EXPECT_TRUE(named("Black_Image.png").empty());  // ViewDone waits 0.5 s after the last pair
    // w is the expected start of ViewDone; the celebration times below count from it.
    const double w = lastCheck + 0.5;
    waitUntil(w + 2 * kFrame);
    ASSERT_EQ(named("Black_Image.png").size(), 1u);
    EXPECT_GT(node("Main_Phone_1.png").actions, 0);
    auto opacityOf = [&](const char* name) { return node(name).opacity; };

    waitUntil(w + 0.95);
    EXPECT_EQ(opacityOf("Black_Image.png"), 0);
    EXPECT_EQ(node("Black_Image.png").z, 3);
    waitUntil(w + 1.32);
    EXPECT_EQ(opacityOf("Black_Image.png"), 180);
    const double clap = first("audio effect play \"effect_clap.mp3\"", w);
    EXPECT_NEAR(clap - w, 1.2, 1.5 * kFrame);
    EXPECT_NEAR(first("audio effect play \"Odd_One_Out_Particle.mp3\"", w), clap, 1e-6);
    ASSERT_EQ(named("FullScreen.plist").size(), 1u);
    EXPECT_EQ(node("FullScreen.plist").z, 3);
    EXPECT_FLOAT_EQ(node("FullScreen.plist").x, 320);
    EXPECT_FLOAT_EQ(node("FullScreen.plist").y, 568);

    // Input stays locked for the whole 6.1 s, the back button included.
    waitUntil(w + 3);
    double t = now();
    // Both taps fall under the same lock: no touch line may appear, and no dialog request may
    // reach the host.
    tapCard(cards()[0]);
    tap(kBack[0], kBack[1]);
    EXPECT_FALSE(touchSeenSince(t));
    EXPECT_TRUE(find("host OpenKeyBackDialog", t).empty());

    waitUntil(w + 5.65);
    EXPECT_TRUE(named("Black_Image.png").empty());  // hidden at 5.6 s and removed with it
    const double reset = runUntil("log Akk RandomCard", 0.5);
    // Reset comes 0.25 s before the 6.1 s lock ends, so the new cards pop in while input is still
    // refused.
    EXPECT_NEAR(reset - w, 5.85, 1.5 * kFrame);
    EXPECT_GE(opacityOf("Effect.png"), 220);  // the new cards appear under the glow
    waitUntil(w + 5.95);
    EXPECT_EQ(opacityOf("Effect.png"), 255);
    // The new cards are already dealt, but the lock has 0.05 s left.
    waitUntil(w + 6.05);
    t = now();
    tapCard(cards()[0]);
    EXPECT_FALSE(touchSeenSince(t));
    waitUntil(reset + kPopIn + 2 * kFrame);
    expectDeal(kDeals[1], reset);
    // Halfway through the glow's fade, so the range catches a glow that vanishes at once or
    // lingers.
    waitUntil(w + 6.34);
    EXPECT_GE(opacityOf("Effect.png"), 80);
    EXPECT_LE(opacityOf("Effect.png"), 120);
    waitUntil(w + 6.45);
    EXPECT_EQ(opacityOf("Effect.png"), 0);
    EXPECT_TRUE(node("Effect.png").visible);
    EXPECT_EQ(node("Main_Phone_1.png").actions, 0);
    // With lock, glow and pop-in all over, a card of the new deal must turn.
    t = now();
    tapCard(cards()[0]);
    EXPECT_TRUE(flippedSince(t));
}

TEST_F(CardMemory, BackButtonAsksForTheDialogButNotDuringALock) {
    open(1);
    waitUntil(opened + 0.5);
    double t = now();
    tap(kBack[0], kBack[1]);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", t), 0);
    EXPECT_FALSE(flippedSince(t));
    // Closes the dialog so that the game takes touches again for the second part.
    run("dialog no");
    waitUntil(now() + 0.5);

    tapCard(cards()[0]);
    // Leaves the back button tap well inside the 0.4 s pick lock.
    wait(0.1);
    t = now();
    tap(kBack[0], kBack[1]);  // during the pick's 0.4 s lock
    EXPECT_TRUE(find("host OpenKeyBackDialog", t).empty());

    t = now();
    // Unlike the on-screen button, the back key leads to the loading scene without a dialog
    // answer.
    run("key back");
    EXPECT_GE(first("audio effect stop-all", t), 0);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
}

TEST_F(CardMemory, OpensFromThePickerTableAsGameSeven) {
    open(1);
    // Read after open, so that the scene line it logged does not count and just the one caused by
    // "game 7" can satisfy the check.
    double t = now();
    run("game 7");
    run("frames 2");
    EXPECT_GE(first("scene Card_Memory", t), 0);
    EXPECT_EQ(cards().size(), 4u);
}

}  // namespace
