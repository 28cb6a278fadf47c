#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/draw_list.hpp"

namespace eng {

namespace {

// Frame times are sums of floats: a rate times a duration that should come out whole can fall a
// hair short, and that particle must not slip to the next frame.
constexpr float kSlack = 1e-4f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Rotation by degrees clockwise on screen, as node rotation turns.
AffineTransform spinTransform(float degrees) {
    float rad = -radians(degrees);
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
}

Vec2 applyLinear(const AffineTransform& t, Vec2 v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return make<ParticleSystem>(file);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    return make<ParticleSystem>(config);
}

bool ParticleSystem::init() {
    scheduleUpdate();
    return true;
}

bool ParticleSystem::init(const std::string& file) {
    file_ = file;
    std::string problem;
    std::vector<std::string> unknown;
    std::optional<ParticleConfig> config;
    if (auto text = FileUtils::instance().readFile(file)) {
        config = parseParticleConfig(*text, problem, &unknown);
    } else {
        problem = "file not found";
    }
    if (!config) {
        Diagnostics::error("bad particle file \"" + file + "\": " + problem);
        // The scene still gets its node, so lookups by name keep working; it just shows nothing.
        init();
        config_ = ParticleConfig{};
        config_.maxParticles = 0;
        config_.emissionRate = 0;
        broken_ = true;
        emitting_ = false;
        return true;
    }
    for (const auto& key : unknown)
        Diagnostics::error("particle file \"" + file + "\": unknown field \"" + key + "\" ignored");
    return init(*config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    init();
    config_ = config;
    texture_.reset();
    if (!config_.texture.empty()) {
        // Artists keep a particle's picture next to its file; a name that is not found there is
        // looked up as given.
        std::string name = config_.texture;
        auto slash = file_.find_last_of('/');
        if (slash != std::string::npos) {
            std::string sibling = file_.substr(0, slash + 1) + config_.texture;
            if (FileUtils::instance().isFileExist(sibling)) name = sibling;
        }
        // A missing picture is reported by the cache; the particles are then drawn as plain
        // coloured squares.
        texture_ = TextureCache::instance().get(name);
    }
    resetSystem();
    return true;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    emitting_ = !broken_;
}

void ParticleSystem::stopSystem() {
    emitting_ = false;
    emitCarry_ = 0;
}

bool ParticleSystem::isActive() const {
    return emitting_ || !particles_.empty();
}

float ParticleSystem::spread() {
    // 24 random bits give every float step in [0, 1) the same chance.
    float unit = float(rng_() >> 8) * (1.0f / 16777216.0f);
    return unit * 2 - 1;
}

void ParticleSystem::emitOne(const AffineTransform& toWorld) {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = c.life + c.lifeVariance * spread();
    Vec2 spawn(c.positionVariance.x * spread(), c.positionVariance.y * spread());
    float angle = radians(c.angle + c.angleVariance * spread());
    float speed = c.speed + c.speedVariance * spread();
    Vec2 velocity(std::cos(angle) * speed, std::sin(angle) * speed);
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * spread());
    p.spin = c.startSpin + c.startSpinVariance * spread();
    float endSpin = c.endSpin + c.endSpinVariance * spread();
    auto pick = [this](const Color4F& base, const Color4F& var) {
        Color4F out;
        out.r = clamp01(base.r + var.r * spread());
        out.g = clamp01(base.g + var.g * spread());
        out.b = clamp01(base.b + var.b * spread());
        out.a = clamp01(base.a + var.a * spread());
        return out;
    };
    p.color = pick(c.startColor, c.startColorVariance);
    Color4F endColor = pick(c.endColor, c.endColorVariance);
    // Every draw above is made even for a particle that is then dropped, so the generator's
    // sequence depends only on how many were emitted.
    if (p.life <= 0) return;
    p.sizeDelta = (endSize - p.size) / p.life;
    p.spinDelta = (endSpin - p.spin) / p.life;
    p.colorDelta = {(endColor.r - p.color.r) / p.life, (endColor.g - p.color.g) / p.life,
                    (endColor.b - p.color.b) / p.life, (endColor.a - p.color.a) / p.life};
    if (c.freePositions) {
        p.pos = toWorld.apply(spawn);
        p.velocity = applyLinear(toWorld, velocity);
    } else {
        p.pos = spawn;
        p.velocity = velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(float dt, Vec2 gravity) {
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity = p.velocity + gravity * dt;
        p.pos = p.pos + p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::update(float dt) {
    if (!isRunning() || dt <= 0) return;
    AffineTransform toWorld = getNodeToWorldTransform();
    // Free particles live in world space, so their pull is turned and scaled as the emitter is.
    advance(dt, config_.freePositions ? applyLinear(toWorld, config_.gravity) : config_.gravity);
    if (!emitting_) return;
    float span = dt;
    if (config_.duration >= 0) span = std::clamp(config_.duration - elapsed_, 0.0f, dt);
    elapsed_ += dt;
    emitCarry_ += config_.emissionRate * span;
    if (emitCarry_ >= 1 - kSlack) {
        // Taken whole rather than one at a time: past 2^24 taking one away leaves a float as it
        // was. A full emitter loses the particles it has no room for rather than saving them up,
        // so no frame emits more than the emitter holds, whatever the rate.
        const float due = std::floor(emitCarry_ + kSlack);
        const size_t cap = size_t(std::max(0, config_.maxParticles));
        const size_t room = particles_.size() < cap ? cap - particles_.size() : 0;
        const size_t emit = due < float(room) ? size_t(due) : room;
        emitCarry_ = std::isfinite(emitCarry_) ? emitCarry_ - due : 0;
        for (size_t i = 0; i < emit; ++i) emitOne(toWorld);
    }
    // A rate that is not a number (only a config made in code can have one) emits nothing.
    if (std::isnan(emitCarry_)) emitCarry_ = 0;
    if (config_.duration >= 0 && elapsed_ >= config_.duration - kSlack) stopSystem();
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
                          Color3B color) {
    if (particles_.empty()) return;
    TexturePtr texture = texture_ ? texture_ : Texture::white();
    Rect source(0, 0, float(texture->width()), float(texture->height()));
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255)); };
    for (const Particle& p : particles_) {
        uint8_t alpha = byte(p.color.a * (opacity / 255.0f));
        if (alpha == 0 || p.size <= 0) continue;
        AffineTransform place;
        if (config_.freePositions) {
            // Born in world space: only the emitter's turn and scale still apply.
            place = {toWorld.a, toWorld.b, toWorld.c, toWorld.d, p.pos.x, p.pos.y};
        } else {
            place = toWorld * AffineTransform::translation(p.pos.x, p.pos.y);
        }
        DrawQuad q;
        q.texture = texture;
        q.source = source;
        q.local = Rect(-p.size / 2, -p.size / 2, p.size, p.size);
        q.toWorld = place * spinTransform(p.spin);
        q.color = {byte(p.color.r * (color.r / 255.0f)), byte(p.color.g * (color.g / 255.0f)),
                   byte(p.color.b * (color.b / 255.0f)), alpha};
        q.globalZ = getGlobalZOrder();
        q.node = this;
        q.additive = config_.additive;
        list.add(std::move(q));
    }
}

}  // namespace eng
