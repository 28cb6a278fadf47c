#!/usr/bin/env bash
# How long the game's window takes to show its first picture under a plain X server (Xvfb),
# against a raw SDL program showing the loading screen's pictures (first_frame_raw): from the
# moment each is started to its first frame handed to the window, noted by a preloaded library
# (first_frame_shim) that then ends the process. The two take turns run by run, and a second
# game binary (an older build, say) takes its turn too when given. Prints min / median / max, ms.
#
#   bench/first_frame.sh BENCH_BUILD_DIR [RUNS] [OTHER_GAME]
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-5}"
other="${3:-}"
if [ -z "${FIRST_FRAME_INNER:-}" ]; then
  exec env FIRST_FRAME_INNER=1 xvfb-run -a -s "-screen 0 960x640x24" bash "$0" "$@"
fi
shim="$build/bench/libfirst_frame_shim.so"
content="$build/content"
pictures=("$content/loading/bg.png" "$content/loading/friend.png" "$content/loading/label.png"
          "$content/loading/dot.png")

# One run: the milliseconds from start to first frame.
measure() {
  local out t0 t1 data
  out="$(mktemp)"
  data="$(mktemp -d)"
  t0="$(date +%s%N)"
  FIRST_FRAME_OUT="$out" LD_PRELOAD="$shim" "$@" >/dev/null 2>&1 || true
  t1="$(cat "$out")"
  rm -rf "$out" "$data"
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }'
}

spread() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                   printf "%.1f / %.1f / %.1f", v[1], m, v[NR] }'
}

game=() raw=() old=()
for _ in $(seq "$runs"); do
  d="$(mktemp -d)"
  game+=("$(measure "$build/host/game" --data-dir "$d")")
  rm -rf "$d"
  raw+=("$(measure "$build/bench/first_frame_raw" "${pictures[@]}")")
  if [ -n "$other" ]; then
    d="$(mktemp -d)"
    old+=("$(measure "$other" --data-dir "$d")")
    rm -rf "$d"
  fi
done
echo "First frame in the window, ${runs} runs; ms as min / median / max."
echo "game:    $(printf '%s\n' "${game[@]}" | spread)"
echo "raw SDL: $(printf '%s\n' "${raw[@]}" | spread)"
[ -n "$other" ] && echo "$other: $(printf '%s\n' "${old[@]}" | spread)"
echo "game / raw SDL (medians): $(paste <(printf '%s\n' "${game[@]}" | sort -n) <(printf '%s\n' "${raw[@]}" | sort -n) | awk '{ g[NR] = $1; r[NR] = $2 } END { m = int((NR + 1) / 2); printf "%.2f", g[m] / r[m] }')"
