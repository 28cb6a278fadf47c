/*
 * Lets tests read the internal state of a dress-up level. As a nested type the probe may reach
 * even private members; it copies nothing up front, so each call reports the level as it is at
 * that moment. Fields held by smart pointers are handed out as raw pointers, and ownership stays
 * with the level.
 */
#pragma once

#include "engine/csb/timeline.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "levels/dressup/dress_up_level.hpp"

// A dress-up level's state and parts as its tests read them.
struct game::DressUpLevel::Probe {
    // Held by reference, so a probe must not outlive the level it was made from.
    const DressUpLevel& level;

    const dressup::LevelConfig& config() const { return level.config_; }
    int currentCategory() const { return level.currentCategory_; }
    int currentPage() const { return level.currentPage_; }
    int pickedItem() const { return level.pickedItem_; }
    int pickedCategory() const { return level.pickedCategory_; }
    bool itemPicked() const { return level.itemPicked_; }
    bool itemGrabbed() const { return level.itemGrabbed_; }
    // The category is used directly as an index, so it must lie within undressedCategories_; a
    // negative number would turn into a huge one in the cast.
    bool undressed(int category) const { return level.undressedCategories_[size_t(category)]; }
    bool doneEnabled() const { return level.doneEnabled_; }
    eng::Node* sceneRoot() const { return level.sceneRoot_; }
    eng::Timeline* sceneTimeline() const { return level.sceneTimeline_.get(); }
    // The gesture and breathing timelines of friend i, 1 or 2.
    eng::Timeline* charTimeline(int i) const {
        // Any number other than 1 gives the second friend's timeline, here and in breathTimeline.
        return (i == 1 ? level.charTimeline1_ : level.charTimeline2_).get();
    }
    eng::Timeline* breathTimeline(int i) const {
        return (i == 1 ? level.breathTimeline1_ : level.breathTimeline2_).get();
    }
    eng::Timeline* curtainsTimeline() const { return level.curtainsTimeline_.get(); }
    eng::Node* gridPanel() const { return level.gridPanel_; }
    eng::Node* gridUpArrow() const { return level.gridUpArrow_; }
    eng::Node* gridDownArrow() const { return level.gridDownArrow_; }
    eng::Node* categoryBar() const { return level.categoryBar_; }
    eng::Node* categoryButton(int j) const { return level.categoryButtons_[size_t(j)]; }
    eng::Sprite* dragItem() const { return level.dragItem_; }
    eng::Node* dropZone() const { return level.dropZone_; }
    eng::Node* tickButton() const { return level.tickButton_; }
    eng::ParticleSystem* shineParticle() const { return level.shineParticle_; }
};
