#pragma once

#include <functional>
#include <memory>

namespace eng {
class Node;
}

// The turns the game's spoken lines take, across scenes: a line waits until the one being said
// has ended and every line queued before it has had its turn, so no line cuts or overlaps
// another; the task-done chime takes its turn the same way, so a cheer and the chime never
// sound together. Music::speak and Music::playInTurn are the way in.
namespace game::spoken_lines {

// Whether a turn is sounding now (it started and has not ended or been cut).
bool sounding();
// Runs play, a turn of `seconds`, on owner when every turn before it has ended: now if none is
// waiting or sounding, else on the first frame after. Stopping owner's actions or leaving its
// scene before then gives up the place in the queue, and play never runs; so does a turn whose
// `wanted` answers false when it comes (a prompt for a task that is over). Answers the seconds
// from now until the turn will have ended, as the turns known now tell.
double takeTurn(eng::Node& owner, double seconds, std::function<void()> play,
                std::function<bool()> wanted = {});
// The turn sounding now was stopped with the effects: it is over.
void cut();
// Forgets every turn (game::resetProcess).
void reset();

}  // namespace game::spoken_lines
