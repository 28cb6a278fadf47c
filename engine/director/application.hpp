#pragma once

namespace eng {

// The game's application object as the host drives it. Only one exists at a time; the newest
// one constructed is the current one.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application object, or null.
    static Application* getInstance();

    // The game's real start: set up the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

private:
    static inline Application* current_ = nullptr;
};

}  // namespace eng
