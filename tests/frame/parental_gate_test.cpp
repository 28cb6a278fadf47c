// The parental gate: what it asks and how it is drawn, which answers pass it, that nothing
// beneath it hears a touch or the back key while it is up, and that with the setting off a link
// leaves at once, as it always has.
#include "frame/parental_gate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/sprite.hpp"
#include "frame/game_settings.hpp"
#include "frame/scene_frame.hpp"
#include "frame/screen_layout.hpp"
#include "support/game_fixture.hpp"

namespace frame_tests {
namespace {

// Three draws in a row from the digits 1 to 9, and two of them asked: six orders of asking, each
// equally likely, so a child tapping at random passes one time in six.
TEST(GateQuestions, EveryDigitAndEveryOrderOfAskingIsAsLikelyAsTheNext) {
    std::minstd_rand random(20240601);
    std::map<std::pair<int, int>, int> byPlacesAsked;
    std::map<int, int> onButtons;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
        const game::GateQuestion q = game::drawGateQuestion(random);
        std::vector<int> digits(q.digits.begin(), q.digits.end());
        std::sort(digits.begin(), digits.end());
        ASSERT_TRUE(std::adjacent_find(digits.begin(), digits.end()) == digits.end());
        ASSERT_GE(digits.front(), 1);
        ASSERT_LE(digits.back(), 9);
        const auto first = std::find(q.digits.begin(), q.digits.end(), q.asked[0]);
        const auto second = std::find(q.digits.begin(), q.digits.end(), q.asked[1]);
        ASSERT_NE(first, q.digits.end());
        ASSERT_NE(second, q.digits.end());
        ASSERT_NE(first, second);
        ++byPlacesAsked[{int(first - q.digits.begin()), int(second - q.digits.begin())}];
        for (int d : q.digits) ++onButtons[d];
    }
    // 1000 expected each, and 2000 for each digit: the bounds are five deviations away.
    EXPECT_EQ(byPlacesAsked.size(), 6u);
    for (const auto& [places, n] : byPlacesAsked) {
        EXPECT_GT(n, 850) << places.first << " then " << places.second;
        EXPECT_LT(n, 1150) << places.first << " then " << places.second;
    }
    EXPECT_EQ(onButtons.size(), 9u);
    for (const auto& [digit, n] : onButtons) {
        EXPECT_GT(n, 1800) << digit;
        EXPECT_LT(n, 2200) << digit;
    }
}

TEST(GateQuestions, OneSeedAsksTheSameQuestionsAgain) {
    std::minstd_rand a(7), b(7), other(8);
    int differ = 0;
    for (int i = 0; i < 20; ++i) {
        const game::GateQuestion q = game::drawGateQuestion(a);
        EXPECT_EQ(q, game::drawGateQuestion(b));
        differ += q != game::drawGateQuestion(other);
    }
    EXPECT_GT(differ, 10);
}

// A game layer that takes every touch, and over it a dialog covering the whole screen, as the
// exit dialog does: the highest cover there is without the gate.
class Beneath : public game::SceneFrame {
public:
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "Beneath"; }
    bool buildContent() override {
        auto cover = eng::Layer::create();
        cover->setName("dialog");
        cover->setTouchCover(TouchCover::Screen);
        cover->setGlobalZOrder(game::global_z::kExitDialog);
        auto listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { return ++dialogTouches > 0; };
        eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener,
                                                                                cover.get());
        addChild(cover, game::z::kExitDialog);
        dialog = cover.get();
        return true;
    }
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return ++layerTouches > 0; }

    eng::Node* dialog = nullptr;
    int dialogTouches = 0;
    int layerTouches = 0;
};

class ParentalGateTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::GameSettings::instance().parentalGate = true;
        game::setGateQuestionSource([] { return game::GateQuestion{{7, 2, 4}, {7, 2}}; });
        start(game::SceneFrame::createPlainScene<Beneath>());
        beneath = layer<Beneath>();
        ASSERT_TRUE(beneath);
        // The back key as the exit dialog hears it: a fixed priority after every scene listener.
        backKeys = eng::EventListenerKeyboard::create();
        backKeys->onKeyReleased = [this](eng::KeyCode, eng::Event*) { ++keysBeneath; };
        eng::EventDispatcher::instance().addEventListenerWithFixedPriority(backKeys, 3);
    }
    void TearDown() override {
        eng::EventDispatcher::instance().removeEventListener(backKeys);
        GameTest::TearDown();
    }

    game::ParentalGate* gate() const {
        return dynamic_cast<game::ParentalGate*>(find("parentalGate"));
    }
    void askToPass() {
        game::passParentalGate(beneath->dialog, [this] { ++passed; });
    }
    std::string file(const std::string& node) const {
        auto* sprite = dynamic_cast<eng::Sprite*>(find(node));
        return sprite ? sprite->getFile() : "";
    }

    Beneath* beneath = nullptr;
    std::shared_ptr<eng::EventListenerKeyboard> backKeys;
    int keysBeneath = 0;
    int passed = 0;
};

TEST_F(ParentalGateTest, WithTheSettingOffWhatWasAskedRunsAtOnceAndNoGateIsLaid) {
    game::GameSettings::instance().parentalGate = false;
    askToPass();
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(find("parentalGate"));
    game::openUrlPastParentalGate(beneath, "https://www.example.com/games");
    ASSERT_EQ(eng::Platform::instance().urlsOpened().size(), 1u);
    EXPECT_EQ(eng::Platform::instance().urlsOpened()[0].url, "https://www.example.com/games");
}

TEST_F(ParentalGateTest, WritesTheQuestionInWordsOverTheButtonsInARow) {
    askToPass();
    ASSERT_TRUE(gate());
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(file("gateTap"), "gate/tap.png");
    EXPECT_EQ(file("gateFirst"), "gate/seven.png");
    EXPECT_EQ(file("gateThen"), "gate/then.png");
    EXPECT_EQ(file("gateSecond"), "gate/two.png");
    for (const auto& [digit, x] : {std::pair{7, 330.0f}, {2, 480.0f}, {4, 630.0f}}) {
        const std::string name = "gateDigit" + std::to_string(digit);
        EXPECT_EQ(file(name), "gate/digit" + std::to_string(digit) + ".png");
        EXPECT_EQ(centreOf(name), (eng::Vec2{x, 244}));
        EXPECT_EQ(gate()->digitButton(digit), find(name));
    }
    EXPECT_FALSE(gate()->digitButton(5));
    // One line, left to right, inside the panel and above the buttons.
    const eng::Rect panel = find("gatePanel")->getBoundingBox();
    float right = panel.minX();
    for (const char* word : {"gateTap", "gateFirst", "gateThen", "gateSecond"}) {
        const eng::Rect box = find(word)->getBoundingBox();
        EXPECT_GT(box.minX(), right) << word;
        EXPECT_FLOAT_EQ(box.midY(), 372) << word;
        right = box.maxX();
    }
    EXPECT_LT(right, panel.maxX());
    // Laid in the scene's game layer, above everything there, and drawn over every other cover.
    EXPECT_EQ(gate()->getParent(), beneath);
    EXPECT_EQ(gate()->getLocalZOrder(), 40);
    EXPECT_EQ(eng::EventDispatcher::instance().coverAt({10, 10}), gate());
    EXPECT_EQ(eng::EventDispatcher::instance().coverAt({950, 630}), gate());
    EXPECT_TRUE(beneath->isCovered());
}

