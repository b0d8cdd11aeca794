// Scene-graph geometry and appearance: boxes, conversions, z order, colour cascading (no GL).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Checks node geometry, child order and colour inheritance against values worked out by hand. The
// tests build small trees with create(), change them through setters and read the result back at
// once, with no frame loop in between, so a value left stale by a setter shows up as a wrong
// number. The engine is reset before each test and the autorelease pool drained after it, so a
// node that must outlive its parent's hold on it needs its own retain and release.
class CoreNodeTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Compares with an absolute tolerance, because the expected values come from rounded sines and
// tangents.
void expectRect(const Rect& r, float x, float y, float w, float h, float tol = 1e-3f) {
    EXPECT_NEAR(r.origin.x, x, tol);
    EXPECT_NEAR(r.origin.y, y, tol);
    EXPECT_NEAR(r.size.width, w, tol);
    EXPECT_NEAR(r.size.height, h, tol);
}

TEST_F(CoreNodeTest, BoundingBoxFollowsAnchorScaleRotationAndSkew) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation, skewX, skewY;
        Rect expected;
    };
    // A 100 x 50 node at (200, 300).
    const float tan30 = 0.57735027f;
    // The anchor is the fixed point and lies on the node's position. Scaled 2 x 3 about the
    // middle, the half sizes 50 and 25 become 100 and 75, so the box starts at (200 - 100, 300 -
    // 75) = (100, 225). Turned 90 degrees clockwise about its corner, the node's width points
    // down, so the box covers y 200 to 300. At 45 degrees each half side is (50 + 25) * 0.7071,
    // about 53.
    const Case cases[] = {
        {"plain, anchor bottom-left", {0, 0}, 1, 1, 0, 0, 0, {200, 300, 100, 50}},
        {"anchor middle", {0.5f, 0.5f}, 1, 1, 0, 0, 0, {150, 275, 100, 50}},
        {"anchor top-right", {1, 1}, 1, 1, 0, 0, 0, {100, 250, 100, 50}},
        {"scaled 2 x 3 about the middle", {0.5f, 0.5f}, 2, 3, 0, 0, 0, {100, 225, 200, 150}},
        {"mirrored in x", {0, 0}, -1, 1, 0, 0, 0, {100, 300, 100, 50}},
        {"rotated 90 clockwise about the middle", {0.5f, 0.5f}, 1, 1, 90, 0, 0, {175, 250, 50, 100}},
        {"rotated 90 clockwise about the corner", {0, 0}, 1, 1, 90, 0, 0, {200, 200, 50, 100}},
        {"rotated 45", {0.5f, 0.5f}, 1, 1, 45, 0, 0,
         {200 - 75 * 0.70710678f, 300 - 75 * 0.70710678f, 150 * 0.70710678f, 150 * 0.70710678f}},
        // Skew x slants the vertical edges: the top edge shifts by height * tan(skew).
        {"skew x 30", {0, 0}, 1, 1, 0, 30, 0, {200, 300, 100 + 50 * tan30, 50}},
        {"skew y 30", {0, 0}, 1, 1, 0, 0, 30, {200, 300, 100, 50 + 100 * tan30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->setSkewX(c.skewX);
        n->setSkewY(c.skewY);
        Rect r = n->getBoundingBox();
        expectRect(r, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
    }
}

TEST_F(CoreNodeTest, ScaleZeroGivesAnEmptyBoxHoldingOnlyItsCorner) {
    for (Vec2 anchor : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 0.25f)}) {
        SCOPED_TRACE(testing::Message() << "anchor " << anchor.x << "," << anchor.y);
        Node* n = Node::create();
        n->setContentSize(Size(200, 200));
        n->setAnchorPoint(anchor);
        n->setPosition(320, 568);
        n->setScale(0);
        Rect r = n->getBoundingBox();
        // With no extent left, the box collapses onto the position whichever anchor is used.
        expectRect(r, 320, 568, 0, 0);
        // Containment includes the edges, so even an empty box holds its own corner; half a unit
        // away is already outside.
        EXPECT_TRUE(r.containsPoint(Vec2(320, 568)));
        EXPECT_FALSE(r.containsPoint(Vec2(320.5f, 568)));
        EXPECT_FALSE(r.containsPoint(Vec2(320, 567.5f)));
    }
    // Scaled to zero in one axis only: a line.
    Node* line = Node::create();
    line->setContentSize(Size(100, 100));
    line->setAnchorPoint(Vec2(0.5f, 0.5f));
    line->setPosition(50, 50);
    line->setScaleY(0);
    Rect r = line->getBoundingBox();
    // The width is untouched and still centred on x 50, so it runs from 0 to 100, while the height
    // shrinks onto y 50.
    expectRect(r, 0, 50, 100, 0);
    EXPECT_TRUE(r.containsPoint(Vec2(30, 50)));
    EXPECT_FALSE(r.containsPoint(Vec2(30, 51)));
}

