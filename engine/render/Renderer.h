// Queues draw commands during a frame's visit and executes them in order on flush.
// Consecutive quads with the same texture and blend function become one GL draw call.
// Vertices are in world (design) units; the current projection maps them to the target.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

struct Vertex {
    float x, y;
    uint8_t r, g, b, a;  // premultiplied colour
    float u, v;
};

struct Quad {
    Vertex bl, br, tl, tr;
};

struct BlendFunc {
    unsigned src, dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc OPAQUE;                   // ONE, ZERO: drawn with blending off
};

class Renderer {
public:
    static Renderer& instance();
    // Creates the GL program and buffers; needs a current GL context.
    bool initGL();
    bool isReady() const { return _program != 0; }

    void addQuad(unsigned texture, BlendFunc blend, const Quad& quad);
    // Hidden-surface removal for large pictures such as backgrounds: a large axis-aligned quad
    // queued with addCoverableQuad loses the parts that opaque rectangles queued after it with
    // addOccluder cover (those pixels would be overwritten anyway), so they are never filled.
    // Only straight to the screen, never across a colour mask or custom command; under a clip,
    // an occluder hides only what the clip lets it paint.
    void addCoverableQuad(unsigned texture, BlendFunc blend, const Quad& quad);
    // A world rectangle that what is queued next paints with fully opaque pixels.
    void addOccluder(const Rect& worldRect);
    // Whether anything queued could still be hidden by an occluder (none: it need not be made).
    bool hasCoverable() const { return !_coverable.empty(); }
    // Quads at least this share of the target are worth splitting around what covers them.
    static constexpr float kCoverableShare = 1.f / 16.f;
    // Smaller quads down to this share (a button, a card, a shadow, a band of a background) get
    // room for the pieces two occluders inside them leave, or none when one hides them whole.
    static constexpr float kSmallCoverableShare = 1.f / 256.f;
    static constexpr int kSmallPieces = 8;
    // A black sheet of opacity `alpha` over the whole screen, drawn as what it does: the colours
    // queued so far (and the clear colour, see shadedClear) are scaled by 1 - alpha, so the sheet
    // fills nothing. False, changing nothing, when the queue holds what cannot be scaled so (a
    // render target, a custom command, a colour mask, a clip in force): draw the sheet then.
    bool addShade(uint8_t alpha);
    // The frame's clear colour darkened by the shades queued since the queue was last emptied.
    Color4F shadedClear(const Color4F& clear) const {
        return Color4F(clear.r * _queuedShade, clear.g * _queuedShade, clear.b * _queuedShade, clear.a);
    }
    // Indexed triangles (indices relative to the first of the given vertices).
    void addTriangles(unsigned texture, BlendFunc blend, const Vertex* verts, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount);
    // Runs fn(ctx) at its place in the queue.
    void addCustom(void (*fn)(void*), void* ctx);
    // Clip everything queued until the matching pop to a world-space rectangle.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    void addColorMask(bool r, bool g, bool b, bool a);

    // Render targets begun and not yet ended in the queue (render textures bracket their
    // drawing with these). Drawing straight to the screen, quads wholly outside the projection
    // are dropped; inside a target, whose projection is only known when it runs, nothing is.
    // endTarget gives the bounds (world units at queueing time) of what was queued since the
    // outermost begin; false when nothing was.
    void beginTarget() {
        _coverable.clear();
        if (_queuedTargets++ == 0) _targetBoundsEmpty = true;
    }
    bool endTarget(Rect& bounds) {
        _coverable.clear();
        if (_queuedTargets > 0) --_queuedTargets;
        bounds = _targetBounds;
        return !_targetBoundsEmpty;
    }
    // Quads wholly outside the clip rectangle in force are dropped too (both are in world units).
    bool isOutsideTarget(float minX, float minY, float maxX, float maxY) const {
        if (!_queuedClip.empty()) {
            const Rect& c = _queuedClip.back();
            if (maxX <= c.getMinX() || maxY <= c.getMinY() || minX >= c.getMaxX() || minY >= c.getMaxY()) return true;
        }
        return _queuedTargets == 0 && (maxX <= 0 || maxY <= 0 || minX >= _projW || minY >= _projH);
    }

    // Executes and empties the queue now.
    void flush();
    // Whether the queue would draw exactly what the last remembered frame drew, with the same
    // target set-up and no texture changed since; a frame with custom commands (whose effect
    // is unknown) never matches, nor does the frame after one.
    bool queueMatchesLastFrame(const Color4F& clearColor) const;
    // Remembers the queue as the last frame (before flushing it; the flush keeps the queue).
    void rememberFrame(const Color4F& clearColor);
    // Drops the queue without drawing it (a still frame).
    void discardQueue();
    // Any texture's pixels changed: the next frame must be drawn.
    void noteTextureChange() { ++_textureGeneration; }
    bool isEmpty() const { return _commands.empty(); }

    // Target state, set by the director and by render textures while commands execute.
    void setProjectionOrtho(float width, float height);
    void setViewport(int x, int y, int w, int h);
    void clear(const Color4F& color);
    void getProjectionOrtho(float& width, float& height) const { width = _projW; height = _projH; }
    void getViewport(int v[4]) const;
    // Every switch between the screen and an off-screen target goes through here. With a
    // software rasteriser the work queued so far is finished first: that driver otherwise kept
    // the textures sampled around an unfinished switch alive for good once they were deleted
    // (the drawing board left 6 to 10 MB behind per visit).
    void bindFramebuffer(unsigned framebuffer);
    // After textures were deleted: the software rasteriser frees them only once another frame
    // starts on the screen and the last one drawn is no longer bound for sampling, so a frame is
    // started (the screen is cleared; every drawn frame clears it again) with one empty draw of
    // another texture, and finished. A scene change calls it before the next scene loads its
    // pictures.
    void releaseDeletedTextures();

