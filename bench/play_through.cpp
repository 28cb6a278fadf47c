/*
 * Runs the game headless under the automatic player, with its data in a temporary directory of its
 * own and the caller's callback installed as the session's drawer. The session starts on the first
 * play() and stays up, so a later play() goes on from where the last one ended. A run succeeds
 * only if the player reports no error and the levels it played end in 1, 2, 3, 4.
 */
#include "bench/play_through.hpp"

#include <unistd.h>

#include <algorithm>

#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"
#include "host/autoplay.hpp"

namespace bench {

namespace {
host::HostOptions headlessOptions(const std::filesystem::path& dataDir) {
    host::HostOptions options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = dataDir.string();
    // Nothing listens there: the promotion screens fail fast and the levels stay uncovered, as
    // in the test runs.
    options.feedUrl = "http://127.0.0.1:9/";
    return options;
}
}  // namespace

PlayThrough::PlayThrough(const std::string& name)
    : dataDir_(std::filesystem::temp_directory_path() /
               ("game-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dataDir_);
    session_ = std::make_unique<host::HostSession>(headlessOptions(dataDir_));
}

PlayThrough::~PlayThrough() {
    // The session is destroyed first, so that it is gone before its directory is deleted.
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

bool PlayThrough::start() {
    if (started_) return true;
    started_ = session_->start();
    if (!started_) error_ = "the session did not start";
    return started_;
}

bool PlayThrough::play(std::function<void()> eachFrame) {
    if (!start()) return false;
    session_->setDrawer(std::move(eachFrame));
    host::AutoPlayer player(*session_, {}, host::AutoPlayer::headlessPace());
    player.playHeadless(eng::GameClock::now() + host::AutoPlayer::kTimeLimit);
    // The callback may refer to the caller's locals, so the session must not keep it after this
    // call.
    session_->setDrawer(nullptr);
    error_ = player.error();
    // A player started on a level-complete panel counts that panel first.
    const std::vector<int>& seen = player.levelsPlayed();
    const std::vector<int> everyLevel{1, 2, 3, 4};
    // The size is tested first because stepping back four from the end needs four entries. A
    // second pass that yields 4, 1, 2, 3, 4 is accepted on its last four.
    if (error_.empty() &&
        (seen.size() < everyLevel.size() ||
         !std::equal(everyLevel.begin(), everyLevel.end(), seen.end() - long(everyLevel.size())))) {
        error_ = "the player did not see every level through:";
        for (int level : seen) error_.append(" ").append(std::to_string(level));
        for (const auto& note : player.notes()) error_.append("; ").append(note);
    }
    return error_.empty();
}

std::string momentName() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // While shown, the panel takes precedence over the name of the scene beneath it.
    if (eng::Node* overlay = eng::findNodeByPath(scene, "levelUpMenu");
        overlay && overlay->isShown())
        return "level-complete";
    return host::sceneLayerName(scene);
}

}  // namespace bench
