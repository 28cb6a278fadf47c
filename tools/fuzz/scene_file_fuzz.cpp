// libFuzzer target for the scene-file reader, reading only (no nodes are built): a damaged scene
// file must give an error, or a tree and timeline the builder can use, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"
#include "engine/csb/scene_data.hpp"

namespace {

void checkNode(const eng::scene_file::NodeDesc& d, int depth) {
    // The builder recurses once per level, so the reader must have refused a deep tree.
    if (depth > 256) std::abort();
    for (const auto& c : d.children) checkNode(c, depth + 1);
}

}  // namespace

// Every damaged input is reported, and printing each report would be most of the run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setSink([](eng::LogPriority, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto scene = eng::scene_file::parse("fuzz.csb", text);
    if (!scene->error.empty() && (scene->root || scene->timeline)) std::abort();
    if (scene->root) checkNode(*scene->root, 0);
    if (scene->timeline && scene->timeline->duration < 0) std::abort();
    // The errors are kept for the state report; one input's must not pile up over a long run.
    eng::Diagnostics::clear();
    return 0;
}
