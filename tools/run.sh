#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, otherwise headless for a
# short while, saying how to get a window. Extra arguments go to the game (see `game --help`).
# The sample promotion feed server runs on loopback meanwhile, so the promotion screens have
# something to show; the game runs just as well without it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
game="$root/build/host/game"

"$root/build/tools/feed_server/feed_server" --port 8765 --quiet &
feed_server=$!
trap 'kill "$feed_server" 2>/dev/null || true' EXIT
# The privacy button shows the feed server's sample page, unless a page is given.
export GAME_PRIVACY_URL="${GAME_PRIVACY_URL:-http://127.0.0.1:8765/privacy-mobile.html}"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [[ " $* " == *" --headless "* ]]; then
  "$game" "$@"
  exit $?
fi
report="$root/build/last-run-report.json"
cat <<MSG
No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is no window to open.
Running the game headless for 20 seconds of game time instead; its state report goes to
  $report
For a window, run this from a desktop session, or under a virtual display:
  xvfb-run -a -s "-screen 0 960x640x24" bash tools/run.sh
MSG
"$game" --headless --seconds 20 --report "$report" "$@"
