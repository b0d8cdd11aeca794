// The application object: start-up with the screen fit, background/foreground, and the two
// calls into the host (its back dialog and its exit dialog).
#pragma once
#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    // Ask the host for its back-confirmation dialog.
    static void OpenKeyBackDialog();
    // Ask the host for its exit dialog ("showExitDialog").
    static void ExitPopUp();

    // The fit scales and margins for a screen of w x h pixels (stored in the globals).
    static void computeScreenFit(float w, float h);
};
