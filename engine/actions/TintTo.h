// Changes a node's colour to a value over a duration.
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    // A tint to a fixed colour has no mirror image: the reverse is a copy.
    TintTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _to, _from;
};

}  // namespace eng
