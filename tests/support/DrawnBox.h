// Where a dumped node's picture is drawn: its opaque pixels' extent, in its parent's coordinates.
#pragma once
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Types.h"
#include "support/DumpNode.h"
#include "support/PictureAlpha.h"

// Scans the picture for pixels with non-zero alpha, then scales and shifts their extent by the
// node's position, anchor and scale.
inline eng::Rect drawnBox(const DumpNode& n) {
    PictureAlpha a;
    EXPECT_TRUE(a.load(n.name)) << n.name;
    // Inverted start values, so the first opaque pixel sets all four bounds.
    int x0 = a.width(), x1 = -1, y0 = a.height(), y1 = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(float(x), float(y))) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // The node's position is its anchor point; x 100, anchor 0.5, width 40, scale 2 give left 60.
    const float left = n.x - n.anchorX * n.width * n.scaleX, bottom = n.y - n.anchorY * n.height * n.scaleY;
    // Both bounds are inclusive, hence the + 1: columns 3 to 5 span 3 pixels.
    return {left + float(x0) * n.scaleX, bottom + float(y0) * n.scaleY, float(x1 + 1 - x0) * n.scaleX,
            float(y1 + 1 - y0) * n.scaleY};
}
