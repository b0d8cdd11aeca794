// Pixel-exact hit test: does a point of a sprite fall on a visible pixel of its picture?
// The sprite is drawn alone into a shared 1 x 1 target, placed so that the point lands on that
// pixel, and the pixel is read back at once. Costly (a flush and a read-back): touch-began only.
#pragma once
#include <cstdint>

#include "engine/scene/Node.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

class HitDetectHelper {
public:
    // Queues a pixel read of the current render target at its place in the draw order.
    class HitDetectHelperNode : public eng::Node {
    public:
        static HitDetectHelperNode* create(const eng::Vec2& point);
        bool init(const eng::Vec2& point);
        ~HitDetectHelperNode() override = default;

        void reset();
        // Channel 0 red, 1 green, 2 blue, 3 alpha; valid once the pixel was read.
        uint8_t getPixelValue(unsigned index) const;
        void draw(eng::Renderer& renderer, const eng::Affine& transform) override;
        // Runs from the render queue: reads pixelPoint of the bound frame buffer.
        void readPixel();

        virtual bool getPixelRead() const { return pixelRead; }
        virtual void setPixelRead(bool read) { pixelRead = read; }
        virtual const eng::Vec2& getPixelPoint() const { return pixelPoint; }
        virtual void setPixelPoint(const eng::Vec2& point) { pixelPoint = point; }

        const char* getDescriptionType() const override { return "HitDetectHelperNode"; }

    private:
        uint8_t pixel[4] = {0, 0, 0, 0};
        bool pixelRead = false;
        eng::Vec2 pixelPoint;
    };

    HitDetectHelper() = delete;

    // `point` is in the sprite's node space. True when the pixel there is not fully transparent.
    static bool hitTest(eng::Sprite* sprite, const eng::Vec2& point);

    // The shared target and read node (null before the first test).
    static eng::RenderTexture* sharedRenderTexture() { return _sharedRenderTexture; }
    static HitDetectHelperNode* helperNode() { return _helperNode; }

private:
    static eng::RenderTexture* _sharedRenderTexture;
    static HitDetectHelperNode* _helperNode;
};
