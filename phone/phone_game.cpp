/*
 * Runs one game session at a time for the activity. A start installs a drawer on the session that
 * renders a frame and copies it into picture_, the buffer the caller reads. Input and lifecycle
 * calls do nothing unless a game is started, while a surface size given early is kept for the next
 * start.
 */
#include "phone/phone_game.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/store/user_default.hpp"

namespace phone {

// 960 * 640 * 4 = 2,457,600 bytes, allocated once here, so the address picture() hands out stays
// valid across restarts.
PhoneGame::PhoneGame() : picture_(size_t(kPictureWidth) * kPictureHeight * 4, 0) {}

PhoneGame::~PhoneGame() {
    stop();
}

std::string PhoneGame::start(const game::LaunchSettings& settings,
                             const std::function<void()>& attachHost) {
    stop();
    scenesEntered_ = 0;
    const std::string error = session_.start(settings, attachHost);
    if (!error.empty()) return error;
    // Counts the scene the start itself made running, before a first frame can replace it.
    noteRunningScene();
    if (surfaceWidth_ > 0) game::GameSession::setSurfaceSize(surfaceWidth_, surfaceHeight_);
    // Without a picture the game still runs; the activity shows what it last had.
    renderer_ = eng::Renderer::createHeadless(kPictureWidth, kPictureHeight);
    if (renderer_) {
        session_.setDrawer([this] {
            renderer_->drawFrame();
            copyPicture();
        });
    }
    return "";
}

void PhoneGame::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    if (started()) game::GameSession::setSurfaceSize(width, height);
}

// For example 0.25 becomes 0.1 and -1 becomes 0.
double PhoneGame::heldTimeStep(double dt) {
    // NaN compares false with everything, so std::clamp alone would let it through.
    return std::isnan(dt) ? 0.0 : std::clamp(dt, 0.0, kLongestStep);
}

int PhoneGame::frame(double dt) {
    if (!started()) return kNoGame;
    if (!session_.ended()) {
        session_.frame(heldTimeStep(dt));
        noteRunningScene();
    }
    // Asked again because the step above may have ended the game; an ended session stays started,
    // so later calls skip the step and answer its status.
    if (!session_.ended()) return kRunning;
    return eng::Platform::instance().exitStatus().value_or(0);
}

void PhoneGame::copyPicture() {
    // Straight into the buffer the activity holds: a fresh surface each frame cost its pages
    // again every time, thirty times what the copy itself does.
    if (renderer_->outputWidth() != kPictureWidth || renderer_->outputHeight() != kPictureHeight)
        return;
    renderer_->readPixelsInto(picture_.data(), kPictureWidth * 4);
}

void PhoneGame::touch(eng::TouchPhase phase, int pointerId, float x, float y) {
    if (!started()) return;
    if (phase == eng::TouchPhase::Began) {
        // With pointer 0 down, pointer 1 is ignored, and its moves stay ignored after 0 lifts
        // until it goes down anew.
        if (pointer_ && *pointer_ != pointerId) return;
        // An empty pointer_ differs from every id, so a move or lift with no accepted press is
        // dropped below.
        pointer_ = pointerId;
    } else if (pointer_ != pointerId) {
        return;
    }
    session_.touch(phase, game::GameSession::pixelToWorld(x, y));
    if (phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Cancelled) pointer_.reset();
}

std::optional<eng::Vec2> PhoneGame::finger() const {
    if (!pointer_ || !session_.fingerDown()) return std::nullopt;
    return session_.fingerAt();
}

void PhoneGame::backKey() {
    if (started()) session_.key(eng::KeyCode::Back);
}

void PhoneGame::acceleration(double x, double y, double z, double timestamp) {
    if (!started() || !eng::Platform::instance().accelerometerEnabled()) return;
    eng::EventDispatcher::instance().dispatchAcceleration({x, y, z, timestamp});
}

void PhoneGame::enterBackground() {
    if (started()) session_.enterBackground();
}

void PhoneGame::enterForeground() {
    if (started()) session_.enterForeground();
}

void PhoneGame::stop() {
    if (!started()) return;
    // The drawer dereferences renderer_, so it is taken off before the renderer goes.
    session_.setDrawer(nullptr);
    renderer_.reset();
    pointer_.reset();
    session_.stop();
    // A scene of the next game could be allocated at the old address and would then go uncounted.
    lastScene_ = nullptr;
}

// Sampled after the start and after each step: scenes A, B, A count as three, but one that comes
// and goes within a step is missed.
void PhoneGame::noteRunningScene() {
    const eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!running || running == lastScene_) return;
    lastScene_ = running;
    ++scenesEntered_;
}

std::string PhoneGame::runningScene() const {
    return started() ? game::sceneLayerName(eng::Director::instance().getRunningScene()) : "";
}

std::optional<std::string> PhoneGame::storedValue(const std::string& key) const {
    if (!started()) return std::nullopt;
    for (const auto& entry : eng::UserDefault::instance().entries()) {
        if (entry.key != key) continue;
        if (const bool* b = std::get_if<bool>(&entry.value)) return *b ? "true" : "false";
        if (const int32_t* i = std::get_if<int32_t>(&entry.value)) return std::to_string(*i);
        // Whatever is neither bool nor int32_t must be a string here, as std::get throws on any
        // other type.
        return std::get<std::string>(entry.value);
    }
    return std::nullopt;
}

}  // namespace phone
