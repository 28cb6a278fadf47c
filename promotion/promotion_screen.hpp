#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"

namespace game {

// What the full-screen promotion layers share: they hear every touch all at once, with the
// priority of their place in the scene, and a cancelled touch ends like a released one.
class PromotionScreen : public eng::Layer {
public:
    void createAllListener();
    virtual bool onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;
    virtual void onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;
    virtual void onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;

protected:
    // Puts the downloaded picture at path on the sprite in place of the scene file's own, shrunk
    // (never enlarged) to fit the frame the scene file gives the sprite and centred in it, so
    // that a picture of any size covers its frame and no more, and the touches it takes are
    // those on what is drawn. False, leaving the sprite's own picture, when there is no such
    // picture or it does not load (the texture cache records why): a promoted game is only
    // shown, and only opened, by its own picture.
    //
    // The picture is decoded at the size it is shown (a feed's picture may be as large as the
    // decoder takes, 4096 pixels a side, and a dozen of those would hold gigabytes), and the
    // pictures of one screen together hold no more than kPictureBytes: one that would take them
    // over is an engine error and shows nothing.
    bool showPromotedPicture(eng::Node* sprite, const std::string& path);

    // Eleven tiles of 200 by 150 take 1.3 MB, the banner's 720 by 440 as much.
    static constexpr size_t kPictureBytes = size_t(4) << 20;

private:
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> listener_;
    size_t pictureBytes_ = 0;  // held by the promoted pictures shown so far
};

}  // namespace game
