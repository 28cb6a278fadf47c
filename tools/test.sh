#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer, and apart
# from them (the two cannot share a build) the network, promotion and texture cache tests with
# ThreadSanitizer; runs the ThreadSanitizer tests, then every test. Fails when either run fails;
# the main run's ctest summary is the last thing printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_TESTS=ON -DGAME_SANITIZE=ON >/dev/null
cmake --build "$root/build-test" --parallel "$jobs"

# Only the test programs (the network and promotion tests, see tests/CMakeLists.txt) and what
# they link.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_TESTS=ON -DGAME_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" --parallel "$jobs" --target test_programs

# ThreadSanitizer's fixed memory layout leaves it unable to start ("unexpected memory mapping")
# where the kernel randomises more address bits than it allows; without randomisation it can.
tsan_prefix=()
probe="$("$root/build-tsan/tests/engine/net/net_tests" --gtest_list_tests 2>&1 || true)"
if [[ "$probe" == *"unexpected memory mapping"* ]]; then
  tsan_prefix=(setarch "$(uname -m)" -R)
fi

status=0
echo "ThreadSanitizer: network, promotion and texture cache tests"
(cd "$root/build-tsan" &&
  "${tsan_prefix[@]}" ctest --output-on-failure --parallel "$jobs" --timeout 300) || status=1

echo "AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cd "$root/build-test"
ctest --output-on-failure --parallel "$jobs" --timeout 300 || status=1
exit "$status"
