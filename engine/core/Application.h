// The one application object: the engine calls its launch, background/foreground and end hooks.
#pragma once

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The program is about to end as asked (not when killed).
    virtual void applicationWillTerminate() {}
};

}  // namespace eng
