/*
 * Maps between window pixels and design units, and makes views through a factory the host sets.
 * The two scales are pixels per design unit, and setFrameSize recomputes them once a design
 * resolution exists.
 */
#include "engine/platform/GLView.h"

namespace eng {

namespace {
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
GLContextAttrs& contextAttrs() {
    static GLContextAttrs a;
    return a;
}
}  // namespace

GLView* GLView::create(const std::string& name) { return factory() ? factory()(name) : nullptr; }
void GLView::setFactory(Factory f) { factory() = std::move(f); }
void GLView::setGLContextAttrs(const GLContextAttrs& a) { contextAttrs() = a; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(float w, float h) {
    _frameSize = Size(w, h);
    if (_hasDesign) setDesignResolutionSize(_designSize.width, _designSize.height, ResolutionPolicy::EXACT_FIT);
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    // A zero size would make the scales infinite, so the earlier resolution stays.
    if (w <= 0 || h <= 0) return;
    _designSize = Size(w, h);
    _hasDesign = true;
    _scaleX = _frameSize.width / w;
    _scaleY = _frameSize.height / h;
}

Vec2 GLView::viewToGL(const Vec2& p) const {
    if (!_hasDesign) return Vec2(p.x, _frameSize.height - p.y);
    // Flip y in pixels before scaling: with a 1280 x 720 frame and a 640 x 360 design, view point
    // (100, 20) becomes (50, 350).
    return Vec2(p.x / _scaleX, (_frameSize.height - p.y) / _scaleY);
}

Vec2 GLView::glToView(const Vec2& p) const {
    if (!_hasDesign) return Vec2(p.x, _frameSize.height - p.y);
    return Vec2(p.x * _scaleX, _frameSize.height - p.y * _scaleY);
}

}  // namespace eng
