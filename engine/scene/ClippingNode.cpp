#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create(const Rect& clip) {
    auto* n = makeAutoreleased<ClippingNode>();
    if (n) n->setClipRect(clip);
    return n;
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    // The clip lands in the world as the node does, however the layers above are scaled.
    renderer.pushScissor(transformRect(_clip, parentTransform * getNodeToParentTransform()));
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.popScissor();
}

}  // namespace eng
