#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/csb/timeline.hpp"
#include "engine/scene/node.hpp"

namespace eng {

// Loads scene files (".csb", our JSON format: see content/scene-format.md) through the search
// paths. Each file is read and checked once; every call builds fresh nodes or a fresh timeline
// from what was read. Problems are engine errors naming the file and the reason: a file that
// cannot be used gives an empty node or a timeline that does nothing, a bad field is skipped.
class SceneReader {
public:
    // The file's node tree; never null.
    static NodePtr createNode(const std::string& file);
    // The file's timeline alone, not yet running on any node; never null.
    static std::shared_ptr<Timeline> createTimeline(const std::string& file);
    // Starts decoding the pictures the file's nodes show (its sprites' and bars'), for a scene
    // about to be built from it, while the running one goes on (TextureCache::prefetch). A file
    // that cannot be used is reported as when it is read, and nothing is decoded. Answers the
    // pictures asked for.
    static std::vector<std::string> prefetchPictures(const std::string& file);
    // Forgets what was read, so changed files are read again (and their problems reported again).
    static void purgeCache();
};

}  // namespace eng
