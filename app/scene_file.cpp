/*
 * Loads a file's node tree and its timeline, and runs the timeline on the root it came with.
 */
#include "app/scene_file.hpp"

#include "engine/csb/scene_reader.hpp"

namespace game {

eng::TimelinePtr runTimeline(eng::Node* node, const std::string& file, TimelineStart start) {
    auto timeline = eng::SceneReader::createTimeline(file);
    // With no node the timeline comes back neither run nor paused, whatever start says.
    if (!node) return timeline;
    node->runAction(timeline);
    if (start == TimelineStart::OnFirstFrame) timeline->gotoFrameAndPause(0);
    return timeline;
}

SceneFile loadSceneFile(const std::string& file, TimelineStart start) {
    SceneFile loaded{eng::SceneReader::createNode(file), nullptr};
    loaded.timeline = runTimeline(loaded.root.get(), file, start);
    return loaded;
}

}  // namespace game
