#pragma once

#include "engine/scene/action.hpp"
#include "engine/scene/sprite.hpp"

namespace eng {

// A bar that shows part of its picture. The midpoint is where the bar grows from (0 = left or
// bottom edge); the change rate says which axes take part (1) or stay whole (0).
class ProgressBar : public Sprite {
public:
    static std::shared_ptr<ProgressBar> create(const std::string& file);
    std::string className() const override { return "ProgressBar"; }

    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }
    // 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

protected:
    Rect visiblePart() const override;

private:
    Vec2 midpoint_{0, 0.5f};
    Vec2 rate_{1, 0};
    float percentage_ = 0;
};

class ProgressFromTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ProgressFromTo> create(double duration, float from, float to);
    void update(double t) override;

private:
    float from_ = 0, to_ = 100;
};

}  // namespace eng
