// Basic value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

// The repeat count that means "until stopped", for repeated actions and scheduled calls alike.
constexpr unsigned kRepeatForever = 4294967295u;

// Point or offset, (0, 0) by default. The plain operators return a new value; the compound ones
// change the vector in place.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison: values reached through different arithmetic may differ in the last bit and
    // compare unequal.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing distances, without the square root.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // (3, 4) becomes (0.6, 0.8). A zero vector stays zero rather than being divided by zero.
    Vec2 normalized() const { float l = length(); return l > 0 ? Vec2(x / l, y / l) : Vec2(); }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

// Width and height, both 0 by default. Negative values are kept as given, and equality is exact.
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};

// Rectangle stored as its minimum corner and its size; the far edges are computed on demand. When
// a negative size puts a maximum below its minimum, containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMinY() const { return origin.y; }
    float getMaxX() const { return origin.x + size.width; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Closed rectangle: edges count as inside, so an empty rectangle still holds its corner.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Shared edges count as overlap, as in containsPoint(): (0, 0, 10, 10) and (10, 0, 5, 5)
    // intersect, though the common part has zero width.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect intersection(const Rect& r) const;
    // Smallest rectangle around both, including the gap between them.
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};

// 8-bit colour without alpha, white by default.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;  // (166, 166, 166), the engine's grey
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};

// 8-bit colour with alpha, opaque white by default.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit, so a Color3B can be passed where a Color4B is wanted; it becomes opaque unless an
    // alpha is given.
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Colour in floats, where 1 matches the 8-bit 255; values outside 0 to 1 are kept as given.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Dividing by 255, not 256, maps full intensity to exactly 1; 166 becomes about 0.651. Being
    // explicit, the change of scale shows at the call.
    explicit Color4F(Color3B c, float a_ = 1.f) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
    explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // (a, b) is where the unit vector along x lands and (c, d) the one along y, so brace lists go
    // column by column. The defaults form the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // With a = d = 2, tx = 10 and the rest 0, (1, 3) becomes (12, 6).
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const;
    // Undoes apply(), rounding aside, when a * d - b * c is not 0; otherwise all six fields come
    // back 0.
    Affine inverse() const;
    static Affine translation(float x, float y) { Affine t; t.tx = x; t.ty = y; return t; }
    static const Affine IDENTITY;
};

// Axis-aligned box of the four transformed corners of a rectangle.
Rect transformRect(const Rect& r, const Affine& t);

// Multiply degrees by this to get radians: 90 gives about 1.5708.
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

}  // namespace eng
