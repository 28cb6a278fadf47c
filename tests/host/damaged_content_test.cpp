// One content file damaged (gone, cut short or garbled) on the way a child goes: the run says
// which file in its errors, does not crash and does not lock up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"

namespace {

namespace fs = std::filesystem;

enum class Damage { Gone, CutShort, Garbled };

constexpr const char* kDamageNames[] = {"Gone", "CutShort", "Garbled"};

// A file below the content root, and what happened to it.
using DamageCase = std::tuple<const char*, Damage>;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The built content seen through links, but for the one damaged file: only the folders on its
// way are real, everything else is the built content itself.
void mirror(const fs::path& from, const fs::path& to, const fs::path& damaged, Damage damage) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        const fs::path there = to / name;
        if (name != *damaged.begin()) {
            fs::create_symlink(entry.path(), there);
        } else if (std::distance(damaged.begin(), damaged.end()) > 1) {
            mirror(entry.path(), there, damaged.lexically_relative(name), damage);
        } else if (damage != Damage::Gone) {
            std::string bytes = readAll(entry.path());
            if (damage == Damage::CutShort) {
                bytes.resize(bytes.size() / 2);
            } else {
                for (size_t i = 0; i < bytes.size(); i += 3) bytes[i] = char(~bytes[i]);
            }
            std::ofstream(there, std::ios::binary) << bytes;
        }
    }
}

class DamagedContentTest : public testing_support::HeadlessHostTest,
                           public ::testing::WithParamInterface<DamageCase> {
protected:
    void adjust(host::HostOptions& o) override {
        mirror(o.contentDir, content_.path() + "/content", file(), std::get<1>(GetParam()));
        o.contentDir = content_.path() + "/content";
    }
    static std::string file() { return std::get<0>(GetParam()); }
    testing_support::TempDir content_;
};

TEST_P(DamagedContentTest, TheRunNamesTheFileAndGoesOn) {
    // Menu, Play, level selection with its banner closed, the care level.
    ASSERT_EQ(run("wait 4\ntap @cookiesOk\nwait 1.5\ntap @playBtn\nwait 4.5\ntap @cross\nwait "
                  "2.5\ntap @btns/btn1\nwait 4\n"),
              "");
    const auto report = host::buildStateReport(*session_);
    EXPECT_EQ(report["scene"], "GamePlaySceneLevel1");
    const std::string name = fs::path(file()).filename().string();
    // The errors quote what they could read of the file, bytes that are not text included.
    const std::string errors =
        report["errors"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_NE(errors.find(name), std::string::npos) << errors;
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) {
    return fs::path(std::get<0>(info.param)).stem().string() +
           kDamageNames[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    OnTheWayToALevel, DamagedContentTest,
    ::testing::Combine(::testing::Values("scenes/rateusland.csb", "scenes/selectionBtns.csb",
                                         "misc/home.png", "particles/tinyExp.plist"),
                       ::testing::Values(Damage::Gone, Damage::CutShort, Damage::Garbled)),
    caseName);
// Sounds too, though the headless host decodes none: each is looked at before it would play.
INSTANTIATE_TEST_SUITE_P(Sounds, DamagedContentTest,
                         ::testing::Combine(::testing::Values("sounds/start.mp3"),
                                            ::testing::Values(Damage::Gone, Damage::CutShort,
                                                              Damage::Garbled)),
                         caseName);

// The main menu's scene file without its Play button: the run names the file and the node, and
// the menu goes on without it.
class MissingNodeTest : public testing_support::HeadlessHostTest {
protected:
    void adjust(host::HostOptions& o) override {
        const fs::path content = content_.path() + "/content";
        mirror(o.contentDir, content, "scenes/mainMenu.csb", Damage::Gone);
        auto scene = nlohmann::json::parse(readAll(fs::path(o.contentDir) / "scenes/mainMenu.csb"));
        ASSERT_EQ(erase(scene["root"], "playBtn"), 1);
        std::ofstream(content / "scenes/mainMenu.csb") << scene.dump(1);
        o.contentDir = content.string();
    }
    // Takes every node so named out of the tree below node; answers how many went.
    static int erase(nlohmann::json& node, const std::string& name) {
        if (!node.contains("children")) return 0;
        auto& children = node["children"];
        int gone = 0;
        for (auto it = children.begin(); it != children.end();) {
            if (it->value("name", "") == name) {
                it = children.erase(it);
                ++gone;
            } else {
                gone += erase(*it++, name);
            }
        }
        return gone;
    }
    testing_support::TempDir content_;
};

TEST_F(MissingNodeTest, IsAnEngineErrorNamingTheFileAndTheNodeAndTheMenuGoesOn) {
    ASSERT_EQ(run("wait 4\ntap @cookiesOk\nwait 1.5\ntap 480 320\nkey back\nwait 1\n"), "");
    const auto report = host::buildStateReport(*session_);
    EXPECT_EQ(report["scene"], "MainMenu");
    std::vector<std::string> errors;
    for (const auto& e : report["errors"]) errors.push_back(e["message"]);
    EXPECT_EQ(errors, std::vector<std::string>{"mainMenu.csb: missing node playBtn"});
}

// A music file the mixer would refuse, though it starts like a sound: headless, where nothing
// decodes it, the report says so and that no music plays, and the game goes on.
class RefusedMusicTest : public testing_support::HeadlessHostTest {
protected:
    void adjust(host::HostOptions& o) override {
        const fs::path content = content_.path() + "/content";
        mirror(o.contentDir, content, "sounds/bg.mp3", Damage::Gone);
        std::ofstream(content / "sounds/bg.mp3", std::ios::binary)
            << "OggS" << std::string(60, 'Z');
        o.contentDir = content.string();
    }
    testing_support::TempDir content_;
};

TEST_F(RefusedMusicTest, IsAnEngineErrorAndNotPlaying) {
    ASSERT_EQ(run("wait 4\ntap @cookiesOk\nwait 1.5\ntap @playBtn\nwait 4.5\n"), "");
    const auto report = host::buildStateReport(*session_);
    EXPECT_EQ(report["scene"], "GamePlayScenceSelection");
    EXPECT_EQ(report["audio"]["music"]["path"], "bg.mp3");
    EXPECT_EQ(report["audio"]["music"]["playing"], false);
    const auto errors = report["errors"].dump();
    EXPECT_NE(errors.find("cannot play sound file \\\"bg.mp3\\\": it is Ogg data; the game plays "
                          "MP3 and PCM WAV"),
              std::string::npos)
        << errors;
}

}  // namespace
