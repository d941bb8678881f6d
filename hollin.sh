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
  libsdl2-dev libpixman-1-dev libcairo2-dev libharfbuzz-dev libunibreak-dev libfontconfig-dev libsndfile1-dev
  libvorbis-dev libogg-dev
  ccache xvfb xauth xdotool luajit
)

jobs() { nproc 2>/dev/null || echo 2; }

# The test binaries whose code talks to the script VM.
LUA_SUITES=(test_binding test_script test_net test_crypto test_views test_update test_app_debugger)
# The test binaries whose code runs worker threads.
TSAN_SUITES=(test_engine test_net test_tools_devserver test_app_debugger hollin hollin-devserver)

usage() {
  cat <<USAGE
Usage: ./hollin.sh COMMAND [ARGS]

Commands:
  setup            install the Debian packages that are missing (needs root or sudo)
  build [PRESET]   configure and build a CMake preset: dev (default, sanitizers), release, lua51, tsan
  test             setup, then build and run every test: on the dev (sanitizer) and release builds,
                   the script-facing suites on PUC Lua 5.1, the threaded ones under ThreadSanitizer
  bench [FILTER]   build the release preset and run the benchmarks (optional Google Benchmark filter)
  bench --compare  the paired comparisons only, as one table (README: reading it)
  fuzz [SECONDS]   build the libFuzzer harnesses with clang and run each for SECONDS (default 60)
  demo [--window]  build, pack the demo game and its patch, start the patch and game servers and play
                   the demo's story headless: boot, hot update, login, encrypted session, quit;
                   with --window in a window to watch, where the login panel waits for your click
                   (the story goes on by itself after 60 s)
  package          build the release preset and make its packages in build/package/: a .deb and a
                   .tar.gz holding the player, the tools, their fonts and the README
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

# Whether there is a display for the demo's window; says what to do when there is none.
need_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  echo "hollin: demo --window needs a display to open the window on (DISPLAY is unset);" \
    "xvfb-run -a ./hollin.sh demo --window plays it on a virtual one" >&2
  return 1
}

