#pragma once

#include "icon_frame.hpp"

// The icons of the things in the care and cleaning rooms that are not tools of the side panels:
// an ear, the spider, the basket, a flower and its vase, and the spider's long-handled duster.
namespace gen::icon {

void ear(const Frame& f);
void spider(const Frame& f);
void basket(const Frame& f);
void flower(const Frame& f);
void vase(const Frame& f);
void duster(const Frame& f);

}  // namespace gen::icon
