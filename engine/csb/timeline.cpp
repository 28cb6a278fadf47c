/*
 * Plays the keyed tracks of a TimelineData on the nodes below a target. play() and the two goto
 * methods choose a range of frames and the tracks that matter in it, step() moves the position by
 * time, and apply() samples those tracks at the position and sets the node properties. A range can
 * be chosen before there is a target: it is remembered and shown by startWithTarget(). Problems
 * are noted in reported_, so one timeline names each of them once.
 */
#include "engine/csb/timeline.hpp"

#include <algorithm>
#include <cmath>

#include "engine/actions/ease.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/sprite.hpp"

namespace eng {
namespace {

using Ease = TimelineData::Ease;
using Property = TimelineData::Property;

constexpr double kPi = 3.14159265358979323846;

// Summed frame times carry float rounding (1/30 s is not exact); a frame position this close to
// a whole frame is that frame, so long plays end and loops wrap on the frame the content says.
constexpr double kFrameSlack = 1e-4;

// With the slack of 0.0001, 29.99996 becomes 30, while 29.9995 stays as it is.
double snap(double frame) {
    double whole = std::round(frame);
    return std::abs(frame - whole) < kFrameSlack ? whole : frame;
}

// Turns the linear way between two keys, 0 to 1, into the eased one. Step gives 0 throughout,
// which holds the earlier key's value until the next key is reached. QuadInOut joins two halves:
// 0.25 gives 0.125 and 0.75 gives 0.875.
double eased(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Step:
            return 0;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::QuadInOut:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::CubicInOut:
            return ease_curve::cubicInOut(t);
        case Ease::SineInOut:
            return 0.5 * (1 - std::cos(kPi * t));
        case Ease::ExponentialInOut:
            return ease_curve::exponentialInOut(t);
        case Ease::BounceIn:
            return ease_curve::bounceIn(t);
        case Ease::BounceOut:
            return ease_curve::bounceOut(t);
        case Ease::BounceInOut:
            return ease_curve::bounceInOut(t);
        case Ease::ElasticIn:
            return ease_curve::elasticIn(t, 0.3);
        case Ease::ElasticOut:
            return ease_curve::elasticOut(t, 0.3);
        case Ease::ElasticInOut:
            return ease_curve::elasticInOut(t, 0.3);
    }
    return t;
}

bool isStepProperty(Property p) {
    return p == Property::Visible || p == Property::Picture;
}

// The key in force at the frame (the last one at or before it; the first one before any) and,
// when the frame lies between two keys of a property that tweens, the eased way to the next.
struct Sample {
    const TimelineData::Key* from;
    const TimelineData::Key* to;
    double t;
};

// Needs keys sorted by frame and at least one of them, which the scene parser ensures. Outside the
// keys the nearest end key holds. Inside, upper_bound finds the first key after the frame: with
// keys at 0, 10 and 20, frame 15 lies between 10 and 20 with t = 0.5 before easing.
Sample sample(const TimelineData::Track& track, double frame) {
    const auto& keys = track.keys;
    if (frame <= keys.front().frame) return {&keys.front(), nullptr, 0};
    if (frame >= keys.back().frame) return {&keys.back(), nullptr, 0};
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineData::Key& k) { return f < k.frame; });
    const auto& a = *(next - 1);
    const auto& b = *next;
    if (isStepProperty(track.property)) return {&a, nullptr, 0};
    // The divisor cannot be 0: a.frame is at or before the frame and b.frame is after it, even
    // when several keys share a frame. The ease belongs to the key being left.
    return {&a, &b, eased(a.ease, (frame - a.frame) / (b.frame - a.frame))};
}

double mix(const Sample& s, int i) {
    double a = s.from->value[size_t(i)];
    if (!s.to) return a;
    return a + (s.to->value[size_t(i)] - a) * s.t;
}

// Elastic easing runs past its end values, so a mix between two bytes can fall outside 0 to 255;
// without the clamp the cast would wrap it round.
uint8_t toByte(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

void applyTrack(const TimelineData::Track& track, Node& node, double frame) {
    Sample s = sample(track, frame);
    switch (track.property) {
        case Property::Position:
            node.setPosition(float(mix(s, 0)), float(mix(s, 1)));
            break;
        case Property::Scale:
            node.setScale(float(mix(s, 0)), float(mix(s, 1)));
            break;
        case Property::Rotation:
            // Angles are mixed as plain numbers, not by the shorter way: from 350 to 10, halfway
            // is 180.
            node.setRotation(float(mix(s, 0)));
            break;
        case Property::Opacity:
            node.setOpacity(toByte(mix(s, 0)));
            break;
        case Property::Visible:
            node.setVisible(s.from->value[0] != 0);
            break;
        case Property::Picture:
            // Only sprites show pictures; start-up already reported any other kind of node.
            if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
                // This runs on each step, so the texture is set only when the name differs from
                // the one shown.
                if (sprite->getFile() != s.from->picture) sprite->setTexture(s.from->picture);
            }
            break;
        case Property::Color:
            node.setColor({toByte(mix(s, 0)), toByte(mix(s, 1)), toByte(mix(s, 2))});
            break;
    }
}

std::string describe(const Node& node) {
    return node.getName().empty() ? "an unnamed " + node.className() : "'" + node.getName() + "'";
}

}  // namespace

std::shared_ptr<Timeline> Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto t = std::make_shared<Timeline>();
    t->data_ = data ? std::move(data) : std::make_shared<const TimelineData>();
    t->rangeEnd_ = t->data_->duration;
    return t;
}

