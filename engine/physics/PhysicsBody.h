// A rigid body attached to a node. It lives in the physics world while its node is in a scene
// with one; until then its settings are kept and applied when it enters.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class b2Body;

namespace eng {

class Node;
class PhysicsWorld;

struct PhysicsMaterial {
    float density = 0.1f;  // mass per square design unit
    float restitution = 0.5f;
    float friction = 0.5f;
    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};

class PhysicsBody : public Ref {
public:
    // Four static walls around a rectangle centred on the node's anchor.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                      float borderWidth = 1);
    // A solid dynamic box centred on the node's content.
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial());
    PhysicsBody();
    ~PhysicsBody() override;
    bool init() { return true; }

    Node* getNode() const { return _node; }
    PhysicsWorld* getWorld() const { return _world; }
    bool isInWorld() const { return _body != nullptr; }

    // Mass in the same units as the material density times area; overrides the computed one.
    void setMass(float mass);
    float getMass() const;
    // Velocities in units per second of the world's space; angular in radians per second,
    // counter-clockwise positive.
    void setVelocity(const Vec2& v);
    Vec2 getVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    void applyImpulse(const Vec2& impulse);
    // Counter-clockwise positive, in mass x units^2 / s.
    void applyAngularImpulse(float impulse);
    // A body that is not dynamic ignores forces and collisions but can still be moved.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return _gravityEnabled; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    const Size& getSize() const { return _size; }

private:
    friend class PhysicsWorld;
    friend class Node;
    enum class Kind { Box, EdgeBox };
    static std::vector<PhysicsBody*>& attached();
    void attachTo(Node* node);
    void detachFromNode();
    void addToWorld(PhysicsWorld* world);
    void removeFromWorld();
    // Node -> body when the node was moved by hand since the last sync.
    void pullFromNodeIfMoved();
    // Body -> node after a step.
    void pushToNode();
    void applyMassOverride();
    float momentOfInertia() const;  // about the centre, mass x units^2

    Kind _kind = Kind::Box;
    Size _size;
    PhysicsMaterial _material;
    float _borderWidth = 1;
    bool _dynamic = true;
    bool _gravityEnabled = true;
    float _mass = -1;  // < 0: from density
    Vec2 _velocity;
    float _angularVelocity = 0;
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    Vec2 _syncedPosition;
    float _syncedRotation = 0;
};

}  // namespace eng
