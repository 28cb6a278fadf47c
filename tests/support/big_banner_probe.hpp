#pragma once

#include "engine/csb/timeline.hpp"
#include "promotion/big_banner.hpp"

// The big banner's state and parts as its tests read them.
struct game::BigBannerPromotion::Probe {
    const BigBannerPromotion& banner;

    eng::Timeline* bannerTimeline() const { return banner.bannerTimeline_.get(); }
    eng::Node* closeButton() const { return banner.closeButton_; }
    eng::Node* bannerPicture() const { return banner.bannerPicture_; }
    bool feedReady() const { return banner.feedReady_; }
};
