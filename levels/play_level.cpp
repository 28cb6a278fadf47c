/*
 * Runs a play level from its row. A touch goes first to the sparkle and the corner buttons, then
 * to the level's own tasks through touchTasks, moveTasks and releaseTasks. Work that has to wait
 * for a clear view is queued by whenUncovered and drained by an action that looks once a frame.
 * touchParticle_ must be set before the first touch and the corner buttons made before
 * levelComplete, as they are used without a null check.
 */
#include "levels/play_level.hpp"

#include <cstdlib>

#include "completion/camera_capture.hpp"
#include "completion/level_up.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/stored_keys.hpp"
#include "frame/touch_gate.hpp"
#include "levels/level_furniture.hpp"

namespace game {

namespace {
// The once-a-frame look for the level's covers to go.
constexpr int kUncoveredTag = 0x5a1d;
}  // namespace

void PlayLevel::addCornerButtons() {
    const CornerButtons& at = row_.buttons;
    moreGamesButton_ = level_furniture::addButton(this, pictures::kMoreGames,
                                                  nodes::corner::kMoreGames, {928, 37}, z::kButton);
    moreGamesButton_->setScale(0.85f);
    homeButton_ = level_furniture::addButton(this, pictures::kHome, nodes::corner::kHome, at.home,
                                             z::kButton);
    music().addSoundButton(at.sound.x, at.sound.y, this);
    nextButton_ = level_furniture::addButton(this, pictures::kNext, nodes::corner::kNext, at.next,
                                             z::kButton);
    cameraButton_ = level_furniture::addButton(this, pictures::kCamera, nodes::corner::kCamera,
                                               at.camera, z::kCameraButton);
    cameraButton_->setScale(at.cameraScale);
}

void PlayLevel::onEnter() {
    // The frame's own onEnter is handed over as a callback, so that promotion_ can run it at the
    // point of its entry that the row picks.
    promotion_.enter([this] { SceneFrame::onEnter(); }, row_.entry);
}

bool PlayLevel::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = touchPoint(touch);
    touchParticle_->setPosition(point);
    touchParticle_->resetSystem();

    if (hits(homeButton_, point)) {
        goHome();
        // Where homeEndsTouch is false (levels 1 and 2), the same touch is still tried on the
        // other buttons and the tasks after goHome has run.
        if (row_.homeEndsTouch) return false;
    }
    if (hits(nextButton_, point)) {
        goNext();
        return false;
    }
    // Neither more games nor the camera ends the touch: the tasks still get the point, and their
    // answer decides whether it is claimed.
    if (hits(moreGamesButton_, point)) promotion_.openMoreGames();
    if (hits(cameraButton_, point) && cameraButton_->isVisible()) startCapture();
    return touchTasks(point);
}

void PlayLevel::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = touchPoint(touch);
    touchParticle_->setPosition(point);
    moveTasks(point);
}

void PlayLevel::onTouchEnded(eng::Touch*, eng::Event*) {
    touchParticle_->stopSystem();
    releaseTasks();
}

void PlayLevel::goHome() {
    eng::Log::write(eng::LogPriority::Debug, row_.logTag, "home");
    // Shut first, so that the frame refuses new touches while the level is being left.
    touch_gate::close();
    // What the level started (finishing chains, polls, idle loops) must not play on over the
    // next scene.
    stopEverything();
    // Effects are stopped before the press sound starts; the other way round it would be cut off
    // too.
    music().stopAllEffect();
    music().playEffect(sounds::kPress);
    // Level 1 has 0 here and leaves the stored position alone; level 2 stores 1, the dress-up
    // levels 2.
    if (row_.homePointer != 0) write(keys::kHandPointerPosition, row_.homePointer);
    leaveFor(Destination::levelSelection());
}

void PlayLevel::goNext() {
    eng::Log::write(eng::LogPriority::Debug, row_.logTag, "next");
    stopEverything();
    music().stopAllEffect();
    music().playEffect(sounds::kPress);
    leaveFor(Destination::playLevel(row_.nextLevel));
}

void PlayLevel::levelComplete() {
    eng::Log::write(eng::LogPriority::Debug, row_.logTag, "level complete");
    // Closing the prompt stops a waiting reminder, which would otherwise go on asking for a task
    // already done.
    prompt_.close();
    music().playEffect(sounds::kLevelDone);
    if (auto overlay = LevelUp::createLevelUp(nullptr, this, row_.level)) {
        addChild(overlay, z::kLevelComplete);
        overlay->showLevel();
        if (row_.lastLevel) overlay->returncapture();
    }
    burst();
    // The overlay's own buttons lead on from here.
    nextButton_->setScale(0);
    homeButton_->setScale(0);
    cameraButton_->setScale(0);
    music().hideSoundBtn();
}

std::vector<eng::Node*> PlayLevel::captureControls() const {
    return {homeButton_, cameraButton_, nextButton_};
}

void PlayLevel::startCapture() {
    // onScreenShot asks captureControls again when the picture is done, so an override should name
    // the same nodes both times.
    camera_capture::start(music(), this, captureControls(),
                          [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
}

void PlayLevel::onScreenShot(bool, const std::string&) {
    camera_capture::finish(music(), captureControls());
}

void PlayLevel::whenUncovered(std::function<void()> fn) {
    // An empty queue is required too: otherwise a new request could overtake older ones still
    // waiting for the next frame's look.
    if (uncovered() && whenUncovered_.empty()) {
        fn();
        return;
    }
    whenUncovered_.push_back(std::move(fn));
    // One look serves the whole queue, so a second request only joins it.
    if (getActionByTag(kUncoveredTag)) return;
    // Looked at once a frame; leaving the level stops the look with its actions.
    runAction(eng::RepeatForever::create(eng::call([this] {
        runUncovered();
    })))->setTag(kUncoveredTag);
}

void PlayLevel::runUncovered() {
    if (!uncovered()) return;
    // Stopped before the functions run, so that one of them calling whenUncovered can start a new
    // look if the level is covered again.
    stopActionByTag(kUncoveredTag);
    // What runs may ask for more: that waits no longer, and comes after.
    auto due = std::move(whenUncovered_);
    // Moving from a vector does not promise to empty it, so it is cleared. The loop walks the
    // local list, which new requests cannot disturb; the rest of it still runs even if one
    // function covers the level.
    whenUncovered_.clear();
    for (auto& fn : due) fn();
}

void PlayLevel::say(sounds::SpokenLine line) {
    whenUncovered([this, line] { music().speak(line, *this); });
}

void PlayLevel::burst() {
    // Null when the scene file had no burst; the level then goes on without it.
    if (burstParticle_) burstParticle_->resetSystem();
}

void PlayLevel::cheer() {
    music().speak(sounds::kCheers, std::rand(), *this);
}

}  // namespace game
