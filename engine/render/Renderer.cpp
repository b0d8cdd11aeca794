/*
 * Collects drawing as a queue of commands over shared vertex and index arrays, then plays it to GL
 * in order at flush. Neighbouring triangles with the same texture and blending merge into one
 * batch, and large upright quads stay open to being cut down in place when something opaque is
 * queued over them. The queue can also be darkened, dropped, or compared with the last remembered
 * frame before it is played. Clips, masks and targets are tracked twice, as queued and as played,
 * because decisions made while queueing cannot ask GL about a state it has not reached. While
 * playing, cached GL state avoids repeated calls and is forgotten whenever other code may have
 * changed it.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Trace.h"
#include "engine/render/Image.h"

namespace eng {

// The source colour is already multiplied by its alpha, so it is added as it is, over what the
// alpha leaves of the target.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};
// drawBatch recognises this one and turns blending off instead of setting its factors.
const BlendFunc BlendFunc::OPAQUE{GL_ONE, GL_ZERO};

namespace {
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec4 u_proj;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";
// For batches whose vertices are all opaque white: the same picture without the colour product,
// one varying fewer to interpolate for every pixel drawn.
const char* kPlainVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
uniform vec4 u_proj;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_uv = a_uv;
}
)";
const char* kPlainFragmentShader = R"(
precision mediump float;
varying vec2 v_uv;
uniform sampler2D u_tex;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv);
}
)";
const char* kFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_uv;
uniform sampler2D u_tex;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Returns 0 on failure, after reporting the compiler's log. link relies on that 0.
unsigned compile(GLenum type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[512];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        reportError("shader compile failed: %s", buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
// Indices are 16-bit and relative to the batch's first vertex, so the highest, 65531, still fits.
// As a multiple of four it holds 16383 whole quads.
constexpr uint32_t kMaxBatchVertices = 65532;
static_assert(Renderer::kIndicesPerSubmit % 3 == 0, "parts of whole triangles");
}  // namespace

// Built at the first call. The constructor touches no GL, so this works before there is a context;
// initGL does the GL part.
Renderer& Renderer::instance() {
    static Renderer r;
    return r;
}

Renderer::Renderer() {
    _vertices.reserve(16384);
    _indices.reserve(24576);
    _commands.reserve(1024);
    _scissorStack.reserve(8);
    _queuedClip.reserve(8);
    _coverable.reserve(16);
}

// Returns 0 on failure with nothing left behind in GL.
unsigned Renderer::link(const char* vertexSource, const char* fragmentSource) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertexSource);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations count only if bound before linking. Both programs get the same ones, so the vertex
    // layout set in drawBatch serves either. The plain program has no a_color, which GL allows.
    glBindAttribLocation(program, 0, "a_pos");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_uv");
    glLinkProgram(program);
    // Detached, the shaders go now rather than with the program: the program keeps only what
    // it was linked into.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        reportError("shader link failed");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Needs a current GL context. Calling it again after success does nothing.
bool Renderer::initGL() {
    if (_program) return true;
    _program = link(kVertexShader, kFragmentShader);
    if (!_program) return false;
    _plainProgram = link(kPlainVertexShader, kPlainFragmentShader);
    if (!_plainProgram) {
        // The first program goes too, so that a nonzero _program means both are ready; the rest of
        // the class tests only that one.
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    Image::limitSide(maxTexture);
    _locProjection = glGetUniformLocation(_program, "u_proj");
    _locTexture = glGetUniformLocation(_program, "u_tex");
    _locPlainProjection = glGetUniformLocation(_plainProgram, "u_proj");
    _locPlainTexture = glGetUniformLocation(_plainProgram, "u_tex");
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // Both programs are linked; the compiler's tables (several MB in some drivers) can go.
    glReleaseShaderCompiler();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Mesa's software drivers are known by their renderer name. The flag turns on the waiting in
    // bindFramebuffer and all of releaseDeletedTextures.
    _softwareRasteriser = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
    return true;
}

// On a software driver, waits until the drawing so far is done before switching targets.
void Renderer::bindFramebuffer(unsigned framebuffer) {
    if (_softwareRasteriser) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Wipes the bound framebuffer to opaque black and plays whatever is queued, so it belongs where
// the picture is about to be drawn anew.
void Renderer::releaseDeletedTextures() {
    if (!_softwareRasteriser || !_program) return;
    clear(Color4F(0, 0, 0, 1));
    // The last texture drawn stays referenced by the driver's sampler state until a draw binds
    // another: an empty triangle off the target, from a small clear texture drawn as pictures
    // are (so the driver needs no new shader for it), lets it go.
    if (!_spareTexture) {
        glGenTextures(1, &_spareTexture);
        glBindTexture(GL_TEXTURE_2D, _spareTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const unsigned char clear[3 * 3 * 4] = {};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        // The bind above bypassed drawBatch's cache, so the cached name no longer holds.
        _boundTexture = ~0u;
    }
    // All three corners share one point, so the triangle has no area and paints nothing. Being
    // opaque white, it goes through the plain program.
    const Vertex v{-8.f, -8.f, 255, 255, 255, 255, 0.5f, 0.5f};
    const Vertex offTarget[3] = {v, v, v};
    const uint16_t idx[3] = {0, 1, 2};
    addTriangles(_spareTexture, BlendFunc::ALPHA_PREMULTIPLIED, offTarget, 3, idx, 3);
    flush();
    glFinish();
}

// Skips the GL call when the program is already in use. Code that calls glUseProgram itself must
// update or forget _usedProgram.
void Renderer::useProgram(bool plain) {
    const unsigned p = plain ? _plainProgram : _program;
    if (_usedProgram == p) return;
    glUseProgram(p);
    _usedProgram = p;
}

// Maps 0..width and 0..height onto GL's -1..1: with a width of 480, x = 240 gives 240 * 2 / 480 -
// 1 = 0, the middle. Uniforms belong to a program, so both are set, and the colour program is left
// in use. The projection's sides must not be zero.
void Renderer::setProjectionUniforms() {
    const float sx = 2.f / _projW, sy = 2.f / _projH;
    glUseProgram(_plainProgram);
    glUniform1i(_locPlainTexture, 0);
    glUniform4f(_locPlainProjection, sx, sy, -1.f, -1.f);
    glUseProgram(_program);
    glUniform1i(_locTexture, 0);
    glUniform4f(_locProjection, sx, sy, -1.f, -1.f);
    _usedProgram = _program;
}

// The reference holds only until the next command is queued, which may move the array.
Renderer::Command& Renderer::newCommand(Kind k) {
    _commands.push_back(Command{});
    Command& c = _commands.back();
    c.kind = k;
    return c;
}

// Indices count from verts[0] and must stay below vertexCount. Input without a whole triangle, or
// with more vertices than a batch can index, is dropped without a report; addCoverableQuad notices
// that by the unchanged vertex count.
void Renderer::addTriangles(unsigned texture, BlendFunc blend, const Vertex* verts, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    indexCount -= indexCount % 3;  // whole triangles only, as GL would draw them
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return;
    // Only the last command may be extended. Joining an earlier one with the same texture would
    // change the painting order.
    Command* c = _commands.empty() ? nullptr : &_commands.back();
    // firstIndex holds the batch's first vertex; indices are relative to it (16-bit in GLES2).
    if (!c || c->kind != Kind::Triangles || c->texture != texture || !(c->blend == blend) ||
        (_vertices.size() - c->firstIndex) + vertexCount > kMaxBatchVertices) {
        // Batches index from a shared first vertex while 16-bit indices reach, so the vertex
        // layout is set once for many of them.
        if (_vertices.size() - _batchBase + vertexCount > kMaxBatchVertices) _batchBase = uint32_t(_vertices.size());
        c = &newCommand(Kind::Triangles);
        c->texture = texture;
        c->blend = blend;
        c->firstIndex = _batchBase;
        // Where the batch starts in the index array. The batch stays contiguous because only the
        // last command grows.
        c->slot = uint32_t(_indices.size());
        c->indexCount = 0;
        c->mask = 0;  // triangles: 1 when a vertex is not opaque white
    }
    // The AND of four bytes is 255 only if each is 255. One vertex that is not opaque white sends
    // the whole batch to the colour program, so the scan stops there and is skipped for later
    // additions.
    if (!c->mask)
        for (size_t i = 0; i < vertexCount; ++i)
            if ((verts[i].r & verts[i].g & verts[i].b & verts[i].a) != 255) {
                c->mask = 1;
                break;
            }
    if (_drawLog) {
        const double before = _drawnArea;
        countArea(verts, indices, indexCount);
        _drawLog->push_back(DrawnPart{_drawSource, texture, _drawnArea - before});
    } else {
        countArea(verts, indices, indexCount);
    }
    if (_queuedTargets > 0) growTargetBounds(verts, vertexCount);
    // Moves the caller's indices to the batch's numbering: with 100 vertices already queued since
    // firstIndex, the caller's index 2 becomes 102.
    uint32_t base = uint32_t(_vertices.size()) - c->firstIndex;
    _vertices.insert(_vertices.end(), verts, verts + vertexCount);
    const size_t at = _indices.size();
    _indices.resize(at + indexCount);
    uint16_t* out = _indices.data() + at;
    for (size_t i = 0; i < indexCount; ++i) out[i] = uint16_t(base + indices[i]);
    c->indexCount += uint32_t(indexCount);
}

// Sums fill, so overlapping triangles count each time. A 100 x 50 quad half outside the target
// gives two triangles of 2500, each scaled by 2500 / 5000, together 2500.
void Renderer::countArea(const Vertex* v, const uint16_t* idx, size_t indexCount) {
    // Each triangle's area, scaled by the share of its bounding box inside the target: exact for
    // axis-aligned quads, close enough for the rest.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        // Also passes over the empty triangles kept as spare room in coverable quads.
        if (area <= 0) continue;
        float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        float box = (x1 - x0) * (y1 - y0);
        float inside = std::max(0.f, std::min(x1, _projW) - std::max(x0, 0.f)) *
                       std::max(0.f, std::min(y1, _projH) - std::max(y0, 0.f));
        if (box > 0) _drawnArea += double(area * inside / box);
    }
}

// Needs at least one vertex, which addTriangles has checked. Clips are not taken into account, so
// the bounds may be larger than what gets painted, but not smaller.
void Renderer::growTargetBounds(const Vertex* v, size_t n) {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    Rect r(x0, y0, x1 - x0, y1 - y0);
    // The first rectangle replaces the old bounds, which belong to an earlier target.
    _targetBounds = _targetBoundsEmpty ? r : _targetBounds.unionWithRect(r);
    _targetBoundsEmpty = false;
}

// Corners go in as bottom left, bottom right, top left, top right; the two triangles share the
// diagonal from bottom right to top left.
void Renderer::addQuad(unsigned texture, BlendFunc blend, const Quad& q) {
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    const Vertex v[4] = {q.bl, q.br, q.tl, q.tr};
    addTriangles(texture, blend, v, 4, idx, 6);
}

// The part of the rectangle within the projection's area, and zero when it lies wholly outside.
double Renderer::insideArea(const Rect& r) const {
    return double(std::max(0.f, std::min(r.getMaxX(), _projW) - std::max(r.getMinX(), 0.f))) *
           double(std::max(0.f, std::min(r.getMaxY(), _projH) - std::max(r.getMinY(), 0.f)));
}

// Queues a quad that later occluders may cut. It must be upright and not mirrored, and is queued
// as a plain quad inside a render target, under a partial colour mask, or when too small to be
// worth the extra vertices. The four corners must share a colour, with u following x alone and v
// following y alone, because writePieces rebuilds the pieces from those.
void Renderer::addCoverableQuad(unsigned texture, BlendFunc blend, const Quad& q) {
    const bool axisAligned = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x &&
                             q.bl.x < q.br.x && q.bl.y < q.tl.y;
    const float area = (q.br.x - q.bl.x) * (q.tl.y - q.bl.y);
    const float target = _projW * _projH;
    if (!axisAligned || _queuedTargets > 0 || _maskQueued || area < kSmallCoverableShare * target) {
        addQuad(texture, blend, q);
        return;
    }
    // Bigger quads get room for more pieces, since cutting them saves more fill.
    const int capacity = area >= kCoverableShare * target ? kMaxPieces : kSmallPieces;
    // Room for the pieces: degenerate until an occluder splits the quad.
    const int kVerts = 4 * capacity, kIdx = 6 * capacity;
    Vertex v[4 * kMaxPieces];
    uint16_t idx[6 * kMaxPieces] = {0, 1, 2, 2, 1, 3};
    v[0] = q.bl; v[1] = q.br; v[2] = q.tl; v[3] = q.tr;
    // Spare vertices repeat the bottom left corner and spare indices all name vertex 0, so they
    // draw nothing. The room has to be taken now: later drawing is appended right behind, and the
    // pieces are rewritten in place.
    for (int i = 4; i < kVerts; ++i) v[i] = q.bl;
    for (int i = 6; i < kIdx; ++i) idx[i] = 0;
    Coverable c;
    c.capacity = capacity;
    // Noted before the quad is added, when the array ends are where it will start.
    c.vertex = uint32_t(_vertices.size());
    c.index = uint32_t(_indices.size());
    addTriangles(texture, blend, v, size_t(kVerts), idx, size_t(kIdx));
    if (_vertices.size() != c.vertex + uint32_t(kVerts)) return;  // not queued
    // The quad went into the last command, whether that was extended or new, so its first vertex
    // is the one these indices count from.
    c.base = _commands.back().firstIndex;
    c.corner = q.bl;
    c.x0 = q.bl.x; c.y0 = q.bl.y; c.x1 = q.tr.x; c.y1 = q.tr.y;
    c.u0 = q.bl.u; c.v0 = q.bl.v; c.u1 = q.tr.u; c.v1 = q.tr.v;
    c.pieces[0] = Rect(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    c.pieceCount = 1;
    // The log entry addTriangles has just made, so that a later cut can lower its area. -1 when
    // there is no log.
    c.logEntry = _drawLog ? int(_drawLog->size()) - 1 : -1;
    _coverable.push_back(c);
}

// `painted` must be a rectangle that will be wholly opaque, in the units of the queue. Everything
// in _coverable is taken to lie under it, so call this before queueing the occluding picture
// itself, or a coverable picture would be cut away by its own rectangle.
void Renderer::addOccluder(const Rect& painted) {
    // Under a clip, only what the clip lets through is painted; the clip is rounded to whole
    // pixels, so a pixel less of it is sure to be.
    Rect o = painted;
    if (!_queuedClip.empty()) {
        const Rect& c = _queuedClip.back();
        // The size of a pixel in world units, the larger of the two axes: 480 units over 960
        // pixels make 0.5, so a clip 100 wide counts as 99.
        const float px = std::max(_projW / float(std::max(1, _viewport[2])), _projH / float(std::max(1, _viewport[3])));
        if (c.size.width <= 2 * px || c.size.height <= 2 * px) return;
        o = painted.intersection(Rect(c.getMinX() + px, c.getMinY() + px, c.size.width - 2 * px, c.size.height - 2 * px));
    }
    if (_queuedTargets > 0 || _maskQueued || o.size.width <= 0 || o.size.height <= 0) return;
    const float ox0 = o.getMinX(), oy0 = o.getMinY(), ox1 = o.getMaxX(), oy1 = o.getMaxY();
    for (Coverable& c : _coverable) {
        // The new pieces are gathered aside, so a quad that runs out of room keeps its old ones
        // untouched.
        Rect next[kMaxPieces];
        int n = 0;
        bool changed = false, fits = true;
        for (int i = 0; i < c.pieceCount && fits; ++i) {
            const Rect& p = c.pieces[i];
            const float px0 = p.getMinX(), py0 = p.getMinY(), px1 = p.getMaxX(), py1 = p.getMaxY();
            // A piece that the occluder misses, or only touches along an edge, is carried over
            // whole.
            if (ox1 <= px0 || ox0 >= px1 || oy1 <= py0 || oy0 >= py1) {
                if (n == c.capacity) fits = false;
                else next[n++] = p;
                continue;
            }
            changed = true;
            // What is left of the piece: the bands below and above the occluder, then the parts
            // left and right of it between them.
            const float iy0 = std::max(py0, oy0), iy1 = std::min(py1, oy1);
            // A piece of 100 x 100 with an occluder over x 20..60 and y 30..70 leaves bands of 100
            // x 30 below and above, 20 x 40 on the left and 40 x 40 on the right: 8400 of 10000,
            // without overlap. Parts with no size are skipped below.
            const Rect parts[4] = {Rect(px0, py0, px1 - px0, iy0 - py0), Rect(px0, iy1, px1 - px0, py1 - iy1),
                                   Rect(px0, iy0, std::max(0.f, ox0 - px0), iy1 - iy0),
                                   Rect(std::min(px1, ox1), iy0, std::max(0.f, px1 - ox1), iy1 - iy0)};
            for (const Rect& r : parts) {
                if (r.size.width <= 0 || r.size.height <= 0) continue;
                if (n == c.capacity) {
                    fits = false;
                    break;
                }
                next[n++] = r;
            }
        }
        if (!changed || !fits) continue;  // too many pieces: drawn whole, which is never wrong
        // The fill was counted when the quad was queued, so what the cut saves is taken off the
        // total and off the quad's log entry.
        double before = 0, after = 0;
        for (int i = 0; i < c.pieceCount; ++i) before += insideArea(c.pieces[i]);
        for (int i = 0; i < n; ++i) after += insideArea(next[i]);
        _drawnArea -= before - after;
        if (c.logEntry >= 0 && _drawLog && size_t(c.logEntry) < _drawLog->size())
            (*_drawLog)[size_t(c.logEntry)].area -= before - after;
        for (int i = 0; i < n; ++i) c.pieces[i] = next[i];
        // Zero when the quad is wholly hidden; writePieces then empties all its triangles.
        c.pieceCount = n;
        writePieces(c);
    }
}

// Rewrites the quad's reserved vertices and indices where they stand. Nothing else in the queue
// moves, and the batch keeps its index count.
void Renderer::writePieces(const Coverable& c) {
    // Texture coordinates follow the position linearly, as they did over the whole quad.
    auto at = [&](float x, float y) {
        Vertex v = c.corner;
        v.x = x;
        v.y = y;
        // For a quad over x 0..200 with u 0..1, the position 50 gets u 0.25. The division is sound
        // because addCoverableQuad accepts only quads with a positive width and height.
        v.u = c.u0 + (x - c.x0) / (c.x1 - c.x0) * (c.u1 - c.u0);
        v.v = c.v0 + (y - c.y0) / (c.y1 - c.y0) * (c.v1 - c.v0);
        return v;
    };
    // The quad's first vertex as the batch counts it. addTriangles has already made sure that
    // this, and the room behind it, fits 16 bits.
    const uint32_t rel = c.vertex - c.base;
    for (int i = 0; i < c.capacity; ++i) {
        Vertex* v = &_vertices[c.vertex + uint32_t(i) * 4];
        uint16_t* idx = &_indices[c.index + uint32_t(i) * 6];
        if (i < c.pieceCount) {
            const Rect& p = c.pieces[i];
            v[0] = at(p.getMinX(), p.getMinY());
            v[1] = at(p.getMaxX(), p.getMinY());
            v[2] = at(p.getMinX(), p.getMaxY());
            v[3] = at(p.getMaxX(), p.getMaxY());
            const uint16_t b = uint16_t(rel + uint32_t(i) * 4);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
            std::copy(quad, quad + 6, idx);
        } else {
            // Six equal indices make two empty triangles, which also wipes pieces left from an
            // earlier, longer list.
            std::fill(idx, idx + 6, uint16_t(rel));
        }
    }
}

// Gives the effect of a black sheet of this alpha over all that is queued, without its fill. When
// it returns false nothing has changed, and the caller has to draw the shade. An open clip would
// limit a sheet to part of the picture, and what a custom command draws cannot be darkened from
// here.
bool Renderer::addShade(uint8_t alpha) {
    // Every blend in use is linear in the colour drawn, so darkening each queued colour and the
    // clear colour darkens the result the same, within rounding.
    if (_queuedTargets > 0 || _maskQueued || !_queuedClip.empty()) return false;
    for (const Command& c : _commands)
        if (c.kind == Kind::Custom || c.kind == Kind::ColorMask) return false;
    // With an alpha of 128, keep is 127 and a red of 200 becomes (200 * 127 + 127) / 255 = 100;
    // the 127 rounds to nearest. The vertex alpha stays, so shapes cover as much as before.
    const unsigned keep = 255u - alpha;
    auto darken = [keep](Vertex& v) {
        v.r = uint8_t((v.r * keep + 127) / 255);
        v.g = uint8_t((v.g * keep + 127) / 255);
        v.b = uint8_t((v.b * keep + 127) / 255);
    };
    for (Vertex& v : _vertices) darken(v);
    for (Coverable& c : _coverable) darken(c.corner);  // pieces still to be written
    for (Command& c : _commands)
        if (c.kind == Kind::Triangles) c.mask = 1;  // no longer white: the colour product is needed
    // Shades multiply: two that keep about half each leave about a quarter. This is the factor for
    // the clear colour, which is not in the queue.
    _queuedShade *= float(keep) / 255.f;
    return true;
}

// `fn` runs at flush, in its place among the draws, so `ctx` must live until then. RenderTexture
// retains itself for this.
void Renderer::addCustom(void (*fn)(void*), void* ctx) {
    _coverable.clear();  // its effect is unknown: nothing queued before it may be left out
    Command& c = newCommand(Kind::Custom);
    c.fn = fn;
    c.ctx = ctx;
}

void Renderer::pushScissor(const Rect& worldRect) {
    Command& c = newCommand(Kind::ScissorPush);
    c.rect = worldRect;
    // The clip as queued, already intersected with the outer ones, which addOccluder and addShade
    // consult. _scissorStack is its counterpart while playing.
    _queuedClip.push_back(_queuedClip.empty() ? worldRect : _queuedClip.back().intersection(worldRect));
}

void Renderer::popScissor() {
    newCommand(Kind::ScissorPop);
    // A pop too many is ignored here, as it is in flush.
    if (!_queuedClip.empty()) _queuedClip.pop_back();
}

// Quads queued before a mask change can no longer be cut, and while a channel is off none are
// added and no occluder counts: a masked draw does not fully replace what lies under it.
void Renderer::addColorMask(bool r, bool g, bool b, bool a) {
    _coverable.clear();
    _maskQueued = !(r && g && b && a);
    Command& c = newCommand(Kind::ColorMask);
    // One bit per channel, so red, green and blue without alpha make 7. flush unpacks them in the
    // same order.
    c.mask = uint8_t((r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0) | (a ? 8 : 0));
}

// Acts at once, not through the queue. Area counting and the occluder tests use these sizes while
// queueing, so they must be those of the target being queued for.
void Renderer::setProjectionOrtho(float width, float height) {
    _projW = width;
    _projH = height;
    if (_program) setProjectionUniforms();
}

// The copy spares asking GL and is what applyScissor computes with, so viewport changes have to
// come through here.
void Renderer::setViewport(int x, int y, int w, int h) {
    _viewport[0] = x; _viewport[1] = y; _viewport[2] = w; _viewport[3] = h;
    glViewport(x, y, w, h);
}

void Renderer::getViewport(int v[4]) const {
    for (int i = 0; i < 4; ++i) v[i] = _viewport[i];
}

// glClear obeys the scissor and the colour mask, so both are opened first to reach the whole
// target. If clips are active, as in a clear in the middle of a flush, the scissor is set again
// afterwards.
void Renderer::clear(const Color4F& c) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!_scissorStack.empty()) applyScissor();
}

// Recomputed from the whole stack, since a pop must bring back the wider clip.
void Renderer::applyScissor() {
    if (_scissorStack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    Rect r = _scissorStack.front();
    for (size_t i = 1; i < _scissorStack.size(); ++i) r = r.intersection(_scissorStack[i]);
    // World units to target pixels through the current projection and viewport.
    float sx = float(_viewport[2]) / _projW, sy = float(_viewport[3]) / _projH;
    // Edges are rounded to the nearest pixel: at two pixels a unit and viewport x 0, an edge at
    // 10.25 gives floor(20.5 + 0.5) = 21. Rounding edges rather than sizes lets clips that share
    // an edge meet without a gap.
    int x0 = int(std::floor(_viewport[0] + r.getMinX() * sx + 0.5f));
    int y0 = int(std::floor(_viewport[1] + r.getMinY() * sy + 0.5f));
    int x1 = int(std::floor(_viewport[0] + r.getMaxX() * sx + 0.5f));
    int y1 = int(std::floor(_viewport[1] + r.getMaxY() * sy + 0.5f));
    glEnable(GL_SCISSOR_TEST);
    // Clips that do not overlap give a negative size, which GL rejects; zero lets nothing through.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Puts values in the caches that no real state has, so the next batch sets everything again.
// Needed after any GL calls made outside drawBatch.
void Renderer::forgetGLState() {
    _usedProgram = ~0u;
    _boundTexture = ~0u;
    _pointerBase = ~0u;
    _blendState = -1;
    _blendFunc = BlendFunc{0, 0};
}

// Relies on flush having bound and filled the two buffers. Each state is compared with its cached
// value first, so batches that share it cost little more than their draw call.
void Renderer::drawBatch(const Command& c) {
    if (!_program) return;
    useProgram(c.mask == 0);
    const bool blend = !(c.blend == BlendFunc::OPAQUE);
    if (_blendState != int(blend)) {
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        _blendState = int(blend);
    }
    // The factors matter only while blending is on, so an opaque batch leaves them and their
    // cached copy alone.
    if (blend && !(_blendFunc == c.blend)) {
        glBlendFunc(c.blend.src, c.blend.dst);
        _blendFunc = c.blend;
    }
    if (_boundTexture != c.texture) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        _boundTexture = c.texture;
        ++_textureBinds;
    }
    // GLES2 cannot add a base vertex to a draw, so the attribute pointers are moved to the batch's
    // first vertex instead. Batches with the same base skip this.
    if (_pointerBase != c.firstIndex) {
        const size_t stride = sizeof(Vertex);
        const char* base = reinterpret_cast<const char*>(size_t(c.firstIndex) * stride);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, r));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
        _pointerBase = c.firstIndex;
    }
    // Whole triangles in every part: the batch and the part size are multiples of three.
    for (uint32_t done = 0; done < c.indexCount;) {
        // The count since the last submit carries over between batches: if a part were 3000
        // indices and 1200 were already out, this batch would first draw up to 1800 and then go on
        // in parts of 3000.
        const uint32_t n = std::min(c.indexCount - done, kIndicesPerSubmit - _indicesSinceSubmit);
        glDrawElements(GL_TRIANGLES, GLsizei(n), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(c.slot + done) * sizeof(uint16_t)));
        ++_drawCalls;
        done += n;
        _indicesSinceSubmit += n;
        if (_indicesSinceSubmit == kIndicesPerSubmit) {
            // Hands the driver the work so far so it can start on it; it does not wait for the
            // result.
            glFlush();
            ++_earlySubmits;
            _indicesSinceSubmit = 0;
        }
    }
}

namespace {
// The function and context of custom commands are not compared; the caller refuses those commands
// before asking.
bool sameCommand(const auto& a, const auto& b) {
    return a.kind == b.kind && a.texture == b.texture && a.blend == b.blend && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.slot == b.slot && a.rect.origin == b.rect.origin &&
           a.rect.size == b.rect.size && a.mask == b.mask;
}
}  // namespace

// True when playing the queue would repeat the remembered frame, so it need not be drawn. Cheap
// checks come first and the byte comparison last. A changed texture generation counts as a
// difference even where the texture names are equal. Bytes that differ for equal numbers, such as
// 0 and -0, merely cost a redraw.
bool Renderer::queueMatchesLastFrame(const Color4F& clear) const {
    const FrameKey& k = _lastFrame;
    if (!k.valid || k.projW != _projW || k.projH != _projH || k.textureGeneration != _textureGeneration ||
        k.clear.r != clear.r || k.clear.g != clear.g || k.clear.b != clear.b || k.clear.a != clear.a)
        return false;
    for (int i = 0; i < 4; ++i)
        if (k.viewport[i] != _viewport[i]) return false;
    if (_commands.size() != _lastCommands.size() || _vertices.size() != _lastVertices.size() ||
        _indices.size() != _lastIndices.size())
        return false;
    for (size_t i = 0; i < _commands.size(); ++i)
        if (_commands[i].kind == Kind::Custom || !sameCommand(_commands[i], _lastCommands[i])) return false;
    // An empty queue has no data pointer to compare (memcmp must not be given one).
    auto same = [](const void* a, const void* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; };
    return same(_vertices.data(), _lastVertices.data(), _vertices.size() * sizeof(Vertex)) &&
           same(_indices.data(), _lastIndices.data(), _indices.size() * sizeof(uint16_t));
}

// Call with the frame fully queued and before its flush: the key is taken now, while flush moves
// the arrays over.
void Renderer::rememberFrame(const Color4F& clear) {
    bool custom = false;
    for (const Command& c : _commands) custom |= c.kind == Kind::Custom;
    _lastFrame.projW = _projW;
    _lastFrame.projH = _projH;
    for (int i = 0; i < 4; ++i) _lastFrame.viewport[i] = _viewport[i];
    _lastFrame.clear = clear;
    _lastFrame.textureGeneration = _textureGeneration;
    // A custom command may draw into a texture this frame already used: draw the next one too.
    _lastFrame.valid = !custom;
    // The queue itself becomes the last frame when it is flushed: no copy of a busy frame.
    _keepQueueAsLast = true;
}

// Empties the queue without playing it, so custom commands in it are not called. The remembered
// frame's arrays stay as they were.
void Renderer::discardQueue() {
    _keepQueueAsLast = false;
    _coverable.clear();
    _maskQueued = false;
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _queuedTargets = 0;
    _queuedClip.clear();
    _batchBase = 0;
    _queuedEffectFill = 0;
    _queuedShade = 1;
}

// Uploads the arrays once, plays the commands in order and leaves the queue empty and its
// bookkeeping reset.
void Renderer::flush() {
    if (_commands.empty()) {
        _queuedShade = 1;
        // An empty frame is remembered as empty, so that a following empty one matches it.
        if (_keepQueueAsLast) {
            _keepQueueAsLast = false;
            _lastCommands.clear();
            _lastVertices.clear();
            _lastIndices.clear();
        }
        return;
    }
    _indicesSinceSubmit = 0;
    if (_program) {
        setProjectionUniforms();
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // New storage each time, so the driver need not wait for draws still reading the last
        // upload. Batches then address the buffers by offset.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint16_t)),
                     _indices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        // Other code may have used GL since the last flush, so nothing cached is relied on.
        forgetGLState();
    }
    for (size_t i = 0; i < _commands.size(); ++i) {
        // Copied because a custom function may queue commands, and growth of the array would leave
        // a reference dangling.
        const Command c = _commands[i];
        switch (c.kind) {
            case Kind::Triangles: drawBatch(c); break;
            case Kind::Custom: c.fn(c.ctx); break;
            case Kind::ScissorPush: _scissorStack.push_back(c.rect); applyScissor(); break;
            case Kind::ScissorPop:
                if (!_scissorStack.empty()) _scissorStack.pop_back();
                applyScissor();
                break;
            case Kind::ColorMask:
                glColorMask(c.mask & 1, (c.mask >> 1) & 1, (c.mask >> 2) & 1, (c.mask >> 3) & 1);
                break;
        }
        // A render target's begin or end also changes the projection, so the uniforms are sent
        // again for the batches that follow.
        if (_program && c.kind == Kind::Custom) {
            // A custom command may have changed GL state; restore ours.
            setProjectionUniforms();
            glBindBuffer(GL_ARRAY_BUFFER, _vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
            glActiveTexture(GL_TEXTURE0);
            forgetGLState();
        }
    }
    // Must come before the clearing below. The swap hands the queue the older frame's storage, so
    // its memory is reused.
    if (_keepQueueAsLast) {
        _keepQueueAsLast = false;
        _lastCommands.swap(_commands);
        _lastVertices.swap(_vertices);
        _lastIndices.swap(_indices);
    }
    // These entries hold positions in the arrays cleared here, so they cannot outlive them.
    _coverable.clear();
    _maskQueued = false;
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    // Clips left open do not carry over into the next flush.
    _scissorStack.clear();
    _queuedTargets = 0;
    _queuedClip.clear();
    _batchBase = 0;
    _queuedEffectFill = 0;
    _queuedShade = 1;
    if (_program) {
        // Others drawing after us (render targets clearing, tests) expect blending on.
        glEnable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

}  // namespace eng
