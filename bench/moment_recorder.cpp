/*
 * Picks out of a running play-through, for each wanted moment, a short run of frames that starts
 * at its peak quad count. Each call of frame() matches the current screen against the wanted
 * moments, collects the draw list at most once, and copies it into those that match. The copies
 * hold shared ownership of their nodes, so they outlast the scene they came from.
 */
#include "bench/moment_recorder.hpp"

#include "bench/play_through.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"

namespace bench {

namespace {
// A copy of the list whose nodes stay alive with the moment; a quad from a node that is not
// shared-owned loses its node rather than point at one that may go.
eng::DrawList kept(const eng::DrawList& list, Moment& m) {
    eng::DrawList out;
    for (eng::DrawQuad q : list.quads()) {
        if (q.node) {
            auto node = q.node->weak_from_this().lock();
            if (node) {
                m.nodes.push_back(std::move(node));
            } else {
                q.node = nullptr;
            }
        }
        out.add(std::move(q));
    }
    return out;
}

bool shows(const WantedMoment& wanted, const std::string& screen) {
    if (wanted.screen != screen) return false;
    if (wanted.shownNode.empty()) return true;
    eng::Node* node =
        eng::findNodeByPath(eng::Director::instance().getRunningScene(), wanted.shownNode);
    return node && node->isShown();
}
}  // namespace

MomentRecorder::MomentRecorder(std::vector<WantedMoment> wanted, size_t framesPerMoment)
    : length_(framesPerMoment), recording_(wanted.size(), false) {
    for (auto& w : wanted) moments_.push_back(Moment{std::move(w), 0, 0, {}, {}});
}

void MomentRecorder::frame() {
    auto& director = eng::Director::instance();
    // With no scene or several running, the screen name stays empty, which ends each run below.
    const bool changing = director.runningScenes().size() != 1;
    const std::string screen = changing ? "" : momentName();
    bool collected = false;
    for (size_t i = 0; i < moments_.size(); ++i) {
        Moment& m = moments_[i];
        // A run cut short here keeps its frames until a busier frame replaces them.
        if (screen.empty() || !shows(m.wanted, screen)) {
            recording_[i] = false;
            continue;
        }
        if (!collected) {
            director.collectFrame(scratch_);
            collected = true;
        }
        // Strictly more, so a tie doesn't restart the run. With a length of 3 and counts 40, 55,
        // 50, 55, 30, the second frame discards the first, and 55, 50, 55 are kept.
        if (scratch_.quads().size() > m.peakQuads) {
            m.at = eng::GameClock::now();
            m.peakQuads = scratch_.quads().size();
            m.frames.clear();
            m.nodes.clear();
            m.frames.push_back(kept(scratch_, m));
            recording_[i] = true;
        } else if (recording_[i] && m.frames.size() < length_) {
            m.frames.push_back(kept(scratch_, m));
        } else {
            recording_[i] = false;
        }
    }
    scratch_.clear();
}

std::vector<WantedMoment> busiestMoments() {
    // An entry without a node takes any frame of its screen, so a GamePlaySceneLevel3 frame with
    // its grid shown counts for both entries.
    return {
        {"loading scene", "Splash", ""},
        {"main menu", "MainMenu", ""},
        {"level selection", "GamePlayScenceSelection", ""},
        {"care level", "GamePlaySceneLevel1", ""},
        {"cleaning level", "GamePlaySceneCleaning", ""},
        {"dress-up, grid open", "GamePlaySceneLevel3", "grid"},
        {"dress-up, dressed", "GamePlaySceneLevel3", ""},
        {"dress-up 2, grid open", "GamePlaySceneLevel4", "grid"},
        {"level-complete overlay", "level-complete", ""},
    };
}

}  // namespace bench
