// A textured quad: a picture file, or a rectangle of one.
#pragma once
#include <string>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;
class AnimationFrame;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rectInPixels);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Picture change: new picture at its full size (the content size follows it).
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return _rect; }
    // Shows one frame of an animation (picture and rectangle).
    void setSpriteFrame(const AnimationFrame& frame);
    // Asset name of the current picture ("" for a texture made in code).
    const std::string& getFileName() const { return _fileName; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendFunc(BlendFunc b) { _blend = b; }
    BlendFunc getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const Affine& transform) override;
    const char* getDescriptionType() const override { return "Sprite"; }
    std::string getDescriptionText() const override { return _fileName; }

    // An upright rectangle (world space) inside rectangle (x0, y0)-(x1, y1) of a node's space
    // as `transform` turns, shears or scales it, with its proportions: what a turned opaque
    // picture surely hides. Empty when the transform flattens it.
    static Rect uprightInside(const Affine& transform, float x0, float y0, float x1, float y1);

protected:
    void setTextureInternal(Texture2D* texture, const std::string& fileName);
    void addOpaqueCore(Renderer& renderer, const Affine& transform, unsigned opacity) const;
    // Whether it is drawn as a plain black sheet covering the whole target (see Renderer::addShade).
    bool isShadeOverTarget(const Renderer& renderer, const Affine& transform) const;
    // The ways a sprite draws its picture, cheapest fill first, and the one that fits how it is
    // shown now.
    enum class DrawWay { Pieces, CoveredRuns, Outline, Box, WholeQuad };
    // Sprites shown smaller than this (world units squared) draw their picture's box rather
    // than its outline: for 10,000 turning 48 x 55 sprites the box's four vertices took the
    // submitting thread 4.0 ms a frame against the outline's 5.8, while its third more fill
    // cost the rasteriser's workers only 3 % more (their edges cost about what the fill saves).
    static constexpr float kBoxBelowArea = 64 * 64;
    DrawWay drawWayFor(const Affine& transform) const;
    struct Pen;
    // Texels (x0, y0)-(x1, y1) of the picture, clipped to the shown rectangle (`texels`) and
    // placed in the node's space (x0..x1, y0..y1: y up, flips applied); false when none of them
    // is shown.
    struct Placed {
        Rect texels;
        float x0, y0, x1, y1;
    };
    bool place(float x0, float y0, float x1, float y1, Placed& out) const;
    void drawPieces(Renderer& renderer, const Pen& pen) const;
    void drawCoveredRuns(Renderer& renderer, const Pen& pen) const;
    void drawOutline(Renderer& renderer, const Pen& pen) const;
    void drawBox(Renderer& renderer, const Pen& pen) const;
    void drawWholeQuad(Renderer& renderer, const Pen& pen) const;
    RefPtr<Texture2D> _texture;
    std::string _fileName;
    Rect _rect;
    bool _flipX = false, _flipY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
