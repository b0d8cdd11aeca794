// A fading ribbon behind a moving node: every move of at least the minimum segment adds a point,
// points fade out over the fade time, and the ribbon is drawn as one textured triangle strip.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

class MotionStreak : public Node {
public:
    static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                const std::string& textureFile);
    MotionStreak();
    ~MotionStreak() override;
    bool init(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
              const std::string& textureFile);

    // Points are kept in the parent's space, so the first position only marks the start.
    void setPosition(const Vec2& p) override;
    using Node::setPosition;
    // Forgets all points; the next position starts a new ribbon.
    void reset();
    size_t getPointCount() const { return _count; }
    Vec2 getPoint(size_t i) const { return _points[(_head + i) % _points.size()].pos; }
    // 1 for a fresh point down to 0 when it has faded.
    float getPointStrength(size_t i) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& transform) override;
    const char* getDescriptionType() const override { return "MotionStreak"; }
    std::string getDescriptionText() const override { return _textureFile; }

private:
    struct Point {
        Vec2 pos;
        float age;
    };
    void addPoint(const Vec2& p);

    float _fadeTime = 1, _minSeg = 0, _halfWidth = 1;
    std::string _textureFile;
    RefPtr<Texture2D> _texture;
    bool _textureLoaded = false;
    bool _hasStart = false;
    // Ring buffer of points, oldest at _head.
    std::vector<Point> _points;
    size_t _head = 0, _count = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace eng
