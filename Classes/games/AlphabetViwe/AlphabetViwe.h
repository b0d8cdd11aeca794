// Game 2: the A-to-Z board. A scrolling grid of 26 letter buttons under a display panel;
// choosing a letter shows it large with a picture and its word, and says letter, "is for",
// word. A case button switches every label between capitals and small letters; the big letter
// and the picture say their sound again when tapped. No win.
// State on the sprites: the case button's opacity 254 means inactive (nothing chosen yet), its
// tag 5 that it has been woken.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Ref;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace eng

class AlphabetViwe : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Runs the letter list up to its top (once, just after entry).
    void SetScroll();
    // Touch events of the letter buttons; only a finished tap acts.
    void buttonPressed(eng::Ref* sender, int eventType);
    // Shows the current letter in the display panel and says it.
    void SetScreen();

    static constexpr int kLetters = 26;
    static constexpr int kButtonTag = 100;  // letter i (1..26) is tag 100 + i
    static constexpr int kCaseButtonAwake = 5;
    static constexpr uint8_t kCaseInactive = 254;
    static constexpr int kCapitals = 1;
    static constexpr int kSmallLetters = 2;
    // Slots of the chain letter, "is for", word.
    static constexpr float kLetterSlot = 0.65f;
    static constexpr float kIsForSlot = 0.68f;
    static constexpr float kWordSlot = 0.75f;
    // Words too long for their slot end the chain, so they play out.
    static constexpr float kWholeWordSlot = 1.1f;

    // The words as the table gives them (index 1..26), and the slot of each one's sound.
    static const char* wordOf(int index);
    static float wordSlotOf(int index);

private:
    void buildLetterButton(int i);
    void markButton(int index, bool chosen);
    void tapCaseButton();
    void tapObject();
    void tapBigLetter();
    // Word `index` and the big letter in the current case.
    void applyCase(int index);
    static std::string letterText(int index, int caseMode);

    std::array<std::string, kLetters + 1> Words;  // 1-based, converted in place by the case
    int Letter_Index = 1;
    int Selected_Index = 0;
    int Case_Mode = kCapitals;
    unsigned Word_Sound_Id = 0;
    unsigned Case_Sound_Id = 0;

    std::array<eng::ui::Button*, kLetters + 1> Letter_Btn{};  // 1-based
    std::array<eng::Label*, kLetters + 1> Letter_Lbl{};       // 1-based
    eng::Sprite* Display_Panel = nullptr;
    eng::Sprite* Object_Pic = nullptr;
    eng::Sprite* Case_Btn = nullptr;
    eng::Label* Big_Letter = nullptr;
    eng::Label* Word_Lbl = nullptr;
    eng::ui::ScrollView* Letter_List = nullptr;
};
