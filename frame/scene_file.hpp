#pragma once

#include <string>

#include "engine/csb/timeline.hpp"
#include "engine/scene/node.hpp"

namespace game {

// How a scene file's timeline starts on its node.
enum class TimelineStart {
    OnFirstFrame,  // its first frame shown at once and held until an animation plays
    AsBuilt,       // the nodes left as the file builds them until an animation plays
};

// The timeline of a scene file, running on node. It is made even when there is no node (a scene
// file that lacks the part), so that its animations can always be played: they then show
// nothing.
eng::TimelinePtr runTimeline(eng::Node* node, const std::string& file,
                             TimelineStart start = TimelineStart::OnFirstFrame);

// A scene file's node tree with the same file's timeline running on its root.
struct SceneFile {
    eng::NodePtr root;
    eng::TimelinePtr timeline;
};
SceneFile loadSceneFile(const std::string& file, TimelineStart start = TimelineStart::OnFirstFrame);
// The same, its root anchored at its middle on the centre of the screen and added to parent at z:
// the way every popup, panel and promotion screen stands.
SceneFile addCentredSceneFile(eng::Node& parent, const std::string& file, int z,
                              TimelineStart start = TimelineStart::OnFirstFrame);

// Whether a screen needs a node it looks up in its scene file.
enum class NodeNeed { Required, Optional };

// The node at name ("a/b": child by child) below parent, a node of the scene file file. One the
// screen needs that the file lacks is an engine error naming both, and the screen goes on without
// it (null); an optional one is looked up quietly. Below a missing parent, whose own absence has
// been told already (or the file's), it is null quietly too.
eng::Node* fileNode(const eng::Node* parent, const std::string& name, const std::string& file,
                    NodeNeed need = NodeNeed::Required);

}  // namespace game