# The demo's story end to end with the programs in BIN, in the folder OUT (made afresh): the room map
# exported, release 1 packed as the player's resources and release 2 (examples/demo-patch laid over
# it) as a patch, the patch and game servers started on free ports of 127.0.0.1, the player run
# headless through the story with its transcript on standard output, every server stopped again.
# The status is the player's: 0 only when every step of the story succeeded.
# Options after BIN and OUT:
#   --window         the player in a window at 60 fps, for a person to watch: the login panel waits
#                    for their click (--login-wait, 60 s by default) and each key screen stays up 2 s
#   --login-wait S   the login panel waits S seconds for a click, then the story goes on by itself
#                    (headless, for the replay of a session recorded in a window)
#   -- ARGS...       more options for the player (--record FILE, --input FILE, --screen WxH, ...)
demo_story() {
  local bin="$1" out="$2"
  shift 2
  local window=0 login_wait="" player_args=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --window) window=1 ;;
      --login-wait)
        [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "hollin: demo: --login-wait takes whole seconds" >&2; return 2; }
        login_wait="$2"
        shift
        ;;
      --) shift; player_args=("$@"); break ;;
      *) echo "hollin: demo: unknown option '$1'" >&2; return 2 ;;
    esac
    shift
  done
  if [ "$window" = 1 ]; then
    need_display || return 2
    login_wait="${login_wait:-60}"
  fi
  # Global, not local: the exit trap runs after the function's variables are gone.
  DEMO_PIDS=()
  # Stops what this function started, on every way out (the end, a failure, Ctrl-C).
  stop_servers() {
    local p
    for p in ${DEMO_PIDS[@]+"${DEMO_PIDS[@]}"}; do
      kill "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    done
    DEMO_PIDS=()
  }
  trap stop_servers EXIT
  trap 'exit 130' INT TERM
  # The port a server prints on its first line ("... 127.0.0.1:PORT ..."), waited for up to 20 s.
  first_port() {
    local log="$1" pid="$2" line
    for _ in $(seq 200); do
      line="$(head -n 1 "$log" 2>/dev/null || true)"
      if [[ "$line" =~ 127\.0\.0\.1:([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]}"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "hollin: the server did not start; its log ($log):" >&2
    cat "$log" >&2
    return 1
  }

  rm -rf "$out"
  mkdir -p "$out/patch" "$out/snapshots" "$out/mapedit"
  echo "== the game server: hollin-devserver game --handshake, with the demo's reply rules"
  "$bin/hollin-devserver" game --handshake --rules examples/demo-server/game_rules.txt >"$out/game-server.log" 2>&1 &
  DEMO_PIDS+=($!)
  local game_port
  game_port="$(first_port "$out/game-server.log" "${DEMO_PIDS[-1]}")"
  echo "   listening on 127.0.0.1:$game_port"
  local patch_url=""
  # The help is read to its end (no grep -q): leaving early would kill the program with SIGPIPE, and
  # under pipefail the piece would look not built.
  if "$bin/hollin-devserver" patch --help 2>/dev/null | grep -- "--port" >/dev/null; then
    echo "== the patch server: hollin-devserver patch $out/patch"
    "$bin/hollin-devserver" patch "$out/patch" --port 0 >"$out/patch-server.log" 2>&1 &
    DEMO_PIDS+=($!)
    local patch_port
    patch_port="$(first_port "$out/patch-server.log" "${DEMO_PIDS[-1]}")"
    patch_url="http://127.0.0.1:$patch_port/"
    echo "   serving at $patch_url"
  else
    echo "== NOT BUILT: hollin-devserver has no patch server; the story's hot update will be skipped"
  fi

  echo "== the room map: hollin-mapedit export examples/demo/maps/demo.map.json"
  "$bin/hollin-mapedit" export examples/demo/maps/demo.map.json --project "$out/mapedit" | sed 's/^/   /'
  echo "== release 1 (examples/demo) packed as the player's resources in $out/StreamingAssets"
  cp -r examples/demo "$out/release1"
  mkdir -p "$out/release1/Hollin/Lua/share/config"
  cp "$out/mapedit/Assets/Hollin/lua/share/config/roomdemo.lua" "$out/release1/Hollin/Lua/share/config/"
  cat >"$out/release1/Hollin/Lua/ServerList.lua" <<LUA
-- Where the demo's servers listen (written by ./hollin.sh demo before packing).
return {patch = "$patch_url", game = {host = "127.0.0.1", port = $game_port}}
LUA
  if [ -n "$login_wait" ]; then
    cat >"$out/release1/Hollin/Lua/StoryMode.lua" <<LUA
-- How the story is played (written by ./hollin.sh demo before packing): for a person at a window.
return {login_wait = $login_wait, hold = $((window * 2))}
LUA
  fi
  "$bin/hollin-pack" "$out/release1" --out "$out/StreamingAssets" --version 1 >/dev/null
  # The built-in resources ship inside the application, beside the packed ones.
  cp -r examples/demo-app/Resources "$out/StreamingAssets/"
  if [ -n "$patch_url" ]; then
    echo "== release 2 (examples/demo-patch over release 1) packed as the patch in $out/patch"
    cp -r "$out/release1" "$out/release2"
    cp -r examples/demo-patch/. "$out/release2/"
    rm "$out/release2/README.md"
    "$bin/hollin-pack" "$out/release2" --out "$out/release2-packed" --patch-out "$out/patch" --version 2 >/dev/null
    echo "   changed: $(cd examples/demo-patch && find . -type f ! -name README.md | sed 's|^\./||' | sort | tr '\n' ' ')"
  fi

  local audio=()
  if "$bin/hollin" run --help 2>/dev/null | grep -- '--audio-out' >/dev/null; then
    audio=(--audio-out "$out/demo-mix.wav")
  else
    echo "== NOT BUILT: the player has no --audio-out; no audio mix is written"
  fi
  local pacing=(--fps 0)
  if [ "$window" = 1 ]; then
    pacing=(--window --fps 60)
    echo "== the player, in a window at 60 fps, through the story (full log: $out/player.log);"
    echo "   at the login panel it waits for you to type an account and click \"Log in\" ($login_wait s at most)"
  else
    echo "== the player, headless and unthrottled, through the story (full log: $out/player.log)"
  fi
  local status=0
  set +e
  timeout 600 "$bin/hollin" run --streaming-assets "$out/StreamingAssets" --data-dir "$out/data" "${pacing[@]}" \
    --log --strict --snapshot-dir "$out/snapshots" ${audio[@]+"${audio[@]}"} ${player_args[@]+"${player_args[@]}"} 2>&1 |
    tee "$out/player.log" | grep --line-buffered -E '^(demo|hollin):'
  status=${PIPESTATUS[0]}
  set -e
  stop_servers
  if [ -f "$out/patch-server.log" ]; then
    echo "== the patch server's log ($out/patch-server.log):"
    grep -E '^(GET|HEAD) ' "$out/patch-server.log" | sed 's/^/   /' || true
  fi
  echo "== the game server's log ($out/game-server.log):"
  grep -E 'handshake|decrypted|WRONG|closed' "$out/game-server.log" | sed 's/^/   /' || true
  echo "== snapshots:"
  ls "$out/snapshots" | sed "s|^|   $out/snapshots/|"
  [ -f "$out/demo-mix.wav" ] && echo "== audio mix: $out/demo-mix.wav"
  case "$status" in
    0) echo "== the demo's story completed" ;;
    3) echo "== the demo's story is INCOMPLETE: some steps were skipped because their piece is not built" >&2 ;;
    124) echo "== the demo did not finish within 600 s" >&2 ;;
    *) echo "== the demo FAILED with status $status (the reason is above)" >&2 ;;
  esac
  trap - EXIT INT TERM
  return "$status"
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
    if [ "${1:-}" = "--compare" ]; then
      # Every paired comparison (bench/compare.h) in one run, then one table of their lines.
      report="$(mktemp)"
      trap 'rm -f "$report"' EXIT
      for b in build/release/bin/bench_*; do
        [ -x "$b" ] || continue
        "$b" --benchmark_list_tests=true --benchmark_filter=Compare 2>/dev/null | grep . >/dev/null || continue
        echo "== $(basename "$b")"
        HOLLIN_BENCH_COMPARE="$report" "$b" --benchmark_filter=Compare
      done
      echo
      # A job reported twice (a rerun) keeps its last line, in the place of its first.
      awk -F'\t' '
        !($1 in line) { order[++jobs] = $1 }
        { line[$1] = $0 }
        END {
          format = "%-52s %9s  %-36s %9s  %-4s %6s %10s  %s\n"
          printf format, "job", "Hollin", "baseline", "", "unit", "ratio", "target", "met"
          for (i = 1; i <= jobs; ++i) {
            split(line[order[i]], f, "\t")
            # A ratio target, and for a job with a time of its own, the most its figure may be.
            target = f[7]
            met = f[7] == "-" ? "" : (f[6] + 0 <= f[7] + 0 ? "yes" : "NO")
            if (f[8] != "" && f[8] != "-") {
              target = (f[7] == "-" ? "" : f[7] "; ") "<=" f[8] f[5]
              ok = f[2] + 0 <= f[8] + 0 && met != "NO"
              met = ok ? "yes" : "NO"
            }
            printf format, f[1], f[2], f[3], f[4], f[5], f[6], target, met
          }
        }' "$report"
      exit 0
    fi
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
    case "${1:-}" in
      "") ;;
      --window) need_display || exit 2 ;;
      *) echo "hollin: demo: unknown option '$1' (the one option is --window)" >&2; exit 2 ;;
    esac
    setup
    build release
    demo_story build/release/bin build/demo "$@"
    ;;
  package)
    setup
    build release
    rm -rf build/package
    cpack --config build/release/CPackConfig.cmake -B build/package
    rm -rf build/package/_CPack_Packages
    echo "== the packages:"
    ls build/package/*.deb build/package/*.tar.gz | sed 's/^/   /'
    echo "   install the .deb with: sudo apt install ./build/package/$(cd build/package && ls *.deb)"
    echo "   or unpack the .tar.gz anywhere and put its bin/ on your PATH"
    ;;
  demo-story)
    # For the tests: the story alone, with programs already built (see demo_story for the options).
    [ $# -ge 2 ] || { echo "usage: ./hollin.sh demo-story BIN_DIR OUT_DIR [--window] [--login-wait S] [-- PLAYER_ARGS...]" >&2; exit 2; }
    demo_story "$@"
    ;;
  -h|--help|help|"") usage ;;
  *) echo "hollin: unknown command '$cmd'" >&2; usage >&2; exit 2 ;;
esac
