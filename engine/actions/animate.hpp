#pragma once

#include <string>
#include <vector>

#include "engine/scene/action.hpp"
#include "engine/scene/texture.hpp"

namespace eng {

// Pictures shown one after another, each for the same time.
class Animation {
public:
    static std::shared_ptr<Animation> create(float delayPerFrame, uint32_t loops = 1);
    // A picture that cannot be loaded is still a frame: the sprite shows nothing for it.
    void addFrameWithFile(const std::string& file);
    size_t frameCount() const { return frames_.size(); }
    const std::string& frameFile(size_t i) const { return files_[i]; }
    const TexturePtr& frame(size_t i) const { return frames_[i]; }
    float delayPerFrame() const { return delay_; }
    uint32_t loops() const { return loops_; }

private:
    std::vector<TexturePtr> frames_;
    std::vector<std::string> files_;
    float delay_ = 0.1f;
    uint32_t loops_ = 1;
};

// Runs an animation on a sprite.
class Animate : public FiniteTimeAction {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    // The index shown last, or -1 before the first.
    int currentFrame() const { return current_; }

private:
    std::shared_ptr<Animation> animation_;
    int current_ = -1;
};

}  // namespace eng
