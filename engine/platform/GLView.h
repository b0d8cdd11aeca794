// The window's drawable: the real screen (frame) size in pixels and the design resolution that
// is stretched onto it. The host provides the concrete view (window or off-screen surface).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT };  // stretch to fill, x and y independently

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class GLView : public Ref {
public:
    // Makes a view through the host's factory (null when the host has none).
    static GLView* create(const std::string& name);
    using Factory = std::function<GLView*(const std::string&)>;
    static void setFactory(Factory f);
    static void setGLContextAttrs(const GLContextAttrs& a);
    static GLContextAttrs getGLContextAttrs();

    virtual void swapBuffers() {}
    virtual bool isOpenGLReady() { return true; }

    void setFrameSize(float w, float h);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Window (view) pixels, origin top-left, to design units, origin bottom-left.
    Vec2 viewToGL(const Vec2& p) const;
    Vec2 glToView(const Vec2& p) const;
    // Design units per pixel; render targets sized in design units use it.
    float getContentScaleFactor() const { return 1.f; }
    bool hasDesignResolution() const { return _hasDesign; }

protected:
    Size _frameSize{640, 1136};
    Size _designSize{640, 1136};
    bool _hasDesign = false;
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace eng
