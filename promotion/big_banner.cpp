#include "promotion/big_banner.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/platform/platform.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/parental_gate.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/stored_keys.hpp"
#include "frame/touch_gate.hpp"
#include "promotion/ad_bridge.hpp"
#include "promotion/feed_data.hpp"
#include "promotion/promotion.hpp"

namespace game {

namespace {
constexpr const char* kTag = "BigBanner";
constexpr int kBanner = 1;
}  // namespace

std::shared_ptr<BigBannerPromotion> BigBannerPromotion::scene(int, int) {
    return eng::Node::make<BigBannerPromotion>();
}

bool BigBannerPromotion::init() {
    if (!eng::Layer::init()) return false;
    setName(nodes::big_banner::kLayer);
    createAllListener();
    // Until its cross is pressed, the banner is all the child can touch.
    setTouchCover(TouchCover::Screen);
    initGame();
    return true;
}

void BigBannerPromotion::initGame() {
    Root::getInstance()->hideAds(kBanner);
    Promotion::getInstance()->callForLinks();
    // Cleared before the scene's first poll, so every entry waits for this banner's close.
    write(keys::kBigBannerClosed, false);

    SceneFile banner = addCentredSceneFile(*this, scene_files::kBigBanner, 0);
    banner.root->setBranchGlobalZOrder(global_z::kPromotionScreen);
    bannerRoot_ = banner.root.get();
    bannerTimeline_ = banner.timeline;
    bannerTimeline_->play("ShowAdd", false);

    closeButton_ = fileNode(bannerRoot_, nodes::big_banner::kClose, scene_files::kBigBanner);
    if (!closeButton_) {
        // Without its close button the banner could never be closed, and the scene beneath
        // would wait for it for good: a banner that cannot be built counts as closed.
        eng::Log::write(eng::LogPriority::Warn, kTag, "no banner to show, counted as closed");
        write(keys::kBigBannerClosed, true);
        setTouchCover(TouchCover::None);
        return;
    }
    closeButton_->setPosition(closeButton_->getPositionX(), closeButton_->getPositionY() - 90);
    bannerPicture_ = fileNode(bannerRoot_, nodes::big_banner::kPicture, scene_files::kBigBanner);

    feedReady_ = read(keys::kBigBannerDownloaded);
    if (!feedReady_) return;
    const std::string name = read(keys::kBannerGameName.at(0));
    if (read(keys::kBannerPictureDone.with(name))) return;
    // The landscape picture suits the landscape screen.
    const std::string picture = read(keys::kPicturePath.with("gameName1.png"));
    // A picture that never arrived, or does not load, leaves the banner's own in place.
    promotedShown_ = showPromotedPicture(bannerPicture_, picture);
    if (promotedShown_) eng::Log::write(eng::LogPriority::Debug, kTag, "showing " + picture);
}

void BigBannerPromotion::recordTouch(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !bannerRoot_) return;
    lastTouch_ = bannerRoot_->convertToNodeSpace(touches.front()->getLocation());
}

bool BigBannerPromotion::onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
    music_.playEffect(sounds::kPress);
    if (closeButton_ && closeButton_->isVisible() &&
        closeButton_->getBoundingBox().containsPoint(lastTouch_)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "closed");
        write(keys::kBigBannerClosed, true);
        eng::after(*this, 0.5, touch_gate::open);
        if (bannerTimeline_) bannerTimeline_->play("Empty", false);
        setTouchCover(TouchCover::None);
        Root::getInstance()->loadAds(kBanner);
        Root::getInstance()->showAds(kBanner);
    }
    if (bannerPicture_ && bannerPicture_->isVisible() &&
        bannerPicture_->getBoundingBox().containsPoint(lastTouch_) && !read(keys::kExitVisible) &&
        feedReady_ && promotedShown_) {
        const std::string link = promotion::usableAddress(read(keys::kBigBannerLink));
        if (!link.empty()) openUrlPastParentalGate(this, link);
    }
    return true;
}

void BigBannerPromotion::onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
}

void BigBannerPromotion::onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
}

}  // namespace game
