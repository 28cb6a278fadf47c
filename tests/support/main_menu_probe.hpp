/*
 * Gives tests read access to the main menu's internal flags, timelines and nodes: as a type nested
 * in MainMenu, the probe may reach private members, so the menu needs no public getters for them.
 */
#pragma once

#include "engine/csb/timeline.hpp"
#include "engine/particles/particle_system.hpp"
#include "scenes/main_menu.hpp"

// The main menu's state and parts as its tests read them.
struct game::MainMenu::Probe {
    // Held by reference, not copied, so each call reads the menu's current state; the menu must
    // outlive the probe.
    const MainMenu& menu;

    bool isMenuBusy() const { return menu.menuBusy_; }
    bool isTitleReady() const { return menu.titleReady_; }
    bool isPlayEnabled() const { return menu.playEnabled_; }
    bool isMoreFunEnabled() const { return menu.moreFunEnabled_; }
    bool isPrivacyEnabled() const { return menu.privacyEnabled_; }
    bool isCookieOkEnabled() const { return menu.cookieOkEnabled_; }
    bool isCookieBannerEnabled() const { return menu.cookieBannerEnabled_; }
    bool isRateYesEnabled() const { return menu.rateYesEnabled_; }
    bool isRateNoEnabled() const { return menu.rateNoEnabled_; }

    // The pointer is borrowed: the menu's member keeps its hold on the timeline, so callers must
    // not delete it.
    eng::Timeline* menuTimeline() const { return menu.menuTimeline_.get(); }
    eng::Timeline* playTimeline() const { return menu.playTimeline_.get(); }
    eng::Timeline* moreFunTimeline() const { return menu.moreFunTimeline_.get(); }
    eng::Timeline* titleTimeline() const { return menu.titleTimeline_.get(); }
    eng::Timeline* rateTimeline() const { return menu.rateTimeline_.get(); }
    // Timeline A (gestures) and B (breathing) of character i, 1 or 2.
    eng::Timeline* characterGesture(int i) const { return menu.charGesture_[size_t(i - 1)].get(); }
    // Characters count from 1 but the array from 0: i = 2 reads element 1, while i = 0 would wrap
    // to a huge index.
    eng::Timeline* characterBreathing(int i) const {
        return menu.charBreathing_[size_t(i - 1)].get();
    }
    eng::Node* cookieBanner() const { return menu.cookieBanner_; }
    eng::Node* cookieOk() const { return menu.cookieOk_; }
    eng::ParticleSystem* touchTrail() const { return menu.touchTrail_.get(); }
    eng::ParticleSystem* playParticles() const { return menu.playParticles_; }
};
