#pragma once

#include <optional>
#include <string>

// Draws a placeholder picture for a promoted game: a picture named "banner_portrait.jpg",
// "moreapp3.png" and so on comes out in the format its extension names, its size chosen from
// the name (portrait and landscape banners, square tiles) and its colours from a hash of it, so
// that every promoted game looks different on screen. nullopt for an unknown extension.
std::optional<std::string> drawPicture(const std::string& name);
