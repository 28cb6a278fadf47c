#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/texture.hpp"

namespace eng {

// Emitter settings as a particle file gives them (our JSON format, see content/particle-format.md).
struct ParticleConfig {
    std::string texture;  // picture of one particle, looked up through the search paths
    int maxParticles = 100;
    float duration = -1;      // seconds the emitter runs; -1 forever
    float emissionRate = 50;  // particles a second
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 180;  // degrees, 0 = +x, 90 = up
    float speed = 100, speedVariance = 0;   // points a second
    Vec2 gravity;                           // points a second squared
    Vec2 positionVariance;                  // spawn spread around the emitter
    float startSize = 16, startSizeVariance = 0, endSize = 4, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    bool additive = false;
    // Free particles stay where they were born when the emitter moves; relative ones move with it.
    bool freePositions = true;
};

// Reads a particle file's text. On failure gives nothing and says why in `problem`. Unknown
// fields are not failures: they are listed in `unknown` so the caller can report them.
std::optional<ParticleConfig> parseParticleConfig(const std::string& text, std::string& problem,
                                                  std::vector<std::string>* unknown = nullptr);

// A particle emitter node. It simulates only while running on the stage, one step per frame, so
// with a fixed seed the same frames give the same particles.
class ParticleSystem : public Node {
public:
    // A missing or malformed file is an engine error and gives an emitter that emits nothing.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    static std::shared_ptr<ParticleSystem> create(const ParticleConfig& config);
    bool init() override;
    bool init(const std::string& file);
    bool init(const ParticleConfig& config);
    std::string className() const override { return "ParticleSystem"; }

    // Clears the living particles and starts emitting again from the emitter's beginning.
    void resetSystem();
    // Stops emitting; particles already alive finish their lives.
    void stopSystem();
    // Emitting, or particles still alive.
    bool isActive() const;
    bool isEmitting() const { return emitting_; }
    size_t getParticleCount() const { return particles_.size(); }
    void setSeed(uint32_t seed) { rng_.seed(seed); }
    const ParticleConfig& config() const { return config_; }
    const std::string& getFile() const { return file_; }

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;

    struct Particle {
        Vec2 pos;  // in the emitter's space, or world space for free particles
        Vec2 velocity;
        float life = 0, age = 0;
        float size = 0, sizeDelta = 0;
        float spin = 0, spinDelta = 0;
        Color4F color, colorDelta;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emitOne(const AffineTransform& toWorld);
    void advance(float dt, Vec2 worldGravity);
    float spread();  // uniform in [-1, 1] from the node's own generator

    ParticleConfig config_;
    std::string file_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    bool emitting_ = true;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    // A file that could not be read gives an emitter that never emits, even when restarted.
    bool broken_ = false;
};

}  // namespace eng
