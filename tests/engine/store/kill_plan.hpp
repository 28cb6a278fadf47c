#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/user_default.hpp"

namespace eng::testing {

// What the writer killed by store_kill_test does, step by step: a single write or a batch of
// writes. Both sides derive the steps from the same seed, so the test knows what each
// acknowledged step wrote without the writer sending values over the pipe.
struct KillStep {
    bool batch = false;
    std::vector<UserDefault::Entry> writes;
};

// splitmix64: the same numbers on every platform and standard library.
inline uint64_t nextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Step `index` of the writer started with `seed`. Keys keep their type (b*, i*, s*), so a value
// of the wrong type in the file is as wrong as a value never written. Strings run from empty to
// a few pages, so that one commit may span many frames of the log.
inline KillStep killStep(uint64_t seed, uint64_t index) {
    uint64_t state = seed ^ (index * 0xd1b54a32d192ed03ull);
    KillStep step;
    step.batch = nextRandom(state) % 10 < 3;
    const int count = step.batch ? 1 + int(nextRandom(state) % 8) : 1;
    for (int i = 0; i < count; ++i) {
        const uint64_t kind = nextRandom(state) % 3;
        const std::string key = std::string(1, "bis"[kind]) + std::to_string(nextRandom(state) % 8);
        const uint64_t r = nextRandom(state);
        if (kind == 0) {
            step.writes.push_back({key, (r & 1) == 1});
        } else if (kind == 1) {
            step.writes.push_back({key, int32_t(uint32_t(r))});
        } else {
            std::string text =
                std::to_string(seed) + ":" + std::to_string(index) + ":" + std::to_string(i) + ":";
            const size_t pad = (r % 4 == 0) ? size_t(r >> 8) % 9000 : size_t(r >> 8) % 40;
            text.append(pad, char('a' + (r >> 40) % 26));
            step.writes.push_back({key, text});
        }
    }
    return step;
}

inline void applyStep(UserDefault& store, const KillStep& step) {
    auto put = [&store](const UserDefault::Entry& entry) {
        if (const bool* b = std::get_if<bool>(&entry.value)) {
            store.setBool(entry.key, *b);
        } else if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
            store.setInt(entry.key, *i);
        } else {
            store.setString(entry.key, std::get<std::string>(entry.value));
        }
    };
    if (step.batch) {
        UserDefault::Batch batch(store);
        for (const auto& entry : step.writes) put(entry);
    } else {
        put(step.writes.front());
    }
}

}  // namespace eng::testing
