// Device services: vibration. The host may supply a real vibrator; otherwise a log line says so.
#pragma once
#include <functional>

namespace eng {

class Device {
public:
    static void vibrate(float seconds);
    static void setVibrator(std::function<void(float)> v);
};

}  // namespace eng
