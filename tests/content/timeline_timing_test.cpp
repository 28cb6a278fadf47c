// The built scene files' timelines against the sequences the game runs them in: a timeline
// paused at a frame shows a settled pose there, a keyframe lies inside the animation that
// plays it, and an animation lasts as long as the sequence that waits for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

nlohmann::json timelineOf(const std::string& scene) {
    const char* root = std::getenv("GAME_CONTENT_DIR");
    EXPECT_NE(root, nullptr);
    std::ifstream in(fs::path(root ? root : "") / "scenes" / scene);
    EXPECT_TRUE(in) << scene;
    return nlohmann::json::parse(in, nullptr, false).value("timeline", nlohmann::json::object());
}

const nlohmann::json& track(const nlohmann::json& timeline, const std::string& node,
                            const std::string& property) {
    for (const auto& t : timeline.at("tracks"))
        if (t.at("node") == node && t.at("property") == property) return t;
    static const nlohmann::json none;
    ADD_FAILURE() << "no " << property << " track for " << node;
    return none;
}

std::pair<int, int> range(const nlohmann::json& timeline, const std::string& animation) {
    for (const auto& a : timeline.at("animations"))
        if (a.at("name") == animation) return {a.at("start"), a.at("end")};
    ADD_FAILURE() << "no animation " << animation;
    return {0, 0};
}

// The value a track holds at a frame, or null while it is on its way between two keys.
nlohmann::json settledValue(const nlohmann::json& t, int frame) {
    const auto& keys = t.at("keys");
    if (keys.empty()) return nullptr;
    if (frame <= keys.front().at("frame").get<int>()) return keys.front().at("value");
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const int a = keys[i].at("frame"), b = keys[i + 1].at("frame");
        if (frame >= a && frame < b)
            return frame == a || keys[i].at("value") == keys[i + 1].at("value")
                       ? keys[i].at("value")
                       : nlohmann::json(nullptr);
    }
    return keys.back().at("value");
}

struct PausedButton {
    const char* button;
    int pauseFrame;  // where the care level pauses the panel while that button's tool is out
    int x, y;        // where the button stands in line with the others
};

void PrintTo(const PausedButton& p, std::ostream* os) {
    *os << p.button << " at frame " << p.pauseFrame;
}

class CarePanelPause : public testing::TestWithParam<PausedButton> {};

TEST_P(CarePanelPause, ShowsTheButtonInLine) {
    const nlohmann::json timeline = timelineOf("level1_Btns.csb");
    const PausedButton& p = GetParam();
    EXPECT_EQ(settledValue(track(timeline, p.button, "position"), p.pauseFrame),
              nlohmann::json::array({p.x, p.y}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CarePanelPause,
    testing::Values(PausedButton{"btn1", 50, 85, 520}, PausedButton{"btn2", 50, 85, 395},
                    PausedButton{"btn3", 50, 85, 270}, PausedButton{"btn4", 50, 85, 145},
                    PausedButton{"btn5", 350, 85, 520}, PausedButton{"btn8", 350, 85, 145}));

class DressUpBlink : public testing::TestWithParam<const char*> {};

TEST_P(DressUpBlink, EveryCategoryButtonBlinksInsideTheAnimationAndEndsAtRest) {
    const nlohmann::json timeline = timelineOf(GetParam());
    const auto [start, end] = range(timeline, "blink");
    for (int k = 1; k <= 5; ++k) {
        const std::string button = "gridBtn/btn" + std::to_string(k);
        SCOPED_TRACE(button);
        const nlohmann::json& t = track(timeline, button, "scale");
        for (const auto& key : t.at("keys")) {
            const int frame = key.at("frame");
            if (frame >= start) {
                EXPECT_LE(frame, end);
            }
        }
        EXPECT_EQ(settledValue(t, end), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DressUpBlink, testing::Values("Level3.csb", "Level4.csb"));

TEST(CleaningSewing, TheNeedleSewsForAsLongAsTheSewingSoundPlays) {
    const nlohmann::json timeline = timelineOf("level2.csb");
    const auto [start, end] = range(timeline, "needleMove");
    // The needle's sequence waits 5.333 s (320 frames at 60 a second) before it stops the sound.
    EXPECT_NEAR(end - start, 320, 2);
    EXPECT_LE(end, timeline.at("duration").get<int>());
    // And the needle keeps moving all that time: never more than half a second between keys.
    int last = start;
    for (const auto& key : track(timeline, "needle", "position").at("keys")) {
        const int frame = key.at("frame");
        if (frame < start || frame > end) continue;
        EXPECT_LE(frame - last, 30) << "the needle stands still from frame " << last;
        last = frame;
    }
    EXPECT_EQ(last, end);
}

}  // namespace
