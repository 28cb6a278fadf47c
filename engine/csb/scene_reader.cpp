/*
 * Turns parsed scene data into live nodes, timelines and picture requests. Creating and
 * prefetching both start at load(), which parses a file on first use and keeps the result in one
 * map, failures included, until purgeCache(). Nodes and timelines are built anew for each call,
 * while the parsed data behind them is shared and read-only. The map has no lock of its own, so
 * the calls must stay on one thread.
 */
#include "engine/csb/scene_reader.hpp"

#include <algorithm>
#include <map>

#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_data.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/progress_bar.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"

namespace eng {
namespace {

using scene_file::NodeDesc;
using scene_file::NodeType;
using scene_file::SceneData;

std::shared_ptr<const SceneData> parse(const std::string& file) {
    auto text = FileUtils::instance().readFile(file);
    if (text) return scene_file::parse(file, *text);
    // A missing file still yields a data object, so load() can keep the failure and its callers
    // need no null check.
    auto data = std::make_shared<SceneData>();
    data->file = file;
    data->error = "not found in the search paths";
    Diagnostics::error("scene file '" + file + "': " + data->error);
    return data;
}

std::map<std::string, std::shared_ptr<const SceneData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SceneData>> files;
    return files;
}

std::shared_ptr<const SceneData> load(const std::string& file) {
    auto& files = cache();
    auto it = files.find(file);
    // The key is the name as given, so two spellings of one path are parsed and kept separately.
    if (it == files.end()) it = files.emplace(file, parse(file)).first;
    return it->second;
}

NodePtr makeNode(const NodeDesc& d) {
    NodePtr n;
    switch (d.type) {
        case NodeType::Node:
            n = Node::create();
            break;
        case NodeType::Sprite:
            n = d.file.empty() ? Sprite::create() : Sprite::create(d.file);
            break;
        case NodeType::Layer:
            n = Layer::create();
            break;
        case NodeType::Particle:
            n = d.file.empty() ? ParticleSystem::create(ParticleConfig{})
                               : ParticleSystem::create(d.file);
            break;
        case NodeType::ProgressBar:
            n = d.file.empty() ? Node::make<ProgressBar>() : ProgressBar::create(d.file);
            break;
    }
    // Where a create call gave null, a plain node takes its place, so that the name, the position
    // and the children below still have a holder.
    if (!n) n = Node::create();
    n->setName(d.name);
    // Only fields the file states are set from here on; the others keep what the node's own
    // creation chose.
    if (d.tag) n->setTag(*d.tag);
    if (d.anchor) n->setAnchorPoint(*d.anchor);
    if (d.size) n->setContentSize(*d.size);
    if (d.position) n->setPosition(*d.position);
    if (d.scale) n->setScale(d.scale->x, d.scale->y);
    if (d.rotation) n->setRotation(*d.rotation);
    if (d.visible) n->setVisible(*d.visible);
    if (d.opacity) n->setOpacity(*d.opacity);
    if (d.color) n->setColor(*d.color);
    if (d.z) n->setLocalZOrder(*d.z);
    if (d.globalZ) n->setGlobalZOrder(*d.globalZ);
    // Asks the node itself rather than d.type, as a bar that could not be created is a plain node
    // by now.
    if (auto* bar = dynamic_cast<ProgressBar*>(n.get())) {
        if (d.midpoint) bar->setMidpoint(*d.midpoint);
        if (d.barChangeRate) bar->setBarChangeRate(*d.barChangeRate);
        if (d.percentage) bar->setPercentage(*d.percentage);
    }
    for (const auto& c : d.children) n->addChild(makeNode(c));
    return n;
}

}  // namespace

NodePtr SceneReader::createNode(const std::string& file) {
    auto data = load(file);
    if (data->root) return makeNode(*data->root);
    // A file that failed was reported when it was read; one without a tree is reported each
    // time, as each call is a separate mistake of the caller.
    if (data->error.empty())
        Diagnostics::error("scene file '" + file + "': has no node tree (\"root\")");
    return Node::create();
}

std::shared_ptr<Timeline> SceneReader::createTimeline(const std::string& file) {
    auto data = load(file);
    if (data->timeline) return Timeline::create(data->timeline);
    auto empty = std::make_shared<TimelineData>();
    empty->file = file;
    // Without a file there is nothing to play; without a timeline each unknown animation says so.
    empty->failed = !data->error.empty();
    return Timeline::create(empty);
}

namespace {
void picturesOf(const NodeDesc& d, std::vector<std::string>& out) {
    if ((d.type == NodeType::Sprite || d.type == NodeType::ProgressBar) && !d.file.empty())
        out.push_back(d.file);
    for (const auto& c : d.children) picturesOf(c, out);
}
}  // namespace

std::vector<std::string> SceneReader::prefetchPictures(const std::string& file) {
    auto data = load(file);
    std::vector<std::string> named, asked;
    if (data->root) picturesOf(*data->root, named);
    for (const std::string& picture : named) {
        // Compares with the accepted pictures only: a, b, a asks for a and b once each, but a
        // picture that was refused is tried again if another node names it.
        if (std::find(asked.begin(), asked.end(), picture) != asked.end()) continue;
        if (TextureCache::instance().prefetch(picture)) asked.push_back(picture);
    }
    return asked;
}

void SceneReader::purgeCache() {
    // Drops the map's own references only; data still held elsewhere lives until its last holder
    // lets go.
    cache().clear();
}

}  // namespace eng
