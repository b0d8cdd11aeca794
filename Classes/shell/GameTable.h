// The one table of the picker's games: number 1..23 -> scene class and factory. A game that is
// not built yet has no factory; opening it changes nothing.
#pragma once
#include <vector>

#include "engine/scene/SceneRegistry.h"

namespace eng {
class Scene;
}

struct GameEntry {
    int number;
    const char* sceneClass;
    eng::SceneRegistry::Factory factory;  // empty until the game exists
};

class GameTable {
public:
    static constexpr int kGameCount = 23;
    // All 23 games, in number order.
    static const std::vector<GameEntry>& games();
    // The entry of game `number`, or null outside 1..23.
    static const GameEntry* find(int number);
    // Makes every existing scene class (shell screens and built games) known by name.
    static void registerScenes();

    // Puts another table in place of the games' while it lives (tests: a game not built yet).
    class Substitute {
    public:
        explicit Substitute(std::vector<GameEntry> table);
        ~Substitute();
        Substitute(const Substitute&) = delete;
        Substitute& operator=(const Substitute&) = delete;

    private:
        std::vector<GameEntry> table_;
        const std::vector<GameEntry>* previous_;
    };
};
