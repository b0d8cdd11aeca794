// The root of a screen. One variant owns a physics world stepped every frame.
#pragma once
#include <cstdint>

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
    // Scenes made so far (transitions too): a host's timing tells the frames that change scenes
    // by it, since building a screen's pictures is a load, not a frame's work.
    static uint64_t madeCount();
    void onEnter() override;
    void onExit() override;
    const char* getDescriptionType() const override { return "Scene"; }

protected:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace eng
