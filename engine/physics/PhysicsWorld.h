// The physics world of a scene: rigid bodies under gravity, stepped at a fixed rate. Units are
// those of the world's space (gravity in units/s^2): the scene's by default, or a node's given by
// setSpace, so a layer scaled to fit the screen keeps the same physics on every screen. The
// simulation runs in metres underneath.
#pragma once
#include <memory>

#include "engine/core/Types.h"

class b2World;

namespace eng {

class Node;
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
    // Bodies, velocities and gravity are taken in `space`'s coordinates (kept alive by the world;
    // nullptr: the scene's). Set it before bodies join.
    void setSpace(Node* space);
    Node* getSpace() const { return _space; }
    // From `node`'s parent's coordinates to the world's space.
    Affine parentToSpace(const Node* node) const;

    // Advances by dt in fixed steps. First brings bodies in and out as their nodes joined or
    // left the scene and moves bodies whose nodes were moved by hand; afterwards every node
    // with a body takes its body's position and rotation.
    void step(float dt);

    b2World* getB2World() const { return _world.get(); }

private:
    void syncMembership();
    Scene* _scene;
    Node* _space = nullptr;
    Vec2 _gravity;
    std::unique_ptr<b2World> _world;
    float _accumulator = 0;
};

}  // namespace eng
