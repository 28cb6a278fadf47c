#pragma once

#include "engine/csb/timeline.hpp"
#include "promotion/exit_menu.hpp"

// The exit dialog's state and parts as its tests read them.
struct game::exitMenu::Probe {
    const exitMenu& dialog;

    bool isOpen() const { return dialog.isOpen_; }
    eng::Node* ownerLayer() const { return dialog.ownerLayer_; }
    eng::Node* blackOverlay() const { return dialog.blackOverlay_; }
    eng::Timeline* dialogTimeline() const { return dialog.dialogTimeline_.get(); }
};
