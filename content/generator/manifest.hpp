#pragma once

#include <string>
#include <vector>

#include "pictures.hpp"
#include "sounds.hpp"

namespace gen {

// The manifests are JSON: {"pictures": [entry...]} and {"sounds": [entry...]}. Every entry has
// "name" (a path under the content root) and "kind"; pictures also "size": [w, h]. Every other
// key of an entry is a parameter of its kind. Throws std::runtime_error naming the bad entry
// (missing field, duplicate name, unsafe path, wrong extension).
std::vector<PictureEntry> readPictureManifest(const std::string& path);
std::vector<SoundEntry> readSoundManifest(const std::string& path);

// Several manifest files read as one: each may hold "pictures", "sounds" or both (a scene's own
// manifest usually holds both), and no name may appear twice across all of them.
struct Manifest {
    std::vector<PictureEntry> pictures;
    std::vector<SoundEntry> sounds;
};
Manifest readManifests(const std::vector<std::string>& paths);

}  // namespace gen
