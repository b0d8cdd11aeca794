// Runs the scenes: the running scene, scene replacement (at once or through a transition), the
// frame loop's update and draw, and the design resolution in use.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Types.h"

namespace eng {

class GLView;
class Node;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }

    // Design size once a design resolution is set, else the frame size.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSizeInPixels() const;
    // View pixels (origin top-left) to GL/design coordinates and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; safe from any callback.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _running; }
    // Like replaceScene, but the new scene is built only after the running one has ended and
    // released what it held, so the two never share memory. A null result is reported and an
    // empty scene shown.
    void replaceSceneBuiltLater(std::function<Scene*()> makeScene);
    // While `ready` says no, a scene still to be built (by replaceSceneBuiltLater or a fade given
    // a maker) waits and the running scene goes on: a browser page holds the next scene until
    // its asset files have arrived. An empty gate is always open.
    void setSceneGate(std::function<bool()> ready) { _sceneGate = std::move(ready); }
    // True between a replace call and the frame that performs it.
    bool hasPendingScene() const { return _next != nullptr || _nextMaker != nullptr; }
    // True while the running scene is a fade (until the scene it leads to takes over).
    bool isInTransition() const;
    // Drawn over the running scene and asked first for touches (host dialogs). Taking an
    // overlay off (null or another) only pauses it, as removing a child without cleanup does:
    // it can be shown again as it was, and its owner ends it.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return _overlay; }

    void stopAnimation() { _animating = false; }
    void startAnimation() {
        _animating = true;
        _redrawNeeded = true;
    }
    bool isAnimating() const { return _animating; }

    // One frame: update (when animating) then draw.
    void mainLoop(float dt);
    // The two halves of a frame, for hosts that time them separately.
    void updateFrame(float dt);
    void drawFrame();
    // Draws the current state into the default framebuffer without presenting it or ending the
    // frame (screenshots).
    void renderOnly();
    void setClearColor(const Color4F& c) { _clearColor = c; }
    // The next frame is drawn even if nothing changed (the window was uncovered, resumed).
    void setNeedsRedraw() { _redrawNeeded = true; }
    // Whether the last drawFrame drew and presented a frame (a still one is not drawn again).
    bool lastFrameDrawn() const { return _lastFrameDrawn; }
    // Drops the pictures, glyph pages and idle sounds no scene holds and hands the freed memory
    // back to the system (after a scene change, or before a new scene is built).
    void releaseUnusedResources();

    double getTotalTime() const { return _totalTime; }
    uint64_t getTotalFrames() const { return _frames; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    Renderer* getRenderer() const;
    TextureCache* getTextureCache() const;

    // Ends the running scene and everything queued; used at exit and between tests.
    void reset();

    // Used by transitions: make `scene` the running scene without re-entering it.
    void finishTransition(Scene* transition, Scene* inScene);

private:
    Director() = default;
    void setNextScene();
    bool render(bool onlyIfChanged);
    void completeTransition();
    Scene* _transitionDone = nullptr;  // transition whose in-scene takes over next frame
    Scene* _transitionIn = nullptr;
    GLView* _view = nullptr;
    Scene* _running = nullptr;
    Scene* _next = nullptr;
    std::function<Scene*()> _nextMaker;
    std::function<bool()> _sceneGate;
    Node* _overlay = nullptr;
    bool _displayStats = false;
    bool _animating = true;
    bool _sceneChanged = false;
    bool _lastFrameDrawn = false;
    bool _redrawNeeded = true;
    float _animationInterval = 1.f / 60;
    double _totalTime = 0;
    uint64_t _frames = 0;
    Color4F _clearColor{0, 0, 0, 1};
};

}  // namespace eng
