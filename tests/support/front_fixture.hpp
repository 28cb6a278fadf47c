#pragma once

#include "engine/input/event_dispatcher.hpp"
#include "engine/particles/particle_system.hpp"
#include "promotion/exit_menu.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "scenes/main_menu.hpp"
#include "support/game_fixture.hpp"
#include "support/selection_probe.hpp"

namespace select_tests {

// The front-end scenes run as the first scene, without the loading scene before them.
class FrontTest : public testing_support::GameTest {
protected:
    // Level selection accepts touches once its entry sequence has run 3.5 s.
    static constexpr double kSelectionArrival = 3.5;

    game::GamePlayScenceSelection* enterSelection() {
        start(game::GamePlayScenceSelection::createScene());
        auto* selection = layer<game::GamePlayScenceSelection>();
        EXPECT_TRUE(selection);
        return selection;
    }
    game::GamePlayScenceSelection* enterIdleSelection() {
        auto* selection = enterSelection();
        wait(kSelectionArrival + 0.1);
        // The big banner covers the scene from its entry until it is closed.
        closeBigBanner();
        EXPECT_FALSE(probe(selection).isSelectionBusy());
        return selection;
    }

    static game::GamePlayScenceSelection::Probe probe(const game::GamePlayScenceSelection* s) {
        return {*s};
    }
    bool gate() { return store().getBool("touchState", true); }
    bool exitVisible() { return store().getBool("exitVisible", false); }
    int effects(const std::string& path) const { return audioCalls("playEffect", path); }
};

}  // namespace select_tests
