#pragma once

#include <string_view>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"

namespace eng {

class DrawList;
class Node;

// Short lines of text drawn as plain quads in a built-in 5 by 8 pixel font (letters of both
// cases, digits and the signs of web addresses), for the desktop stand-ins of platform views
// that have no pictures of their own. A character the font lacks is drawn as '?'.
namespace stand_in_text {

constexpr int kAdvance = 6;  // font pixels from one character to the next
constexpr int kRows = 8;

float width(std::string_view text, float pixel);
// The text with its top-left corner at `topLeft` (node space, y up), each font pixel a square
// of `pixel` points, in the node's global z-order.
void add(DrawList& list, const Node& node, const AffineTransform& toWorld, std::string_view text,
         Vec2 topLeft, float pixel, Color4B colour);

}  // namespace stand_in_text

}  // namespace eng
