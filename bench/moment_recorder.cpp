#include "bench/moment_recorder.hpp"

#include "bench/play_through.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"

namespace bench {

namespace {
// The list stays valid after its nodes are gone: the renderers read only pictures and geometry.
eng::DrawList detached(const eng::DrawList& list) {
    eng::DrawList out;
    for (eng::DrawQuad q : list.quads()) {
        q.node = nullptr;
        out.add(std::move(q));
    }
    return out;
}
}  // namespace

void MomentRecorder::frame() {
    auto& director = eng::Director::instance();
    if (director.runningScenes().size() != 1) {
        recording_.clear();
        return;
    }
    director.collectFrame(scratch_);
    const std::string name = momentName();
    if (name.empty()) return;
    if (!moments_.count(name)) order_.push_back(name);
    Moment& m = moments_[name];
    if (scratch_.quads().size() > m.peakQuads) {
        m.name = name;
        m.at = eng::GameClock::now();
        m.peakQuads = scratch_.quads().size();
        m.frames.clear();
        m.frames.push_back(detached(scratch_));
        recording_ = name;
    } else if (recording_ == name && m.frames.size() < length_) {
        m.frames.push_back(detached(scratch_));
    } else {
        recording_.clear();
    }
    scratch_.clear();
}

std::vector<Moment> MomentRecorder::take() {
    std::vector<Moment> out;
    for (const auto& name : order_) out.push_back(std::move(moments_[name]));
    moments_.clear();
    order_.clear();
    return out;
}

}  // namespace bench
