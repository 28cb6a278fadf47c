#pragma once

#include "engine/csb/timeline.hpp"
#include "promotion/game_play.hpp"

// The more-games screen's state and parts as its tests read them.
struct game::GamePlay::Probe {
    const GamePlay& more;

    eng::Timeline* moreTimeline() const { return more.moreTimeline_.get(); }
    eng::Node* closeButton() const { return more.closeButton_; }
    eng::Node* nextPageButton() const { return more.nextPageButton_; }
    eng::Node* backPageButton() const { return more.backPageButton_; }
    // Tile i, 0 to kTiles - 1.
    eng::Node* gameTile(int i) const { return more.gameTiles_.at(size_t(i)); }
    bool feedReady() const { return more.feedReady_; }
};
