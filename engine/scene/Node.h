// A node of the scene graph: transform, colour, children, actions, scheduled calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class Touch;
class PhysicsBody;

// Base for things placed in the tree. Nodes are reference counted: a parent holds one reference to
// each child, and a child points back without one. Changes go through setters, since writing a
// transform field directly skips markTransformDirty and leaves old matrices in use. Several
// setters and tree methods are virtual; a subclass that overrides one overload hides the others of
// that name unless it brings them in with a using declaration.
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // ---- geometry ----
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    // Keeps the other coordinate and goes through the virtual setPosition, so an override sees
    // these moves too.
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return _contentSize; }
    // Layers and scenes are positioned by their lower-left corner but scale about their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);  // clockwise, both axes
    // Reports rotation X only, which can differ from rotation Y after setRotationSkewX or
    // setRotationSkewY.
    float getRotation() const { return _rotationX; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // ---- appearance ----
    virtual void setVisible(bool v) { _visible = v; }
    // The node's own flag: true even if a hidden ancestor keeps it from being drawn.
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    // Recomputes displayed colour/opacity from the parent's (called by the parent).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- identity ----
    void setTag(int t) { _tag = t; }
    int getTag() const { return _tag; }
    void setName(const std::string& n) { _name = n; }
    const std::string& getName() const { return _name; }
    // Type name and picture/text shown by the harness's tree dump.
    virtual const char* getDescriptionType() const { return "Node"; }
    virtual std::string getDescriptionText() const { return ""; }

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    Node* getChildByTag(int tag) const;
    // The live list, not a copy: adding or removing children while iterating over it can
    // invalidate the iterators. New children sit at the end until sortAllChildren runs.
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Children sorted by z, ties in insertion order.
    void sortAllChildren();
    Scene* getScene() const;

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled calls of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- transforms ----
    const Affine& getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    Affine getNodeToWorldTransform() const;
    // Walks to the root and inverts on each call, so keep the result when converting many points.
    // A zero scale on the way makes the matrix singular, with no true inverse.
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    virtual Rect getBoundingBox() const;

    // ---- drawing ----
    virtual void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty);
    // Draws this node alone, as if it had no parent (used for render-to-texture).
    void visitAlone(Renderer& renderer);
    // Draws nothing here; a subclass overrides it and gets the node's world transform, between the
    // children of negative z and the rest.
    virtual void draw(Renderer& renderer, const Affine& transform) { (void)renderer; (void)transform; }

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    void pauseActionsAndCallbacks();
    void resumeActionsAndCallbacks();

    // ---- scheduler ----
    // Per-frame update(dt) while scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // fn(dt) every `interval` seconds (0 = every frame), `repeat` extra times after the first
    // (kRepeatForever = without end), first call after `delay`. The key names it for unschedule.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Member-function forms; the key is derived from the member pointer.
    template <class T>
    void schedule(void (T::*fn)(float), float interval, unsigned repeat, float delay) {
        // Unchecked downcast: fn must belong to a class this object really is.
        T* self = static_cast<T*>(this);
        // The lambda holds a plain pointer and no reference; the node's destructor unschedules its
        // calls.
        schedule([self, fn](float dt) { (self->*fn)(dt); }, memberKey(fn), interval, repeat, delay);
    }
    template <class T>
    void schedule(void (T::*fn)(float), float interval) { schedule(fn, interval, kRepeatForever, 0.f); }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, fn](float dt) { (self->*fn)(dt); }, memberKey(fn), delay);
    }
    // Finds the call only if given the same member pointer it was scheduled with, since the key
    // comes from its bytes.
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(memberKey(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(memberKey(fn)); }
    // Builds a key from the raw bytes of the member pointer, so equal pointers name the same
    // scheduled call without a hand-written string. The prefix sets these keys apart from plain
    // names.
    template <class F>
    static std::string memberKey(F fn) {
        // The explicit length is needed because the bytes may include zeros, which would end a C
        // string early. A 16-byte member pointer gives an 18-character key.
        return std::string("m:") + std::string(reinterpret_cast<const char*>(&fn), sizeof fn);
    }

    // ---- physics ----
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // Order in the last traversal (drawing order); used to dispatch touches topmost first.
    uint32_t getTraversalOrder() const { return _traversalOrder; }
    void setTraversalOrder(uint32_t o) { _traversalOrder = o; }
    uint64_t getArrivalOrder() const { return _arrivalOrder; }

protected:
    // Both flags are set together but cleared apart: the first when the local matrix is rebuilt,
    // the second in visit.
    void markTransformDirty() { _transformDirty = true; _worldDirty = true; }
    void childrenNeedSort() { _reorderChildDirty = true; }
    void insertChild(Node* child, int z);
    // index is a hint: it is checked again after the callbacks, which may have shifted the list.
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 _position;
    // A fraction of the content size, not points; getAnchorPointInPoints multiplies it out.
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    bool _ignoreAnchor = false;
    bool _visible = true;
    uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    // Off by default, so a child's displayed colour and opacity ignore the parent until these are
    // enabled.
    bool _cascadeOpacity = false, _cascadeColor = false;
    // -1 is the value of an untagged node, so getChildByTag(-1) finds the first of those.
    int _tag = -1;
    std::string _name;
    int _localZOrder = 0;
    // Breaks ties between equal z; renewed at each insertion, so a child removed and added again
    // goes last among its equals.
    uint64_t _arrivalOrder = 0;
    uint32_t _traversalOrder = 0;
    // Not retained, as parent and child would otherwise keep each other alive.
    Node* _parent = nullptr;
    // One reference held per entry. May be out of order while _reorderChildDirty is set.
    std::vector<Node*> _children;
    bool _reorderChildDirty = false;
    // Set in onEnter and cleared in onExit; decides whether new actions and scheduled calls start
    // paused.
    bool _running = false;
    // Mutable because the const getNodeToParentTransform fills it on demand; stale while
    // _transformDirty is set.
    mutable Affine _transform;
    mutable bool _transformDirty = true;
    bool _worldDirty = true;
    Affine _worldTransform;  // set during visit
    PhysicsBody* _physicsBody = nullptr;
};

}  // namespace eng
