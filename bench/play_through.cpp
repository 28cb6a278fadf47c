#include "bench/play_through.hpp"

#include <unistd.h>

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
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

bool PlayThrough::start() {
    if (session_->start()) return true;
    error_ = "the session did not start";
    return false;
}

bool PlayThrough::play(std::function<void()> eachFrame) {
    if (!start()) return false;
    session_->setDrawer(std::move(eachFrame));
    host::AutoPlayer player(*session_, {}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    session_->setDrawer(nullptr);
    error_ = player.error();
    if (error_.empty() && player.levelsPlayed().size() != 4) error_ = "not every level was played";
    return error_.empty();
}

std::string momentName() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (eng::Node* overlay = eng::findNodeByPath(scene, "levelUpMenu");
        overlay && overlay->isShown())
        return "level-complete";
    return host::sceneLayerName(scene);
}

}  // namespace bench
