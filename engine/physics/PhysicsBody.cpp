/*
 * Ties a node to a Box2D body and converts between the two: design units to metres, clockwise
 * degrees to counter-clockwise radians, the parent's coordinates to the world's space. Attaching
 * puts a body in one shared list that PhysicsWorld walks; joining a world builds the b2Body from
 * the stored settings, and leaving it stores the velocities again. While the body is in a world, a
 * step first carries hand-made moves of the node into Box2D, then writes the simulated pose back.
 * The setters keep their value and also pass it to a live body, so they work before and after
 * joining.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

constexpr float kPtm = PhysicsWorld::kUnitsPerMeter;
// Box2D refuses degenerate polygons; keep every half-extent above this (metres).
constexpr float kMinHalfExtent = 0.01f;

// Scales without any offset, so positions, velocities and impulses can all go through it: 250
// units per second become 2.5 metres per second.
b2Vec2 toMeters(const Vec2& v) { return b2Vec2(v.x / kPtm, v.y / kPtm); }
Vec2 toUnits(const b2Vec2& v) { return Vec2(v.x * kPtm, v.y * kPtm); }

// Counter-clockwise angle of the x axis of a transform.
float angleOf(const Affine& t) { return std::atan2(t.b, t.a); }

}  // namespace

// ---- Node's side of the attachment ----

void Node::setPhysicsBody(PhysicsBody* body) {
    if (_physicsBody == body) return;
    if (body) {
        // Taken first because the old node's setPhysicsBody(nullptr) releases its own reference,
        // which might be the last one.
        body->retain();
        if (body->_node) body->_node->setPhysicsBody(nullptr);
    }
    if (_physicsBody) {
        // Detaching writes to the body's fields, so it has to come before the release that may
        // destroy it.
        _physicsBody->detachFromNode();
        _physicsBody->release();
    }
    _physicsBody = body;
    if (body) body->attachTo(this);
}

// ---- PhysicsBody ----

std::vector<PhysicsBody*>& PhysicsBody::attached() {
    // Shared by all worlds, and holds raw pointers from attachTo until detachFromNode. It owns
    // nothing, so a body must leave before it dies; the destructor sees to that.
    static std::vector<PhysicsBody*> list;
    return list;
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float borderWidth) {
    auto* b = makeAutoreleased<PhysicsBody>();
    b->_kind = Kind::EdgeBox;
    b->_size = size;
    b->_material = material;
    b->_borderWidth = borderWidth;
    b->_dynamic = false;
    return b;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material) {
    auto* b = makeAutoreleased<PhysicsBody>();
    b->_kind = Kind::Box;
    b->_size = size;
    b->_material = material;
    return b;
}

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() { detachFromNode(); }

void PhysicsBody::attachTo(Node* node) {
    _node = node;
    attached().push_back(this);
    // Join at once when the node is already in a scene with physics; otherwise the world's
    // next step brings the body in.
    if (Scene* s = node->getScene())
        if (PhysicsWorld* w = s->getPhysicsWorld()) addToWorld(w);
}

void PhysicsBody::detachFromNode() {
    removeFromWorld();
    if (!_node) return;
    auto& list = attached();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _node = nullptr;
}

void PhysicsBody::addToWorld(PhysicsWorld* world) {
    // A body already in a world stays there, so moving it to another one takes removeFromWorld
    // first.
    if (_body || !_node) return;
    const Affine parent = world->parentToSpace(_node);
    const Affine toWorld = parent * _node->getNodeToParentTransform();
    const Vec2 anchor = _node->getAnchorPointInPoints();
    // The body's origin is the node's anchor point in the world's space. The two sync methods
    // treat the node's position as this same point.
    const Vec2 origin = toWorld.apply(anchor);
    const float sx = std::hypot(toWorld.a, toWorld.b), sy = std::hypot(toWorld.c, toWorld.d);

    b2BodyDef def;
    def.type = _kind == Kind::EdgeBox ? b2_staticBody : (_dynamic ? b2_dynamicBody : b2_kinematicBody);
    def.position = toMeters(origin);
    // Node rotation counts clockwise in degrees, hence the minus: 90 under an unrotated parent
    // gives -pi/2.
    def.angle = angleOf(parent) - _node->getRotation() * kDegToRad;
    def.linearVelocity = toMeters(_velocity);
    def.angularVelocity = _angularVelocity;
    def.gravityScale = _gravityEnabled ? 1.f : 0.f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = world->getB2World()->CreateBody(&def);
    _world = world;

    // The shape is centred on the content, which the anchor may not be.
    const Vec2 centre((_node->getContentSize().width * 0.5f - anchor.x) * sx / kPtm,
                      (_node->getContentSize().height * 0.5f - anchor.y) * sy / kPtm);
    // A width of 100 units at scale 2 gives 100 * 0.5 * 2 / 100 = 1 metre. The scale is built into
    // the shape here, so scaling the node later has no effect on it until the body joins again.
    const float hw = std::max(kMinHalfExtent, _size.width * 0.5f * sx / kPtm);
    const float hh = std::max(kMinHalfExtent, _size.height * 0.5f * sy / kPtm);
    b2FixtureDef fd;
    fd.friction = _material.friction;
    fd.restitution = _material.restitution;
    // Density per square unit becomes density per square metre.
    fd.density = _material.density * kPtm * kPtm;
    if (_kind == Kind::EdgeBox) {
        // Chains collide on the right of each segment: clockwise keeps the inside solid.
        b2Vec2 corners[4] = {b2Vec2(centre.x - hw, centre.y - hh), b2Vec2(centre.x - hw, centre.y + hh),
                             b2Vec2(centre.x + hw, centre.y + hh), b2Vec2(centre.x + hw, centre.y - hh)};
        // CreateFixture copies the shape, so a local one is enough.
        b2ChainShape chain;
        chain.CreateLoop(corners, 4);
        fd.shape = &chain;
        _body->CreateFixture(&fd);
    } else {
        b2PolygonShape box;
        box.SetAsBox(hw, hh, b2Vec2(centre.x, centre.y), 0);
        fd.shape = &box;
        _body->CreateFixture(&fd);
        // Needs the fixture in place, because the override scales the mass Box2D has just worked
        // out from the density.
        applyMassOverride();
    }
    // Records the pose the body was built from, so the next pullFromNodeIfMoved sees no move.
    _syncedPosition = _node->getPosition();
    _syncedRotation = _node->getRotation();
}

void PhysicsBody::removeFromWorld() {
    if (!_body) return;
    // Keep the motion so the body resumes it if the node comes back.
    _velocity = toUnits(_body->GetLinearVelocity());
    _angularVelocity = _body->GetAngularVelocity();
    _world->getB2World()->DestroyBody(_body);
    _body = nullptr;
    _world = nullptr;
}

void PhysicsBody::applyMassOverride() {
    if (!_body || _mass <= 0 || _body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    _body->GetMassData(&md);
    if (md.mass <= 0) return;
    const float c2 = b2Dot(md.center, md.center);
    // Box2D gives the inertia about the body's origin. The part about the centre of mass is taken
    // out, scaled by the mass ratio, and moved back to the origin with the new mass. With mass 2,
    // inertia 10 and c2 = 1, a new mass of 4 gives (10 - 2) * 2 + 4 * 1 = 20.
    const float iCentre = md.I - md.mass * c2;
    md.I = iCentre * (_mass / md.mass) + _mass * c2;
    md.mass = _mass;
    _body->SetMassData(&md);
}

void PhysicsBody::pullFromNodeIfMoved() {
    if (!_body || !_node) return;
    // Exact comparison works because the synced values are copies read from the node itself.
    // Without this return, a resting body would be woken at every step.
    if (_node->getPosition() == _syncedPosition && _node->getRotation() == _syncedRotation) return;
    const Affine parent = _world->parentToSpace(_node);
    _body->SetTransform(toMeters(parent.apply(_node->getPosition())),
                        angleOf(parent) - _node->getRotation() * kDegToRad);
    _body->SetAwake(true);
    _syncedPosition = _node->getPosition();
    _syncedRotation = _node->getRotation();
}

void PhysicsBody::pushToNode() {
    if (!_body || !_node || _body->GetType() == b2_staticBody) return;
    const Affine parent = _world->parentToSpace(_node);
    // Reverses the conversion in pullFromNodeIfMoved: space to parent for the position, and an
    // angle of -pi/2 back to 90 degrees.
    const Vec2 local = parent.inverse().apply(toUnits(_body->GetPosition()));
    const float rotation = (angleOf(parent) - _body->GetAngle()) / kDegToRad;
    if (local != _node->getPosition()) _node->setPosition(local);
    if (rotation != _node->getRotation()) _node->setRotation(rotation);
    // Read back from the node after the setters, so the simulation's own motion is not taken for a
    // move by hand.
    _syncedPosition = _node->getPosition();
    _syncedRotation = _node->getRotation();
}

void PhysicsBody::setMass(float mass) {
    _mass = mass;
    applyMassOverride();
}

float PhysicsBody::getMass() const {
    // In a world, Box2D's figure counts, including the node's scale. Outside, density 0.1 on a 100
    // x 50 box gives 500, the same as Box2D finds at scale 1: 0.1 * 100 * 100 * (1 * 0.5).
    if (_body) return _body->GetMass();
    if (_kind == Kind::EdgeBox || !_dynamic) return 0;
    if (_mass > 0) return _mass;
    return _material.density * _size.width * _size.height;
}

float PhysicsBody::momentOfInertia() const {
    return getMass() * (_size.width * _size.width + _size.height * _size.height) / 12.f;
}

void PhysicsBody::setVelocity(const Vec2& v) {
    // This copy goes stale while Box2D moves the body; getVelocity then reads the live value, and
    // removeFromWorld refreshes the copy.
    _velocity = v;
    if (_body) _body->SetLinearVelocity(toMeters(v));
}

Vec2 PhysicsBody::getVelocity() const { return _body ? toUnits(_body->GetLinearVelocity()) : _velocity; }

void PhysicsBody::setAngularVelocity(float w) {
    _angularVelocity = w;
    if (_body) _body->SetAngularVelocity(w);
}

float PhysicsBody::getAngularVelocity() const { return _body ? _body->GetAngularVelocity() : _angularVelocity; }

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    if (_body) {
        // With mass 500, an impulse of 5000 becomes 50 here and adds 0.1 metres per second, which
        // is the 10 units per second the other branch adds directly. Without a live body, a mass
        // of zero leaves the velocity alone.
        _body->ApplyLinearImpulseToCenter(toMeters(impulse), true);
    } else if (float m = getMass(); m > 0) {
        _velocity += impulse / m;
    }
}

void PhysicsBody::applyAngularImpulse(float impulse) {
    if (_body) {
        // mass x units^2 -> mass x metres^2
        _body->ApplyAngularImpulse(impulse / (kPtm * kPtm), true);
    } else if (float i = momentOfInertia(); i > 0) {
        _angularVelocity += impulse / i;
    }
}

void PhysicsBody::setDynamic(bool dynamic) {
    _dynamic = dynamic;
    // An edge box stays static in Box2D whatever the flag says.
    if (_body && _kind != Kind::EdgeBox) {
        _body->SetType(dynamic ? b2_dynamicBody : b2_kinematicBody);
        // SetType makes Box2D compute the mass from the density again, so the override has to be
        // put back.
        applyMassOverride();
    }
}

void PhysicsBody::setGravityEnable(bool enable) {
    _gravityEnabled = enable;
    if (_body) _body->SetGravityScale(enable ? 1.f : 0.f);
}

}  // namespace eng
