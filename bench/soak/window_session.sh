#!/usr/bin/env bash
# The long-session check of the windowed player: MINUTES (default 30) of game time in a window, music
# looping, a click on a toggle every second, the player's resident memory sampled every 30 s. Prints
# one line a sample; the anonymous memory after the first minute should stay flat. Needs a display, or Xvfb.
#   bash bench/soak/window_session.sh BIN_DIR [MINUTES]
set -euo pipefail
# Without a display, the same script again on a virtual one.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a bash "$0" "$@"; fi
bin="${1:?usage: window_session.sh BIN_DIR [MINUTES]}"
minutes="${2:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sa/Resources/sound"
cp "$(dirname "$0")/../../examples/demo-app/Resources/sound/bgm_town.wav" "$work/sa/Resources/sound/"
# The tests' toggle scene, with the music playing beside it.
sed '1a\  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "sound/bgm_town", "loop": true, "playOnAwake": true}}]},' \
  "$(dirname "$0")/../../tests/support/toggle/AppEnter.scene" >"$work/sa/AppEnter.scene"
frames=$((minutes * 60 * 60))
# A click (press and release) in the middle of the 640x360 screen every 60 frames.
awk -v n="$frames" 'BEGIN { for (f = 30; f < n; f += 60) {
  printf "{\"frame\": %d, \"event\": \"down\", \"x\": 320, \"y\": 180}\n", f
  printf "{\"frame\": %d, \"event\": \"up\", \"x\": 320, \"y\": 180}\n", f + 1 } }' >"$work/clicks.jsonl"
run() {
  SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$bin/hollin" run --window --fps 60 --seconds $((minutes * 60)) \
    --screen 640x360 --streaming-assets "$work/sa" --data-dir "$work/data" --input "$work/clicks.jsonl" &
  local pid=$! start=$SECONDS
  # The anonymous part (the heap, the stacks, the mix buffers) is what a leak grows; the file-backed
  # part (mapped libraries, the GL driver's above all) shrinks and grows as the system reclaims pages.
  echo "minute  resident_kib  anonymous_kib  file_kib"
  while kill -0 "$pid" 2>/dev/null; do
    sleep 30
    local sizes
    sizes="$(awk '/^(VmRSS|RssAnon|RssFile):/ {printf "%s ", $2}' "/proc/$pid/status" 2>/dev/null || true)"
    # shellcheck disable=SC2086 # three numbers, split on purpose
    [ -n "$sizes" ] && printf "%6.1f  %12s  %13s  %8s\n" "$(echo "($SECONDS - $start) / 60" | bc -l)" $sizes
  done
  wait "$pid"
}
run