TEST_F(CoreNodeTest, ConversionsThroughALayerScaledAboutItsCentre) {
    // The fit of a 640 x 1136 design onto a 1080 x 2400 screen squeezes the layer in y.
    const float sy = (1080.f / 640.f) / (2400.f / 1136.f);
    ASSERT_NEAR(sy, 0.79875f, 1e-5f);
    Node* scene = Node::create();
    Layer* layer = Layer::create();
    // The sums below take (320, 568) as the centre, so a layer of another size would make them
    // meaningless.
    ASSERT_EQ(layer->getContentSize(), Size(640, 1136));
    layer->setScale(1, sy);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setContentSize(Size(200, 100));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(100, 100);
    layer->addChild(child);

    // The centre stays put; everything else moves towards it in y only.
    Vec2 centre = layer->convertToWorldSpace(Vec2(320, 568));
    EXPECT_NEAR(centre.x, 320, 1e-3f);
    EXPECT_NEAR(centre.y, 568, 1e-3f);
    Vec2 w = layer->convertToWorldSpace(Vec2(100, 100));
    EXPECT_NEAR(w.x, 100, 1e-3f);
    // The point is 468 below the centre, and that distance shrinks to about 373.8, giving a world
    // y near 194.2.
    EXPECT_NEAR(w.y, 568 - 468 * sy, 1e-3f);
    Vec2 top = layer->convertToWorldSpace(Vec2(0, 1136));
    EXPECT_NEAR(top.y, 568 + 568 * sy, 1e-3f);

    // The child's anchor lands on its position in world space, and back.
    Vec2 childWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(childWorld.x, 100, 1e-3f);
    EXPECT_NEAR(childWorld.y, 568 - 468 * sy, 1e-3f);
    Vec2 back = child->convertToNodeSpaceAR(childWorld);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    // A world point at the child's top-right corner.
    Vec2 corner = child->convertToNodeSpace(Vec2(200, 568 - (468 - 50) * sy));
    // In the layer the child covers x 0 to 200 and y 50 to 150. Its top is 418 below the layer's
    // centre, hence 468 - 50, and in the child's own space that corner is its full size.
    EXPECT_NEAR(corner.x, 200, 1e-2f);
    EXPECT_NEAR(corner.y, 100, 1e-2f);
    // A point in the layer's space hit-tests against the child's box there.
    Vec2 inLayer = layer->convertToNodeSpace(Vec2(150, 568 - 468 * sy + 40 * sy));
    // 40 * sy in the world is 40 in the layer, so y is 100 + 40, inside the child's 50 to 150.
    EXPECT_NEAR(inLayer.y, 140, 1e-2f);
    EXPECT_TRUE(child->getBoundingBox().containsPoint(inLayer));
    // Round trip of arbitrary points.
    for (Vec2 p : {Vec2(0, 0), Vec2(640, 1136), Vec2(17.25f, 901.5f)}) {
        Vec2 q = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(q.x, p.x, 1e-2f);
        EXPECT_NEAR(q.y, p.y, 1e-2f);
    }
}

