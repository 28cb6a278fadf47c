#include "host/monkey.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director/director.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/user_default.hpp"
#include "frame/parental_gate.hpp"
#include "support/temp_dir.hpp"

namespace game {
void PrintTo(const GateQuestion& q, std::ostream* os) {
    *os << q.digits[0] << q.digits[1] << q.digits[2] << " asking " << q.asked[0] << q.asked[1];
}
}  // namespace game

namespace {

host::HostOptions monkeyOptions(const std::string& dataDir, const std::string& contentDir = "") {
    host::HostOptions o;
    o.dataDir = dataDir;
    o.contentDir = contentDir.empty() ? std::getenv("GAME_CONTENT_DIR") : contentDir;
    // Nothing listens there: the feeds fail at once and the run stays the same from run to run.
    o.feedUrl = "http://127.0.0.1:9/";
    return o;
}

// How many of a campaign's inputs this run plays: all of them, unless GAME_MONKEY_SHARE says a
// part (0 to 1). The suite built for the phone's processor runs under an emulator some ten times
// slower and plays a tenth (tools/test-arm64.sh); the native run under the sanitizers plays all.
int campaignInputs(int all) {
    const char* share = std::getenv("GAME_MONKEY_SHARE");
    const double part = share ? std::strtod(share, nullptr) : 1.0;
    if (!(part > 0.0) || part >= 1.0) return all;
    return std::max(100, int(all * part));
}

// The test command's share of the campaign: a few thousand inputs for each of ten seeds.
class MonkeyRunTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MonkeyRunTest, FindsNoEngineErrorAndNoLockUp) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), GetParam());
    const int inputs = campaignInputs(4000);
    EXPECT_TRUE(monkey.play(inputs))
        << monkey.finding()
        << "\n(last input: " << (monkey.inputs().empty() ? "" : monkey.inputs().back()) << ")";
    EXPECT_EQ(monkey.eventsPlayed(), inputs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRunTest, ::testing::Range(uint32_t(1), uint32_t(11)));

// From points of the built-in player's play-through: mid-task in the care level, on its level-
// complete panel, in the cleaning level.
class MonkeyFromPlayTest : public ::testing::TestWithParam<double> {};

TEST_P(MonkeyFromPlayTest, FindsNoEngineErrorAndNoLockUp) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), 3);
    EXPECT_TRUE(monkey.play(campaignInputs(2000), GetParam())) << monkey.finding();
}

INSTANTIATE_TEST_SUITE_P(Points, MonkeyFromPlayTest, ::testing::Values(20.0, 140.0, 200.0));

// This seed takes a picture with the cleaning level's camera, which closes the touch gate until
// the capture is written: the monkey's game must draw it as the headless host does.
TEST(MonkeyTest, ACaptureCompletesAndOpensTheGateAgain) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), 101);
    EXPECT_TRUE(monkey.play(2800)) << monkey.finding();
}

TEST(MonkeyTest, TheSameSeedPlaysTheSameInputs) {
    auto inputsOf = [](uint32_t seed) {
        testing_support::TempDir data;
        host::Monkey monkey(monkeyOptions(data.path()), seed);
        monkey.play(300);
        return monkey.inputs();
    };
    const auto first = inputsOf(7);
    EXPECT_EQ(first.size(), 300u);
    EXPECT_EQ(inputsOf(7), first);
    EXPECT_NE(inputsOf(8), first);
}

// With the parental gate on, the monkey meets it at the links it taps: the same seed must meet
// the same questions, answer them alike and so play the same game, launch for launch.
TEST(MonkeyTest, TheSameSeedAsksTheSameGateQuestions) {
    // The questions' seeding is the same on every processor; under the emulator, where the
    // campaign is cut short, this long look for the gate is left to the native run.
    if (campaignInputs(1000) < 1000) GTEST_SKIP() << "left to the native run";
    struct Played {
        std::vector<game::GateQuestion> asked;
        int launches = 0;
        std::vector<std::string> inputs;
    };
    auto play = [](uint32_t seed) {
        testing_support::TempDir data;
        host::HostOptions o = monkeyOptions(data.path());
        o.parentalGate = true;
        host::Monkey monkey(o, seed);
        Played played;
        bool gateUp = false;
        monkey.setFrameHook([&] {
            eng::Node* scene = eng::Director::instance().getRunningScene();
            eng::Node* node = scene ? scene->findDescendant("parentalGate") : nullptr;
            auto* gate = dynamic_cast<game::ParentalGate*>(node);
            if (gate && !gateUp) played.asked.push_back(gate->question());
            gateUp = gate != nullptr;
        });
        EXPECT_TRUE(monkey.play(1000)) << monkey.finding();
        played.launches = monkey.launches();
        played.inputs = monkey.inputs();
        return played;
    };
    // The first seed that meets the gate twice in its first thousand inputs (played whole even
    // where the campaign is cut short: a tenth would not reach it). Which seed that is moves with
    // the screens' layout, so it is looked for rather than named.
    uint32_t seed = 1;
    Played first = play(seed);
    while (first.asked.size() < 2 && seed < 8) first = play(++seed);
    ASSERT_GE(first.asked.size(), 2u) << "no seed of 1 to 8 met the gate twice";
    const Played second = play(seed);
    EXPECT_EQ(second.asked, first.asked);
    EXPECT_EQ(second.launches, first.launches);
    EXPECT_EQ(second.inputs, first.inputs);
}

