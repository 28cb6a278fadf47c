#!/usr/bin/env bash
# Cold scene builds (scene_build_bench) with the process held to 1, 2 and 4 cores (taskset), as
# on a small phone: the decode workers then share the cores with the build itself.
#
#   bench/scene_build_cores.sh BENCH_BUILD_DIR [ROUNDS] [FIRST_CORE]
set -euo pipefail
bench="$1/bench/scene_build_bench"
rounds="${2:-7}"
first="${3:-11}"
for cores in 1 2 4; do
  echo "== $cores core(s): taskset -c $first-$((first + cores - 1))"
  taskset -c "$first-$((first + cores - 1))" "$bench" --rounds "$rounds"
  echo
done
