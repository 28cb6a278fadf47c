#!/usr/bin/env bash
# Cold scene builds (scene_build_bench) with the process held to 1, 2 and 4 cores (taskset), as
# on a small phone: the decode workers then share the cores with the build itself.
#
#   bench/scene_build_cores.sh BENCH_BUILD_DIR [ROUNDS] [FIRST_CORE] [FOUR_CORES]
#
# The runs take FIRST_CORE and the cores after it; FOUR_CORES, a taskset list such as 4,5,12,13,
# gives the 4-core run other cores when the four in a row are not free for timing.
set -euo pipefail
bench="$1/bench/scene_build_bench"
rounds="${2:-7}"
first="${3:-11}"
four="${4:-$first-$((first + 3))}"
for cores in 1 2 4; do
  list="$first-$((first + cores - 1))"
  if [ "$cores" = 4 ]; then list="$four"; fi
  echo "== $cores core(s): taskset -c $list"
  taskset -c "$list" "$bench" --rounds "$rounds"
  echo
done
