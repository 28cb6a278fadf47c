/*
 * Turns a destination into the scene registered for it, and can prefetch that scene's pictures
 * ahead of the change. registerScenes fills the one table that factoryOf and contentOf read, so it
 * must run before the others can find anything. leaveFor checks the table first and then hands
 * buildScene to SceneFrame::leaveTo as the factory.
 */
#include "frame/scene_router.hpp"

#include <string>

#include "engine/base/log.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/scene/texture.hpp"
#include "frame/scene_frame.hpp"

namespace game {

namespace {

// A local static is made on first use, so a call during static start-up finds a constructed table,
// with null makers until registerScenes runs.
SceneTable& table() {
    static SceneTable scenes;
    return scenes;
}

SceneMaker factoryOf(Destination to) {
    const SceneTable& scenes = table();
    switch (to.kind) {
        case Destination::Kind::Loading:
            return scenes.loading;
        case Destination::Kind::MainMenu:
            return scenes.mainMenu;
        case Destination::Kind::LevelSelection:
            return scenes.levelSelection;
        case Destination::Kind::Level:
            // Checked before the subtraction and cast: levels 1 to 4 become indices 0 to 3, while
            // 0 would wrap to a huge index.
            if (to.level < 1 || to.level > kLevelCount) return nullptr;
            return scenes.levels[size_t(to.level - 1)];
    }
    return nullptr;
}

// The pointer leads into the shared table, so registerScenes changes what it shows; use it at once
// rather than keep it.
const SceneContent* contentOf(Destination to) {
    const SceneTable& scenes = table();
    switch (to.kind) {
        case Destination::Kind::Loading:
            return &scenes.loadingContent;
        case Destination::Kind::MainMenu:
            return &scenes.mainMenuContent;
        case Destination::Kind::LevelSelection:
            return &scenes.levelSelectionContent;
        case Destination::Kind::Level:
            if (to.level < 1 || to.level > kLevelCount) return nullptr;
            return &scenes.levelContents[size_t(to.level - 1)];
    }
    return nullptr;
}

std::string nameOf(Destination to) {
    switch (to.kind) {
        case Destination::Kind::Loading:
            return "the loading scene";
        case Destination::Kind::MainMenu:
            return "the main menu";
        case Destination::Kind::LevelSelection:
            return "level selection";
        case Destination::Kind::Level:
            return "level " + std::to_string(to.level);
    }
    return "";
}

}  // namespace

void registerScenes(const SceneTable& scenes) {
    table() = scenes;
}

std::shared_ptr<eng::Scene> buildScene(Destination to) {
    const SceneMaker make = factoryOf(to);
    return make ? make() : nullptr;
}

void prefetchFor(Destination to) {
    const SceneContent* content = contentOf(to);
    if (!content) return;
    for (const std::string& file : content->sceneFiles) eng::SceneReader::prefetchPictures(file);
    for (const std::string& picture : content->pictures)
        eng::TextureCache::instance().prefetch(picture);
}

bool leaveFor(Destination to) {
    // factoryOf also answers null for such a level; testing it here gives the log its own message.
    if (to.kind == Destination::Kind::Level && (to.level < 1 || to.level > kLevelCount)) {
        eng::Log::printf(eng::LogPriority::Debug, "router", "no level %d", to.level);
        return false;
    }
    if (!factoryOf(to)) {
        eng::Log::printf(eng::LogPriority::Debug, "router", "no scene registered for %s",
                         nameOf(to).c_str());
        return false;
    }
    SceneFrame::leaveTo([to] { return buildScene(to); });
    return true;
}

}  // namespace game
