#!/usr/bin/env bash
# Builds the game in Release with the benchmarks (build-bench) and runs them, one after another so
# that none slows another: real frames against a plain loop and the best raw SDL drawer, one
# upright picture tinted, faded or added, redrawing only what changed against whole redraws, cold
# scene builds, picture decoding against SDL_image, every frame of the play-through, resident memory of two play-throughs, the store's writes, and
# the idle main menu in a window under Xvfb (bench/window_idle.sh). Extra arguments go to
# frame_bench (--reps N, --frames N, --pictures DIR). Figures on a busy machine are noisy: run it
# a few times and read the min / median / max.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON \
  >/dev/null
cmake --build "$root/build-bench" --parallel "$(nproc)"
bench="$root/build-bench/bench"

echo "== frame_bench"
"$bench/frame_bench" "$@"
echo
echo "== straight_blit_bench"
"$bench/straight_blit_bench"
echo
echo "== damage_bench"
"$bench/damage_bench"
echo
echo "== scene_build_bench"
"$bench/scene_build_bench"
echo
echo "== picture_decode_bench"
"$bench/picture_decode_bench"
echo
echo "== level_frame_bench"
"$bench/level_frame_bench"
echo
echo "== memory_bench"
"$bench/memory_bench"
echo
echo "== store_bench"
"$bench/store_bench"
echo
echo "== picture_copy_bench"
"$bench/picture_copy_bench"
if command -v xvfb-run >/dev/null 2>&1; then
  echo
  echo "== window_idle"
  bash "$root/bench/window_idle.sh" "$root/build-bench/host/game"
fi
