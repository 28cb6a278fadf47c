/*
 * Lets tests read the internal state of a LevelUp overlay. As a nested type the probe may reach
 * even private members, and each call reads the overlay afresh, so one probe can be kept across
 * frames to watch the state change.
 */
#pragma once

#include "completion/level_up.hpp"
#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/particles/particle_system.hpp"

// The reward overlay's state and parts as its tests read them.
struct game::LevelUp::Probe {
    // A reference, not a copy: the overlay has to live longer than the probe.
    const LevelUp& overlay;

    bool isTouchEnabled() const { return overlay.touchEnabled_; }
    int level() const { return overlay.level_; }
    eng::Node* ownerLayer() const { return overlay.ownerLayer_; }
    eng::Node* panel() const { return overlay.panel_; }
    eng::Timeline* panelTimeline() const { return overlay.panelTimeline_.get(); }
    eng::Node* homeButton() const { return overlay.homeButton_; }
    eng::Node* replayButton() const { return overlay.replayButton_; }
    eng::Node* nextButton() const { return overlay.nextButton_; }
    eng::Node* popup() const { return overlay.popup_; }
    // Heart emitter i, 0 or 1.
    eng::ParticleSystem* heart(int i) const { return i == 0 ? overlay.heart0_ : overlay.heart1_; }
    eng::ParticleSystem* star() const { return overlay.star_; }
    eng::EventListenerTouchOneByOne* touchListener() const { return overlay.touchListener_.get(); }
};
