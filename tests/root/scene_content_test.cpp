// What the root lists for each destination is what its scene shows: the pictures decoded ahead
// of a build are the ones the entered scene holds, and none of them is wasted or reported.
#include <memory>
#include <vector>

#include "frame/scene_router.hpp"
#include "support/game_fixture.hpp"

namespace {

struct ContentCase {
    const char* name;
    game::Destination to;
    size_t atLeast;  // pictures decoded ahead
};

class SceneContentTest : public testing_support::GameTest,
                         public ::testing::WithParamInterface<ContentCase> {};

TEST_P(SceneContentTest, ThePicturesDecodedAheadAreTheOnesTheSceneHolds) {
    game::prefetchFor(GetParam().to);
    const std::vector<std::weak_ptr<eng::Texture>> ahead =
        eng::TextureCache::instance().prefetched();
    EXPECT_GE(ahead.size(), GetParam().atLeast);
    start(game::buildScene(GetParam().to));
    EXPECT_EQ(eng::TextureCache::instance().prefetchedCount(), 0u);
    for (const auto& picture : ahead) {
        const auto held = picture.lock();
        ASSERT_NE(held, nullptr) << "decoded ahead, not shown";
        EXPECT_TRUE(held->collect()) << held->path();
    }
    EXPECT_TRUE(eng::Diagnostics::errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryDestination, SceneContentTest,
    ::testing::Values(ContentCase{"loading", game::Destination::loading(), 4},
                      ContentCase{"menu", game::Destination::mainMenu(), 110},
                      ContentCase{"selection", game::Destination::levelSelection(), 115},
                      ContentCase{"care", game::Destination::playLevel(1), 50},
                      ContentCase{"cleaning", game::Destination::playLevel(2), 50},
                      ContentCase{"dressup3", game::Destination::playLevel(3), 30},
                      ContentCase{"dressup4", game::Destination::playLevel(4), 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
