/*
 * Holds the fixed list of games and answers lookups by number. games() returns either the built-in
 * table or, while a Substitute lives, that object's table; find() and registerScenes() both go
 * through games(), so they follow the swap. registerScenes() makes the shell screens and the games
 * with a factory known by class name.
 */
#include "Classes/shell/GameTable.h"

#include "Classes/shell/Break_Screen.h"
#include "Classes/shell/GrownUpCorner.h"
#include "Classes/shell/GrownUpGate.h"

#include <utility>

#include "Classes/games/AlphabetViwe/AlphabetViwe.h"
#include "Classes/games/Animal_Jump/Animal_Jump.h"
#include "Classes/games/BalloonView/BalloonView.h"
#include "Classes/games/Calling_Screen/Calling_Screen.h"
#include "Classes/games/Car_Run/Car_Run.h"
#include "Classes/games/Card_Memory/Card_Memory.h"
#include "Classes/games/Chatting/Chatting.h"
#include "Classes/games/Color_Blast/Color_Blast.h"
#include "Classes/games/Color_Sort/Color_Sort.h"
#include "Classes/games/Comper_View/Comper_View.h"
#include "Classes/games/DrawingView/DrawingView.h"
#include "Classes/games/Egg_View/Egg_View.h"
#include "Classes/games/FindShape/FindShape.h"
#include "Classes/games/Fire_Crackers/Fire_Crackers.h"
#include "Classes/games/Fruit_Cut/Fruit_Cut.h"
#include "Classes/games/Hit_Insect/Hit_Insect.h"
#include "Classes/games/Maths_View/Maths_View.h"
#include "Classes/games/Musical_View/Musical_View.h"
#include "Classes/games/OddOneOut/OddOneOut.h"
#include "Classes/games/Pop_It_Play/Pop_It_Play.h"
#include "Classes/games/Shape_View/Shape_View.h"
#include "Classes/games/Tracing/Tracing.h"
#include "Classes/games/Vehicle_Run/Vehicle_Run.h"
#include "Classes/shell/LevelScreen.h"
#include "Classes/shell/Loading_Screen.h"
#include "Classes/shell/MainScreen.h"
#include "Classes/shell/Setting_panel.h"

namespace {
// Null means the built-in table; otherwise it points into a living Substitute, which owns the
// rows.
const std::vector<GameEntry>* substituted = nullptr;
}

// The former pointer is kept before the new one is set, so substitutes can be nested; they must
// end in the reverse order of their creation, or the pointer is put back to a table that is gone.
GameTable::Substitute::Substitute(std::vector<GameEntry> table) : table_(std::move(table)), previous_(substituted) {
    substituted = &table_;
}

GameTable::Substitute::~Substitute() { substituted = previous_; }

// A game issue adds its include above and its factory in its row below.
const std::vector<GameEntry>& GameTable::games() {
    // Tested on each call, ahead of the static table, so a swap works even after the built-in
    // table has been made. References into a substitute's table end with it.
    if (substituted) return *substituted;
    // Built once, on the first call that finds no substitute. Row order matters: find() takes the
    // row at number - 1 and does not compare the number field.
    static const std::vector<GameEntry> table = {
        {1, "Calling_Screen", &Calling_Screen::createScene},
        {2, "AlphabetViwe", &AlphabetViwe::createScene},
        {3, "DrawingView", &DrawingView::createScene},
        {4, "BalloonView", &BalloonView::createScene},
        {5, "Color_Sort", &Color_Sort::createScene},
        {6, "Shape_View", &Shape_View::createScene},
        {7, "Card_Memory", &Card_Memory::createScene},
        {8, "Color_Blast", &Color_Blast::createScene},
        {9, "Chatting", &Chatting::createScene},
        {10, "Tracing", &Tracing::createScene},
        {11, "Musical_View", &Musical_View::createScene},
        {12, "Egg_View", &Egg_View::createScene},
        {13, "OddOneOut", &OddOneOut::createScene},
        {14, "Fire_Crackers", &Fire_Crackers::createScene},
        {15, "Pop_It_Play", &Pop_It_Play::createScene},
        {16, "FindShape", &FindShape::createScene},
        {17, "Vehicle_Run", &Vehicle_Run::createScene},
        {18, "Hit_Insect", &Hit_Insect::createScene},
        {19, "Car_Run", &Car_Run::createScene},
        {20, "Maths_View", &Maths_View::createScene},
        {21, "Comper_View", &Comper_View::createScene},
        {22, "Animal_Jump", &Animal_Jump::createScene},
        {23, "Fruit_Cut", &Fruit_Cut::createScene},
    };
    return table;
}

const GameEntry* GameTable::find(int number) {
    // 0 and 24 give null. Number 10 reads index 9, the Tracing row; a substitute therefore needs
    // its 23 rows in number order too.
    if (number < 1 || number > kGameCount) return nullptr;
    return &games()[static_cast<size_t>(number - 1)];
}

void GameTable::registerScenes() {
    eng::SceneRegistry& registry = eng::SceneRegistry::instance();
    registry.add("MainScreen", &MainScreen::createScene);
    registry.add("Loading_Screen", &Loading_Screen::createScene);
    registry.add("LevelScreen", &LevelScreen::createScene);
    registry.add("Setting_panel", &Setting_panel::createScene);
    registry.add("GrownUpGate", &GrownUpGate::createScene);
    registry.add("GrownUpCorner", &GrownUpCorner::createScene);
    registry.add("Break_Screen", &Break_Screen::createScene);
    // Rows without a factory are passed over, so their names are not registered here.
    for (const GameEntry& entry : games())
        if (entry.factory) registry.add(entry.sceneClass, entry.factory);
}
