#!/usr/bin/env bash
# The long-session check of the windowed player: MINUTES (default 30) of game time in a window, music
# looping, a click on a toggle every second, the player's resident memory sampled every 30 s. Prints
# one line a sample; the memory after the first minute should stay flat. Needs a display, or Xvfb.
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
cat >"$work/sa/AppEnter.scene" <<'SCENE'
{"name": "AppEnter", "objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "sound/bgm_town", "loop": true, "playOnAwake": true}}]},
  {"name": "GuiCanvas", "tag": "GuiCanvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Box", "rect": {"sizeDelta": [100, 100]},
      "components": [{"type": "Image"},
                     {"type": "Toggle", "fields": {"isOn": false, "graphic": {"$ref": "GuiCanvas/Box/Check", "type": "Image"}}}],
      "children": [{"name": "Check", "rect": {"sizeDelta": [60, 60]},
                    "components": [{"type": "Image", "fields": {"color": [0, 1, 0, 1], "raycastTarget": false}}]}]}
   ]}
]}
SCENE
frames=$((minutes * 60 * 60))
# A click (press and release) in the middle of the 640x360 screen every 60 frames.
awk -v n="$frames" 'BEGIN { for (f = 30; f < n; f += 60) {
  printf "{\"frame\": %d, \"event\": \"down\", \"x\": 320, \"y\": 180}\n", f
  printf "{\"frame\": %d, \"event\": \"up\", \"x\": 320, \"y\": 180}\n", f + 1 } }' >"$work/clicks.jsonl"
run() {
  SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$bin/hollin" run --window --fps 60 --seconds $((minutes * 60)) \
    --screen 640x360 --streaming-assets "$work/sa" --data-dir "$work/data" --input "$work/clicks.jsonl" &
  local pid=$! start=$SECONDS
  echo "minute  resident_kib"
  while kill -0 "$pid" 2>/dev/null; do
    sleep 30
    local rss
    rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [ -n "$rss" ] && printf "%6.1f  %s\n" "$(echo "($SECONDS - $start) / 60" | bc -l)" "$rss"
  done
  wait "$pid"
}
run
