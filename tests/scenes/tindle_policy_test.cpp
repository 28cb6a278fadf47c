/*
 * Runs the policy popup over an otherwise bare scene and checks, before and after a tap on its
 * close button, what is visible, what the store holds and who hears the touch. Each test builds
 * its popup through openPopup. The "privacyload" flag links the cases: when it is already true no
 * web page is shown, and closing the popup leaves it true.
 */
#include "scenes/tindle_policy.hpp"

#include "engine/input/menu.hpp"
#include "engine/scene/web_view.hpp"
#include "frame/game_settings.hpp"
#include "support/game_fixture.hpp"

namespace {

// The popup over a bare owner layer, as the main menu adds it.
class TindlePolicyTest : public testing_support::GameTest,
                         public ::testing::WithParamInterface<bool> {
protected:
    // The popup is added to its owner before showpolicyBg is called, and the scene starts last.
    // The returned pointer is borrowed: the running scene keeps the popup alive, so it holds only
    // while that scene does.
    game::tindlePolicy* openPopup(eng::Menu* menu = nullptr) {
        auto scene = eng::Scene::create();
        auto owner = eng::Layer::create();
        scene->addChild(owner);
        auto popup = game::tindlePolicy::createtindlePolicy(menu, owner.get());
        owner->addChild(popup, 3);
        popup->showpolicyBg();
        start(scene);
        return popup.get();
    }
    size_t pagesShown() const { return eng::Platform::instance().webPages().size(); }
};

// Param: whether "privacyload" was already true when the popup was built.
TEST_P(TindlePolicyTest, ShowsItsPanelAndClosesWithOrWithoutThePage) {
    const bool pageDone = GetParam();
    store().setBool("privacyload", pageDone);
    auto* popup = openPopup();
    ASSERT_TRUE(popup->ownerLayer());
    EXPECT_TRUE(popup->panel()->isShown());
    EXPECT_EQ(popup->panel()->getPosition(), eng::Vec2(480, 320));
    EXPECT_TRUE(popup->backdrop()->isShown());
    ASSERT_TRUE(popup->closeButton());
    EXPECT_FLOAT_EQ(popup->closeButton()->getScale(), 0.72f);
    if (pageDone) {
        EXPECT_FALSE(popup->pageView());
        EXPECT_EQ(pagesShown(), 0u);
    } else {
        ASSERT_TRUE(popup->pageView());
        EXPECT_EQ(popup->pageView()->getURL(), game::GameSettings::instance().privacyUrl);
        EXPECT_TRUE(popup->pageView()->getScalesPageToFit());
        EXPECT_EQ(popup->pageView()->getContentSize(), eng::Size(800, 400));
        EXPECT_EQ(pagesShown(), 1u);
    }

    tap("policyClose");
    // The default of false makes a missing key fail. This proves a write only in the Fresh case,
    // as PageDone starts with the flag true.
    EXPECT_TRUE(store().getBool("privacyload", false));
    EXPECT_FALSE(popup->panel()->isVisible());
    EXPECT_FALSE(popup->backdrop()->isVisible());
    EXPECT_FALSE(popup->closeButton()->isVisible());
    EXPECT_FALSE(popup->pageView());
    EXPECT_FALSE(find("policyPage"));
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(PrivacyLoad, TindlePolicyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PageDone" : "Fresh"; });

// Holds the cases that take no parameter; TEST_F supplies none, so GetParam must not be called in
// them.
class TindlePolicyPlainTest : public TindlePolicyTest {};

TEST_F(TindlePolicyPlainTest, AfterClosingTheCloseButtonsPlaceIsDead) {
    auto* popup = openPopup();
    const eng::Vec2 where = centreOf("policyClose");
    tap(where);
    // Cleared so that a second run of the close handling would show up as true; the read below
    // defaults to true, so a missing key fails too.
    store().setBool("privacyload", false);
    tap(where);
    EXPECT_FALSE(store().getBool("privacyload", true));
    EXPECT_FALSE(popup->panel()->isVisible());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(TindlePolicyPlainTest, TouchesAreNeverClaimed) {
    openPopup();
    // A claimed touch would keep the finger's later moves and release away from anyone else.
    bool heardBelow = false;
    auto below = eng::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        heardBelow = true;
        return false;
    };
    eng::EventDispatcher::instance().addEventListenerWithFixedPriority(below, 100);
    tap("policyClose");
    EXPECT_TRUE(heardBelow);
    // The callback refers to the local heardBelow, so the listener has to go before this function
    // returns.
    eng::EventDispatcher::instance().removeEventListener(below);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(TindlePolicyPlainTest, AGivenMenuIsDisabledAndHidden) {
    auto menu = eng::Menu::create();
    openPopup(menu.get());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
