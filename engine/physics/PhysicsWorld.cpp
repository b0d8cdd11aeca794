/*
 * Runs a Box2D world in fixed slices of time and keeps it in line with the scene's nodes. A step
 * settles which attached bodies belong here, takes over nodes moved by hand, simulates, then
 * writes the results to the nodes. The order matters: a pose written back before the pull would
 * overwrite a move made by hand.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include "engine/scene/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Scene.h"

namespace eng {

PhysicsWorld::PhysicsWorld(Scene* scene)
    : _scene(scene), _world(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Goes through the setter so that _gravity and Box2D agree: -980 units become -9.8 metres per
    // second squared.
    setGravity(Vec2(0, -980));
}

PhysicsWorld::~PhysicsWorld() {
    // The b2World frees its bodies; the engine bodies must only forget them.
    for (PhysicsBody* b : PhysicsBody::attached())
        if (b->_world == this) {
            b->_body = nullptr;
            b->_world = nullptr;
        }
    setSpace(nullptr);  // last: the space's bodies may die with it
}

void PhysicsWorld::setSpace(Node* space) {
    if (space == _space) return;
    if (space) space->retain();
    if (_space) _space->release();
    _space = space;
}

Affine PhysicsWorld::parentToSpace(const Node* node) const {
    const Affine parent = node->getParent() ? node->getParent()->getNodeToWorldTransform() : Affine::IDENTITY;
    return _space ? _space->getWorldToNodeTransform() * parent : parent;
}

void PhysicsWorld::setGravity(const Vec2& g) {
    _gravity = g;
    _world->SetGravity(b2Vec2(g.x / kUnitsPerMeter, g.y / kUnitsPerMeter));
}

void PhysicsWorld::syncMembership() {
    auto& bodies = PhysicsBody::attached();
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody* b = bodies[i];
        const bool inOurScene = b->_node && b->_node->getScene() == _scene;
        if (b->_world == this) {
            if (!inOurScene) b->removeFromWorld();
        } else if (inOurScene) {
            // addToWorld ignores a body that still has a b2Body, so it must leave the other world
            // first.
            if (b->_world) b->removeFromWorld();
            b->addToWorld(this);
        }
    }
}

void PhysicsWorld::step(float dt) {
    syncMembership();
    auto& bodies = PhysicsBody::attached();
    for (PhysicsBody* b : bodies)
        if (b->_world == this) b->pullFromNodeIfMoved();

    _accumulator += dt;
    int steps = 0;
    // Time short of a slice waits for the next call: a dt of 0.04 from empty runs two slices and
    // keeps about 0.0067.
    while (_accumulator >= kFixedStep && steps < kMaxSubSteps) {
        _world->Step(kFixedStep, 8, 3);
        _accumulator -= kFixedStep;
        ++steps;
    }
    if (steps == kMaxSubSteps && _accumulator > kFixedStep) _accumulator = 0;
    if (steps == 0) return;

    for (PhysicsBody* b : bodies)
        if (b->_world == this) b->pushToNode();
}

}  // namespace eng
