#pragma once

#include "engine/csb/timeline.hpp"
#include "engine/particles/particle_system.hpp"
#include "scenes/game_play_scence_selection.hpp"

// Level selection's state and parts as its tests read them.
struct game::GamePlayScenceSelection::Probe {
    const GamePlayScenceSelection& selection;

    // Until the entry sequence has brought the buttons in, and while a promotion screen is up.
    bool isSelectionBusy() const {
        return selection.selectionBusy_ || selection.promotion_.blocked();
    }
    eng::Timeline* selectionTimeline() const { return selection.selectionTimeline_.get(); }
    eng::Timeline* buttonsTimeline() const { return selection.buttonsTimeline_.get(); }
    // Timeline A (gestures) and B (breathing) of character i, 1 to 4.
    eng::Timeline* characterGesture(int i) const { return selection.charGesture_[i - 1].get(); }
    eng::Timeline* characterBreathing(int i) const { return selection.charBreathing_[i - 1].get(); }
    eng::ParticleSystem* touchTrail() const { return selection.touchTrail_; }
};
