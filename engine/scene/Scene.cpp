/*
 * Makes the root node of a screen, sized to the window; the physics variant owns a world that the
 * scheduler steps between onEnter and onExit.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Scheduler.h"

namespace eng {

namespace {
uint64_t gScenesMade = 0;
}

uint64_t Scene::madeCount() { return gScenesMade; }

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Scene* Scene::createWithPhysics() {
    auto* s = new Scene();
    if (s->initWithPhysics()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scene::Scene() {
    ++gScenesMade;
    // The position places the scene's corner, while scaling works about its centre.
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene::~Scene() { delete _physicsWorld; }

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    _physicsWorld = new PhysicsWorld(this);
    return true;
}

void Scene::onEnter() {
    Node::onEnter();
    if (_physicsWorld)
        Scheduler::instance().addSystemUpdate([](float dt, void* w) { static_cast<PhysicsWorld*>(w)->step(dt); },
                                              _physicsWorld);
}

void Scene::onExit() {
    // Stepping stops before the nodes exit. The world's pointer is the key, the same one onEnter
    // registered, and it must be gone before the destructor deletes the world.
    if (_physicsWorld) Scheduler::instance().removeSystemUpdate(_physicsWorld);
    Node::onExit();
}

}  // namespace eng
