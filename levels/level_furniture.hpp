#pragma once

#include <span>

#include "engine/base/geometry.hpp"
#include "engine/csb/timeline.hpp"
#include "frame/numbered_name.hpp"

namespace eng {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace game {

class Music;

// What every play level puts on its layer the same way: the corner buttons, the pointing hand,
// the burst of a finished task and the sparkle that follows a free finger.
namespace level_furniture {

// A picture button added to the layer.
eng::Sprite* addButton(eng::Node* layer, const char* picture, const char* name, eng::Vec2 at,
                       int z);
// The hand that shows where to go: bobbing gently, hidden until a task asks for it, z-order 7.
eng::Sprite* addHandPointer(eng::Node* layer, Music& music);
// The scene file's "explosion" moved onto the layer at the screen's centre (z-order 5), so it
// shows over every room; stopped. Null when the scene file (sceneFile, built as sceneRoot) has
// none, which is its engine error.
eng::ParticleSystem* adoptBurst(eng::Node* layer, eng::Node* sceneRoot, const char* sceneFile);
// The sparkle trail of "particles/moveParticle.plist" at the centre, z-order 6, stopped.
eng::ParticleSystem* addTouchTrail(eng::Node* layer);
// The scene file's tool panel "btns", run by the timeline of timelineFile resting on its first
// frame, and the panel's buttons, named as buttonNames from its first on, with their icons
// "item". What the scene file (sceneFile, built as sceneRoot) lacks stays null, an engine error
// each; the timeline is made all the same.
eng::Node* loadToolPanel(eng::Node* sceneRoot, const char* sceneFile, const char* timelineFile,
                         const NumberedName& buttonNames, eng::TimelinePtr& timeline,
                         std::span<eng::Node*> buttons, std::span<eng::Node*> icons);

}  // namespace level_furniture
}  // namespace game
