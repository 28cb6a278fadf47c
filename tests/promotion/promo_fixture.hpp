#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.hpp"
#include "frame/scene_frame.hpp"
#include "promotion/big_banner.hpp"
#include "promotion/exit_menu.hpp"
#include "promotion/game_play.hpp"
#include "promotion/promotion.hpp"
#include "promotion/scene_promotion.hpp"
#include "support/game_fixture.hpp"

namespace promo_test {

// A level in miniature: the frame refuses touches while the gate is shut or a promotion screen
// is pending, and its more-games button opens the more-apps layer through the hook.
class ProbeLevel : public game::SceneFrame {
public:
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "ProbeLevel"; }

    bool buildContent() override {
        auto play = eng::Sprite::create("home.png");
        play->setName("probeTarget");
        play->setPosition(60, 60);
        addChild(play, 1);
        target = play.get();
        auto more = eng::Sprite::create("moreGames.png");
        more->setName("probeMore");
        more->setPosition(60, 180);
        addChild(more, 1);
        moreButton = more.get();
        return true;
    }
    void onEnter() override {
        promo.enter([this] { game::SceneFrame::onEnter(); }, order);
    }
    // The frame refuses while the gate is shut or the level's promotion holds it.
    bool promotionBlocking() const override { return promo.blocked(); }
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        const eng::Vec2 p = touchPoint(touch);
        if (hits(moreButton, p)) {
            promo.openMoreGames();
            return true;
        }
        if (hits(target, p)) {
            ++touchesTaken;
            return true;
        }
        return false;
    }

    // Chosen by the test before the scene enters.
    static inline game::ScenePromotion::BaseEntry order =
        game::ScenePromotion::BaseEntry::AfterExitDialog;
    game::ScenePromotion promo{*this};
    eng::Node* target = nullptr;
    eng::Node* moreButton = nullptr;
    int touchesTaken = 0;
};

class PromoTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ProbeLevel::order = game::ScenePromotion::BaseEntry::AfterExitDialog;
        // The layers ask for the feeds while none is downloaded; those requests must fail and
        // change nothing, whatever runs on this machine.
        Promotion::getInstance()->setFeedBaseUrl("http://127.0.0.1:9/");
    }

    ProbeLevel* enterProbe() {
        start(game::SceneFrame::createPlainScene<ProbeLevel>());
        return layer<ProbeLevel>();
    }
    template <class T>
    T* overlay() const {
        for (auto& child : running()->getChildren().front()->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    void tapNode(const eng::Node* node) {
        ASSERT_TRUE(node);
        tap(eng::worldCentre(*node));
    }

    // Host calls other than the one-off device id question, as "method(arg)".
    static std::vector<std::string> adCalls() {
        std::vector<std::string> calls;
        for (const auto& c : eng::Platform::instance().hostCalls())
            if (c.method != "getUniqueID") calls.push_back(c.method + "(" + c.arg + ")");
        return calls;
    }
    static std::vector<std::string> urls() {
        std::vector<std::string> out;
        for (const auto& u : eng::Platform::instance().urlsOpened()) out.push_back(u.url);
        return out;
    }

    // A picture in the writable directory, as the downloader leaves it.
    std::string writePicture(const std::string& file, int w, int h) {
        const std::string path = eng::FileUtils::instance().writablePath() + file;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 160, 220, 255));
        EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return path;
    }
    // What the feed client stores once the big-banner feed and its pictures have arrived. The
    // feed itself is not asked for again while "downloadBigBanner" is true.
    void downloadedBanner(const std::string& link) {
        const std::string w = eng::FileUtils::instance().writablePath();
        store().setString("gameName0", "Puzzle Party");
        store().setString("gameName1", "Farm Fun");
        store().setString("BiggBannerlinkget0", link);
        store().setString("ImagePathgameName0.png", writePicture("gameName0.jpg", 300, 400));
        store().setString("ImagePathgameName1.png", writePicture("gameName1.jpg", 640, 400));
        store().setBool("downloadComplete1gameName1", true);
        store().setBool("downloadComplete1gameName2", true);
        store().setBool("downloadBigBanner", true);
    }
    void downloadedMoreApps(int games) {
        for (int i = 0; i < games; ++i) {
            const std::string n = std::to_string(i);
            store().setString("moregameName" + n, "Game " + n);
            store().setString("moregamelinkget" + n, "market://details?id=game" + n);
            store().setString("ImagePathmoregameName" + n + ".jpg",
                              writePicture("moregameName" + n + ".jpg", 180 + i, 120));
            store().setBool("downloadCompletemoregameName" + n, true);
        }
        store().setBool("downloadmoreapps", true);
    }
};

}  // namespace promo_test
