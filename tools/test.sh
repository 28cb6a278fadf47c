#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer, and apart
# from them (the two cannot share a build) the network, promotion and texture cache tests with
# ThreadSanitizer, compiled by clang, the phone's compiler, with the engine and the game they
# link. Runs the ThreadSanitizer tests, the whole suite built for the phone's processor by clang
# and run under qemu (tools/test-arm64.sh), then every test; warnings are errors in all three
# trees, so between them every file is compiled by clang for both processors. Fails when any run
# fails; the main run's ctest summary is the last thing printed, each step's time before it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
steps=()
started=$SECONDS
step_done() {
  steps+=("$1: $((SECONDS - started)) s")
  started=$SECONDS
}
bash "$root/tools/setup.sh"
jobs="$(nproc)"
step_done "set-up"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_TESTS=ON -DGAME_SANITIZE=ON >/dev/null
cmake --build "$root/build-test" --parallel "$jobs"
step_done "sanitized build"

# Only the test programs (the network and promotion tests, see tests/CMakeLists.txt) and what
# they link.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGAME_TESTS=ON -DGAME_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" --parallel "$jobs" --target test_programs
step_done "ThreadSanitizer build (clang)"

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
step_done "ThreadSanitizer tests"

echo "arm64 under qemu-user: every test"
GAME_NATIVE_CONTENT_GENERATOR="$root/build-test/content-build/content_generator" \
  bash "$root/tools/test-arm64.sh" || status=1
step_done "arm64 build and tests under qemu"

echo "AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cd "$root/build-test"
printf '%s\n' "${steps[@]}"
ctest --output-on-failure --parallel "$jobs" --timeout 300 || status=1
exit "$status"
