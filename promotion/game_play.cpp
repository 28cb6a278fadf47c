#include "promotion/game_play.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/platform/platform.hpp"
#include "frame/content_files.hpp"
#include "frame/music.hpp"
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

// The screen's scene file holds a tile for every game it can show.
static_assert(nodes::more_apps::kTiles.count() == GamePlay::kTiles);

namespace {
constexpr const char* kTag = "MoreApps";
constexpr int kBanner = 1;

// The point must be in the space of the node's parent, here moreRoot_. A null node counts as a
// miss, so a control absent from the layout can't be hit.
bool hitVisible(const eng::Node* node, eng::Vec2 point) {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}
}  // namespace

std::shared_ptr<GamePlay> GamePlay::scene(int, int) {
    return eng::Node::make<GamePlay>();
}

void GamePlay::openOver(eng::Node& scene, Music& music) {
    music.stopAllEffect();
    music.playEffect(sounds::kPress);
    write(keys::kMoreAppsClosed, false);
    if (auto layer = GamePlay::scene(1, 2)) scene.addChild(layer, z::kPromotionScreen);
}

bool GamePlay::init() {
    if (!eng::Layer::init()) return false;
    setName(nodes::more_apps::kLayer);
    createAllListener();
    // Until closed, the screen is the more-apps layer's alone.
    setTouchCover(TouchCover::Screen);
    initGame();
    return true;
}

void GamePlay::initGame() {
    Promotion::getInstance()->callforMoreApps();
    write(keys::kHideTestBanner, true);
    Root::getInstance()->hideAds(kBanner);

    SceneFile screen = addCentredSceneFile(*this, scene_files::kMoreApps, 0);
    screen.root->setBranchGlobalZOrder(global_z::kPromotionScreen);
    moreRoot_ = screen.root.get();
    moreTimeline_ = screen.timeline;
    moreTimeline_->play("showScreen", false);

    closeButton_ = fileNode(moreRoot_, nodes::more_apps::kClose, scene_files::kMoreApps);
    nextPageButton_ = fileNode(moreRoot_, nodes::more_apps::kNextPage, scene_files::kMoreApps);
    backPageButton_ = fileNode(moreRoot_, nodes::more_apps::kBackPage, scene_files::kMoreApps);
    for (int i = 0; i < kTiles; ++i)
        gameTiles_[size_t(i)] =
            fileNode(moreRoot_, nodes::more_apps::kTiles.at(i), scene_files::kMoreApps);

    feedReady_ = read(keys::kMoreAppsDownloaded);
    if (!feedReady_) return;
    for (int i = 0; i < kTiles; ++i) {
        const std::string index = std::to_string(i);
        const std::string name = read(keys::kMoreAppName.at(i));
        if (i != 0 && read(keys::kMoreAppPictureDone.with(name))) continue;
        const std::string picture = read(keys::kPicturePath.with("moregameName" + index + ".jpg"));
        // A feed with fewer games, or a picture that never arrived or does not load, leaves the
        // tile's own.
        promotedShown_[size_t(i)] = showPromotedPicture(gameTiles_[size_t(i)], picture);
    }
}

void GamePlay::recordTouch(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !moreRoot_) return;
    lastTouch_ = moreRoot_->convertToNodeSpace(touches.front()->getLocation());
}

bool GamePlay::onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
    if (touches.empty()) return false;
    const eng::Vec2 point = lastTouch_;
    if (hitVisible(closeButton_, point)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "closed");
        write(keys::kMoreAppsClosed, true);
        Root::getInstance()->loadAds(kBanner);
        Root::getInstance()->showAds(kBanner);
        write(keys::kHideTestBanner, false);
        eng::after(*this, 0.5, touch_gate::open);
        if (moreTimeline_) moreTimeline_->play("Empty", false);
        setTouchCover(TouchCover::None);
    }
    if (hitVisible(nextPageButton_, point) && moreTimeline_)
        moreTimeline_->play("nextScreen", false);
    if (hitVisible(backPageButton_, point) && moreTimeline_)
        moreTimeline_->play("showScreen", false);
    for (int i = 0; i < kTiles; ++i) {
        if (!hitVisible(gameTiles_[size_t(i)], point) || !feedReady_ || !promotedShown_[size_t(i)])
            continue;
        const std::string link = promotion::usableAddress(read(keys::kMoreAppLink.at(i)));
        // A game the feed did not list has no link: there is nothing to open.
        if (!link.empty()) openUrlPastParentalGate(this, link);
    }
    return true;
}

void GamePlay::onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
}

void GamePlay::onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    recordTouch(touches);
}

}  // namespace game
