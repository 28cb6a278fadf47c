// The cost of writing a feed's keys to the store: one batch of N keys against N single writes,
// each commit its own. The two take turns in one process (the order swapping every round), each
// round on a fresh store file, so that both meet the same disk and cache state. Prints the
// minimum, median and maximum of each and the ratio of the medians at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/user_default.hpp"

namespace {

using eng::UserDefault;

struct Samples {
    int keys = 0;
    std::vector<double> batched;
    std::vector<double> single;
};

Samples& samples() {
    static Samples s;
    return s;
}

// Milliseconds to write count keys into a fresh store, in one batch or one commit each.
double writeFeed(int count, bool batched) {
    char pattern[] = "/tmp/store-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    UserDefault& store = UserDefault::instance();
    store.open(dir);
    const auto start = std::chrono::steady_clock::now();
    {
        std::optional<UserDefault::Batch> batch;
        if (batched) batch.emplace(store);
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            store.setString((i % 2 ? "moregamelinkget" : "moregameName") + n, "G" + n);
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    store.close();
    std::filesystem::remove_all(dir);
    return ms;
}

void BM_FeedKeys(benchmark::State& state) {
    const int count = int(state.range(0));
    Samples& s = samples();
    s.keys = count;
    bool batchedFirst = true;
    for (auto _ : state) {
        for (bool batched : {batchedFirst, !batchedFirst}) {
            const double ms = writeFeed(count, batched);
            (batched ? s.batched : s.single).push_back(ms);
        }
        batchedFirst = !batchedFirst;
    }
    state.counters["keys"] = count;
}
BENCHMARK(BM_FeedKeys)->Arg(28000)->Iterations(7)->Unit(benchmark::kMillisecond);

struct Summary {
    double min, median, max;
};

Summary summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Samples& s = samples();
    if (s.batched.empty() || s.single.empty()) return 0;
    const Summary b = summarise(s.batched), one = summarise(s.single);
    std::printf("%d keys, %zu rounds each, ms min/median/max\n", s.keys, s.batched.size());
    std::printf("  one batch:     %9.2f %9.2f %9.2f\n", b.min, b.median, b.max);
    std::printf("  single writes: %9.2f %9.2f %9.2f\n", one.min, one.median, one.max);
    std::printf("  single/batch (medians): %.1f\n", one.median / b.median);
    return 0;
}
