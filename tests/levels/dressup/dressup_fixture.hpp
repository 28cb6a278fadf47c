#pragma once

#include <memory>
#include <string>

#include "engine/scene/sprite.hpp"
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "support/dress_up_probe.hpp"
#include "support/level_fixture.hpp"

namespace dressup_tests {

using game::DressUpLevel;
using game::dressup::LevelConfig;

// Either dress-up level run as the first scene, without the menus before it.
class DressUpTest : public testing_support::LevelTest<DressUpLevel, 3> {
protected:
    // The bar has come down and the buttons have pulsed once.
    static constexpr double kIntro = 1.3 + 1.0;
    // From the drop until the friend stands back in her neutral view.
    static constexpr double kDressSeconds = 0.4 + 0.5 + 1.0 + 0.4;

    // The entry sequence runs on past the banner.
    void settleIntoPlay() override { wait(kIntro); }

    DressUpLevel::Probe probe() const { return {*level_}; }
    eng::Vec2 world(const eng::Node* node) const { return eng::worldCentre(*node); }
    eng::Vec2 categoryButton(int j) const { return world(probe().categoryButton(j)); }
    eng::Vec2 slot(int s) const {
        return world(level_->itemPicture(probe().currentCategory(), probe().currentPage(), s));
    }
    eng::Vec2 dropPoint() const { return world(probe().dropZone()); }
    // What the worn part shows now.
    std::string wearing(int category, int part = 0) const {
        eng::Sprite* sprite = level_->wornPart(category, part);
        return sprite ? sprite->getFile() : "";
    }
    int visiblePictures() const {
        int n = 0;
        for (int k = 0; k < 5; ++k)
            for (int p = 0; p < 3; ++p)
                for (int s = 0; s < 4; ++s) n += level_->itemPicture(k, p, s)->isVisible();
        return n;
    }
    void openCategory(int j) { tap(categoryButton(j)); }
    void pageUp() { tap(world(probe().gridUpArrow())); }
    void pageDown() { tap(world(probe().gridDownArrow())); }

    // Takes the item in slot s of the open page and drags it towards the friend until she takes
    // it; the finger is lifted where that happened, so that the dressing has just begun.
    void dropFromSlot(int s) {
        const eng::Vec2 from = slot(s);
        down(from);
        const eng::Vec2 to = dropPoint();
        eng::Vec2 at = from;
        for (int i = 1; i <= 12 && probe().itemPicked(); ++i) {
            const float f = float(i) / 12;
            at = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            move(at);
        }
        up(at);
    }
    // The same, and the dressing runs to its end.
    void dressFromSlot(int s) {
        dropFromSlot(s);
        wait(kDressSeconds + 0.1);
    }
    void dressCategory(int j, int s = 0) {
        openCategory(j);
        dressFromSlot(s);
    }

    int numberedEffects(const std::string& prefix, int from, int to) const {
        int n = 0;
        for (int i = from; i <= to; ++i) n += effects(prefix + std::to_string(i) + ".mp3");
        return n;
    }
};

}  // namespace dressup_tests
