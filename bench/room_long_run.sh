#!/usr/bin/env bash
# A long headless run in episode 1's room with nothing playing: 100 hours of game time on the
# virtual clock (8.64 million frames and 360,000 clock ticks). Prints the CPU time the hours took
# (a run that only reaches the room is taken off) and how many times faster than real time that is.
# Usage: bench/room_long_run.sh [BUILD_DIR] (a Release build; pin it: taskset -c N bench/...)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-rel}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

reach='until . Title 20000
tap start_mc
tap mMc2.levePanel.levels.lpan.L1
wait 50
expect episode.gamecontainer.gameMc label main1'
printf '%s\n' "$reach" > "$dir/reach.qms"
{
  printf '%s\n' "$reach"
  for _ in 1 2 3 4; do echo "wait 86400000"; done
  echo "wait 14400000"
  echo "expect episode.gamecontainer.gameMc label main1"
} > "$dir/hours.qms"

cpu() {  # user + system seconds of one run from the prepared save
  rm -rf "$dir/save" && cp -r tests/app/headless/saves/ep1_room "$dir/save"
  local TIMEFORMAT='%3U %3S'
  { time "$BUILD"/app/headless/quillmere-headless --storage "$dir/save" "$1" > /dev/null; } 2>&1 |
    awk '{ print $1 + $2 }'
}
start=$(cpu "$dir/reach.qms")
whole=$(cpu "$dir/hours.qms")
awk -v s="$start" -v w="$whole" 'BEGIN {
  t = w - s; if (t < 0.001) t = 0.001;
  printf "100 h of play in %.3f s of CPU (%.3f s to reach the room): %.0fx real time\n", t, s, 360000 / t }'
