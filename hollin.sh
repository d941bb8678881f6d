#!/usr/bin/env bash
# The one entry point: set-up, build, test, bench, fuzz and demo.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libluajit-5.1-dev liblua5.1-0-dev lua-cjson-dev lua-lpeg-dev lua-bitop-dev
  libcurl4-openssl-dev libasio-dev libssl-dev libsqlite3-dev
  libfreetype-dev fonts-dejavu-core fonts-wqy-microhei libpng-dev
  libzip-dev libdeflate-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
)

jobs() { nproc 2>/dev/null || echo 2; }

# The test binaries whose code talks to the script VM.
LUA_SUITES=(test_binding test_script test_net test_crypto test_ui)
# The test binaries whose code runs worker threads.
TSAN_SUITES=(test_engine test_net hollin hollin-devserver)

usage() {
  cat <<USAGE
Usage: ./hollin.sh COMMAND [ARGS]

Commands:
  setup            install the Debian packages that are missing (needs root or sudo)
  build [PRESET]   configure and build a CMake preset: dev (default, sanitizers), release, lua51, tsan
  test             setup, then build and run every test: on the dev (sanitizer) and release builds,
                   the script-facing suites on PUC Lua 5.1, the threaded ones under ThreadSanitizer
  bench [FILTER]   build the release preset and run the benchmarks (optional Google Benchmark filter)
  fuzz [SECONDS]   build the libFuzzer harnesses with clang and run each for SECONDS (default 60)
  demo             pack the demo game, boot it in the player, and check the example room map
USAGE
}

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "hollin: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset="${1:-dev}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(jobs)"
}

cmd="${1:-}"
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build "${1:-dev}" ;;
  test)
    setup
    started=$SECONDS
    build dev
    ctest --preset dev -j "$(jobs)"
    # The optimised build is what studios ship: every suite again on it.
    echo "== every suite on the release build"
    build release
    ctest --preset release -j "$(jobs)"
    # The script-facing suites again on PUC Lua 5.1, the second VM the host supports.
    echo "== the script-facing suites on PUC Lua 5.1"
    cmake --preset lua51 >/dev/null
    cmake --build --preset lua51 -j "$(jobs)" --target "${LUA_SUITES[@]}" hollin
    ctest --preset lua51 -j "$(jobs)"  # only the suites built above are registered in this tree
    # The worker threads (web transfers, UDP receives) and the main thread, under ThreadSanitizer.
    echo "== the threaded suites under ThreadSanitizer"
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$(jobs)" --target "${TSAN_SUITES[@]}"
    ctest --preset tsan -j "$(jobs)"
    echo "== all tests passed in $((SECONDS - started)) s"
    ;;
  bench)
    setup
    build release
    for b in build/release/bin/bench_*; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b" ${1:+--benchmark_filter="$1"}
    done
    for s in bench/*.sh; do
      [ -f "$s" ] || continue
      echo "== $(basename "$s")"
      bash "$s" build/release/bin
    done
    ;;
  fuzz)
    setup
    build fuzz
    seconds="${1:-60}"
    for f in build/fuzz/bin/fuzz_*; do
      [ -x "$f" ] || continue
      name="$(basename "$f")"
      corpus="build/fuzz/corpus/$name"
      mkdir -p "$corpus"
      # New inputs go to the build folder; the committed seeds in fuzz/corpus/ are only read.
      seeds=()
      [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
      echo "== $name for ${seconds}s"
      "$f" -max_total_time="$seconds" -print_final_stats=1 "$corpus" ${seeds[@]+"${seeds[@]}"}
    done
    ;;
  demo)
    setup
    build dev
    bin=build/dev/bin
    demo=build/demo
    rm -rf "$demo"
    echo "== packing examples/demo into $demo/StreamingAssets"
    "$bin/hollin-pack" examples/demo --out "$demo/StreamingAssets"
    echo "== booting it: first scene, manifest, extraction into $demo/data, then the game's scripts"
    "$bin/hollin" run --streaming-assets "$demo/StreamingAssets" --data-dir "$demo/data" --fps 0 --seconds 30 --log
    echo "== the room map tool on the example map"
    "$bin/hollin-mapedit" check examples/demo/maps/demo.map.json
    ;;
  -h|--help|help|"") usage ;;
  *) echo "hollin: unknown command '$cmd'" >&2; usage >&2; exit 2 ;;
esac