// An unknown name returns before anything is changed, so what was playing goes on. For a file that
// failed to load nothing is reported, as its own error was given already. Otherwise the first
// frame is applied at once, without waiting for a step.
void Timeline::play(const std::string& name, bool loop) {
    const auto* anim = data_->findAnimation(name);
    if (!anim) {
        if (!data_->failed && reported_.insert("animation:" + name).second) {
            Diagnostics::error("timeline of scene file '" + data_->file + "': no animation '" +
                               name + "'");
        }
        return;
    }
    animation_ = name;
    startRange(anim->start, anim->end, loop, false);
    apply();
}

void Timeline::gotoFrameAndPause(int frame) {
    animation_.clear();
    startRange(0, data_->duration, false, true);
    // Must follow startRange(), which sets the timeline playing and puts it on frame 0. The range
    // is the whole timeline, so a later resume() runs from this frame to the end.
    playing_ = false;
    frame_ = std::clamp(frame, 0, std::max(0, data_->duration));
    apply();
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
    animation_.clear();
    startRange(0, data_->duration, loop, true);
    // The inner max keeps the bounds of clamp in order if the duration is negative. A frame past
    // the end is held at the end, where the next step finishes a play that does not loop.
    frame_ = std::clamp(frame, 0, std::max(0, data_->duration));
    apply();
}

void Timeline::pause() {
    playing_ = false;
}

// Does nothing before a range was chosen, or after a play without loop has reached its end;
// starting over takes play() or a goto.
void Timeline::resume() {
    if (!positioned_ || playing_) return;
    if (loop_ || frame_ < rangeEnd_) playing_ = true;
}

int Timeline::getCurrentFrame() const {
    return int(std::floor(frame_ + kFrameSlack));
}

bool Timeline::hasAnimation(const std::string& name) const {
    return data_->findAnimation(name) != nullptr;
}

void Timeline::setAnimationEndCallback(const std::string& name, std::function<void()> fn) {
    if (fn)
        endCallbacks_[name] = std::move(fn);
    else
        endCallbacks_.erase(name);
}

void Timeline::setLastFrameCallback(std::function<void()> fn) {
    lastFrameCallback_ = std::move(fn);
}

// Puts the timeline at the start of a range and collects its tracks. active_ holds pointers into
// data_->tracks, so the loop must go by reference, and they stay good as long as data_ is held.
void Timeline::startRange(int start, int end, bool loop, bool allTracks) {
    rangeStart_ = start;
    rangeEnd_ = std::max(start, end);
    loop_ = loop;
    playing_ = true;
    positioned_ = true;
    frame_ = start;
    active_.clear();
    for (const auto& track : data_->tracks) {
        // Keys that only touch the range at its edge (an adjacent animation's keys) stay out.
        double first = track.keys.front().frame, last = track.keys.back().frame;
        // For a range of 10 to 20, a track with keys from 0 to 10 stays out, as its last key is
        // not after 10. The second test lets in what has no length: a single key at 10, or, for a
        // range of just frame 10, a track that touches it.
        bool overlaps =
            (first < rangeEnd_ && last > start) ||
            ((first == last || start == rangeEnd_) && first <= rangeEnd_ && last >= start);
        if (allTracks || overlaps) active_.push_back(&track);
    }
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    reportMissingPaths();
    if (positioned_) apply();
}

// The prefixes in reported_ keep a path and a picture problem on the same node apart. Starting the
// timeline again does not repeat a report.
void Timeline::reportMissingPaths() {
    if (!target_) return;
    for (const auto& track : data_->tracks) {
        Node* node = target_->getChildByPath(track.path);
        if (!node) {
            if (reported_.insert("path:" + track.path).second) {
                Diagnostics::error("timeline of scene file '" + data_->file + "': no node '" +
                                   track.path + "' under " + describe(*target_) +
                                   "; its track is skipped");
            }
        } else if (track.property == Property::Picture && !dynamic_cast<Sprite*>(node)) {
            if (reported_.insert("picture:" + track.path).second) {
                Diagnostics::error("timeline of scene file '" + data_->file + "': node '" +
                                   track.path + "' shows no picture; its picture track is skipped");
            }
        }
    }
}

// Paths are looked up on each call, so nodes may come and go while the timeline plays; a track
// whose node is not found is passed over silently. If two tracks set the same property of a node,
// the later one wins.
void Timeline::apply() {
    if (!target_) return;
    for (const auto* track : active_) {
        if (Node* node = target_->getChildByPath(track->path)) applyTrack(*track, *node, frame_);
    }
}

void Timeline::step(float dt) {
    if (stopped_ || !playing_ || !target_) return;
    frame_ = snap(frame_ + double(dt) * data_->fps);
    if (frame_ < rangeEnd_) {
        apply();
        return;
    }
    if (loop_) {
        double length = rangeEnd_ - rangeStart_;
        // Keeps the overshoot so the loop stays in time: in a range of 10 to 20, position 23.5
        // becomes 13.5, and 20 itself becomes 10. A range without length stays on its start, as
        // fmod by 0 gives no number. The call-backs are not called for a loop.
        frame_ = length > 0 ? snap(rangeStart_ + std::fmod(frame_ - rangeStart_, length))
                            : double(rangeStart_);
        apply();
        return;
    }
    // Any overshoot is cut off so the nodes rest exactly on the last frame. playing_ is cleared
    // before the call-backs run, so a play() made by one of them is not undone here.
    frame_ = rangeEnd_;
    playing_ = false;
    apply();
    // The call-backs may play again, stop this timeline or replace the call-backs themselves.
    std::function<void()> forAnimation;
    if (auto it = endCallbacks_.find(animation_); it != endCallbacks_.end() && !animation_.empty())
        forAnimation = it->second;
    auto general = lastFrameCallback_;
    if (forAnimation) forAnimation();
    // Runs even if the animation's own call-back has started another play, but not if it stopped
    // this timeline.
    if (general && !stopped_) general();
}

}  // namespace eng