    // Since resetStats(): draw calls and texture binds executed, and the area of the triangles
    // queued (clipped to the target's bounds, in target units squared; over the target's area it
    // is the overdraw in screens).
    unsigned drawCalls() const { return _drawCalls; }
    unsigned textureBinds() const { return _textureBinds; }
    double drawnArea() const { return _drawnArea; }
    // Times a long queue was handed to the driver before its end (see kIndicesPerSubmit).
    unsigned earlySubmits() const { return _earlySubmits; }
    void resetStats() {
        _drawCalls = 0;
        _textureBinds = 0;
        _drawnArea = 0;
        _earlySubmits = 0;
    }
    // A queue longer than this many indices goes to the driver in parts of this size, so the
    // driver can start drawing the first part while the rest is still being sent. Ordinary
    // screens stay far below it; only frames of many thousands of sprites are split.
    static constexpr uint32_t kIndicesPerSubmit = 8192 * 3;

    // Fill (target units squared) that effects queued since the queue was last emptied, so
    // effects can share a budget per frame.
    double& queuedEffectFill() { return _queuedEffectFill; }

    // Debugging where the fill goes: while a log is set, each queued piece of drawing adds its
    // area (as counted in drawnArea) under the node that queued it.
    struct DrawnPart {
        const void* source;  // the node being drawn
        unsigned texture;
        double area;
    };
    void setDrawLog(std::vector<DrawnPart>* log) { _drawLog = log; }
    void setDrawSource(const void* source) { _drawSource = source; }

private:
    Renderer();
    enum class Kind : uint8_t { Triangles, Custom, ScissorPush, ScissorPop, ColorMask };
    struct Command {
        Kind kind;
        unsigned texture;
        BlendFunc blend;
        uint32_t firstIndex, indexCount;  // triangles
        void (*fn)(void*);
        void* ctx;
        uint32_t slot;  // triangles: first index
        Rect rect;
        uint8_t mask;  // colour mask; triangles: whether the colour product is needed
    };
    unsigned link(const char* vertexSource, const char* fragmentSource);
    void useProgram(bool plain);
    void setProjectionUniforms();
    Command& newCommand(Kind k);
    void drawBatch(const Command& c);
    void forgetGLState();
    void applyScissor();
    void countArea(const Vertex* verts, const uint16_t* indices, size_t indexCount);
    void growTargetBounds(const Vertex* verts, size_t vertexCount);
    double insideArea(const Rect& r) const;

    // A queued coverable quad: its vertices and indices hold room for `capacity` (up to
    // kMaxPieces) rectangles, the parts of it still to be drawn (unused room is degenerate
    // triangles). A grid of five rows of three buttons over a background leaves it in 26, and
    // rounded buttons hide it in up to four rectangles each.
    static constexpr int kMaxPieces = 64;
    struct Coverable {
        int capacity;
        uint32_t vertex, index, base;  // first vertex and index in the queue; its batch's first vertex
        Vertex corner;                 // bottom-left, the colour and the texture mapping below
        float x0, y0, x1, y1, u0, v0, u1, v1;
        Rect pieces[kMaxPieces];
        int pieceCount;
        int logEntry;  // its entry in the draw log, or -1
    };
    void writePieces(const Coverable& c);
    std::vector<Coverable> _coverable;
    bool _maskQueued = false;  // a colour mask other than all channels is queued: no occlusion

    unsigned _program = 0, _vbo = 0, _ibo = 0;
    unsigned _spareTexture = 0;  // see releaseDeletedTextures
    int _locProjection = -1, _locTexture = -1;
    unsigned _plainProgram = 0;  // for untinted batches: no colour product
    int _locPlainProjection = -1, _locPlainTexture = -1;
    unsigned _usedProgram = ~0u;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;  // relative to their batch's first vertex
    std::vector<Command> _commands;
    std::vector<Rect> _scissorStack;
    float _projW = 640, _projH = 1136;
    int _viewport[4] = {0, 0, 640, 1136};
    unsigned _drawCalls = 0, _textureBinds = 0, _earlySubmits = 0;
    bool _softwareRasteriser = false;  // see bindFramebuffer and releaseDeletedTextures
    uint32_t _indicesSinceSubmit = 0;
    double _drawnArea = 0;
    double _queuedEffectFill = 0;
    float _queuedShade = 1;  // what addShade left of the clear colour
    std::vector<DrawnPart>* _drawLog = nullptr;
    const void* _drawSource = nullptr;
    // The last remembered frame.
    struct FrameKey {
        float projW = 0, projH = 0;
        int viewport[4] = {0, 0, 0, 0};
        Color4F clear;
        uint64_t textureGeneration = 0;
        bool valid = false;
    } _lastFrame;
    std::vector<Vertex> _lastVertices;
    std::vector<uint16_t> _lastIndices;
    std::vector<Command> _lastCommands;
    uint64_t _textureGeneration = 0;
    bool _keepQueueAsLast = false;  // the next flush moves the queue into the last frame
    unsigned _queuedTargets = 0;
    Rect _targetBounds;
    bool _targetBoundsEmpty = true;
    std::vector<Rect> _queuedClip;  // the scissor rectangles pushed in the queue, each intersected
    uint32_t _batchBase = 0;  // first vertex the current run of batches indexes from
    // GL state as last set during a flush, so each change is made only when it is one.
    unsigned _boundTexture = ~0u;
    uint32_t _pointerBase = ~0u;
    int _blendState = -1;  // 0 off, 1 on
    BlendFunc _blendFunc{0, 0};
};

}  // namespace eng