// The built content but for a garbled touch trail, which the main menu loads at once.
TEST(MonkeyTest, AnEngineErrorIsAFinding) {
    testing_support::TempDir content;
    const std::filesystem::path built = std::getenv("GAME_CONTENT_DIR");
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        if (entry.path().filename() == "particles") continue;
        std::filesystem::create_symlink(entry.path(), content.file(entry.path().filename()));
    }
    std::filesystem::create_directory(content.file("particles"));
    for (const auto& entry : std::filesystem::directory_iterator(built / "particles"))
        std::filesystem::create_symlink(
            entry.path(), content.file("particles/") + entry.path().filename().string());
    std::filesystem::remove(content.file("particles/moveParticle.plist"));
    std::ofstream(content.file("particles/moveParticle.plist")) << "{ not particles";

    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path(), content.path()), 1);
    EXPECT_FALSE(monkey.play(2000));
    EXPECT_NE(monkey.finding().find("moveParticle.plist"), std::string::npos) << monkey.finding();
    EXPECT_LT(monkey.eventsPlayed(), 2000);
}

}  // namespace

// A screen cover whose picture is drawn over everything while its node sorts beneath the rest:
// the kind of node whose drawing and touching disagree about who is on top.
class CoverDrawnAboveItsPlace : public eng::Node {
public:
    void draw(eng::DrawList& list, const eng::AffineTransform& toWorld, uint8_t opacity,
              eng::Color3B color) override {
        eng::DrawQuad q;
        q.local = eng::Rect(0, 0, 960, 640);
        q.toWorld = toWorld;
        q.color = {color.r, color.g, color.b, opacity};
        q.globalZ = 1000;
        q.node = this;
        list.add(std::move(q));
    }
};

void addCoverDrawnAboveItsPlace() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return;
    eng::Node* layer = scene->getChildren().front().get();
    if (layer->getChildByName("sabotage")) return;
    auto cover = eng::Node::make<CoverDrawnAboveItsPlace>();
    cover->setName("sabotage");
    cover->setTouchCover(eng::Node::TouchCover::Screen);
    layer->addChild(cover, -100);
}

// The big banner taken off a promoted screen without its close button: the screen's promotion
// holds its touches for good, with nothing on screen to say why.
void takeTheBannerAway() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return;
    eng::Node* layer = scene->getChildren().front().get();
    if (eng::Node* banner = layer->getChildByName("BigBannerPromotion")) banner->removeFromParent();
}

// The checks themselves: the game broken on purpose after a few seconds of play must be caught,
// and named, well before the inputs run out.
struct Sabotage {
    const char* what;
    std::function<void(const std::string& storeFile)> breakGame;
    const char* finding;
};

class MonkeySabotageTest : public ::testing::TestWithParam<Sabotage> {};

TEST_P(MonkeySabotageTest, IsAFinding) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), 5);
    int frame = 0;
    monkey.setFrameHook([&] {
        if (++frame > 150) GetParam().breakGame(data.file("userdefault.sqlite"));
    });
    EXPECT_FALSE(monkey.play(3000));
    EXPECT_NE(monkey.finding().find(GetParam().finding), std::string::npos) << monkey.finding();
    EXPECT_LT(monkey.eventsPlayed(), 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, MonkeySabotageTest,
    ::testing::Values(
        // The touch gate held shut with nothing on screen to explain it.
        Sabotage{
            "GateHeldShut",
            [](const std::string&) { eng::UserDefault::instance().setBool("touchState", false); },
            "locked up: touches refused for 10 s"},
        // Rows gone from the file behind the game's back: every read still answers from memory,
        // so only reading the file back shows that the next run would lose them.
        Sabotage{"StoredRowsLost",
                 [](const std::string& file) {
                     sqlite3* db = nullptr;
                     if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
                         sqlite3_exec(db, "DELETE FROM user_default", nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                 },
                 "store damaged: "},
        // Touches go by the nodes' order, the child sees the drawn one: the layer beneath still
        // hears what lands on the picture over it.
        Sabotage{"ACoverDrawnAboveItsPlace",
                 [](const std::string&) { addCoverDrawnAboveItsPlace(); },
                 "a touch reached what the cover drawn on top hides"},
        Sabotage{"BannerTakenAway", [](const std::string&) { takeTheBannerAway(); },
                 "touches refused for 10 s with nothing on screen to say why "
                 "(GamePlayScenceSelection, blocked by its promotion)"},
        // The store's file overwritten under the running game.
        Sabotage{"StoreFileGarbled",
                 [](const std::string& file) {
                     std::ofstream(file, std::ios::binary | std::ios::trunc)
                         << std::string(4096, '\x5a');
                 },
                 "userdefault.sqlite"}),
    [](const auto& info) { return std::string(info.param.what); });
