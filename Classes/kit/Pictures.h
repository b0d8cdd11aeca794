// Small helpers for building scenes from pictures, shared by every screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class Node;
class Sprite;
class Texture2D;
}  // namespace eng

class Pictures {
public:
    // A picture name from a pattern with one number, such as "Memory_Card_%d.png".
    static std::string numbered(const char* format, int n);
    // A sprite of `file` at `pos`, added to `parent` at z-order `z`.
    static eng::Sprite* add(eng::Node* parent, const std::string& file, const eng::Vec2& pos, int z = 0);
    // Starts decoding pictures a game will show soon on a worker thread, so showing them later
    // (the next round's, a chosen letter's) only uploads them.
    static void prefetch(const std::vector<std::string>& files);
    // Loads a picture now that the scene will show later in its build: a large one decoded
    // before the scene's other pictures are loaded costs less at the peak of the load.
    static void loadEarly(const std::string& file);
};

// Pictures kept loaded for as long as their holder (a scene's member) lives, so that showing
// one later, on a tap or a spawn, costs no load in that frame.
class HeldPictures {
public:
    HeldPictures() = default;
    HeldPictures(const HeldPictures&) = delete;
    HeldPictures& operator=(const HeldPictures&) = delete;
    ~HeldPictures();
    void hold(const std::string& file);

private:
    std::vector<eng::Texture2D*> _held;
};
