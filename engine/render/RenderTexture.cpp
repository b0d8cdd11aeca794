/*
 * Drawing into a texture is queued, not done at once: begin and end put custom commands in the
 * renderer's queue, and when it flushes, onBegin points GL at this object's framebuffer and onEnd
 * restores what was bound before. What is queued between the two therefore lands in the texture.
 * At queue time end also collects the bounds of that drawing into the painted state, which visit
 * reads to draw only that part of the texture through the inner sprite. Each begin needs its end:
 * the object holds a reference to itself from one to the other.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The target comes back autoreleased, so a caller who keeps it must retain it. A failed init gives
// nullptr.
RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

RenderTexture::RenderTexture() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

// Each handle is tested because init can stop halfway, leaving some of them unset.
RenderTexture::~RenderTexture() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    float scale = 1.f;
    if (auto* v = Director::getInstance()->getOpenGLView()) scale = v->getContentScaleFactor();
    // Fractions of a pixel are cut off: 101 units at a scale of 1.5 make 151 pixels, not 152.
    _pixelsW = int(float(width) * scale);
    _pixelsH = int(float(height) * scale);
    _texture = new Texture2D();
    if (!_texture->initEmpty(_pixelsW, _pixelsH)) {
        reportError("cannot create a %d x %d render target", width, height);
        return false;
    }
    _texture->setFlippedVertically(true);
    GLint old = 0;
    // Init may run while another framebuffer is bound, so the binding is saved here and put back
    // before the completeness result is acted on.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glGenFramebuffers(1, &_fbo);
    Renderer& renderer = Renderer::instance();
    renderer.bindFramebuffer(_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    renderer.bindFramebuffer(GLuint(old));
    if (!complete) {
        reportError("render target %d x %d is incomplete", width, height);
        return false;
    }
    _sprite = Sprite::createWithTexture(_texture);
    _sprite->retain();
    _sprite->setPosition(float(width) * 0.5f, float(height) * 0.5f);
    // Starts as the whole texture, so visit leaves the sprite alone until a different part has to
    // be shown.
    _shownRect = Rect(0, 0, float(_pixelsW), float(_pixelsH));
    setContentSize(Size(float(width), float(height)));
    // Transparent from the start: the texture went up as zeros. Not cleared as well: after a
    // target's first clear the software driver kept the pictures drawn on screen next alive
    // once they were deleted (6 MB of the drawing board's after a visit).
    return true;
}

// Only stored here. onBegin reads the values when the queue is flushed, so they must still hold
// then.
void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _virtualViewport = true;
    _rtBegin = rtBegin;
    _fullRect = fullRect;
    _fullViewport = fullViewport;
}

// The saved state lives in the object, one set per target: a target may be begun inside another
// one, but not inside itself.
void RenderTexture::onBegin() {
    Renderer& r = Renderer::instance();
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    _oldFbo = unsigned(old);
    r.getViewport(_oldViewport);
    r.getProjectionOrtho(_oldProjW, _oldProjH);
    r.bindFramebuffer(_fbo);
    if (_virtualViewport) {
        // With a 480 point wide fullRect on a 960 pixel viewport sx is 2, and an rtBegin.x of 100
        // moves the viewport to -200, so the window's point 100 falls on the target's column 0. An
        // empty fullRect counts as scale 1.
        float sx = _fullRect.size.width > 0 ? _fullViewport.size.width / _fullRect.size.width : 1.f;
        float sy = _fullRect.size.height > 0 ? _fullViewport.size.height / _fullRect.size.height : 1.f;
        r.setViewport(int(-_rtBegin.x * sx), int(-_rtBegin.y * sy), int(_fullViewport.size.width),
                      int(_fullViewport.size.height));
    } else {
        r.setViewport(0, 0, _pixelsW, _pixelsH);
    }
    // Keep-matrix: draw with the projection current at begin (the screen's).
    if (!_keepMatrix) r.setProjectionOrtho(_contentSize.width, _contentSize.height);
    if (_clearOnBegin) {
        _clearOnBegin = false;
        r.clear(_clearColor);
    }
}

void RenderTexture::onEnd() {
    Renderer& r = Renderer::instance();
    r.bindFramebuffer(_oldFbo);
    r.setViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    r.setProjectionOrtho(_oldProjW, _oldProjH);
}

void RenderTexture::onClear() { Renderer::instance().clear(_clearColor); }

void RenderTexture::begin() {
    retain();  // alive until its end command has run
    Renderer::instance().beginTarget();
    Renderer::instance().addCustom([](void* self) { static_cast<RenderTexture*>(self)->onBegin(); }, this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Clearing to all zeros leaves nothing to show. Any other colour, even (0, 0, 0, 0.5), shows
    // over the whole target.
    _painted = r == 0 && g == 0 && b == 0 && a == 0 ? Painted::Nothing : Painted::All;
    _clearColor = Color4F(r, g, b, a);
    Renderer::instance().addCustom([](void* self) { static_cast<RenderTexture*>(self)->onClear(); }, this);
}

// Grows over successive passes, since the target keeps its pixels until it is cleared. After
// Nothing the old rectangle is stale, so it is replaced rather than joined.
void RenderTexture::notePainted(const Rect& r) {
    if (_painted == Painted::All) return;
    _paintedRect = _painted == Painted::Nothing ? r : _paintedRect.unionWithRect(r);
    _painted = Painted::Part;
}

void RenderTexture::end() {
    Rect bounds;
    if (Renderer::instance().endTarget(bounds)) {
        // With its own projection, queued units are the target's units; otherwise the mapping
        // is the caller's, so count the whole target as painted.
        if (_keepMatrix || _virtualViewport) _painted = Painted::All;
        else notePainted(bounds);
    }
    // The release pairs with begin's retain and comes last, as it may delete the object.
    Renderer::instance().addCustom(
        [](void* self) {
            auto* rt = static_cast<RenderTexture*>(self);
            rt->onEnd();
            rt->release();
        },
        this);
}

// Queued like other drawing: the pixels change at the renderer's next flush.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// `out` must hold w * h * 4 bytes. A region reaching outside the target is refused before anything
// is flushed.
bool RenderTexture::readPixels(int x, int y, int w, int h, unsigned char* out) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _pixelsW || y + h > _pixelsH) return false;
    Renderer& r = Renderer::instance();
    r.flush();
    // Asked for after the flush, whose custom commands can change the binding.
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    r.bindFramebuffer(_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    r.bindFramebuffer(GLuint(old));
    return true;
}

void RenderTexture::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!_visible) return;
    // The texture's sprite draws as this node's content; children follow as usual.
    Affine world = parentTransform * getNodeToParentTransform();
    if (_painted != Painted::Nothing) {
        // Only the painted part of the texture, in whole pixels with a margin for filtering:
        // the rest is transparent and would add nothing but fill.
        Rect shown(0, 0, float(_pixelsW), float(_pixelsH));
        const float scale = _contentSize.width > 0 ? float(_pixelsW) / _contentSize.width : 1.f;
        if (_painted == Painted::Part) {
            // Painted units 10 to 20 at scale 2 give pixels 18 to 42: 20 and 40, widened by two
            // and kept inside the texture.
            const float x0 = std::max(0.f, std::floor(_paintedRect.getMinX() * scale) - 2);
            const float x1 = std::min(float(_pixelsW), std::ceil(_paintedRect.getMaxX() * scale) + 2);
            const float y0 = std::max(0.f, std::floor(_paintedRect.getMinY() * scale) - 2);
            const float y1 = std::min(float(_pixelsH), std::ceil(_paintedRect.getMaxY() * scale) + 2);
            // Texture rectangles count rows from the top.
            shown = x1 > x0 && y1 > y0 ? Rect(x0, float(_pixelsH) - y1, x1 - x0, y1 - y0) : Rect();
        }
        if (!(shown.origin == _shownRect.origin && shown.size == _shownRect.size)) {
            _shownRect = shown;
            _sprite->setTextureRect(shown);
            // Places the sprite by its middle, turning rows from the top into units from the
            // bottom: with 200 pixel rows, scale 2 and a part whose middle is row 50, y is (200 -
            // 50) / 2 = 75.
            _sprite->setPosition((shown.getMidX()) / scale, (float(_pixelsH) - shown.getMidY()) / scale);
        }
        _sprite->setOpacity(_displayedOpacity);
        // The part is empty when everything painted fell outside the target. The children are
        // still visited.
        if (shown.size.width > 0) _sprite->visit(renderer, world, true);
    }
    for (Node* c : _children) c->visit(renderer, world, true);
    (void)parentDirty;
}

}  // namespace eng
