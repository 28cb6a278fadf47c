#include "engine/scene/web_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/stand_in_text.hpp"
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
    void placeWebView(const PixelRect& r) override {
        calls.push_back("place " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                        std::to_string(r.width) + "x" + std::to_string(r.height));
    }
    void hideWebView() override { calls.push_back("hide"); }
    bool hasWebView() const override { return true; }
    std::vector<std::string> calls;
};

class WebViewTest : public testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Platform::instance().reset();
        Platform::instance().setHostActivity(&host);
        // A surface of another shape than the design: each axis stretched on its own.
        auto view = std::make_unique<FrameView>("test", Size{1920, 960});
        view->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
        Director::instance().setView(std::move(view));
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

// A phone turned, or a window split: the view follows its node on the new surface.
TEST_F(WebViewTest, AShownViewIsPlacedAgainWhenTheSurfaceChangesSize) {
    auto p = page("https://example.com/privacy.html");
    Platform::instance().surfaceResized();  // nothing shown: nothing placed
    scene->addChild(p);
    Director::instance().getView()->setFrameSize({960, 640});
    Platform::instance().surfaceResized();
    p->removeFromParent();
    Platform::instance().surfaceResized();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"show https://example.com/privacy.html 151,203 1600x600",
                                        "place 75,136 800x400", "hide"}));
}

// The phone's link opener is the browser: a page its own view shows must not open there too.
TEST_F(WebViewTest, AHostWithAViewOfItsOwnKeepsThePageFromTheLinkOpener) {
    std::vector<std::string> opened;
    Platform::instance().setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    scene->addChild(page("https://example.com/privacy.html"));
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(opened.empty());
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

// The desktop's stand-in for the page, and the colour of the host's note on it.
constexpr Color4B kInk{90, 74, 58, 255};

class WebViewStandInTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::instance().reset(); }
    void TearDown() override { Platform::instance().reset(); }

    std::vector<DrawQuad> drawn(WebView& view) {
        DrawList list;
        view.draw(list, AffineTransform(), 255, {255, 255, 255});
        return list.quads();
    }
};

TEST_F(WebViewStandInTest, ThePageGoesToTheDesktopsOpenerWhenTheHostGivesOne) {
    std::vector<std::string> opened;
    Platform::instance().setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    auto view = WebView::create();
    view->loadURL("https://www.example.com/privacy-mobile.html");
    view->loadURL("file:///etc/passwd");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/privacy-mobile.html"});
    ASSERT_EQ(Platform::instance().webPages().size(), 1u);
}

TEST_F(WebViewStandInTest, TheStandInStaysInsideItsAreaAndShowsTheAddressAndTheHostsNote) {
    auto view = WebView::create();
    view->setContentSize({800, 400});
    EXPECT_TRUE(drawn(*view).empty()) << "nothing before a page is asked for";

    view->loadURL("https://www.example.com/privacy-mobile.html");
    auto inked = [](const std::vector<DrawQuad>& quads) {
        return std::count_if(quads.begin(), quads.end(),
                             [&](const DrawQuad& q) { return q.color == kInk; });
    };
    EXPECT_EQ(inked(drawn(*view)), 0) << "no note unless the host gives one";
    Platform::instance().setWebViewStandInNote({"The host opens this page in its own program",
                                                "when it is asked to",
                                                "(there is no web view here)"});
    const std::vector<DrawQuad> quads = drawn(*view);
    // A card, a frame, an address bar, and the address and three lines in letters.
    EXPECT_GT(quads.size(), 400u);
    float urlRight = 0, noteLeft = 800, noteRight = 0;
    for (const DrawQuad& q : quads) {
        EXPECT_GE(q.local.minX(), 0);
        EXPECT_GE(q.local.minY(), 0);
        EXPECT_LE(q.local.maxX(), 800);
        EXPECT_LE(q.local.maxY(), 400);
        if (q.color == Color4B{30, 102, 200, 255}) urlRight = std::max(urlRight, q.local.maxX());
        if (q.color == kInk) {
            noteLeft = std::min(noteLeft, q.local.minX());
            noteRight = std::max(noteRight, q.local.maxX());
        }
    }
    // The whole address is written out, left to right across the bar.
    EXPECT_GT(urlRight, 600);
    EXPECT_LT(urlRight, 780);
    // The note is centred, its longest line as wide as fits between the margins.
    EXPECT_NEAR(noteLeft, 800 - noteRight, 8);
    EXPECT_GT(noteRight - noteLeft, 600);
}

TEST(StandInText, MeasuresAndDrawsRunsOfPixels) {
    EXPECT_EQ(stand_in_text::width("ab", 2), 22);
    EXPECT_EQ(stand_in_text::width("", 2), 0);
    auto node = Node::create();
    auto quadsFor = [&](const char* text) {
        DrawList list;
        stand_in_text::add(list, *node, AffineTransform(), text, {0, 8}, 1, {0, 0, 0, 255});
        return list.quads();
    };
    // "-" is one run of five pixels; "T" one run on top and a stem of six single pixels.
    ASSERT_EQ(quadsFor("-").size(), 1u);
    EXPECT_EQ(quadsFor("-")[0].local.size.width, 5);
    EXPECT_EQ(quadsFor("T").size(), 7u);
    EXPECT_EQ(quadsFor(" ").size(), 0u);
    // What the font lacks is drawn as a question mark.
    EXPECT_EQ(quadsFor("\x01").size(), quadsFor("?").size());
}

}  // namespace
}  // namespace eng
