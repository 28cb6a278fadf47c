/*
 * Turns progress from 0 to 1 into a frame index and puts that frame's texture on the target
 * sprite. An Animation holds the frames and may be shared; an Animate holds the index shown last
 * for one run.
 */
#include "engine/actions/animate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/sprite.hpp"

namespace eng {

std::shared_ptr<Animation> Animation::create(float delayPerFrame, uint32_t loops) {
    auto a = std::make_shared<Animation>();
    a->delay_ = delayPerFrame;
    a->loops_ = loops;
    return a;
}

void Animation::addFrameWithFile(const std::string& file) {
    files_.push_back(file);
    frames_.push_back(TextureCache::instance().get(file));
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    auto a = std::make_shared<Animate>();
    if (animation) {
        // The length is fixed here, so frames must be added before this call: 4 frames of 0.1 s
        // with 2 loops give 0.8 s.
        a->setDuration(double(animation->frameCount()) * animation->delayPerFrame() *
                       animation->loops());
    }
    a->animation_ = std::move(animation);
    return a;
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = -1;
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frameCount() == 0) return;
    double frames = double(animation_->frameCount());
    double total = frames * animation_->loops();
    // With 4 frames and 2 loops, t = 0.6 gives 4.8, so frame 0 of the second loop. The cap at
    // total - 1 keeps t = 1 on the last frame instead of wrapping to the first.
    double position = std::min(t * total, total - 1);
    int index = int(std::fmod(std::floor(position + 1e-9), frames));
    if (index == current_) return;
    current_ = index;
    const TexturePtr& tex = animation_->frame(size_t(index));
    if (tex) {
        sprite->setTexture(tex);
    } else {
        sprite->setTexture(TexturePtr());
    }
}

}  // namespace eng
