// Small helpers for building scenes from pictures, shared by every screen.
#pragma once
#include <string>

#include "engine/core/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Pictures {
public:
    // A picture name from a pattern with one number, such as "Memory_Card_%d.png".
    static std::string numbered(const char* format, int n);
    // A sprite of `file` at `pos`, added to `parent` at z-order `z`.
    static eng::Sprite* add(eng::Node* parent, const std::string& file, const eng::Vec2& pos, int z = 0);
};
