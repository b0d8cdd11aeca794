// The root of a screen. One variant owns a physics world stepped every frame.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    Scene();
    ~Scene() override;
    bool init() override;
    bool initWithPhysics();
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    void onEnter() override;
    void onExit() override;
    const char* getDescriptionType() const override { return "Scene"; }

protected:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace eng
