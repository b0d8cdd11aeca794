// Game 1: a pretend dial pad. Number keys speak their digit and fill a four-digit display,
// the contact key rings a cartoon caller who then talks in a loop, and when the pad is left
// alone the phone rings by itself (answer or decline) or pops up a message that opens the chat.
#pragma once
#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Layer;
class Sprite;
}  // namespace eng

class Calling_Screen : public GameFrame {
public:
    static eng::Scene* createScene();
    ~Calling_Screen() override;
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The idle tick, every 1.8 s while no pop-up is open.
    void Reset_Number(float dt);
    // The talking loop of an answered or outgoing call.
    void Call_Start(float dt);
    // Ends any call and closes the pop-up.
    void Call_Cut();
    // Closes the message pop-up.
    void Mess_Reject();
    // Opens the chat screen.
    void Gomessage(float dt);

    static constexpr float kTickInterval = 1.8f;
    static constexpr float kTalkDelay = 4.0f;

private:
    void buildDisplay();
    void buildKeys();
    void buildPopUp();
    void popInKeys();
    void startTick();

    void startIncomingCall();
    void startIncomingMessage();
    void openPopUp();
    bool popUpButtonHit(eng::Sprite* button, const eng::Vec2& popUpPoint) const;
    void tapPopUp();
    void endCallWith(eng::Sprite* button);
    void answerCall();
    void tapMessage();
    void closeMessage();

    void tapKeys();
    void pressDigit(int digit);
    void startOutgoingCall();
    void clearDisplay();
    void deselectKey();
    void fadeOutDigits();

    int Digits[5] = {};       // slots 1..4
    int Next_Slot = 1;        // 5 = display full
    int Selected_Key = -1;
    bool PopUp_Open = false;
    int Quiet_Ticks = 0;
    int Idle_Ticks = 0;
    unsigned Sound_Id = 0;

    eng::Sprite* Call_Bar = nullptr;
    eng::Sprite* Display = nullptr;
    eng::Label* Digit_Label[5] = {};  // slots 1..4
    eng::Sprite* Display_Frame = nullptr;
    eng::Sprite* Keys[10] = {};
    eng::Label* Key_Label[10] = {};
    eng::Sprite* Contact_Key = nullptr;
    eng::Sprite* Clear_Key = nullptr;
    eng::Sprite* Dim_Overlay = nullptr;
    eng::Layer* PopUp = nullptr;
    eng::Sprite* Pop_Back = nullptr;
    eng::Sprite* Caller = nullptr;
    eng::Sprite* Eyes_Open = nullptr;
    eng::Sprite* Eyes_Closed = nullptr;
    eng::Sprite* Call_Header = nullptr;
    eng::Sprite* Dial_Waves = nullptr;
    eng::Sprite* Pop_Panel = nullptr;
    eng::Sprite* Pop_Frame = nullptr;
    eng::Sprite* Hang_Up = nullptr;
    eng::Sprite* Answer = nullptr;
    eng::Sprite* Answer_Inner = nullptr;
    eng::Sprite* Decline = nullptr;
    eng::Sprite* Decline_Inner = nullptr;
    eng::Sprite* Message = nullptr;
    eng::Sprite* Mess_Close = nullptr;
};
