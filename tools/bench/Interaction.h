// The benchmark's scripted interaction, shared by the tour and the draw-layer dump so their
// figures describe the same frames.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace bench {

// One second of taps over a grid of the screen and a slow drag, the same for every scene.
// Stays clear of the top edge, where the back buttons live. `input` runs one tap or drag
// line, `frames` advances that many frames.
inline void interactOneSecond(const std::function<void(const std::string&)>& input,
                              const std::function<void(int)>& frames, int second) {
    static const float xs[] = {110, 320, 530};
    static const float ys[] = {200, 420, 640, 860};
    for (int k = 0; k < 3; ++k) {
        int i = (second * 3 + k) % 12;
        char buf[96];
        std::snprintf(buf, sizeof buf, "tap %.0f %.0f", xs[i % 3], ys[i / 3]);
        input(buf);
        frames(12);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "drag %d 300 %d 700 0.3", 120 + (second % 4) * 120, 520 - (second % 4) * 120);
    input(buf);
    frames(4);
}

}  // namespace bench
