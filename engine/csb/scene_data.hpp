#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"
#include "engine/csb/timeline.hpp"

// What a scene file says, read and checked but not yet built into nodes: apart from the nodes so
// the reading can be built and tried alone (tools/fuzz builds only this part).
namespace eng::scene_file {

enum class NodeType { Node, Sprite, Layer, Particle, ProgressBar };

struct NodeDesc {
    NodeType type = NodeType::Node;
    std::string name;
    std::string file;
    std::optional<int> tag, z;
    std::optional<Vec2> position, anchor, scale, midpoint, barChangeRate;
    std::optional<Size> size;
    std::optional<float> rotation, globalZ, percentage;
    std::optional<bool> visible;
    std::optional<uint8_t> opacity;
    std::optional<Color3B> color;
    std::vector<NodeDesc> children;
};

struct SceneData {
    std::string file;
    std::string error;  // why the file cannot be used; empty when it loaded
    std::optional<NodeDesc> root;
    std::shared_ptr<const TimelineData> timeline;
};

// Reads a scene file's text; `file` names it in what is reported. Problems are engine errors, and
// a file that cannot be used gives an error and no tree or timeline.
std::shared_ptr<const SceneData> parse(const std::string& file, const std::string& text);

}  // namespace eng::scene_file
