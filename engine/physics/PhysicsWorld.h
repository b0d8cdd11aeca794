// The physics world of a scene: rigid bodies under gravity, stepped at a fixed rate. Units are
// design units (gravity in units/s^2); the simulation runs in metres underneath.
#pragma once
#include <memory>

#include "engine/core/Types.h"

class b2World;

namespace eng {

class Scene;
class PhysicsBody;

class PhysicsWorld {
public:
    static constexpr float kUnitsPerMeter = 100;
    static constexpr float kFixedStep = 1.f / 60.f;
    // A long frame is caught up with at most this many steps; the rest of the backlog is dropped.
    static constexpr int kMaxSubSteps = 5;

    // Owned by the scene, which deletes it.
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }
    void setGravity(const Vec2& g);
    const Vec2& getGravity() const { return _gravity; }
    // Debug drawing is not supported; any mask is accepted and ignored.
    void setDebugDrawMask(int mask) { (void)mask; }

    // Advances by dt in fixed steps. First brings bodies in and out as their nodes joined or
    // left the scene and moves bodies whose nodes were moved by hand; afterwards every node
    // with a body takes its body's position and rotation.
    void step(float dt);

    b2World* getB2World() const { return _world.get(); }

private:
    void syncMembership();
    Scene* _scene;
    Vec2 _gravity;
    std::unique_ptr<b2World> _world;
    float _accumulator = 0;
};

}  // namespace eng
