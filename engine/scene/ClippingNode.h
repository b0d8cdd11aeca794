// A plain node that shows its children only inside a rectangle of its own coordinates, so
// things that move out of a framed area are cut at its edge instead of drawing over the frame.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create(const Rect& clip);

    void setClipRect(const Rect& clip) { _clip = clip; }
    const Rect& getClipRect() const { return _clip; }

    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    const char* getDescriptionType() const override { return "ClippingNode"; }

private:
    Rect _clip;
};

}  // namespace eng