struct AnswerCase {
    const char* name;
    // Digits of the question {7, 2, 4} asked 7 then 2; "cancel"; "beside" (the panel below the
    // buttons); "back" (the back key).
    std::vector<std::string> steps;
    bool passes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class GateAnswers : public ParentalGateTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(GateAnswers, OnlyTheAskedDigitsInOrderPassAndNothingBeneathHearsTheGate) {
    askToPass();
    ASSERT_TRUE(gate());
    for (const std::string& step : GetParam().steps) {
        ASSERT_TRUE(gate()) << "closed before " << step;
        if (step == "back") {
            key(eng::KeyCode::Back);
        } else if (step == "beside") {
            tap(eng::Vec2{480, 150});
        } else if (step == "cancel") {
            tap("gateCancel");
        } else {
            tap("gateDigit" + step);
        }
    }
    EXPECT_EQ(passed, GetParam().passes ? 1 : 0);
    EXPECT_FALSE(find("parentalGate"));
    EXPECT_EQ(beneath->dialogTouches, 0);
    EXPECT_EQ(beneath->layerTouches, 0);
    EXPECT_EQ(keysBeneath, 0);
    // Gone, it covers nothing: the dialog hears the next touch and the key again.
    tap(eng::Vec2{480, 150});
    key(eng::KeyCode::Back);
    EXPECT_EQ(beneath->dialogTouches, 1);
    EXPECT_EQ(keysBeneath, 1);
    EXPECT_EQ(passed, GetParam().passes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gate, GateAnswers,
                         ::testing::Values(AnswerCase{"AskedInOrder", {"7", "2"}, true},
                                           AnswerCase{"BesideTheButtonsChangesNothing",
                                                      {"beside", "7", "beside", "2"},
                                                      true},
                                           AnswerCase{"SecondFirst", {"2"}, false},
                                           AnswerCase{"NotAsked", {"4"}, false},
                                           AnswerCase{"FirstThenNotAsked", {"7", "4"}, false},
                                           AnswerCase{"FirstTwice", {"7", "7"}, false},
                                           AnswerCase{"Cancel", {"cancel"}, false},
                                           AnswerCase{"FirstThenCancel", {"7", "cancel"}, false},
                                           AnswerCase{"BackKey", {"back"}, false},
                                           AnswerCase{"FirstThenBackKey", {"7", "back"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentalGateTest, ALinkLeavesOnlyOnceTheGateIsPassedAndOnlyOnce) {
    const size_t sounds = eng::AudioEngine::instance().events().size();
    game::openUrlPastParentalGate(beneath, "market://details?id=com.example.one");
    // Nothing beneath can ask again while it is up, and a second ask lays no second gate.
    game::openUrlPastParentalGate(beneath, "market://details?id=com.example.two");
    size_t gates = 0;
    for (const auto& child : beneath->getChildren())
        gates += dynamic_cast<game::ParentalGate*>(child.get()) != nullptr;
    EXPECT_EQ(gates, 1u);
    tap("gateDigit7");
    EXPECT_TRUE(eng::Platform::instance().urlsOpened().empty());
    EXPECT_EQ(gate()->answered(), 1);
    tap("gateDigit2");
    ASSERT_EQ(eng::Platform::instance().urlsOpened().size(), 1u);
    EXPECT_EQ(eng::Platform::instance().urlsOpened()[0].url, "market://details?id=com.example.one");
    // The gate itself is silent.
    EXPECT_EQ(eng::AudioEngine::instance().events().size(), sounds);
}

TEST_F(ParentalGateTest, EachGateAsksTheNextQuestionOfItsSource) {
    std::vector<game::GateQuestion> questions{{{1, 5, 9}, {9, 1}}, {{8, 3, 6}, {3, 6}}};
    size_t next = 0;
    game::setGateQuestionSource([&] { return questions.at(next++); });
    askToPass();
    EXPECT_EQ(file("gateFirst"), "gate/nine.png");
    EXPECT_EQ(file("gateSecond"), "gate/one.png");
    tap("gateCancel");
    askToPass();
    EXPECT_EQ(file("gateFirst"), "gate/three.png");
    EXPECT_EQ(file("gateSecond"), "gate/six.png");
    EXPECT_EQ(centreOf("gateDigit8"), (eng::Vec2{330, 244}));
    tap("gateDigit3");
    tap("gateDigit6");
    EXPECT_EQ(passed, 1);
}

}  // namespace
}  // namespace frame_tests
