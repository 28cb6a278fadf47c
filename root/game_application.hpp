#pragma once

#include "engine/director/application.hpp"

namespace game {

// The game's application object: configures the view and runs the first scene.
class GameApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The native start hook the host glue calls once the native side is up. A second call replaces
// the application object; exactly one remains.
void nativeStart();
// The application object the start hook holds, or null before the first start.
GameApplication* currentApplication();
// Drops the held application object (host shut-down and tests).
void nativeStop();

}  // namespace game
