/*
 * Answers whether a sprite shows anything at a point by drawing it into a one-pixel target and
 * reading that pixel back. hitTest builds the target and the read node on first use and keeps both
 * in statics, so every later test shares them. One test moves the sprite, queues its drawing and
 * then the read, restores the sprite, and flushes the renderer so that the pixel is filled before
 * the channels are looked at.
 */
#include "Classes/kit/HitDetectHelper.h"

#include <GLES2/gl2.h>

#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/core/Trace.h"

eng::RenderTexture* HitDetectHelper::_sharedRenderTexture = nullptr;
HitDetectHelper::HitDetectHelperNode* HitDetectHelper::_helperNode = nullptr;

HitDetectHelper::HitDetectHelperNode* HitDetectHelper::HitDetectHelperNode::create(const eng::Vec2& point) {
    // The node comes back autoreleased, so a caller that keeps it past the current pool has to
    // retain it, as hitTest does.
    auto* node = new HitDetectHelperNode();
    if (node->init(point)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool HitDetectHelper::HitDetectHelperNode::init(const eng::Vec2& point) {
    if (!eng::Node::init()) return false;
    pixelPoint = point;
    // Starts in the unread state with all four channels at 0, the same state a reused node gets
    // before each test.
    reset();
    return true;
}

void HitDetectHelper::HitDetectHelperNode::reset() {
    pixelRead = false;
    for (uint8_t& channel : pixel) channel = 0;
}

uint8_t HitDetectHelper::HitDetectHelperNode::getPixelValue(unsigned index) const {
    if (!pixelRead) eng::assertLog("getPixelValue", "Pixel not read yet.");
    // An index above 3 gives 0 instead of reading past the four-byte array.
    if (index > 3) {
        eng::assertLog("getPixelValue", "Out of bounds.");
        return 0;
    }
    return pixel[index];
}

void HitDetectHelper::HitDetectHelperNode::draw(eng::Renderer& renderer, const eng::Affine&) {
    // Nothing is drawn: the command only reads back what the commands before it drew.
    renderer.addCustom([](void* self) { static_cast<HitDetectHelperNode*>(self)->readPixel(); }, this);
}

void HitDetectHelper::HitDetectHelperNode::readPixel() {
    pixelRead = true;
    // One RGBA pixel of unsigned bytes is 4 bytes, exactly the size of `pixel`; alignment 1 asks
    // for no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(GLint(pixelPoint.x), GLint(pixelPoint.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool HitDetectHelper::hitTest(eng::Sprite* sprite, const eng::Vec2& point) {
    // A null sprite counts as a miss.
    if (!sprite) return false;
    eng::Renderer& renderer = eng::Renderer::instance();
    if (!_sharedRenderTexture) {
        eng::RenderTexture* target = eng::RenderTexture::create(1, 1);
        if (!target) return false;  // already reported by the engine; nothing can be hit
        // The static is set only after create succeeded, so a failed attempt leaves it null and
        // the next test tries again.
        _sharedRenderTexture = target;
        _sharedRenderTexture->retain();
        // The window maps onto the viewport from pixel (0, 0), so the one pixel receives
        // whatever is drawn at the world origin, under the screen's own projection.
        eng::Director* director = eng::Director::getInstance();
        eng::Size points = director->getWinSize();
        eng::Size pixels = director->getWinSizeInPixels();
        _sharedRenderTexture->setKeepMatrix(true);
        _sharedRenderTexture->setVirtualViewport(eng::Vec2::ZERO, eng::Rect(0, 0, points.width, points.height),
                                                 eng::Rect(0, 0, pixels.width, pixels.height));
        _sharedRenderTexture->setAutoDraw(false);
    }
    if (_helperNode) {
        // Clears the previous test's channels, which could otherwise pass for a hit in this one.
        _helperNode->reset();
    } else {
        _helperNode = HitDetectHelperNode::create(eng::Vec2::ZERO);
        if (!_helperNode) return false;
        _helperNode->retain();
    }

    // Starting from all zeros means that a channel other than 0 comes from the sprite.
    _sharedRenderTexture->beginWithClear(0, 0, 0, 0);

    // The engine has no sprite batches, so every sprite can be drawn alone as it is.
    const eng::Vec2 position = sprite->getPosition();
    const eng::Vec2 anchor = sprite->getAnchorPoint();
    const float rotationX = sprite->getRotationSkewX();
    const float rotationY = sprite->getRotationSkewY();
    const float skewX = sprite->getSkewX();
    const float skewY = sprite->getSkewY();

    // With the anchor at the corner and a point of (30, 12), the corner goes to (-30, -12), which
    // shifts the picture towards the world origin where the single pixel is.
    sprite->setAnchorPoint(eng::Vec2::ZERO);
    sprite->setPosition(-point.x, -point.y);
    // A turn or skew would swing the picture about that corner and bring a different part of it
    // onto the pixel.
    sprite->setRotationSkewX(0);
    sprite->setRotationSkewY(0);
    sprite->setSkewX(0);
    sprite->setSkewY(0);

    // The sprite must be queued before the read node, because the read sees only what earlier
    // commands drew.
    sprite->visitAlone(renderer);
    _helperNode->visitAlone(renderer);

    // No return lies between the changes and this point, so the saved placement is put back on
    // hits and misses alike.
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setRotationSkewX(rotationX);
    sprite->setRotationSkewY(rotationY);
    sprite->setSkewX(skewX);
    sprite->setSkewY(skewY);

    _sharedRenderTexture->end();
    // Runs the queued commands now; the loop below needs readPixel to have happened.
    renderer.flush();

    // One channel is enough: (0, 0, 0, 12) is a hit, (0, 0, 0, 0) a miss.
    for (unsigned channel = 0; channel < 4; ++channel)
        if (_helperNode->getPixelValue(channel) != 0) return true;
    return false;
}
