#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/action.hpp"

namespace eng {

// What a scene file's timeline holds, shared read-only by every Timeline made from the file.
struct TimelineData {
    enum class Property { Position, Scale, Rotation, Opacity, Visible, Picture, Color };
    enum class Ease {
        Linear,
        Step,
        QuadIn,
        QuadOut,
        QuadInOut,
        CubicIn,
        CubicOut,
        CubicInOut,
        SineInOut,
        ExponentialInOut,
        BounceIn,
        BounceOut,
        BounceInOut,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
    };
    struct Key {
        double frame = 0;
        std::array<double, 3> value{};  // x/y, sx/sy, degrees, opacity, 0/1, r/g/b
        std::string picture;
        Ease ease = Ease::Linear;  // shapes the way from this key to the next
    };
    struct Track {
        std::string path;  // name path below the node the timeline runs on; "" is that node
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by frame, at least one
    };
    struct Animation {
        std::string name;
        int start = 0, end = 0;
    };

    std::string file;
    double fps = 60;
    int duration = 0;
    std::vector<Animation> animations;
    std::vector<Track> tracks;
    // The file could not be loaded: the error is already recorded, so the timeline keeps quiet.
    bool failed = false;

    // In the header, as the scene-file reader checks names with it and is built apart.
    const Animation* findAnimation(const std::string& name) const {
        for (const auto& a : animations)
            if (a.name == name) return &a;
        return nullptr;
    }
};

// A scene file's timeline, run on a node like any action: it advances only while that node
// runs and ends when the node's actions are stopped. It never finishes by itself, so a paused or
// ended timeline stays attached and can be played again by animation name.
class Timeline : public Action {
public:
    static std::shared_ptr<Timeline> create(std::shared_ptr<const TimelineData> data);

    // Plays the named frame range from its start; once (stopping on the end frame) or looping.
    // The start frame is shown at once.
    void play(const std::string& name, bool loop);
    // Shows the frame at once and holds it.
    void gotoFrameAndPause(int frame);
    // Plays the whole timeline from the frame on.
    void gotoFrameAndPlay(int frame, bool loop = false);
    void pause();
    // Carries on a paused play; nothing when there is nothing left to play.
    void resume();
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const;
    // The animation being played or last played ("" after a goto).
    const std::string& getCurrentAnimation() const { return animation_; }
    bool hasAnimation(const std::string& name) const;
    int getDuration() const { return data_->duration; }
    const std::string& getFile() const { return data_->file; }

    // Fires once each time a play of that animation ends without looping.
    void setAnimationEndCallback(const std::string& name, std::function<void()> fn);
    // Fires once each time any play that does not loop reaches its end frame.
    void setLastFrameCallback(std::function<void()> fn);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    void startRange(int start, int end, bool loop, bool allTracks);
    void apply();
    void reportMissingPaths();

    std::shared_ptr<const TimelineData> data_;
    double frame_ = 0;
    int rangeStart_ = 0, rangeEnd_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool positioned_ = false;  // a frame was chosen before the timeline had a node to show it on
    std::string animation_;
    // Tracks the current play shows: while an animation plays only the tracks keyed inside its
    // range, so two timelines on one node can animate different parts of it.
    std::vector<const TimelineData::Track*> active_;
    std::map<std::string, std::function<void()>> endCallbacks_;
    std::function<void()> lastFrameCallback_;
    std::set<std::string> reported_;
};

using TimelinePtr = std::shared_ptr<Timeline>;

}  // namespace eng
