// "Time for a break": when the play-time limit is reached the game in hand finishes its
// celebration, then this calm screen stays (a sleeping phone, one soft tune, nothing a child can
// use): only the grown-ups' gate, by the cog in its corner, leads on.
#pragma once
#include "Classes/kit/GameFrame.h"

class Break_Screen : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;
    // Shows the break screen; the kit's play time calls it when the limit is reached.
    static void begin();
};
