#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.hpp"

namespace gen {

// One picture of the manifest: where it goes, how big it is, what is drawn and with what.
struct PictureEntry {
    std::string name;
    int width = 0;
    int height = 0;
    std::string kind;
    nlohmann::json params = nlohmann::json::object();
};

const std::vector<std::string_view>& pictureKinds();
// Throws std::invalid_argument on an unknown kind, icon or malformed parameter.
Canvas paintPicture(const PictureEntry& entry);

}  // namespace gen
