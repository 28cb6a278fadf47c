#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer, then runs
# the tests. ctest's summary is the last thing printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
jobs="$(nproc)"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_TESTS=ON -DGAME_SANITIZE=ON >/dev/null
cmake --build "$root/build-test" --parallel "$jobs"
cd "$root/build-test"
exec ctest --output-on-failure --parallel "$jobs" --timeout 300
