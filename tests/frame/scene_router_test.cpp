// The router builds what the root registered for each destination, and refuses the rest.
#include "frame/scene_router.hpp"

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/scene/scene.hpp"
#include "support/game_fixture.hpp"

namespace {

// Each name makes a separate function without parameters, whose address fits a table entry; a
// capturing lambda would not convert to a plain function pointer.
template <const char* kName>
std::shared_ptr<eng::Scene> named() {
    auto scene = eng::Scene::create();
    scene->setName(kName);
    return scene;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kLoading[] = "loading";
constexpr char kMenu[] = "menu";
constexpr char kSelection[] = "selection";
constexpr char kLevel2[] = "level 2";
constexpr char kStart[] = "start";

// Every destination but levels 1, 3 and 4, each marked by its scene's name.
game::SceneTable partialTable() {
    game::SceneTable table;
    table.loading = &named<kLoading>;
    table.mainMenu = &named<kMenu>;
    table.levelSelection = &named<kSelection>;
    // Levels count from 1 and the array from 0, so index 1 is level 2; indexes 0, 2 and 3 stay
    // empty.
    table.levels[1] = &named<kLevel2>;
    return table;
}

class SceneRouterTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::registerScenes(partialTable());
        eng::Log::setSink([this](eng::LogPriority, std::string_view tag, std::string_view text) {
            if (tag == "router") logged.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink writes into this fixture's list and must not outlive it.
        eng::Log::setSink({});
        GameTest::TearDown();
    }
    std::vector<std::string> logged;
};

struct RouteCase {
    const char* name;
    game::Destination to;
    const char* built;  // the scene's name, or "" when the router refuses
    std::vector<std::string> logged;
};

class EachRoute : public SceneRouterTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(EachRoute, BuildsTheRegisteredSceneOrRefusesWithALine) {
    const RouteCase& c = GetParam();
    // Built without being run; a refusal is a null pointer, compared below as the empty name.
    auto built = game::buildScene(c.to);
    EXPECT_EQ(built ? built->getName() : "", c.built);

    start(named<kStart>());
    // Made a std::string because comparing the bare pointer with "" would compare addresses, not
    // text.
    EXPECT_EQ(game::leaveFor(c.to), std::string(c.built) != "");
    // Gives the change of scene time to finish, so that running() is the new scene, or still
    // "start" after a refusal.
    wait(1);
    EXPECT_EQ(running()->getName(), std::string(c.built) != "" ? c.built : "start");
    // A refused case asks twice, through buildScene and leaveFor, yet expects one line.
    EXPECT_EQ(logged, c.logged);
}

// Two refusals are told apart: level 3 is within the range but has no scene, while 0 and 5 lie
// outside 1 to 4 and are reported as no level at all.
INSTANTIATE_TEST_SUITE_P(
    Destinations, EachRoute,
    ::testing::Values(RouteCase{"Loading", game::Destination::loading(), "loading", {}},
                      RouteCase{"MainMenu", game::Destination::mainMenu(), "menu", {}},
                      RouteCase{
                          "LevelSelection", game::Destination::levelSelection(), "selection", {}},
                      RouteCase{"RegisteredLevel", game::Destination::playLevel(2), "level 2", {}},
                      RouteCase{"UnregisteredLevel",
                                game::Destination::playLevel(3),
                                "",
                                {"no scene registered for level 3"}},
                      RouteCase{"NoSuchLevel", game::Destination::playLevel(5), "", {"no level 5"}},
                      RouteCase{"LevelZero", game::Destination::playLevel(0), "", {"no level 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRouterTest, AnEmptyTableBuildsNothing) {
    // Replaces the table from SetUp rather than adding to it: loading was registered there and now
    // builds nothing.
    game::registerScenes({});
    EXPECT_EQ(game::buildScene(game::Destination::loading()), nullptr);
    start(named<kStart>());
    EXPECT_FALSE(game::leaveFor(game::Destination::mainMenu()));
    wait(1);
    EXPECT_EQ(running()->getName(), "start");
    // Only the main menu is named: buildScene's refusal of loading left no line, so the line comes
    // from leaveFor.
    EXPECT_EQ(logged, std::vector<std::string>{"no scene registered for the main menu"});
}

}  // namespace
