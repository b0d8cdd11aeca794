/*
 * Defines the shared constants and the rectangle and transform arithmetic. Transforms combine and
 * invert as 2x3 matrices, and transformRect() carries a rectangle through one by way of its
 * corners.
 */
#include "engine/core/Types.h"

#include <algorithm>

namespace eng {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Affine Affine::IDENTITY{};

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
    // Touching edges pass this test and give a rectangle of zero width or height; a gap gives
    // ZERO.
    if (x1 < x0 || y1 < y0) return Rect::ZERO;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWithRect(const Rect& r) const {
    // Empty rectangles are not skipped: ZERO joined with (10, 10, 5, 5) gives (0, 0, 15, 15).
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The offset of o goes through this transform's linear part: scale 2 times translation 10
    // moves by 20, the reverse order by 10.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the zero result sends every point to (0,
    // 0).
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
    float inv = 1.f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect transformRect(const Rect& r, const Affine& t) {
    // Rotation or mirroring can make any corner the extreme one, so all four are compared:
    // mirroring x turns (0, 0, 4, 2) into (-4, 0, 4, 2).
    Vec2 p[4] = {t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
                 t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