TEST_F(CoreNodeTest, WorldTransformFollowsAParentMovedAfterTheFirstConversion) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 10);
    // This first conversion gives a cached transform the chance to exist; the parent's later
    // changes must then still reach the child.
    EXPECT_NEAR(child->convertToWorldSpace(Vec2::ZERO).x, 10, 1e-4f);
    parent->setPosition(100, 0);
    EXPECT_NEAR(child->convertToWorldSpace(Vec2::ZERO).x, 110, 1e-4f);
    parent->setScale(2);
    // The point (1, 0) is at x 11 in the parent, doubled to 22 and moved by 100.
    EXPECT_NEAR(child->convertToWorldSpace(Vec2(1, 0)).x, 100 + 22, 1e-4f);
}

std::vector<std::string> childNames(Node* n) {
    // Sorting first makes the list reflect any z order changed since the last call.
    n->sortAllChildren();
    std::vector<std::string> out;
    for (Node* c : n->getChildren()) out.push_back(c->getName());
    return out;
}

TEST_F(CoreNodeTest, EqualZOrdersKeepInsertionOrder) {
    Node* parent = Node::create();
    const std::pair<const char*, int> kids[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}, {"e", -1}, {"f", 1}, {"g", 0}};
    for (auto [name, z] : kids) {
        Node* c = Node::create();
        c->setName(name);
        parent->addChild(c, z);
    }
    using Names = std::vector<std::string>;
    EXPECT_EQ(childNames(parent), (Names{"e", "b", "d", "g", "a", "c", "f"}));
    // Re-sorting an already sorted list, and sorting after a change, stay stable.
    EXPECT_EQ(childNames(parent), (Names{"e", "b", "d", "g", "a", "c", "f"}));
    // The call above has just sorted the list, so index 0 is e. It was added after d and before f,
    // so it must land between c and f, not at the end of its group.
    parent->getChildren()[0]->setLocalZOrder(1);  // e joins the z 1 group in its insertion place
    EXPECT_EQ(childNames(parent), (Names{"b", "d", "g", "a", "c", "e", "f"}));
    // Many equal children: insertion order throughout.
    Node* many = Node::create();
    Names expected;
    // Odd numbers get z 0 and even ones z 7, so all the odd names come first. An unstable sort may
    // keep ties in order by luck on a short list; fifty children make that unlikely.
    for (int i = 0; i < 50; ++i) {
        Node* c = Node::create();
        c->setName(std::to_string(i));
        many->addChild(c, i % 2 ? 0 : 7);
    }
    for (int i = 1; i < 50; i += 2) expected.push_back(std::to_string(i));
    for (int i = 0; i < 50; i += 2) expected.push_back(std::to_string(i));
    EXPECT_EQ(childNames(many), expected);
}

TEST_F(CoreNodeTest, OpacityAndColourCascadeOnlyWhereSwitchedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    // Cascading is off by default, so the child shows its own full values.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);  // colour still off
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);      // child does not pass it on
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed opacity is the node's own times the parent's displayed one over 255: 128 * 128 /
    // 255 is about 64. The child's own value stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    child->setCascadeColorEnabled(true);
    child->setColor(Color3B(128, 255, 255));
    // Colour multiplies by channel: the child's (128, 255, 255) under red (255, 0, 0) shows as
    // (128, 0, 0), and the white grandchild takes that over.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 0, 0));

    // A child added later takes the cascaded values at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 0));
    // Parent changes reach cascading children immediately.
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(false);
    parent->setOpacity(10);
    // With the switch off, the parent's 10 no longer counts and the child returns to its own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(late->getDisplayedColor(), Color3B::WHITE);
    // The child still cascades its colour, so the grandchild loses the red of the parent but keeps
    // the child's tint.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(CoreNodeTest, RemovedChildLosesTheCascadedValues) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(100);
    Node* child = Node::create();
    // The test's own reference carries the child from one parent to the other, and the release at
    // the end gives it back.
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    child->removeFromParent();
    Node* other = Node::create();
    other->addChild(child);
    // The new parent does not cascade, so a leftover 100 would show here.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    child->release();
}

}  // namespace
