// A GL view on an SDL2 window with an OpenGL ES 2 context. With SDL's "offscreen" video driver
// the same code gives a real off-screen context (Mesa's llvmpipe) for headless runs and tests.
#pragma once
#include <string>
#include <vector>

#include "engine/platform/GLView.h"

struct SDL_Window;

namespace eng {

class SdlGLView : public GLView {
public:
    // Creates the window (shown unless `hidden`) and makes its context current; null on failure
    // with the reason in `error`.
    static SdlGLView* create(const std::string& title, int width, int height, bool hidden,
                             std::string* error = nullptr);
    ~SdlGLView() override;
    void swapBuffers() override;
    bool isOpenGLReady() override { return _context != nullptr; }
    SDL_Window* getWindow() const { return _window; }
    // Reads the default framebuffer (rows top first, RGBA) of the last drawn frame.
    bool readFramebuffer(std::vector<unsigned char>& rgbaTopFirst, int& width, int& height);
    // Called by the host when the window size changes.
    void resize(int width, int height);

private:
    SdlGLView() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace eng
