#pragma once

namespace eng {

// The back key (Escape, Backspace, the platform back key) is code 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_OTHER = 1000,
};

}  // namespace eng
