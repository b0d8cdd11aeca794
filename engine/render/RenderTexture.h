// An off-screen render target. Draws queued between begin and end land in its texture when the
// renderer flushes. It is itself drawable: its sprite shows the texture in the scene.
#pragma once
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Size in design units (pixels = units x content scale factor).
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole target now (as its own begin/clear/end).
    void clear(float r, float g, float b, float a);
    // Keep-matrix mode: draw with the projection current at begin instead of the target's own.
    void setKeepMatrix(bool keep) { _keepMatrix = keep; }
    bool isKeepMatrix() const { return _keepMatrix; }
    // While active, map the window rectangle `fullRect` (points) onto the viewport
    // `fullViewport` (pixels) shifted by -rtBegin: a sub-area of the window lands in the target.
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
    void setAutoDraw(bool on) { _autoDraw = on; }
    bool isAutoDraw() const { return _autoDraw; }

    // Reads target pixels synchronously (flushes queued work first). Rows come bottom first;
    // x, y in target pixels. False when the region lies outside the target.
    bool readPixels(int x, int y, int w, int h, unsigned char* rgbaOut);
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    int getPixelsWide() const { return _pixelsW; }
    int getPixelsHigh() const { return _pixelsH; }

    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    const char* getDescriptionType() const override { return "RenderTexture"; }

    // Executed from the render queue.
    void onBegin();
    void onEnd();
    void onClear();

private:
    unsigned _fbo = 0;
    unsigned _oldFbo = 0;
    int _oldViewport[4] = {0, 0, 0, 0};
    float _oldProjW = 0, _oldProjH = 0;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    int _pixelsW = 0, _pixelsH = 0;
    bool _keepMatrix = false;
    bool _virtualViewport = false;
    Vec2 _rtBegin;
    Rect _fullRect, _fullViewport;
    bool _autoDraw = false;
    Color4F _clearColor;
    bool _clearOnBegin = false;
    // The part of the target that may hold visible pixels, in its own units; only that part is
    // drawn, and nothing while it is empty (transparent everywhere).
    enum class Painted { Nothing, Part, All } _painted = Painted::Nothing;
    Rect _paintedRect;
    void notePainted(const Rect& r);
    Rect _shownRect;  // the sprite's current texture rectangle
};

}  // namespace eng
