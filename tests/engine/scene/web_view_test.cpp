#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/stand_in_text.hpp"
#include "engine/scene/web_view.hpp"

namespace eng {
namespace {

class WebViewTest : public testing::Test {
protected:
    void SetUp() override { Platform::instance().reset(); }
    void TearDown() override { Platform::instance().reset(); }

    std::vector<DrawQuad> drawn(WebView& view) {
        DrawList list;
        view.draw(list, AffineTransform(), 255, {255, 255, 255});
        return list.quads();
    }
};

TEST_F(WebViewTest, ThePageGoesToTheDesktopsOpenerWhenTheHostGivesOne) {
    std::vector<std::string> opened;
    Platform::instance().setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    auto view = WebView::create();
    view->loadURL("https://www.example.com/privacy-mobile.html");
    view->loadURL("file:///etc/passwd");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/privacy-mobile.html"});
    ASSERT_EQ(Platform::instance().webPages().size(), 1u);
}

TEST_F(WebViewTest, TheStandInStaysInsideItsAreaAndShowsTheAddress) {
    auto view = WebView::create();
    view->setContentSize({800, 400});
    EXPECT_TRUE(drawn(*view).empty()) << "nothing before a page is asked for";

    view->loadURL("https://www.example.com/privacy-mobile.html");
    const std::vector<DrawQuad> quads = drawn(*view);
    // A card, a frame, an address bar, and the address and three lines in letters.
    EXPECT_GT(quads.size(), 400u);
    float urlRight = 0;
    for (const DrawQuad& q : quads) {
        EXPECT_GE(q.local.minX(), 0);
        EXPECT_GE(q.local.minY(), 0);
        EXPECT_LE(q.local.maxX(), 800);
        EXPECT_LE(q.local.maxY(), 400);
        if (q.color == Color4B{30, 102, 200, 255}) urlRight = std::max(urlRight, q.local.maxX());
    }
    // The whole address is written out, left to right across the bar.
    EXPECT_GT(urlRight, 600);
    EXPECT_LT(urlRight, 780);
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
