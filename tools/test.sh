#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer, and apart
# from them (the two cannot share a build) the whole tree again with clang, warnings as errors as
# everywhere, as the phone's compiler is clang: that tree has ThreadSanitizer and its network,
# promotion and texture cache tests. Runs the ThreadSanitizer tests, the whole suite built for
# the phone's processor under qemu (tools/test-arm64.sh), then every test. Fails when any run
# fails; the main run's ctest summary is the last thing printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_TESTS=ON -DGAME_SANITIZE=ON >/dev/null
cmake --build "$root/build-test" --parallel "$jobs"

# Everything, the phone library included, but of the tests only the network and promotion ones
# (see tests/CMakeLists.txt).
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGAME_TESTS=ON -DGAME_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" --parallel "$jobs"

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

echo "arm64 under qemu-user: every test"
bash "$root/tools/test-arm64.sh" || status=1

echo "AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cd "$root/build-test"
ctest --output-on-failure --parallel "$jobs" --timeout 300 || status=1
exit "$status"
