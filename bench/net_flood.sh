#!/usr/bin/env bash
# A server that sends without pause, against the player: for TCP with 60 kB and 4 MiB messages and for
# UDP with 60 kB datagrams, `hollin-devserver flood` floods a small game (tests/net/projects/flood) that
# checks every message; the game's frame rate is compared with a quiet run of the same game, and its
# peak resident memory is read from the system. Usage: bench/net_flood.sh BIN_DIR [SECONDS] (default 20).
# The bounds it checks: peak resident memory at most 64 MB (on a release build) and a frame rate at
# least 0.8 of the quiet run's; every TCP message arrives whole and in order.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$1"
seconds="${2:-20}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# run MODE BODY_BYTES: one run of the game; prints its "flood:" line.
run() {
  local mode="$1" body="$2" tcp_port=0 udp_port=0
  if [ "$mode" != quiet ]; then
    "$bin/hollin-devserver" flood --frame-bytes "$body" --datagram-bytes "$((body < 65507 ? body : 65507))" \
      >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
      if [[ "$(head -n 1 "$work/server.log" 2>/dev/null)" =~ tcp\ 127\.0\.0\.1:([0-9]+)\ udp\ 127\.0\.0\.1:([0-9]+) ]]; then
        tcp_port="${BASH_REMATCH[1]}" udp_port="${BASH_REMATCH[2]}"
        break
      fi
      sleep 0.1
    done
    [ "$tcp_port" != 0 ] || { echo "the flood server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
  fi
  rm -rf "$work/game" "$work/data"
  cp -r tests/net/projects/flood "$work/game"
  echo "return {mode = \"$mode\", tcp_port = $tcp_port, udp_port = $udp_port, body = $body, seconds = $seconds}" \
    >"$work/game/Hollin/Lua/flood_config.lua"
  local status=0
  "$bin/hollin" run --editor --log --strict --fps 60 --project "$work/game" --data-dir "$work/data" \
    >"$work/player.log" 2>&1 || status=$?
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  local line
  line="$(grep '^flood: ' "$work/player.log" | head -n 1 || true)"
  if [ "$status" != 0 ] || [ -z "$line" ]; then
    echo "the $mode run failed with status $status:" >&2
    grep -v '^warning: udp: ' "$work/player.log" | tail -n 20 >&2
    exit 1
  fi
  grep -q 'datagram(s) dropped' "$work/player.log" && echo "$(grep -c 'datagram(s) dropped' "$work/player.log") drop warnings" >"$work/drops" || echo "no drop warnings" >"$work/drops"
  echo "$line"
}

field() { sed -E "s/.* $1 ([-0-9.]+).*/\1/" <<<"$2"; }

echo "flood of the player for $seconds s each (bin: $bin)"
quiet="$(run quiet 4)"
quiet_frames="$(field frames "$quiet")"
printf '%-26s %8s %6s %9s %10s %9s  %s\n' case frames ratio messages "MB/s" "peak MB" met
printf '%-26s %8s %6s %9s %10s %9.1f\n' "quiet" "$quiet_frames" 1.00 0 0 \
  "$(awk -v k="$(field peak_rss_kb "$quiet")" 'BEGIN { print k / 1024 }')"
all_met=yes
for c in "tcp 60000" "tcp 4194304" "udp 60000"; do
  set -- $c
  line="$(run "$1" "$2")"
  frames="$(field frames "$line")"
  read -r ratio mbs peak met < <(awk -v f="$frames" -v q="$quiet_frames" -v b="$(field bytes "$line")" \
    -v s="$seconds" -v k="$(field peak_rss_kb "$line")" 'BEGIN {
      r = f / q; p = k / 1024; printf "%.2f %.1f %.1f %s\n", r, b / s / 1e6, p, (r >= 0.8 && p <= 64) ? "yes" : "NO" }')
  [ "$met" = yes ] || all_met=no
  printf '%-26s %8s %6s %9s %10s %9s  %s  (%s)\n' "$1 bodies of $2 bytes" "$frames" "$ratio" \
    "$(field messages "$line")" "$mbs" "$peak" "$met" "$(cat "$work/drops")"
done
[ "$all_met" = yes ] || { echo "a bound was not met" >&2; exit 1; }
