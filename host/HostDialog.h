// The host's two dialogs, drawn over the running scene without stopping the frame loop: the
// back dialog (leave this game?) and the exit dialog (leave the app?), whose Yes a grown-up
// must hold for two seconds so a child does not leave by accident.
#pragma once
#include <functional>

namespace eng {
class Node;
class Label;
class Sprite;
}  // namespace eng

namespace host {

class HostDialog {
public:
    enum class Kind { Back, Exit };
    using Answer = std::function<void(Kind kind, bool yes)>;
    ~HostDialog();
    void setOnAnswer(Answer a) { _onAnswer = std::move(a); }
    // Shown over the running scene; a dialog closed and opened again answers as the first time.
    void open(Kind kind);
    void close();
    // Closes and answers as its buttons do (a script's answer without a finger).
    void answer(bool yes);
    bool isOpen() const { return _open; }
    Kind kind() const { return _kind; }
    static constexpr float kExitHoldSeconds = 2.0f;

private:
    void build();
    void fitToScreen();
    eng::Node* _root = nullptr;
    eng::Node* _box = nullptr;  // panel and buttons, kept to the design's aspect
    eng::Label* _title = nullptr;
    eng::Label* _hint = nullptr;
    eng::Sprite* _yes = nullptr;
    eng::Sprite* _no = nullptr;
    bool _open = false;
    Kind _kind = Kind::Back;
    float _held = -1;  // seconds Yes has been held, -1 when it is not pressed
    int _yesFinger = -1, _noFinger = -1;  // the touch pressing each button
    Answer _onAnswer;
};

// The phone's back key pressed and released, as the host delivers it.
void pressBackKey();

}  // namespace host
