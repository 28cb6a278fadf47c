#!/usr/bin/env bash
# The game in its window under a plain X server (Xvfb, no hardware acceleration), left idle on the
# main menu: the share of one core its process uses and its resident memory, with the renderer
# SDL picks by itself and with SDL's software renderer forced (SDL_RENDER_DRIVER=software).
# Each is measured over SECONDS once the main menu is up, RUNS times; prints min / median / max.
# Given a second game binary (an older build, say), the two take turns run by run with the
# renderer each picks, so that a busier or quieter spell of the machine falls on both.
# WINDOW_IDLE_SIZE=WxH opens the window at that size (the screen is 2560 by 1440); the peak is
# the process's most resident memory over its whole run (VmHWM).
#
#   [WINDOW_IDLE_SIZE=WxH] bench/window_idle.sh GAME [SECONDS] [RUNS] [OTHER_GAME]
set -euo pipefail
game="$1"
seconds="${2:-15}"
runs="${3:-3}"
other="${4:-}"
settle=15  # the loading scene holds the first 9 s or so

size_args=()
[ -n "${WINDOW_IDLE_SIZE:-}" ] && size_args=(--window-size "$WINDOW_IDLE_SIZE")

# One measurement of GAME (or of the binary given): "<percent of a core> <resident MB> <peak MB>".
measure() {
  local data pid t0 t1 c0 c1 binary="${1:-$game}"
  data="$(mktemp -d)"
  "$binary" --data-dir "$data" "${size_args[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  read -r c0 < <(awk '{print $14 + $15}' "/proc/$pid/stat")
  t0="$(date +%s.%N)"
  sleep "$seconds"
  read -r c1 < <(awk '{print $14 + $15}' "/proc/$pid/stat")
  t1="$(date +%s.%N)"
  rss="$(awk '/^VmRSS:/ {print $2 / 1024}' "/proc/$pid/status")"
  peak="$(awk '/^VmHWM:/ {print $2 / 1024}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$data"
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" -v rss="$rss" \
    -v peak="$peak" 'BEGIN { printf "%.1f %.1f %.1f\n", (c1 - c0) / hz / (t1 - t0) * 100, rss, peak }'
}

spread() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                   printf "%.1f / %.1f / %.1f", v[1], m, v[NR] }'
}

report() {
  local label="$1" results
  results="$(for _ in $(seq "$runs"); do measure; done)"
  echo "$label: % of a core $(cut -d' ' -f1 <<<"$results" | spread), resident MB $(cut -d' ' -f2 <<<"$results" | spread), peak MB $(cut -d' ' -f3 <<<"$results" | spread)"
}

if [ -z "${WINDOW_IDLE_INNER:-}" ]; then
  exec env WINDOW_IDLE_INNER=1 xvfb-run -a -s "-screen 0 2560x1440x24" bash "$0" "$@"
fi
echo "The idle main menu in the window, ${seconds} s a run, ${runs} runs; min / median / max."
if [ -n "$other" ]; then
  mine=() theirs=()
  for _ in $(seq "$runs"); do
    mine+=("$(measure "$game")")
    theirs+=("$(measure "$other")")
  done
  for who in mine theirs; do
    declare -n results="$who"
    label="$game"
    [ "$who" = theirs ] && label="$other"
    echo "$label: % of a core $(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | spread), resident MB $(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | spread), peak MB $(printf '%s\n' "${results[@]}" | cut -d' ' -f3 | spread)"
  done
  exit 0
fi
report "renderer SDL picks"
SDL_RENDER_DRIVER=software report "SDL software renderer"
