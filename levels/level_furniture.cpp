/*
 * Builds the nodes the play levels share and gives each back as a raw pointer. The node tree owns
 * them, so a pointer is good only while its node stays in the tree. Some nodes are newly created,
 * while the burst and the tool panel are looked up in an already built scene. Both particle
 * systems are left stopped until a level resets them.
 */
#include "levels/level_furniture.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/music.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"

namespace game::level_furniture {

eng::Sprite* addButton(eng::Node* layer, const char* picture, const char* name, eng::Vec2 at,
                       int z) {
    auto button = eng::Sprite::create(picture);
    button->setName(name);
    button->setPosition(at);
    layer->addChild(button, z);
    return button.get();
}

eng::Sprite* addHandPointer(eng::Node* layer, Music& music) {
    auto hand = eng::Sprite::create(pictures::kHandPointer);
    hand->setName(nodes::play_level::kHandPointer);
    music.shakeNodeEase(hand.get(), 0, -5, 0.5f);
    hand->setVisible(false);
    layer->addChild(hand, z::kHandPointer);
    return hand.get();
}

eng::ParticleSystem* adoptBurst(eng::Node* layer, eng::Node* sceneRoot, const char* sceneFile) {
    auto* explosion = dynamic_cast<eng::ParticleSystem*>(
        fileNode(sceneRoot, nodes::task_level::kBurst, sceneFile));
    if (!explosion) return nullptr;
    // This shared pointer keeps the burst alive between leaving its old parent and joining the
    // layer, when no parent holds it.
    auto kept = std::static_pointer_cast<eng::ParticleSystem>(explosion->shared());
    kept->removeFromParent(false);
    kept->setPosition(kScreenCentre);
    layer->addChild(kept, z::kBurst);
    kept->stopSystem();
    kept->setScale(1.0f);
    return kept.get();
}

eng::ParticleSystem* addTouchTrail(eng::Node* layer) {
    auto trail = eng::ParticleSystem::create(particles::kTouchTrail);
    trail->setName(nodes::play_level::kTouchTrail);
    trail->setPosition(kScreenCentre);
    layer->addChild(trail, z::kTouchTrail);
    trail->stopSystem();
    return trail.get();
}

eng::Node* loadToolPanel(eng::Node* sceneRoot, const char* sceneFile, const char* timelineFile,
                         const NumberedName& buttonNames, eng::TimelinePtr& timeline,
                         std::span<eng::Node*> buttons, std::span<eng::Node*> icons) {
    eng::Node* panel = fileNode(sceneRoot, nodes::task_level::kToolPanel, sceneFile);
    timeline = runTimeline(panel, timelineFile);
    for (size_t b = 0; b < buttons.size(); ++b) {
        // The number in the name counts from buttonNames.first: if that is 1, the third button (b
        // = 2) is looked up as number 3.
        eng::Node* button = fileNode(panel, buttonNames.at(buttonNames.first + int(b)), sceneFile);
        buttons[b] = button;
        // The icons may be fewer than the buttons: with five buttons and room for three icons,
        // only b = 0 to 2 look one up.
        if (b < icons.size()) icons[b] = fileNode(button, nodes::task_level::kToolIcon, sceneFile);
    }
    return panel;
}

}  // namespace game::level_furniture
