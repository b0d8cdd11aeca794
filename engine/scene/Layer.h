// A full-window node that game screens derive from; scales about its centre.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getDescriptionType() const override { return "Layer"; }
};

}  // namespace eng
