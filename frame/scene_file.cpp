/*
 * Builds a scene file's node tree, sets its timeline running and finds named nodes in the tree.
 * The centred form goes through the plain loading form, which passes the new root to runTimeline,
 * so the tree and the timeline come from one file and the timeline is attached before the root
 * joins its parent.
 */
#include "frame/scene_file.hpp"

#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_reader.hpp"
#include "frame/screen_layout.hpp"

namespace game {

eng::TimelinePtr runTimeline(eng::Node* node, const std::string& file, TimelineStart start) {
    auto timeline = eng::SceneReader::createTimeline(file);
    if (!node) return timeline;
    node->runAction(timeline);
    // After runAction, so the hold applies to a timeline already on its node.
    if (start == TimelineStart::OnFirstFrame) timeline->gotoFrameAndPause(0);
    return timeline;
}

SceneFile loadSceneFile(const std::string& file, TimelineStart start) {
    SceneFile loaded{eng::SceneReader::createNode(file), nullptr};
    loaded.timeline = runTimeline(loaded.root.get(), file, start);
    return loaded;
}

SceneFile addCentredSceneFile(eng::Node& parent, const std::string& file, int z,
                              TimelineStart start) {
    SceneFile loaded = loadSceneFile(file, start);
    loaded.root->setPosition(kScreenCentre);
    loaded.root->setAnchorPoint({0.5f, 0.5f});
    parent.addChild(loaded.root, z);
    return loaded;
}

eng::Node* fileNode(const eng::Node* parent, const std::string& name, const std::string& file,
                    NodeNeed need) {
    if (!parent) return nullptr;
    eng::Node* node = parent->getChildByPath(name);
    if (!node && need == NodeNeed::Required)
        eng::Diagnostics::error(file + ": missing node " + name);
    return node;
}

}  // namespace game
