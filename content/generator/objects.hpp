#pragma once

#include <string_view>
#include <vector>

#include "object_frame.hpp"

namespace gen {

// The pictures of things that fill their whole rectangle: the cleaning room's furniture and
// close-ups, the stage curtain, and the dress-up clothes in their shapes (`variant`).
bool isObject(std::string_view name);
const std::vector<std::string_view>& objectNames();
// Draws the object to fill the box. Throws std::invalid_argument for an unknown object name.
void drawObject(const object::Box& box, std::string_view name);

}  // namespace gen

namespace gen::object {

// The room's things (objects.cpp).
void pillow(const Box& b);
void cotton(const Box& b);
void needle(const Box& b);
void glue(const Box& b);
void dresser(const Box& b);
void table(const Box& b);
void wiper(const Box& b);
void curtain(const Box& b);

// The clothes (clothes.cpp), each drawn where it is worn on the dress-up skeleton.
void bodice(const Box& b);
void skirt(const Box& b);
void sleeve(const Box& b);
void dress(const Box& b);  // bodice and skirt together, for the grid
void shirt(const Box& b);
void trousers(const Box& b);
void outfit(const Box& b);  // shirt and trousers together, for the grid
void shoe(const Box& b);
void tie(const Box& b);
void glasses(const Box& b);
void headwear(const Box& b);
void necklace(const Box& b);
void bag(const Box& b);
void bracelet(const Box& b);

}  // namespace gen::object
