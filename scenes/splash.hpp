#pragma once

#include <memory>

#include "engine/csb/timeline.hpp"
#include "frame/scene_frame.hpp"

namespace game {

// The first screen of every run: clears what the promotion layer cached in the previous run,
// shows the loading animation while the feeds are fetched, and moves on to the main menu.
// It takes no input.
class Splash : public SceneFrame {
public:
    static std::shared_ptr<eng::Scene> createScene() { return createPlainScene<Splash>(); }
    static std::shared_ptr<Splash> create() { return eng::Node::make<Splash>(); }
    bool init() override { return initFrame(Form::Plain); }
    std::string className() const override { return "Splash"; }

    void showLoading();
    void makeLoad();

    static constexpr double kEmptyAt = 3.0;
    static constexpr double kLeaveAt = 3.5;
    static constexpr double kMenuAheadAt = 0.2;

protected:
    bool buildContent() override;

private:
    eng::Node* loadingNode_ = nullptr;
    eng::TimelinePtr loadingTimeline_;
};

}  // namespace game
