#pragma once

#include <array>
#include <cstdint>

#include "engine/base/geometry.hpp"
#include "frame/node_names.hpp"
#include "frame/sound_paths.hpp"

namespace game::care {

inline constexpr int kTaskCount = 9;
inline constexpr int kButtonCount = 8;
inline constexpr int kCharacterCount = 5;
inline constexpr int kFoodCount = 6;
inline constexpr int kHairCount = 5;

// The particle systems the scene file holds, in the order set-up stops them.
enum class Fx : uint8_t {
    BubblesShampoo,
    PasteBubbles,
    HairFall,
    ShineStar,
    BubblesEar,
    SprayParticle,
    ShowerParticle,
    ShampooDrop,
    DryerParticle,
    None,
};
inline constexpr int kFxCount = int(Fx::None);

// The looks of the characters that the tasks fade.
enum class Look : uint8_t {
    Hair1,
    Hair2,
    Hair3,
    Hair4,
    Hair5,
    Foam,
    WaterDrops,
    LipsDust,
    EarDust,
    None
};
inline constexpr int kLookCount = int(Look::None);

enum class Target : uint8_t { Head, Teeth, SecondHead, Ear };

// What runs after a task is complete, on its tool.
enum class Finish : uint8_t {
    OpenNext,   // glide home, cheer, open the next task
    SwapRooms,  // the same, then the first friend walks out and the second set of buttons comes in
    Cut,        // the scissors' cutting sequence
    Feeding,    // glide home, cheer, the panel leaves and the dining room comes in
};

// What one stroke on the target adds to a look's opacity, held to 0..255.
struct Fade {
    Look look = Look::None;
    int delta = 0;
};
struct FinalLook {
    Look look = Look::None;
    uint8_t opacity = 0;
};

struct CareTask {
    const char* tool;
    int button;  // 1-based: "btn" + button
    Target target;
    int character;  // 1-based: the friend being cared for
    eng::Vec2 rest;
    // Picking and returning
    int panelPauseFrame;
    eng::Vec2 pointer;
    std::array<Fx, 2> releaseStops;
    // Working
    const char* sound;          // looping while worked; null for the scissors
    const char* workAnimation;  // on the friend's action timeline; null for the scissors
    // Restarted together whenever the first of them has gone quiet.
    std::array<Fx, 2> workFx;
    std::array<Fade, 4> fades;
    std::array<FinalLook, 4> finalLooks;
    Fx completionStop;
    Finish finish;
    // Said when the task opens, and again with the hand while it waits (levels/task_prompt.hpp).
    sounds::SpokenLine prompt;
};

inline constexpr Fx kNo = Fx::None;
inline constexpr Fade kNoFade{};
inline constexpr FinalLook kNoLook{};

// Index k - 1 holds task k.
inline constexpr std::array<CareTask, kTaskCount> kTasks{{
    {nodes::level1::kShampoo,
     1,
     Target::Head,
     2,
     {78, 398},
     50,
     {500, 475},
     {Fx::ShampooDrop, Fx::BubblesShampoo},
     sounds::kDrop,
     "toolAni1",
     {Fx::ShampooDrop, Fx::BubblesShampoo},
     {{{Look::Foam, +1}, kNoFade, kNoFade, kNoFade}},
     {{{Look::Foam, 255}, kNoLook, kNoLook, kNoLook}},
     Fx::BubblesShampoo,
     Finish::OpenNext,
     sounds::kShampooPrompt},
    {nodes::level1::kShower,
     2,
     Target::Head,
     2,
     {78, 398},
     50,
     {500, 475},
     {Fx::ShowerParticle, kNo},
     sounds::kShower,
     "toolAni1",
     {Fx::ShowerParticle, kNo},
     // The wet hair is whole from the first stroke, over the curls, whose ends beyond it fade.
     {{{Look::Foam, -1}, {Look::WaterDrops, +1}, {Look::Hair1, -1}, {Look::Hair2, +255}}},
     {{{Look::WaterDrops, 255}, {Look::Hair1, 0}, {Look::Hair2, 255}, {Look::Foam, 0}}},
     Fx::ShowerParticle,
     Finish::OpenNext,
     sounds::kShowerPrompt},
    {nodes::level1::kTowel,
     3,
     Target::Head,
     2,
     {84, 223},
     50,
     {500, 475},
     {kNo, kNo},
     sounds::kTowel,
     "toolAni",
     {kNo, kNo},
     {{{Look::WaterDrops, -1}, kNoFade, kNoFade, kNoFade}},
     {{{Look::WaterDrops, 0}, kNoLook, kNoLook, kNoLook}},
     kNo,
     Finish::OpenNext,
     sounds::kTowelPrompt},
    {nodes::level1::kBrush,
     4,
     Target::Teeth,
     2,
     {128, 180},
     50,
     {531, 318},
     {Fx::PasteBubbles, kNo},
     sounds::kTeethBrush,
     "toolAni",
     {Fx::PasteBubbles, kNo},
     {{{Look::LipsDust, -1}, kNoFade, kNoFade, kNoFade}},
     {{{Look::LipsDust, 0}, kNoLook, kNoLook, kNoLook}},
     Fx::PasteBubbles,
     Finish::SwapRooms,
     sounds::kToothbrushPrompt},
    {nodes::level1::kComb,
     5,
     Target::SecondHead,
     3,
     {145, 410},
     350,
     {477, 475},
     {Fx::HairFall, kNo},
     sounds::kCombing,
     "toolAni",
     {Fx::HairFall, kNo},
     // The long hair is whole from the first stroke, over the spiky one, whose tips beyond
     // it fade: the spiky hair never shows through her face.
     {{{Look::Hair3, -1}, {Look::Hair4, +255}, kNoFade, kNoFade}},
     {{{Look::Hair3, 0}, {Look::Hair4, 255}, kNoLook, kNoLook}},
     Fx::HairFall,
     Finish::OpenNext,
     sounds::kCombPrompt},
    {nodes::level1::kScissor,
     6,
     Target::SecondHead,
     3,
     {81, 328},
     350,
     {477, 475},
     {kNo, kNo},
     nullptr,
     nullptr,
     {kNo, kNo},
     {},
     {},
     kNo,
     Finish::Cut,
     sounds::kScissorsPrompt},
    {nodes::level1::kDryer,
     7,
     Target::SecondHead,
     3,
     {94, 222},
     350,
     {477, 475},
     {Fx::DryerParticle, kNo},
     sounds::kSteamer,
     "toolAni",
     {Fx::DryerParticle, kNo},
     {},
     {},
     Fx::DryerParticle,
     Finish::OpenNext,
     sounds::kDryerPrompt},
    {nodes::level1::kSpray,
     8,
     Target::SecondHead,
     3,
     {94, 222},
     350,
     {477, 475},
     {Fx::SprayParticle, kNo},
     sounds::kSpray,
     "toolAni",
     {Fx::SprayParticle, kNo},
     {},
     {},
     Fx::SprayParticle,
     Finish::OpenNext,
     sounds::kSprayPrompt},
    {nodes::level1::kBrushEar,
     8,
     Target::Ear,
     3,
     {94, 222},
     520,
     {610, 427},
     {Fx::BubblesEar, kNo},
     sounds::kRubbing,
     "toolAni",
     {Fx::BubblesEar, kNo},
     {{{Look::EarDust, -1}, kNoFade, kNoFade, kNoFade}},
     {{{Look::EarDust, 0}, kNoLook, kNoLook, kNoLook}},
     Fx::BubblesEar,
     Finish::Feeding,
     sounds::kEarBrushPrompt},
}};

// The scissors' cutting sequence: the long hair fades out beneath the new short one.
inline constexpr float kCutFadeSeconds = 3.2f;
inline constexpr float kCutSeconds = 4.0f;

// One progress step of the bar; 250 of them fill it.
inline constexpr double kProgressStep = 0.004;

struct CareFood {
    int pauseFrame;     // of the feeding room's timeline, while the food is in hand
    eng::Vec2 pointer;  // the mouth that wants it
    const char* eatSound;
    int eater;  // 1-based character
    sounds::SpokenLine prompt;
};

inline constexpr std::array<CareFood, kFoodCount> kFoods{{
    {20, {201, 343}, sounds::kEat1, 4, sounds::kApplePrompt},
    {180, {883, 297}, sounds::kEat2, 5, sounds::kBananaPrompt},
    {350, {201, 343}, sounds::kEat1, 4, sounds::kCupcakePrompt},
    {510, {883, 297}, sounds::kEat2, 5, sounds::kCarrotPrompt},
    {670, {883, 297}, sounds::kEat2, 5, sounds::kDonutPrompt},
    {830, {201, 343}, sounds::kDrink, 4, sounds::kMilkPrompt},
}};

// The friends eat, then rest this long before the next food is offered.
inline constexpr float kMealSeconds = 3.333f;
// A let-go tool or food glides home in this time.
inline constexpr float kGlideSeconds = 0.2f;

}  // namespace game::care
