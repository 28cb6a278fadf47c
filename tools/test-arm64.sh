#!/usr/bin/env bash
# Builds the engine, the game, the phone library and every test for the phone's processor
# (arm64) in Release, and runs the whole suite under qemu-user; ctest's summary is the last thing
# printed. Compiled by clang, as the NDK compiles. Installs what it needs (clang, Debian's aarch64
# binutils and qemu-user) and makes a private sysroot of Debian's arm64 packages, which the
# machine's own dpkg never hears of.
# Tests that start arm64 programs of their own (the game, the arm64 JVM) need the kernel to hand
# arm64 binaries to qemu: as root it mounts binfmt_misc and registers qemu-aarch64 where neither
# is there yet, and takes back at the end whatever it added.
#   bash tools/test-arm64.sh [build dir, default build-arm64]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-arm64}"
jobs="${GAME_JOBS:-$(nproc)}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "test-arm64: needs root or sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

# The host's side: the compiler and linker, the emulator, and the host JDK's javac (Java classes are
# the same on every processor, and javac is much quicker run natively).
host_packages=(clang binutils-aarch64-linux-gnu qemu-user openjdk-17-jdk-headless ninja-build cmake)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The target's side: the project's -dev packages and the JDK, as Debian builds them for arm64,
# unpacked into one folder. Kept between runs while the package list is the same.
target_packages=(
  libstdc++-12-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libdeflate-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  openjdk-17-jdk-headless
)
sysroot="$build/sysroot"
want="${target_packages[*]}"
if [ "$(cat "$sysroot/.packages" 2>/dev/null)" != "$want" ]; then
  echo "Making the arm64 sysroot in $sysroot"
  state="$build/apt-state"
  rm -rf "$sysroot" "$state"
  mkdir -p "$state/lists/partial" "$state/archives/partial" "$sysroot"
  touch "$state/status"
  # The machine's sources and settings (its proxy, say), with a state of its own in which no
  # package is installed and arm64 is the only architecture.
  cat >"$state/apt.conf" <<EOF
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
Dir::State::Lists "$state/lists";
Dir::State::status "$state/status";
Dir::Cache::Archives "$state/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Install-Recommends "false";
Debug::NoLocking "true";
EOF
  export APT_CONFIG="$state/apt.conf"
  apt-get update -qq
  apt-get install -y -qq --download-only "${target_packages[@]}" >/dev/null
  unset APT_CONFIG
  for deb in "$state"/archives/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  # Absolute links point into the machine's own root: made relative, they stay in the sysroot.
  while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    [[ "$target" == /* ]] || continue
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done < <(find "$sysroot" -type l -print0)
  rm -rf "$state"
  echo "$want" >"$sysroot/.packages"
fi

# binfmt_misc: mounted and qemu-aarch64 registered for the run, when they are not already.
binfmt=/proc/sys/fs/binfmt_misc
mounted_binfmt=0
registered_qemu=0
cleanup() {
  if [ "$registered_qemu" = 1 ]; then echo -1 | "${sudo_cmd[@]}" tee "$binfmt/qemu-aarch64" >/dev/null; fi
  if [ "$mounted_binfmt" = 1 ]; then "${sudo_cmd[@]}" umount "$binfmt"; fi
}
trap cleanup EXIT
if [ ! -e "$binfmt/register" ]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  mounted_binfmt=1
fi
if [ ! -e "$binfmt/qemu-aarch64" ]; then
  # An arm64 ELF executable or shared object, by its header.
  magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
  mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":qemu-aarch64:M::$magic:$mask:$(command -v qemu-aarch64):" |
    "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
  registered_qemu=1
fi
# Where qemu finds the arm64 loader and libraries, for the programs binfmt_misc hands it.
export QEMU_LD_PREFIX="$sysroot"

jdk="$sysroot/usr/lib/jvm/java-17-openjdk-arm64"
# The content is made by the machine's own generator when the test command has built one (the
# emulator takes a minute over it); the arm64 generator is built and tested all the same.
native_generator=()
if [ -n "${GAME_NATIVE_CONTENT_GENERATOR:-}" ] && [ -x "$GAME_NATIVE_CONTENT_GENERATOR" ]; then
  native_generator=(-DGAME_CONTENT_GENERATOR="$GAME_NATIVE_CONTENT_GENERATOR")
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DGAME_ARM64_SYSROOT="$sysroot" \
  -DGAME_JDK_HOME="$jdk" -DGAME_JAVA="$jdk/bin/java" "${native_generator[@]}" \
  -DGAME_JAVAC="/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)/bin/javac" >/dev/null
built_at=$SECONDS
cmake --build "$build" --parallel "$jobs"
echo "test-arm64: sysroot and set-up ${built_at} s, build $((SECONDS - built_at)) s"

cd "$build"
# Under the emulator the monkey plays a tenth of its campaign and the store is killed 100 times
# rather than 300: every seed and point is still played, every kind of kill still lands, and the
# whole campaigns run natively under the sanitizers.
GAME_MONKEY_SHARE=0.1 STORE_KILL_COUNT=100 ctest --output-on-failure --parallel "$jobs" --timeout 600
