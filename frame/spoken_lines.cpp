#include "frame/spoken_lines.hpp"

#include <algorithm>
#include <vector>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/scene/node.hpp"

namespace game::spoken_lines {

namespace {

// A line waiting for its turn; it leaves the queue when the action holding it goes.
struct Place {
    double seconds;
    ~Place();
};

// Waiting places, first come first; the end of the turn sounding now on the game clock.
std::vector<const Place*>& queue() {
    static auto* places = new std::vector<const Place*>;  // never destroyed: see resetProcess
    return *places;
}
double soundingUntil = 0;

Place::~Place() {
    auto& q = queue();
    q.erase(std::remove(q.begin(), q.end(), this), q.end());
}

void begin(double seconds, const std::function<void()>& play) {
    soundingUntil = eng::GameClock::now() + std::max(0.0, seconds);
    play();
}

}  // namespace

bool sounding() {
    return eng::GameClock::now() < soundingUntil;
}

double takeTurn(eng::Node& owner, double seconds, std::function<void()> play,
                std::function<bool()> wanted) {
    seconds = std::max(0.0, seconds);
    if (queue().empty() && !sounding()) {
        begin(seconds, play);
        return seconds;
    }
    double ends = soundingUntil - eng::GameClock::now() + seconds;
    for (const Place* waiting : queue()) ends += waiting->seconds;
    auto place = std::make_shared<Place>(Place{seconds});
    queue().push_back(place.get());
    // Looked at once a frame: the turn starts on the first frame after the last one ended.
    auto waiting = std::make_shared<eng::Action*>(nullptr);
    *waiting = owner.runAction(
        eng::RepeatForever::create(eng::call([&owner, place, waiting, play, wanted] {
            if (sounding() || queue().front() != place.get()) return;
            queue().erase(queue().begin());
            if (!wanted || wanted()) begin(place->seconds, play);
            owner.stopAction(*waiting);
        })));
    return std::max(seconds, ends);
}

void cut() {
    soundingUntil = std::min(soundingUntil, eng::GameClock::now());
}

void reset() {
    queue().clear();
    soundingUntil = 0;
}

}  // namespace game::spoken_lines
