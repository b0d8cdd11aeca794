/*
 * Steps a Box2D world by hand and checks that nodes and their physics bodies stay in agreement.
 * Data flows both ways in these tests: a simulated body moves and turns its node, while a position
 * or rotation set on the node is carried to the body. Bodies are attached to nodes first and are
 * in the world once the node is in the scene and a step has run. The scene owns the world, so the
 * tests also cover the order in which scene, world, node and body die. Steps are fixed at 1/60 s,
 * which lets expected distances be worked out by hand.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

const PhysicsMaterial kMaterial(0.1f, 0.5f, 0.5f);

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::createWithPhysics();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        world->setGravity(Vec2(0, -900));
        world->setDebugDrawMask(0);
    }
    void TearDown() override {
        // The scene goes first, then the pool's references, so that nothing of this test is left
        // when the engine is reset.
        scene->release();
        AutoreleasePool::instance().drain();
        test::resetEngine();
    }
    // The walls of the fruit box: 600 x 550 around (320, 800).
    Node* addWalls(Node* parent) {
        Node* walls = Node::create();
        walls->setPosition(320, 800);
        // The walls lie at x = 320 - 300 = 20 and 320 + 300 = 620, the floor at y = 800 - 275 =
        // 525 and the ceiling at 1075. The tests below use these numbers.
        walls->setPhysicsBody(PhysicsBody::createEdgeBox(Size(600, 550), kMaterial, 1));
        parent->addChild(walls);
        return walls;
    }
    Node* addBox(Node* parent, Vec2 pos, Size size) {
        Node* n = Node::create();
        n->setContentSize(size);
        // With the anchor in the middle, the node's position is the centre of the box, so a box 60
        // high at rest reads 30 above the floor.
        n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        n->setPosition(pos);
        auto* body = PhysicsBody::createBox(size, kMaterial);
        body->setMass(1);
        n->setPhysicsBody(body);
        parent->addChild(n);
        return n;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step count. Without it, a product just under a whole
        // number would lose a step, and run(1.f / 60) could do none at all.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) world->step(1.f / 60);
    }
    b2Body* b2Of(PhysicsBody* body) {
        // Each Box2D body carries the address of its PhysicsBody as user data, which is how the
        // two are matched. The result is null if the body is not in this world.
        for (b2Body* b = world->getB2World()->GetBodyList(); b; b = b->GetNext())
            if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(body)) return b;
        return nullptr;
    }
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};

}  // namespace

TEST_F(PhysicsTest, BoxFallsAndSettlesOnTheFloorOfTheEdgeBox) {
    struct Case {
        const char* name;
        Vec2 start, velocity;
        float parentScale;
    };
    const Case cases[] = {
        {"dropped", {320, 900}, {0, 0}, 1},
        {"thrown sideways", {300, 850}, {-30, -100}, 1},
        {"thrown hard at the floor", {400, 700}, {50, -3000}, 1},
        {"tossed up at the ceiling", {250, 700}, {0, 2500}, 1},
        {"inside a scaled layer", {320, 900}, {20, 0}, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Node* layer = Node::create();
        layer->setScale(k.parentScale);
        scene->addChild(layer);
        addWalls(layer);
        Node* box = addBox(layer, k.start, Size(80, 60));
        PhysicsBody* body = box->getPhysicsBody();
        body->setVelocity(k.velocity);
        EXPECT_FLOAT_EQ(body->getMass(), 1);
        // These 15 steps are enough to see movement: an unscaled free drop covers about 28 units,
        // half of 900 times 0.25 squared.
        run(0.25f);
        EXPECT_GT(box->getPosition().distance(k.start), 10);  // it moves at all
        run(5);
        const float floor = 800 - 275;
        EXPECT_NEAR(box->getPositionY(), floor + 30, 3);
        // The margin of 30 is half the box's shorter side, so it is looser than the 40 a box lying
        // flat on its long side would keep from the wall.
        EXPECT_GT(box->getPositionX(), 20 + 30);
        EXPECT_LT(box->getPositionX(), 620 - 30);
        // Lying flat on one of its sides.
        float r = std::fmod(std::fabs(box->getRotation()), 180.f);
        // An angle a little below a half turn leaves a remainder near 180, not 0, so both ends
        // count as flat. A box standing on its short side, at 90 degrees, fails here and also in
        // the height check, as its centre would rest at 565.
        EXPECT_TRUE(r < 1 || r > 179) << box->getRotation();
        EXPECT_LT(body->getVelocity().length(), 1);
        // The walls and box of this case leave with their layer, so the next case does not collide
        // with them.
        layer->removeFromParent();
    }
}

TEST_F(PhysicsTest, NodeRotationIsClockwiseWhereBodyAngleIsCounterClockwise) {
    Node* n = addBox(scene, Vec2(100, 100), Size(50, 50));
    PhysicsBody* body = n->getPhysicsBody();
    body->setGravityEnable(false);
    body->setAngularVelocity(1);  // counter-clockwise
    run(0.5f);
    b2Body* b = b2Of(body);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->GetAngle(), 0.5f, 0.02f);
    // Half a radian counter-clockwise is about -28.6 degrees on the node.
    EXPECT_NEAR(n->getRotation(), -0.5f / kDegToRad, 1);
    // Turning the node by hand turns the body the other way round in its angle.
    body->setAngularVelocity(0);
    n->setRotation(30);
    // The spin was stopped first, so this step only carries the node's 30 degrees over to the
    // body, as about -0.524 radians.
    run(1.f / 60);
    EXPECT_NEAR(b->GetAngle(), -30 * kDegToRad, 1e-4);
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);
}

TEST_F(PhysicsTest, NodeMovedByHandCarriesItsBody) {
    Node* n = addBox(scene, Vec2(100, 100), Size(50, 50));
    n->getPhysicsBody()->setGravityEnable(false);
    n->getPhysicsBody()->setVelocity(Vec2(60, 0));
    run(1);
    EXPECT_NEAR(n->getPositionX(), 160, 1);
    n->setPosition(400, 500);
    run(0.5f);
    // The move is kept and the velocity goes on from there.
    EXPECT_NEAR(n->getPositionX(), 430, 1);
    EXPECT_NEAR(n->getPositionY(), 500, 1e-3);
}

TEST_F(PhysicsTest, BodiesJoinWithTheirNodeAndLeaveOrDieWithIt) {
    const int base = world->getB2World()->GetBodyCount();
    Node* n = Node::create();
    // This reference keeps the node and its body alive while they are out of the scene, so the
    // same pair can join a second time.
    n->retain();
    n->setContentSize(Size(40, 40));
    auto* body = PhysicsBody::createBox(Size(40, 40), kMaterial);
    body->setMass(2);
    body->setVelocity(Vec2(0, 300));  // kept until the body is in a world
    body->applyImpulse(Vec2(200, 0));  // 100 units/s on mass 2
    n->setPhysicsBody(body);
    EXPECT_EQ(body->getNode(), n);
    EXPECT_FALSE(body->isInWorld());
    EXPECT_EQ(world->getB2World()->GetBodyCount(), base);

    scene->addChild(n);
    run(1.f / 60);
    EXPECT_TRUE(body->isInWorld());
    EXPECT_EQ(world->getB2World()->GetBodyCount(), base + 1);
    EXPECT_NEAR(body->getVelocity().x, 100, 0.5);
    // The stored velocity enters the world and one step of gravity acts on it: 300 - 15 = 285.
    EXPECT_NEAR(body->getVelocity().y, 300 - 900.f / 60, 0.5);
    EXPECT_FLOAT_EQ(body->getMass(), 2);

    n->removeFromParent();
    run(1.f / 60);
    EXPECT_FALSE(body->isInWorld());
    EXPECT_EQ(world->getB2World()->GetBodyCount(), base);

    // Back in, then the node dies while in the scene.
    scene->addChild(n);
    run(1.f / 60);
    EXPECT_EQ(world->getB2World()->GetBodyCount(), base + 1);
    n->release();  // the scene still holds it
    scene->removeAllChildren();
    AutoreleasePool::instance().drain();  // the node dies here, before any further step
    EXPECT_EQ(world->getB2World()->GetBodyCount(), base);
    // One more step shows that the world can go on after the node and body are gone.
    run(1.f / 60);
}

TEST_F(PhysicsTest, WorldGoesFirstWhenTheSceneDies) {
    // The scene deletes its world before its children release their bodies.
    Scene* s = Scene::createWithPhysics();
    s->retain();
    Node* n = addBox(s, Vec2(10, 10), Size(10, 10));
    PhysicsBody* body = n->getPhysicsBody();
    // The body has to outlive the scene, the world and its node, so that its links to them can be
    // read afterwards. Both must have been cleared by then.
    body->retain();
    s->getPhysicsWorld()->step(1.f / 60);
    EXPECT_TRUE(body->isInWorld());
    s->release();
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(body->isInWorld());
    EXPECT_EQ(body->getNode(), nullptr);
    body->release();
}

TEST_F(PhysicsTest, InALayersSpaceBodiesMoveAlikeHoweverTheLayerIsScaled) {
    // A layer squeezed to fit a wide screen: in its own units the fall, the bounce and the rest
    // are those of an unscaled layer, and so is a scene that dies with its space.
    struct Case {
        const char* name;
        float sx, sy;
    };
    Vec2 bouncedUnscaled, restUnscaled;
    // The unscaled case has to come first: it sets the two positions that the other cases are
    // compared with.
    for (const Case& k : {Case{"unscaled", 1, 1}, Case{"wide screen", 0.317f, 1}, Case{"small", 0.5f, 0.5f}}) {
        SCOPED_TRACE(k.name);
        Scene* s = Scene::createWithPhysics();
        s->retain();
        PhysicsWorld* w = s->getPhysicsWorld();
        w->setGravity(Vec2(0, -900));
        Node* layer = Node::create();
        layer->setScale(k.sx, k.sy);
        s->addChild(layer);
        w->setSpace(layer);
        addWalls(layer);
        Node* box = addBox(layer, Vec2(320, 900), Size(80, 60));
        box->getPhysicsBody()->setVelocity(Vec2(-300, 0));  // units of the layer
        // The box's left side starts at 280 and the wall is at 20, so at 300 units/s it gets there
        // in about 0.87 s, within these 60 steps.
        for (int i = 0; i < 60; ++i) w->step(1.f / 60);  // off the left wall by now
        if (k.sx == 1 && k.sy == 1) bouncedUnscaled = box->getPosition();
        EXPECT_LT(box->getPosition().distance(bouncedUnscaled), 1.f);
        EXPECT_LT(box->getPositionX(), 100);
        for (int i = 0; i < 240; ++i) w->step(1.f / 60);
        if (k.sx == 1 && k.sy == 1) restUnscaled = box->getPosition();
        EXPECT_LT(box->getPosition().distance(restUnscaled), 1.f);
        EXPECT_NEAR(box->getPositionY(), 525 + 30, 3);
        s->release();
        AutoreleasePool::instance().drain();
    }
}
