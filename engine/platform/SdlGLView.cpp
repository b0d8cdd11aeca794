/*
 * Opens an SDL window with an OpenGL ES 2 context and exposes it as a GLView. Creation goes from
 * video subsystem to attributes, window and context, and a failure returns null after undoing the
 * window if there is one. The frame size comes from the drawable, and readFramebuffer relies on it
 * for the area it reads.
 */
#include "engine/platform/SdlGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

namespace eng {

SdlGLView* SdlGLView::create(const std::string& title, int width, int height, bool hidden, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    GLContextAttrs a = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
#ifdef __EMSCRIPTEN__
    // A tablet's browser counts two or three pixels to a point; the phone is drawn at full detail.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        if (error) *error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, ctx);
    // A hidden view does not wait for the display's refresh; a visible one swaps in step with it.
    SDL_GL_SetSwapInterval(hidden ? 0 : 1);
    auto* v = new SdlGLView();
    v->_window = w;
    v->_context = ctx;
    int dw = width, dh = height;
    // On a high-density display the drawable can have more pixels than the window size asked for,
    // and GL works in drawable pixels.
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    v->setFrameSize(float(dw), float(dh));
    return v;
}

SdlGLView::~SdlGLView() {
    // The context goes before the window it was created for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void SdlGLView::swapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void SdlGLView::resize(int width, int height) { setFrameSize(float(width), float(height)); }

bool SdlGLView::readFramebuffer(std::vector<unsigned char>& out, int& width, int& height) {
    width = int(_frameSize.width);
    height = int(_frameSize.height);
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> rows(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Packs rows without padding, so the stride is exactly width * 4 whatever alignment was set
    // before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.resize(rows.size());
    size_t stride = size_t(width) * 4;
    // GL delivers the bottom row first. With height 3, output row 0 is copied from row 2, row 1
    // from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy(rows.begin() + long(size_t(height - 1 - y) * stride), rows.begin() + long(size_t(height - y) * stride),
                  out.begin() + long(size_t(y) * stride));
    return true;
}

}  // namespace eng
