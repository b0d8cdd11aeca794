// Calls a function when reached. The function may remove the node, stop actions or replace the scene.
#pragma once
#include <functional>
#include <utility>

#include "engine/actions/Action.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> _function;
};

}  // namespace eng
