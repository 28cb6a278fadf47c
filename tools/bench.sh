#!/usr/bin/env bash
# Builds the game in Release with the benchmarks (build-bench) and runs them, one after another so
# that none slows another: real frames against a plain loop and the best raw SDL drawer, one
# upright picture tinted, faded or added, cold scene builds, picture decoding against SDL_image,
# redrawing only what changed against a whole redraw, one turned picture, every frame of the
# play-through, resident memory of two play-throughs, the store's writes, and under Xvfb the
# window's first picture against a raw SDL program (bench/first_frame.sh) and the idle main menu
# at 960x640 and 2560x1440 (bench/window_idle.sh). Scene builds run again held to 1, 2 and 4
# cores (bench/scene_build_cores.sh) when the machine has 4 to spare. Extra arguments go to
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
echo "== turned_quad_bench"
"$bench/turned_quad_bench"
echo
echo "== scene_build_bench"
"$bench/scene_build_bench"
if [ "$(nproc)" -ge 4 ]; then
  echo
  echo "== scene builds on 1, 2 and 4 cores"
  bash "$root/bench/scene_build_cores.sh" "$root/build-bench" 7 "$(($(nproc) - 4))"
fi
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
  echo "== first_frame"
  bash "$root/bench/first_frame.sh" "$root/build-bench"
  echo
  echo "== window_idle at 960x640"
  WINDOW_IDLE_SIZE=960x640 bash "$root/bench/window_idle.sh" "$root/build-bench/host/game"
  echo
  echo "== window_idle at 2560x1440"
  WINDOW_IDLE_SIZE=2560x1440 bash "$root/bench/window_idle.sh" "$root/build-bench/host/game"
fi
