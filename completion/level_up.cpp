/*
 * Covers a finished level with its reward panel and turns a press on one of the panel's buttons
 * into a change of scene. init builds the panel and looks up its parts, with the buttons still
 * deaf and the emitters stopped. showLevel then plays the reward as one timed sequence whose last
 * step sets touchEnabled_, the flag onTouchBegan checks first. An overlay that is created but
 * never sent showLevel therefore answers no press.
 */
#include "completion/level_up.hpp"

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/swallowing_listener.hpp"

namespace game {

namespace {
constexpr const char* kTag = "LevelUp";

std::vector<int>& created() {
    static auto* levels = new std::vector<int>;  // never destroyed: see services.hpp
    return *levels;
}

// The cast gives null when the node is not a particle system, and restart accepts that null. The
// emitter is stopped here so that it waits for its moment in showLevel.
eng::ParticleSystem* quietEmitter(eng::Node* panel, const std::string& name) {
    auto* emitter =
        dynamic_cast<eng::ParticleSystem*>(fileNode(panel, name, scene_files::kLevelComplete));
    if (emitter) emitter->stopSystem();
    return emitter;
}

void restart(eng::ParticleSystem* emitter) {
    if (emitter) emitter->resetSystem();
}
}  // namespace

// The level is recorded only once the overlay exists, so a failed creation leaves no entry in the
// list.
std::shared_ptr<LevelUp> LevelUp::createLevelUp(eng::Menu* menu, eng::Node* layer, int level) {
    auto overlay = eng::Node::make<LevelUp>(menu, layer, level);
    if (overlay) created().push_back(level);
    return overlay;
}

const std::vector<int>& LevelUp::createdLevels() {
    return created();
}

void LevelUp::resetCreatedLevels() {
    created().clear();
}

bool LevelUp::init(eng::Menu* menu, eng::Node* layer, int level) {
    if (!eng::Layer::init()) return false;
    setName(nodes::level_up::kLayer);
    ownerLayer_ = layer;
    level_ = level;

    touchListener_ = addSwallowingListener(
        this, [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); });
    // Once a level is done only the panel's buttons remain.
    setTouchCover(TouchCover::Screen);
    touchEnabled_ = false;

    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    SceneFile panel =
        addCentredSceneFile(*this, scene_files::kLevelComplete, 15, TimelineStart::AsBuilt);
    panel.root->setScale(1.0f);
    panel.root->setBranchGlobalZOrder(global_z::kLevelCompletePanel);
    panel_ = panel.root.get();
    panelTimeline_ = panel.timeline;

    homeButton_ = fileNode(panel_, nodes::level_up::kHome, scene_files::kLevelComplete);
    replayButton_ = fileNode(panel_, nodes::level_up::kReplay, scene_files::kLevelComplete);
    nextButton_ = fileNode(panel_, nodes::level_up::kNext, scene_files::kLevelComplete);
    popup_ = fileNode(panel_, nodes::level_up::kPopup, scene_files::kLevelComplete);
    // Looked up inside popup_, so popup_ has to be found first.
    popupText_ = fileNode(popup_, nodes::level_up::kPopupText, scene_files::kLevelComplete);
    heart0_ = quietEmitter(panel_, nodes::level_up::kHeart0);
    heart1_ = quietEmitter(panel_, nodes::level_up::kHeart1);
    star_ = quietEmitter(panel_, nodes::level_up::kStar);
    eng::Log::printf(eng::LogPriority::Debug, kTag, "level %d done", level_);
    return true;
}

void LevelUp::showLevel() {
    // The hearts start at 0.33 and 0.48 seconds, and the last step comes after a further 1.48 -
    // 0.48 = 1.00. The 0.48 is the sum of the two delays above it: change either one and it must
    // change too, or the buttons no longer wake at kRewardSeconds.
    runAction(eng::Sequence::create({
        eng::call([this] {
            music_.playEffect(sounds::kRewardDrop);
            panelTimeline_->play("ToyRewardGiven", false);
        }),
        eng::delay(0.33),
        eng::call([this] { restart(heart0_); }),
        eng::delay(0.15),
        eng::call([this] { restart(heart1_); }),
        eng::delay(kRewardSeconds - 0.48),
        eng::call([this] {
            restart(star_);
            music_.speak(sounds::kCongratulation, *this);
            panelTimeline_->play("TextAni", true);
            touchEnabled_ = true;
        }),
    }));
}

void LevelUp::returncapture() {
    if (popupText_) popupText_->setVisible(false);
    if (eng::Node* alternative =
            fileNode(popup_, nodes::level_up::kLastLevelText, scene_files::kLevelComplete))
        alternative->setVisible(true);
    // Hiding the button also disables it, because onTouchBegan asks isVisible() before it tests
    // the next button.
    if (nextButton_) nextButton_->setVisible(false);
}

// The touch is taken into the parent's space because that is where the bounding box is compared; a
// button without a parent is tested against the world point as it is. A button that was not found
// counts as missed.
bool LevelUp::hits(const eng::Node* button, eng::Vec2 world) {
    if (!button) return false;
    const eng::Node* parent = button->getParent();
    const eng::Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    return button->getBoundingBox().containsPoint(local);
}

bool LevelUp::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!touchEnabled_) return false;
    const eng::Vec2 world = touch->getLocation();
    // Played before any hit test, so a touch that misses all the buttons sounds as well.
    music_.playEffect(sounds::kPress);
    if (hits(homeButton_, world)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "home");
        leaveFor(Destination::mainMenu());
    } else if (hits(replayButton_, world)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "replay");
        leaveForScene(level_);
    } else if (nextButton_ && nextButton_->isVisible() && hits(nextButton_, world)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "next");
        leaveForScene(level_ + 1);
    }
    // Never claimed: the level beneath is offered the same touch and ignores it itself.
    return false;
}

void LevelUp::leaveForScene(int n) {
    leaveFor(Destination::playLevel(n));
}

// Needs no overlay: it builds the scene itself and runs it through a Music of its own. When no
// scene can be built it returns before anything changes.
void LevelUp::runSceneNumber(int n) {
    std::shared_ptr<eng::Scene> next = buildScene(Destination::playLevel(n));
    if (!next) return;
    Music music;
    music.runScene(next);
}

}  // namespace game
