// Fixture for the memory cards: opens the game with a chosen seed, reads the cards of the deal
// from dump lines (picture from the tag, face from the child tagged 1) and taps them.
#pragma once
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/GameSceneTest.h"

using MemNode = DumpNode;

struct MemCard {
    MemNode node;
    int picture = 0;
    bool faceVisible = false;
    std::string object;  // picture file on the face
    int shadowZ = 0;
    bool hasShadow = false;
};

class CardMemoryTest : public GameSceneTest {
protected:
    // The exact frame length: these tests step to frame times built from it.
    static constexpr double kFrame = 1.0 / 60;
    static constexpr float kCardHeight = 260;

    using GameSceneTest::open;
    void open(unsigned long long seed = 1) { open("Card_Memory", seed); }

    // The cards of the deal in creation order (card 1 first): the card backs on the layer.
    std::vector<MemCard> cards() {
        static const std::regex back(R"(Memory_Card_\d\.png)");
        std::vector<MemNode> all = nodes();
        std::vector<MemCard> r;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].depth != 2 || !std::regex_match(all[i].name, back)) continue;
            MemCard c;
            c.node = all[i];
            c.picture = all[i].tag <= 200 ? all[i].tag - 100 : all[i].tag - 200;
            for (size_t k = i + 1; k < all.size() && all[k].depth > 2; ++k) {
                if (all[k].depth == 3 && all[k].name == "Memory_Card_Shadow.png") {
                    c.hasShadow = true;
                    c.shadowZ = all[k].z;
                }
                if (all[k].depth == 3 && all[k].name == "Memory_Card.png" && all[k].tag == 1) c.faceVisible = all[k].visible;
                if (all[k].depth == 4) c.object = all[k].name;
            }
            r.push_back(c);
        }
        return r;
    }
    // A card by its (unique) position.
    MemCard cardAt(float x, float y) {
        for (const MemCard& c : cards())
            if (std::abs(c.node.x - x) < 0.01f && std::abs(c.node.y - y) < 0.01f) return c;
        ADD_FAILURE() << "no card at " << x << "," << y;
        return {};
    }

    // Taps the middle of the card's picture (the card hangs from its anchor at 0.8 height).
    void tapCard(const MemCard& c) {
        const float scale = std::abs(c.node.scaleY);
        tap(c.node.x, c.node.y - (c.node.anchorY - 0.5f) * kCardHeight * scale);
    }

    // Pairs of cards with the same picture, from the dump.
    std::vector<std::pair<MemCard, MemCard>> pairs() {
        std::map<int, std::vector<MemCard>> byPicture;
        for (const MemCard& c : cards()) byPicture[c.picture].push_back(c);
        std::vector<std::pair<MemCard, MemCard>> r;
        for (auto& [picture, two] : byPicture) {
            EXPECT_EQ(two.size(), 2u) << "picture " << picture;
            if (two.size() == 2) r.emplace_back(two[0], two[1]);
        }
        return r;
    }
    // Turns one pair and waits until its match is over (pick lock, Check, match lock).
    void matchPair(const std::pair<MemCard, MemCard>& p) {
        tapCard(p.first);
        wait(0.45);
        tapCard(p.second);
        wait(0.46 + 0.4);
    }
    // Finds every pair of the deal; returns the time of the last pick's Check.
    double solveDeal() {
        auto all = pairs();
        for (const auto& p : all) matchPair(p);
        return first("audio effect play \"right_answer.mp3\"", now() - 0.9);
    }

};
