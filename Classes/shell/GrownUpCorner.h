// The grown-ups' corner, reached through the gate: the volume of music, sound effects and spoken
// words with one mute for all, the games the picker shows, a play-time limit, the locked full
// screen for the next start, what the game is, and leaving it. Big targets inside the phone's
// screen; every change is applied and stored at once. The back arrow or key leads to the title.
#pragma once
#include <string>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Node;
namespace ui {
class Button;
}
}  // namespace eng

class GrownUpCorner : public GameFrame {
public:
    enum class Page { Main, Games, About };
    static eng::Scene* createScene();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    void show(Page page);
    static constexpr int kGameTileTagBase = 5100;  // + game number, on the games page

private:
    void buildMain();
    void buildGames();
    void buildAbout();
    void refresh();
    void leave();

    eng::Node* _pages[3] = {};
    eng::Label* _music = nullptr;
    eng::Label* _effects = nullptr;
    eng::Label* _voice = nullptr;
    eng::Label* _mute = nullptr;
    eng::Label* _limit = nullptr;
    eng::Label* _lock = nullptr;
    eng::Label* _shown = nullptr;
};
