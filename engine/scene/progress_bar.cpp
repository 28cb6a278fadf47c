/*
 * Shows a fraction of a sprite by overriding the rectangle that Sprite::draw asks for through
 * visiblePart, while ProgressFromTo moves that fraction over time through setPercentage.
 */
#include "engine/scene/progress_bar.hpp"

#include <algorithm>

namespace eng {

std::shared_ptr<ProgressBar> ProgressBar::create(const std::string& file) {
    return make<ProgressBar>(file);
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressBar::visiblePart() const {
    float p = percentage_ / 100.0f;
    float w = contentSize_.width, h = contentSize_.height;
    float fx = rate_.x > 0 ? p : 1.0f;
    float fy = rate_.y > 0 ? p : 1.0f;
    // At 25 percent with rate (1, 0), a 200 by 20 bar shows a 50 by 20 part; a midpoint x of 0.5
    // puts its left edge at 0.5 * 150 = 75.
    float partW = w * fx, partH = h * fy;
    // The shown part keeps the midpoint fixed: from the left edge at 0, centred at 0.5.
    float x = midpoint_.x * (w - partW);
    float y = midpoint_.y * (h - partH);
    return Rect(x, y, partW, partH);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(double duration, float from, float to) {
    auto a = std::make_shared<ProgressFromTo>();
    a->setDuration(duration);
    a->from_ = from;
    a->to_ = to;
    return a;
}

void ProgressFromTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) {
        bar->setPercentage(float(from_ + (to_ - from_) * t));
    }
}

}  // namespace eng
