/*
 * Reads emitter settings from JSON text into a ParticleConfig. parseParticleConfig() looks each
 * key up in the table from fieldReaders(), whose entries check the value and write it into the
 * config. A reader that refuses a value returns false with the reason in why, and the parser puts
 * the field's name in front. Fields the text leaves out keep the defaults of ParticleConfig, and
 * the first bad field ends the reading without a result.
 */
#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

// Apart from the emitter, so the reader can be built alone (the fuzz target builds only this).
namespace eng {

namespace {

using nlohmann::json;
using FieldReader = std::function<bool(const json&, ParticleConfig&, std::string&)>;

// JSON numbers past the float range (1e39) would come out infinite, and an infinite rate or
// size poisons every sum it enters.
bool finiteFloat(const json& v, float& out, std::string& why) {
    const float f = v.get<float>();
    if (!std::isfinite(f)) {
        why = "expected a finite number within the float range";
        return false;
    }
    // Written only after the check, so a refused value leaves the field as it was.
    out = f;
    return true;
}

// Binds a member pointer into a closure, so that one check serves all the float fields in the
// table.
FieldReader number(float ParticleConfig::*field) {
    return [field](const json& v, ParticleConfig& c, std::string& why) {
        if (!v.is_number()) {
            why = "expected a number";
            return false;
        }
        return finiteFloat(v, c.*field, why);
    };
}

FieldReader flag(bool ParticleConfig::*field) {
    return [field](const json& v, ParticleConfig& c, std::string& why) {
        if (!v.is_boolean()) {
            why = "expected true or false";
            return false;
        }
        c.*field = v.get<bool>();
        return true;
    };
}

// Reads an object whose keys are all among `names` and whose values are numbers; keys it leaves
// out keep their current value.
bool numberObject(const json& v, std::initializer_list<std::pair<const char*, float*>> names,
                  const char* shape, std::string& why) {
    if (!v.is_object()) {
        why = std::string("expected an object ") + shape;
        return false;
    }
    for (const auto& [key, value] : v.items()) {
        // Named apart from the binding: clang before 16 cannot capture a structured binding, and
        // the fuzz target is built with clang.
        const std::string& name = key;
        auto it = std::find_if(names.begin(), names.end(),
                               [&name](const auto& n) { return name == n.first; });
        // Stricter than the top level: an unknown key inside an object is an error, where an
        // unknown field is merely noted.
        if (it == names.end() || !value.is_number()) {
            why = std::string("expected an object ") + shape + " of numbers";
            return false;
        }
        // The value lands in the config at once. If a later key fails, the earlier ones stay
        // written, which does no harm because the parser then discards the whole config.
        if (!finiteFloat(value, *it->second, why)) return false;
    }
    return true;
}

FieldReader vec2(Vec2 ParticleConfig::*field) {
    return [field](const json& v, ParticleConfig& c, std::string& why) {
        Vec2& out = c.*field;
        // The pairs point at the current components, so {"x": 5} sets x and leaves y at its
        // default.
        return numberObject(v, {{"x", &out.x}, {"y", &out.y}}, "{x, y}", why);
    };
}

FieldReader color(Color4F ParticleConfig::*field) {
    return [field](const json& v, ParticleConfig& c, std::string& why) {
        Color4F& out = c.*field;
        if (!numberObject(v, {{"r", &out.r}, {"g", &out.g}, {"b", &out.b}, {"a", &out.a}},
                          "{r, g, b, a}", why))
            return false;
        // Components above 1 nearly always mean a colour written in bytes.
        for (float comp : {out.r, out.g, out.b, out.a}) {
            // Runs over the finished colour, components the text left out included. {"r": 255} is
            // refused, while 0 and 1 themselves pass.
            if (comp < 0 || comp > 1) {
                why = "colour components run from 0 to 1";
                return false;
            }
        }
        return true;
    };
}

const std::map<std::string, FieldReader>& fieldReaders() {
    using C = ParticleConfig;
    // Built on the first call and shared by all later ones.
    static const std::map<std::string, FieldReader> readers = {
        {"texture",
         [](const json& v, C& c, std::string& why) {
             if (!v.is_string()) {
                 why = "expected a picture name";
                 return false;
             }
             c.texture = v.get<std::string>();
             return true;
         }},
        {"maxParticles",
         [](const json& v, C& c, std::string& why) {
             // The integer test comes first and also refuses 100.0, which JSON stores as a
             // floating-point number. The range is tested as long long, so 5000000000 is turned
             // down before the narrowing to int could change it.
             if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000) {
                 why = "expected a whole number from 0 to 100000";
                 return false;
             }
             c.maxParticles = v.get<int>();
             return true;
         }},
        {"duration", number(&C::duration)},
        {"emissionRate", number(&C::emissionRate)},
        {"life", number(&C::life)},
        {"lifeVariance", number(&C::lifeVariance)},
        {"angle", number(&C::angle)},
        {"angleVariance", number(&C::angleVariance)},
        {"speed", number(&C::speed)},
        {"speedVariance", number(&C::speedVariance)},
        {"gravity", vec2(&C::gravity)},
        {"positionVariance", vec2(&C::positionVariance)},
        {"startSize", number(&C::startSize)},
        {"startSizeVariance", number(&C::startSizeVariance)},
        {"endSize", number(&C::endSize)},
        {"endSizeVariance", number(&C::endSizeVariance)},
        {"startSpin", number(&C::startSpin)},
        {"startSpinVariance", number(&C::startSpinVariance)},
        {"endSpin", number(&C::endSpin)},
        {"endSpinVariance", number(&C::endSpinVariance)},
        {"startColor", color(&C::startColor)},
        {"startColorVariance", color(&C::startColorVariance)},
        {"endColor", color(&C::endColor)},
        {"endColorVariance", color(&C::endColorVariance)},
        {"additive", flag(&C::additive)},
        {"freePositions", flag(&C::freePositions)},
    };
    return readers;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(const std::string& text, std::string& problem,
                                                  std::vector<std::string>* unknown) {
    // With exceptions off, bad syntax comes back as a discarded value, tested next. Comments in
    // the text are accepted.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = "expected a JSON object of emitter settings";
        return std::nullopt;
    }
    ParticleConfig config;
    const auto& readers = fieldReaders();
    // The library's objects are sorted by key, so of several bad fields the alphabetically first
    // is reported, whatever their order in the text.
    for (const auto& [key, value] : doc.items()) {
        auto it = readers.find(key);
        if (it == readers.end()) {
            // An unknown key does not fail the reading; it is collected if the caller passed a
            // list and otherwise skipped.
            if (unknown) unknown->push_back(key);
            continue;
        }
        std::string why;
        if (!it->second(value, config, why)) {
            problem = "field \"" + key + "\": " + why;
            return std::nullopt;
        }
    }
    // number() lets negative values through, as fields such as an angle may need them, so the sign
    // of these two is tested here. Zero passes, and a default left in place is tested as well.
    if (config.emissionRate < 0) {
        problem = "field \"emissionRate\": must not be negative";
        return std::nullopt;
    }
    if (config.life < 0) {
        problem = "field \"life\": must not be negative";
        return std::nullopt;
    }
    return config;
}

}  // namespace eng
