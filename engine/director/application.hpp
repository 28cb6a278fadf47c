#pragma once

namespace eng {

// What the render surface is asked to provide. The desktop renderer ignores depth, stencil and
// multisampling (it draws 2D only) but keeps what the game asked for.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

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

    virtual void initGLContextAttrs() {}
    // The game's real start: set up the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

private:
    static inline Application* current_ = nullptr;
    static inline GLContextAttrs attrs_;
};

}  // namespace eng
