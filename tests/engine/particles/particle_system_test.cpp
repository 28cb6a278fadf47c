/*
 * Tests ParticleSystem by putting it on a test stage, advancing whole frames and then reading its
 * particle count, its particles or the quads the scene would draw. The expected numbers rest on a
 * frame of 1/30 second, so a rate of 30 gives one particle a frame. Configurations come either
 * from the builders steady and varied or from files under the test content root. The content root
 * and the texture cache are shared state, which the fixture sets before a test and resets after
 * it. Tests of files also search the recorded Diagnostics errors for the reason a file was
 * faulted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/files/file_utils.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/stage_fixture.hpp"

namespace eng {
namespace {

using testing::StageTest;

// Every particle alike and long-lived unless a test says otherwise, so counts are easy to reason
// about.
ParticleConfig steady(float rate, float life = 10) {
    ParticleConfig c;
    c.emissionRate = rate;
    c.life = life;
    // Well above the roughly 300 particles that a rate of 30 and a life of 10 keep alive, so the
    // cap stays out of the way unless a case lowers it.
    c.maxParticles = 1000;
    c.angle = 0;
    c.angleVariance = 0;
    // Without speed a particle stays where it was born, so a change of place comes from gravity or
    // from the emitter.
    c.speed = 0;
    c.startSize = c.endSize = 10;
    c.endColor = c.startColor;
    return c;
}

// Both texts must occur in the same message, so a file name in one error and a reason in another
// do not count as a match.
bool mentions(const std::string& a, const std::string& b) {
    for (const auto& e : Diagnostics::errors())
        if (e.message.find(a) != std::string::npos && e.message.find(b) != std::string::npos)
            return true;
    return false;
}

class ParticleTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        FileUtils::instance().setContentRoot(std::getenv("GAME_TEST_DATA"));
        // A cached picture could otherwise answer for a file that this test expects to load, or to
        // find missing, under its own content root.
        TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        StageTest::TearDown();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setContentRoot("");
    }

    // Nothing is emitted until a frame runs, so a test can still set the seed, position or opacity
    // on the returned system.
    std::shared_ptr<ParticleSystem> onStage(const ParticleConfig& c) {
        auto ps = ParticleSystem::create(c);
        scene->addChild(ps);
        return ps;
    }
    // Collects from the whole scene, so the quads of every system on it come back together, not
    // those of one system.
    std::vector<DrawQuad> drawn() {
        DrawList list;
        collectDrawList(*scene, list);
        return list.quads();
    }
};

// A duration of -1 emits without end, while 0 emits nothing at all; life and duration are in
// seconds, and rate is particles a second.
struct EmissionCase {
    const char* name;
    float rate, life, duration;
    int maxParticles, frames;
    size_t expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.name;
}

class EmissionCount : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionCount, LivingCountAfterFrames) {
    const auto& p = GetParam();
    ParticleConfig c = steady(p.rate, p.life);
    c.duration = p.duration;
    c.maxParticles = p.maxParticles;
    auto ps = onStage(c);
    frames(p.frames);
    EXPECT_EQ(ps->getParticleCount(), p.expected);
}

// Expected counts follow from frames / 30 * rate, limited by cap, life and duration.
// FractionsCarryOver: 90 frames are 3 seconds, and 3 * 7 gives 21, though each frame is due less
// than one particle. PartialSecondRoundsDown: 31 frames at 10 a second are due 10.33, so 10.
// OldOnesDieAsNewOnesCome: 0.51 seconds is 15.3 frames, so the particles aged 0 to 15 frames live,
// 16 in all. HugeRateRefillsWhatDies: 0.05 seconds is 1.5 frames, so the first batch dies in frame
// 3 and its room is full again by frame 4.
INSTANTIATE_TEST_SUITE_P(
    Table, EmissionCount,
    ::testing::Values(EmissionCase{"OneAFrame", 30, 10, -1, 1000, 30, 30},
                      EmissionCase{"OneAndAHalfAFrame", 45, 10, -1, 1000, 20, 30},
                      EmissionCase{"FractionsCarryOver", 7, 10, -1, 1000, 90, 21},
                      EmissionCase{"PartialSecondRoundsDown", 10, 10, -1, 1000, 31, 10},
                      EmissionCase{"CapHoldsTheCount", 100, 10, -1, 12, 60, 12},
                      EmissionCase{"OldOnesDieAsNewOnesCome", 30, 0.51f, -1, 1000, 90, 16},
                      EmissionCase{"DurationEndsEmission", 30, 10, 0.5f, 1000, 60, 15},
                      EmissionCase{"ZeroDurationEmitsNothing", 30, 10, 0, 1000, 30, 0},
                      // Past 2^24 a frame's due count no longer drops by one per particle.
                      EmissionCase{"HugeRateFillsOnlyTheRoom", 6e8f, 10, -1, 40, 3, 40},
                      EmissionCase{"InfiniteRateFillsOnlyTheRoom", INFINITY, 10, -1, 40, 3, 40},
                      EmissionCase{"HugeRateRefillsWhatDies", 6e8f, 0.05f, -1, 40, 4, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, DurationStopsEmittingButParticlesLiveOn) {
    ParticleConfig c = steady(30, 1.01f);
    c.duration = 0.5f;
    auto ps = onStage(c);
    // Half a second is 15 frames: emission is still on after 14 and ends with the next one.
    frames(14);
    EXPECT_TRUE(ps->isEmitting());
    frame();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isActive());
    // The last particle is born in frame 15 and lives 1.01 seconds, or 30.3 frames, so 40 more
    // outlast it. Only then does isActive turn false.
    frames(40);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleTest, StopLetsTheLivingFinish) {
    auto ps = onStage(steady(30, 1.01f));
    frames(20);
    ps->stopSystem();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isActive());
    frame();
    // One a frame gave 20, and the frame after the stop adds none. The oldest is 20 frames old,
    // short of its 30.3, so none has died yet either.
    EXPECT_EQ(ps->getParticleCount(), 20u);
    frames(40);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleTest, ResetClearsAndStartsAgain) {
    ParticleConfig c = steady(30);
    c.duration = 0.5f;
    auto ps = onStage(c);
    frames(30);
    ASSERT_FALSE(ps->isEmitting());
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_TRUE(ps->isEmitting());
    // The duration starts over too.
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), 15u);
    // A reset must also undo an explicit stop, not just an expired duration: five frames then give
    // five particles.
    ps->stopSystem();
    ps->resetSystem();
    frames(5);
    EXPECT_EQ(ps->getParticleCount(), 5u);
}

// Variance everywhere, so any difference in the draws shows.
ParticleConfig varied() {
    // A rate of 60 makes two particles a frame, and the shortest life is 2 - 0.5 = 1.5 seconds, or
    // 45 frames, so tests of up to that length lose none.
    ParticleConfig c = steady(60, 2);
    c.lifeVariance = 0.5f;
    c.angleVariance = 180;
    c.speed = 100;
    c.speedVariance = 40;
    c.positionVariance = {20, 10};
    c.startSizeVariance = 5;
    c.startSpinVariance = 90;
    c.startColorVariance = {0.3f, 0.3f, 0.3f, 0};
    c.gravity = {0, -50};
    return c;
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto a = onStage(varied());
    auto b = onStage(varied());
    auto other = onStage(varied());
    a->setSeed(7);
    b->setSeed(7);
    other->setSeed(8);
    frames(20);
    // 20 frames of two particles each. Equal counts also let the loop index b with a's indices.
    ASSERT_EQ(a->getParticleCount(), 40u);
    ASSERT_EQ(b->getParticleCount(), a->getParticleCount());
    int differing = 0;
    for (size_t i = 0; i < a->particles().size(); ++i) {
        const auto& pa = a->particles()[i];
        const auto& pb = b->particles()[i];
        EXPECT_EQ(pa.pos, pb.pos);
        EXPECT_EQ(pa.velocity, pb.velocity);
        EXPECT_EQ(pa.size, pb.size);
        EXPECT_EQ(pa.color, pb.color);
        if (i < other->particles().size() && !(other->particles()[i].pos == pa.pos)) ++differing;
    }
    // Another seed may place a few particles alike by chance, so more than 30 of the 40 must
    // differ rather than all.
    EXPECT_GT(differing, 30);
}

TEST_F(ParticleTest, DrawsStayWithinTheirVariance) {
    ParticleConfig c = varied();
    auto ps = onStage(c);
    ps->setPosition(200, 300);
    // Particles of the latest frame have not moved yet: they show their draws as made.
    int seen = 0;
    for (int i = 0; i < 20; ++i) {
        // Clearing first leaves only this frame's particles, two each round, which is why 20
        // rounds must see 40.
        ps->resetSystem();
        frame();
        for (const auto& p : ps->particles()) {
            ++seen;
            EXPECT_LE(std::abs(p.pos.x - 200), 20.0f);
            EXPECT_LE(std::abs(p.pos.y - 300), 10.0f);
            float speed = std::hypot(p.velocity.x, p.velocity.y);
            // Speed is 100 give or take 40, and the slack covers rounding when the length is
            // worked out again from the two components. Life is 2 ± 0.5 and size 10 ± 5 in the
            // same way.
            EXPECT_GE(speed, 60.0f - 1e-3f);
            EXPECT_LE(speed, 140.0f + 1e-3f);
            EXPECT_GE(p.life, 1.5f);
            EXPECT_LE(p.life, 2.5f);
            EXPECT_GE(p.size, 5.0f);
            EXPECT_LE(p.size, 15.0f);
        }
    }
    EXPECT_EQ(seen, 40);
}

TEST_F(ParticleTest, GravityPullsEveryParticle) {
    ParticleConfig c = steady(30, 5);
    c.gravity = {0, -90};
    auto ps = onStage(c);
    // The first particle does not move in the frame of its birth, so 31 frames give it 30 steps,
    // exactly one second of gravity: a speed of -90 and a fall of about 45. The newest has not
    // moved at all.
    frames(31);
    const auto& first = ps->particles().front();
    EXPECT_NEAR(first.velocity.y, -90.0f, 0.01f);
    EXPECT_LT(first.pos.y, -40.0f);
    EXPECT_FLOAT_EQ(ps->particles().back().pos.y, 0.0f);
}

struct PlacementCase {
    bool freePositions;
    float expectedX;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << (c.freePositions ? "free" : "relative");
}

class Placement : public ParticleTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, MovingTheEmitter) {
    ParticleConfig c = steady(30);
    c.freePositions = GetParam().freePositions;
    auto ps = onStage(c);
    ps->setPosition(100, 50);
    frame();
    // Stopping after one frame leaves a single particle, born at x 100, so the later quad can only
    // be that one. Free, it stays at 100 when the emitter moves; relative, it goes along to 300.
    ps->stopSystem();
    ps->setPosition(300, 50);
    frame();
    auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    // The middle of the local square taken through toWorld gives the place on stage, wherever the
    // square has its origin.
    Vec2 centre = quads[0].toWorld.apply({quads[0].local.midX(), quads[0].local.midY()});
    EXPECT_NEAR(centre.x, GetParam().expectedX, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Placement,
                         ::testing::Values(PlacementCase{true, 100}, PlacementCase{false, 300}),
                         [](const auto& info) {
                             return std::string(info.param.freePositions ? "Free" : "Relative");
                         });

TEST_F(ParticleTest, DrawsOneTintedSquarePerVisibleParticle) {
    ParticleConfig c = steady(30);
    c.startColor = c.endColor = {1, 0.5f, 0, 1};
    c.startSize = c.endSize = 12;
    c.startSpin = c.endSpin = 90;
    c.additive = true;
    auto ps = onStage(c);
    ps->setOpacity(128);
    frames(3);
    auto quads = drawn();
    ASSERT_EQ(quads.size(), 3u);
    for (const auto& q : quads) {
        EXPECT_EQ(q.local.size, Size(12, 12));
        // Green 0.5 * 255 = 127.5 rounds to 128. The node's opacity of 128 lowers alpha alone, so
        // red stays at 255 and is not multiplied by it.
        EXPECT_EQ(q.color, (Color4B{255, 128, 0, 128}));
        EXPECT_TRUE(q.additive);
        EXPECT_EQ(q.texture, Texture::white());
        EXPECT_EQ(q.node, ps.get());
        // A quarter turn clockwise takes the square's right edge to its bottom.
        Vec2 right = q.toWorld.apply({6, 0}) - q.toWorld.apply({0, 0});
        EXPECT_NEAR(right.x, 0.0f, 1e-4f);
        EXPECT_NEAR(right.y, -6.0f, 1e-4f);
    }
    // Alive but fully transparent: nothing to draw.
    c.startColor.a = c.endColor.a = 0;
    // The first system's visible quads would otherwise still be in the list that must come out
    // empty.
    scene->removeAllChildren();
    auto clear = onStage(c);
    frames(3);
    EXPECT_EQ(clear->getParticleCount(), 3u);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ParticleTest, NothingHappensOffStage) {
    auto ps = ParticleSystem::create(steady(30));
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    scene->addChild(ps);
    frames(10);
    ASSERT_EQ(ps->getParticleCount(), 10u);
    auto before = ps->particles().front().age;
    // Off the stage the system is frozen, not cleared: the count and the age of the oldest
    // particle are the same ten frames later.
    ps->removeFromParent(false);
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 10u);
    EXPECT_EQ(ps->particles().front().age, before);
}

TEST_F(ParticleTest, FileSettingsAndPictureNextToTheFile) {
    auto ps = ParticleSystem::create("particles/sparkle.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(Diagnostics::errors().empty());
    const auto& c = ps->config();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.gravity, Vec2(0, -200));
    EXPECT_EQ(c.startColor, (Color4F{1, 0.9f, 0.6f, 1}));
    EXPECT_TRUE(c.additive);
    EXPECT_FALSE(c.freePositions);
    EXPECT_EQ(ps->getFile(), "particles/sparkle.plist");
    scene->addChild(ps);
    frames(2);
    auto quads = drawn();
    ASSERT_FALSE(quads.empty());
    ASSERT_NE(quads[0].texture, nullptr);
    // The picture is 4 by 4 pixels and the source rectangle covers it whole, which shows that the
    // file's own picture is drawn and not the plain white one.
    EXPECT_EQ(quads[0].texture->width(), 4);
    EXPECT_EQ(quads[0].source, Rect(0, 0, 4, 4));
}

TEST_F(ParticleTest, MissingPictureDrawsPlainSquares) {
    auto ps = ParticleSystem::create("particles/no_picture.plist");
    // The missing picture is reported, yet the system still emits, with the white texture standing
    // in.
    EXPECT_TRUE(mentions("nowhere.png", "missing"));
    scene->addChild(ps);
    frames(2);
    auto quads = drawn();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, Texture::white());
}

// An unknown field costs only an error message: the life read from the same file is kept, and one
// particle a frame still appears.
TEST_F(ParticleTest, UnknownFieldIsReportedAndTheRestUsed) {
    auto ps = ParticleSystem::create("particles/extra_field.plist");
    EXPECT_TRUE(mentions("extra_field.plist", "sparkliness"));
    EXPECT_FLOAT_EQ(ps->config().life, 2.0f);
    scene->addChild(ps);
    frames(4);
    EXPECT_EQ(ps->getParticleCount(), 4u);
}

struct BadFileCase {
    const char* file;
    const char* reason;
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.file;
}

class BadFile : public ParticleTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, ReportedAndEmitsNothing) {
    auto ps = ParticleSystem::create(GetParam().file);
    // A file that cannot be used still yields a system, never null, so a caller can add it to the
    // scene as usual.
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(mentions(GetParam().file, GetParam().reason));
    scene->addChild(ps);
    frames(10);
    // A reset restarts a normal system, so it must be shown not to wake one made from a bad file.
    ps->resetSystem();
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_FALSE(ps->isActive());
    EXPECT_TRUE(drawn().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(BadFileCase{"particles/absent.plist", "not found"},
                      BadFileCase{"particles/not_json.plist", "not valid JSON"},
                      BadFileCase{"particles/not_object.plist", "JSON object"},
                      BadFileCase{"particles/wrong_type.plist", "\"speed\""},
                      BadFileCase{"particles/byte_colour.plist", "0 to 1"},
                      BadFileCase{"particles/negative_rate.plist", "emissionRate"},
                      BadFileCase{"particles/infinite_rate.plist", "expected a finite"},
                      BadFileCase{"particles/infinite_gravity.plist", "expected a finite"}),
    [](const auto& info) {
        // "particles/not_json.plist" -> "not_json"
        std::string name = info.param.file;
        // GoogleTest allows only letters, digits and underscores in a parameter name, so the
        // directory with its slash and the extension with its dot are cut off.
        name = name.substr(name.find('/') + 1);
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace eng
