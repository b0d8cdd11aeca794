// The way to the grown-ups' corner, by touch alone and not by chance: a small grey cog in a
// screen's top corner held still for 3 s (a toddler taps and lets go, and the title's own long
// press lasts well under a second), then a sum written in words and digits ("Tap seven plus
// five: 7 + 5") answered on one of four number keys. Letting go early changes nothing; a wrong
// key, the back key or 15 s without an answer lead back to the title.
#pragma once
#include <string>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Node;
}

class GrownUpGate : public GameFrame {
public:
    static constexpr float kHoldSeconds = 3.f;
    static constexpr float kAnswerSeconds = 15.f;
    static constexpr int kKeys = 4;
    // The cog where it is out of a child's way; held kHoldSeconds it opens the gate.
    static void addEntry(eng::Node* screen, const eng::Vec2& at);
    // A line of the grown-ups' screens: plum text in the house font.
    static eng::Label* addText(eng::Node* parent, const std::string& s, float size, const eng::Vec2& at);

    static eng::Scene* createScene();
    bool init() override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

private:
    void answer(int value);
    int _right = 0;
};
