// libFuzzer target for the particle-file reader: a damaged particle file must give a reason, or
// settings the emitter can run with, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/particles/particle_system.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    std::vector<std::string> unknown;
    const auto config = eng::parseParticleConfig(text, problem, &unknown);
    if (!config) {
        if (problem.empty()) std::abort();
        return 0;
    }
    // What the emitter computes with is finite and not negative where negative means nothing.
    if (config->maxParticles < 0) std::abort();
    if (!std::isfinite(config->emissionRate) || config->emissionRate < 0) std::abort();
    if (!std::isfinite(config->life) || config->life < 0) std::abort();
    for (float v : {config->duration, config->lifeVariance, config->angle, config->angleVariance,
                    config->speed, config->speedVariance, config->gravity.x, config->gravity.y,
                    config->positionVariance.x, config->positionVariance.y, config->startSize,
                    config->endSize, config->startSpin, config->endSpin})
        if (!std::isfinite(v)) std::abort();
    return 0;
}
