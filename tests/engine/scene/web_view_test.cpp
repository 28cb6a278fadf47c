#include "engine/scene/web_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

// Remembers what the game asked of the host's web view, as text.
class WebViewHost : public HostActivity {
public:
    void callVoid(const std::string&, int) override {}
    std::string callString(const std::string&) override { return ""; }
    void showWebView(const std::string& url, const PixelRect& r) override {
        calls.push_back("show " + url + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                        " " + std::to_string(r.width) + "x" + std::to_string(r.height));
    }
    void hideWebView() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class WebViewTest : public testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Platform::instance().reset();
        Platform::instance().setHostActivity(&host);
        // A surface of another shape than the design: each axis stretched on its own.
        auto view = std::make_unique<GLView>("test", Size{1920, 960});
        view->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
        Director::instance().setOpenGLView(std::move(view));
    }
    void TearDown() override {
        Platform::instance().reset();
        StageTest::TearDown();
    }
    // Loaded before it is placed, as the privacy screen does it.
    std::shared_ptr<WebView> page(const std::string& url) {
        auto p = WebView::create();
        p->loadURL(url);
        p->setPosition(475.25f, 304.5f);
        p->setContentSize({800, 400});
        return p;
    }
    WebViewHost host;
};

TEST_F(WebViewTest, TheHostsViewCoversTheNodeWhileItIsOnTheStageAndVisible) {
    auto p = page("https://example.com/privacy.html");
    EXPECT_TRUE(host.calls.empty()) << "not shown before it is on the stage";
    scene->addChild(p);
    p->setVisible(false);
    p->setVisible(false);
    p->setVisible(true);
    p->removeFromParent();
    // 75.25..875.25 by 104.5..504.5 in the world; from the top left, twice and one and a half.
    const std::string shown = "show https://example.com/privacy.html 151,203 1600x600";
    EXPECT_EQ(host.calls, (std::vector<std::string>{shown, "hide", shown, "hide"}));
    EXPECT_EQ(Platform::instance().webPages().size(), 1u);
}

TEST_F(WebViewTest, ANewPageInAShownViewIsShownAgain) {
    auto p = page("https://a.example/");
    scene->addChild(p);
    p->loadURL("https://b.example/");
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].rfind("show https://b.example/ ", 0), 0u) << host.calls[1];
}

TEST_F(WebViewTest, OnlyWebPagesReachTheHost) {
    auto p = page("file:///etc/passwd");
    scene->addChild(p);
    Platform::instance().showWebView("javascript:alert(1)", {0, 0, 10, 10});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(Diagnostics::errors().size(), 2u);
    // Without a host activity the page is still recorded, and nothing else happens.
    Platform::instance().setHostActivity(nullptr);
    scene->addChild(page("https://example.com/"));
    EXPECT_EQ(Platform::instance().webPages().size(), 1u);
}

}  // namespace
}  // namespace eng
