#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/content_files.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Every scene file and particle file under the root, as the names the game would ask for.
std::vector<std::string> contentFiles(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".csb" || ext == ".plist"))
            names.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Loads each file the way the game does and returns the engine errors it caused, by file.
std::vector<std::string> loadFailures(const std::string& root) {
    auto& files = eng::FileUtils::instance();
    files.setContentRoot(root);
    files.clearSearchPaths();
    for (const char* dir : game::kContentSearchPaths) files.addSearchPath(dir);
    eng::SceneReader::purgeCache();
    std::vector<std::string> failures;
    for (const auto& name : contentFiles(root)) {
        eng::Diagnostics::clear();
        if (name.ends_with(".csb")) {
            // A scene file may hold a tree, a timeline (some are only ever run on another
            // file's tree), or both; load what it holds the way the game would.
            std::ifstream in(fs::path(root) / name);
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            const bool hasTree = doc.is_object() && doc.contains("root");
            const bool hasTimeline = doc.is_object() && doc.contains("timeline");
            if (hasTree || !hasTimeline) eng::SceneReader::createNode(name);
            if (hasTimeline) eng::SceneReader::createTimeline(name);
        } else {
            eng::ParticleSystem::create(name);
        }
        for (const auto& e : eng::Diagnostics::errors())
            failures.push_back(name + ": " + e.message);
    }
    return failures;
}

TEST(ContentCheck, EverySceneAndParticleFileLoads) {
    const char* root = std::getenv("GAME_CONTENT_DIR");
    ASSERT_TRUE(root && fs::is_directory(root));
    const auto failures = loadFailures(root);
    for (const auto& f : failures) ADD_FAILURE() << f;
}

TEST(ContentCheck, ABrokenFileIsReported) {
    testing_support::TempDir dir;
    fs::create_directories(dir.file("scenes"));
    std::ofstream(dir.file("scenes/broken.csb")) << "{\"root\": [1, 2";
    std::ofstream(dir.file("bad.plist")) << "not particles";
    const auto failures = loadFailures(dir.path());
    auto mentions = [&](const std::string& name) {
        return std::any_of(failures.begin(), failures.end(),
                           [&](const std::string& f) { return f.rfind(name, 0) == 0; });
    };
    EXPECT_TRUE(mentions("scenes/broken.csb"));
    EXPECT_TRUE(mentions("bad.plist"));
}

}  // namespace
