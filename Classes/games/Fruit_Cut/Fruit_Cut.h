// Game 23: nine fruit buttons; the chosen fruit grows in inside a glass box, is named and its
// name pops in letter by letter. A tap cuts it with a blade stroke into four quarters that
// tumble under gravity inside the box; a tap on a quarter tosses it up and names the fruit
// again, and so does a tap on the name. Free play: no score, no celebration.
#pragma once
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class MotionStreak;
class Node;
class Sprite;
}  // namespace eng

class Fruit_Cut : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    static constexpr int kFruits = 9;
    static constexpr int kFirstTag = 501;
    static constexpr float kGravity = -900.f;
    static constexpr float kFruitY = 720.f;
    static constexpr float kStrokeTime = 0.1f;  // each of the blade's two strokes
    static const eng::Vec2 kBoxPos;
    static const eng::Size kBoxSize;
    static eng::Vec2 buttonPos(int k);

    int selectedFruit() const { return Selected_Fruit; }
    bool isCut() const { return Is_Cut; }
    int nextTag() const { return Fruit_Tag; }

private:
    void chooseFruit(int c);
    void cut(eng::Sprite* fruit);
    void toss(eng::Sprite* quarter);
    void sayName();
    // The large fruit or the quarters: sprite children tagged 501 .. Fruit_Tag - 1.
    eng::Sprite* pieceWithTag(int tag) const;

    eng::Sprite* Play_Bg = nullptr;
    eng::Sprite* Buttons[kFruits + 1] = {};  // 1-based
    eng::MotionStreak* Blades[2] = {};  // the horizontal stroke, then the vertical one
    eng::Node* Box = nullptr;
    eng::Label* Name_Label = nullptr;

    std::vector<std::string> Fruit_Names;
    int Selected_Fruit = 0;
    bool Is_Cut = false;
    int Fruit_Tag = kFirstTag;
    int Live_Tag = kFirstTag;  // lowest tag that may still be in the scene
    unsigned Name_Sound = 0;
};
