#include "promotion/ad_bridge.hpp"

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/director/director.hpp"
#include "engine/input/menu.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/progress_bar.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/screen_layout.hpp"
#include "frame/stored_keys.hpp"

namespace game {

namespace {
constexpr const char* kTag = "Root";
// The interstitial; kind 1 is the banner the menus and promotion layers ask for.
constexpr int kInterstitial = 2;
}  // namespace

Root* Root::RootObject = nullptr;

Root* Root::getInstance() {
    if (!RootObject) RootObject = new Root();
    return RootObject;
}

void Root::resetInstance() {
    delete RootObject;
    RootObject = nullptr;
}

Root::Root() {
    const std::string answer = eng::Platform::instance().callHostString("getUniqueID");
    if (!answer.empty()) deviceId = answer;
    // A device identifier does not belong in a log: only whether the host gave one.
    eng::Log::write(eng::LogPriority::Debug, kTag,
                    answer.empty() ? "no device id from the host" : "device id received");
}

void Root::loadAds(int kind) {
    eng::Platform::instance().callHostVoid("loadAd", kind);
}

void Root::showAds(int kind) {
    eng::Platform::instance().callHostVoid("showAd", kind);
}

void Root::hideAds(int kind) {
    eng::Platform::instance().callHostVoid("hideAd", kind);
}

void loadAd::loadInterAd(eng::Node* layer, eng::Menu* menu) {
    overlayLayer_ = layer;
    overlayMenu_ = menu;
    showImage();
}

void loadAd::showImage() {
    if (!overlayLayer_) return;
    auto backdrop = eng::Sprite::create(pictures::kAdLoadingBackdrop);
    backdrop->setName(nodes::ad_loading::kBackdrop);
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    // Nothing beneath the loading screen hears a touch while it is up, the banner included.
    backdrop->setTouchCover(eng::Node::TouchCover::Screen);
    overlayLayer_->addChild(backdrop, z::kAdLoading);
    backdrop_ = backdrop.get();

    // The big banner waits for this to turn true before it counts as uncovered.
    write(keys::kBigBannerLoaded, false);
    if (overlayMenu_) overlayMenu_->setEnabled(false);
    Root::getInstance()->loadAds(kInterstitial);

    const eng::Size visible = eng::Director::instance().getVisibleSize();
    barCenter_ = {visible.width * 0.5f, visible.height * 0.5f - visible.height * 34 / 100};
    write(keys::kOnLoading, true);

    auto strip = eng::Sprite::create(pictures::kAdLoadingStrip);
    strip->setName(nodes::ad_loading::kStrip);
    strip->setPosition(barCenter_);
    backdrop->addChild(strip, 3);
    strip_ = strip.get();

    auto bar = eng::ProgressBar::create(pictures::kAdLoadingBar);
    bar->setName(nodes::ad_loading::kBar);
    bar->setPosition(barCenter_);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    backdrop->addChild(bar, 5);
    progressBar_ = bar.get();
    backdrop->setBranchGlobalZOrder(global_z::kAdLoading);

    const int useCase = read(keys::kAdUseCase);
    // The fill time is pinned to one second whatever an earlier run left.
    write(keys::kAdLoadSeconds, 1);
    const int load = read(keys::kAdLoadSeconds);
    const int show = read(keys::kAdShowSeconds);
    eng::Log::printf(eng::LogPriority::Debug, kTag, "useCase %d load %d show %d", useCase, load,
                     show);
    // Any other case is the host's to finish: the overlay stays for the whole visit.
    if (useCase != 1 && useCase != 2) return;

    progressBar_->runAction(eng::Sequence::create({
        eng::delay(1.0),
        eng::ProgressFromTo::create(double(load), 0, 100),
        eng::call([] { write(keys::kOnLoading, false); }),
        eng::delay(0.2),
        eng::call([this] { finish(); }),
    }));
    overlayLayer_->runAction(eng::Sequence::create({
        eng::delay(double(show) + 1.0),
        eng::call([] { Root::getInstance()->showAds(kInterstitial); }),
    }));
}

void loadAd::finish() {
    if (backdrop_) {
        // The bar running this belongs to the backdrop: keep the backdrop alive until it is off.
        eng::NodePtr keep = backdrop_->shared();
        backdrop_ = nullptr;
        strip_ = nullptr;
        progressBar_ = nullptr;
        keep->removeFromParent(true);
    }
    if (overlayMenu_) overlayMenu_->setEnabled(true);
    write(keys::kBigBannerLoaded, true);
}

}  // namespace game
