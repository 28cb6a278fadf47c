#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"

namespace game {

// What one gate asks: three different digits on its buttons, left to right, and two of them
// to be tapped in the order asked ("TAP SEVEN THEN TWO").
struct GateQuestion {
    std::array<int, 3> digits{};
    std::array<int, 2> asked{};
    bool operator==(const GateQuestion&) const = default;
};

// Three different digits from 1 to 9 in any order, and two of them in any order, each choice
// as likely as the next. A child who cannot read the words and taps at random passes one time
// in six; a wrong tap closes the gate, so each try means finding the link again.
GateQuestion drawGateQuestion(std::minstd_rand& random);

// Where gates take their questions: drawn from a generator seeded with the run's seed, which the
// launch hands over (the phone's from the device, so that no two runs ask alike; a headless run's
// fixed, so that it replays), unless a source is set here (the tests set one to know what is
// asked). An empty source goes back to drawing.
void setGateQuestionSource(std::function<GateQuestion()> source);
// The questions from now on are drawn afresh from this seed.
void seedParentalGate(uint32_t seed);
// No source, and the generator at a fixed seed until the launch seeds it; game::resetProcess()
// calls it.
void resetParentalGate();

// The one way a link leaves the game. With the parental-gate setting off, `then` runs at once.
// With it on, the gate is laid over the scene that holds `over` (in the scene's game layer,
// above everything else there) and `then` runs once a grown-up has answered it; cancel, the back
// key or a wrong tap close the gate and `then` never runs. While a gate is up no other is laid
// in that scene (nothing beneath it can ask for one anyway).
void passParentalGate(eng::Node* over, std::function<void()> then);
// The store page or web page handed to the platform once the gate is passed.
void openUrlPastParentalGate(eng::Node* over, const std::string& url);

// The gate's popup: a dim over the whole screen, a panel with the question written out in
// words, three digit buttons and a cancel button. It covers the whole screen and hears its own
// touches and the back key, so nothing beneath it reacts while it is up; it plays no sound, so
// that a cancel leaves the scene exactly as the tap on the link found it.
class ParentalGate : public eng::Layer {
public:
    static std::shared_ptr<ParentalGate> create(const GateQuestion& question,
                                                std::function<void()> then);
    bool init() override { return eng::Layer::init(); }
    bool init(const GateQuestion& question, std::function<void()> then);
    std::string className() const override { return "ParentalGate"; }

    const GateQuestion& question() const { return question_; }
    // The button showing the digit, or null when the question does not show it.
    eng::Node* digitButton(int digit) const;
    // How many of the asked digits have been tapped, in order, so far.
    int answered() const { return answered_; }

private:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onKey(eng::KeyCode code, bool released, eng::Event* event);
    void build();
    void close(bool passed);

    GateQuestion question_;
    std::function<void()> then_;
    std::array<eng::Node*, 3> buttons_{};
    eng::Node* panel_ = nullptr;
    eng::Node* cancel_ = nullptr;
    int answered_ = 0;
    std::shared_ptr<eng::EventListenerTouchOneByOne> touchListener_;
    std::shared_ptr<eng::EventListenerKeyboard> keyListener_;
};

}  // namespace game
