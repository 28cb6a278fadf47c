// The built-in player's way through the dress-up levels: each of the five category buttons in
// turn, a picture from the grid dragged onto the friend, then the tick once it shows.
#include <string>

#include "engine/base/game_clock.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"
#include "frame/node_names.hpp"
#include "host/autoplay.hpp"
#include "host/host_session.hpp"

namespace host {

namespace {
namespace dress = game::nodes::dress_up;
constexpr int kDressCategories = 5;
// The category bar has come down by then.
constexpr double kDressIntro = 2.5;
// From a drop until the friend stands back and the next item may come.
constexpr double kDressAfterDrop = 2.5;
}  // namespace

void AutoPlayer::dressUpLevel(int level) {
    // However it was reached, this is the level its scene says.
    playing_ = level;
    if (scene() != dressScene_) {
        dressScene_ = scene();
        dressNext_ = 0;
    }
    if (sinceArrival() < kDressIntro) {
        waitSeconds(kDressIntro - sinceArrival());
        return;
    }
    if (eng::Node* tick = find(dress::kTick); tick && tick->isShown()) {
        tap(eng::worldCentre(*tick));
        ++misses_;
        waitSeconds(2.0);
        return;
    }
    dressUpCategory();
}

void AutoPlayer::dressUpCategory() {
    const int category = dressNext_ % kDressCategories;
    eng::Node* button =
        find(std::string(dress::kCategoryBar) + "/" + dress::kCategoryButtons.at(category + 1));
    if (!button) {
        finish("the dress-up level has no button for category " + std::to_string(category + 1));
        return;
    }
    tap(eng::worldCentre(*button));
    wait(pace_.settle);
    think([this, category] {
        eng::Node* arrow = find(std::string(dress::kGrid) + "/" + dress::kGridUp);
        eng::Node* grid = arrow ? arrow->getParent() : nullptr;
        // The pictures are the grid's unnamed children; a different one each round.
        std::vector<eng::Node*> pictures;
        if (grid && grid->isShown())
            for (const auto& child : grid->getChildren())
                if (child->getName().empty() && child->isShown()) pictures.push_back(child.get());
        if (pictures.empty()) {
            // The bar not in yet, or the promotion in front: again soon.
            ++misses_;
            wait(pace_.retry);
            return;
        }
        eng::Node* picture = pictures[size_t(dressNext_ / kDressCategories) % pictures.size()];
        grab(
            eng::worldCentre(*picture), [this] { return find(dress::kDragItem); },
            [this, category](eng::Vec2) {
                eng::Node* zone = find(dress::kDropZone);
                if (!zone) {
                    finish("the dress-up level has no place to drop an item");
                    return;
                }
                const eng::Vec2 from = session_.fingerAt();
                const eng::Vec2 to = eng::worldCentre(*zone);
                for (int i = 1; i <= pace_.dragSteps; ++i) {
                    const float f = float(i) / float(pace_.dragSteps);
                    moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
                }
                release();
                // Believed worn; if it was not, the tick stays away and the round comes again.
                if (dressNext_ % kDressCategories == category) ++dressNext_;
                misses_ = 0;
                waitSeconds(kDressAfterDrop);
            },
            [this] {
                ++misses_;
                wait(pace_.retry);
            });
    });
}

}  // namespace host
