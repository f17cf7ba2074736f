#!/usr/bin/env bash
# usage: bench/real_window.sh [BUILD_DIR]        (default: build)
#
# The program a player runs, in a real X11 window: what it costs while the
# screen stands still.
# Starts its own virtual X server (1920 x 1080, on a free display, or on
# WINDOW_BENCH_DISPLAY when that is set) with a window manager, and runs
# BUILD_DIR/tsumugi on a fresh copy of BUILD_DIR/demo four times: on the still
# title and on a still story page (the first message, waiting for a click), each
# in an 800 x 600 window and in full screen. For each it prints the process's
# own CPU time over 20 seconds as a share of one core, how often its main
# thread woke a second, its resident size and its thread count, measured once
# the screen has settled.
# Goals: under 1 % of one core on every still screen, under 110 MB resident at
# 800 x 600. WINDOW_BENCH_KEEP=FOLDER keeps a screenshot of each case there.
set -euo pipefail
. "$(dirname "$0")/../scripts/lib/command-line.sh"
answer_help "$@"
refuse_beyond 1 "$@"
cd "$(dirname "$0")/.."
build=${1:-build}
program="$build/tsumugi"
demo="$build/demo"
[ -x "$program" ] || { echo "real_window: $program is missing (build it first)" >&2; exit 1; }
[ -d "$demo" ] || { echo "real_window: $demo is missing (build the demo_game target)" >&2; exit 1; }
for tool in Xvfb openbox xwininfo xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "real_window: $tool is missing (scripts/setup-deps installs it)" >&2; exit 1; }
done
program=$(realpath "$program")
seconds=${WINDOW_BENCH_SECONDS:-20}

work=$(mktemp -d)
server="" manager="" game=""
stop() {
  local pid
  for pid in $game $manager $server; do
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT
mkdir -m 700 "$work/runtime" "$work/user"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/user"
unset SDL_VIDEODRIVER

# The X server picks a free display and tells its number, unless one is given.
if [ -n "${WINDOW_BENCH_DISPLAY:-}" ]; then
  Xvfb ":$WINDOW_BENCH_DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
  server=$!
  display=$WINDOW_BENCH_DISPLAY
else
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.txt" 2>&1 &
  server=$!
  read -r -t 20 display <"$work/display" || { echo "real_window: the X server did not start" >&2; exit 1; }
fi
export DISPLAY=":$display"
for _ in $(seq 1 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.txt" 2>&1 &
manager=$!
sleep 1

# The game window: a window of the given size, the program's own.
find_window() {
  # (awk reads the whole list: a listing cut short would fail the pipe.)
  xwininfo -root -tree 2>/dev/null | awk -v size=" $1+" 'index($0, size) && !found {print $1; found = 1}'
}

# Runs one case: NAME SIZE SCREEN. SIZE is the window's (800x600, or 1920x1080
# in full screen); SCREEN is "title" or "story".
measure() {
  local name=$1 size=$2 screen=$3 folder="$work/game-$1" window="" start end woke ticks rss threads
  rm -rf "$folder"
  cp -r "$demo" "$folder"
  find "$folder/sav" -name '*.sav' -delete 2>/dev/null || true
  if [ "$size" != 800x600 ]; then
    # The shipped system file with its full-screen setting on: an int32 at byte
    # 84 of the settings section, which follows the 64-byte file section.
    printf '\x01\x00\x00\x00' | dd of="$folder/sav/sysfile2.org" bs=1 seek=148 conv=notrunc status=none
  fi
  # The story: the start-up mode goes straight to the script, whose name entry
  # takes a typed name.
  [ "$screen" = story ] && printf 'startupJumpScriptFlag 1\r\n' >"$folder/init/nothing.xtx"
  "$program" "$folder" >"$work/$name-stdout.txt" 2>"$work/$name-stderr.txt" &
  game=$!
  for _ in $(seq 1 200); do
    window=$(find_window "$size")
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "real_window: $name: no $size window" >&2
    tail -n 20 "$work/$name-stderr.txt" >&2 || true
    return 1
  fi
  if [ "$screen" = story ]; then
    sleep 2
    xdotool type --delay 80 Yuki 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
  fi
  # The title after the logo, the page after its transition and text reveal.
  sleep 10
  # CPU time (user and system) in clock ticks, and the main thread's waits
  # (voluntary context switches).
  start=$(awk '{print $14 + $15}' "/proc/$game/stat")
  woke=$(awk '/^voluntary_ctxt_switches:/ {print $2}' "/proc/$game/status")
  sleep "$seconds"
  end=$(awk '{print $14 + $15}' "/proc/$game/stat")
  woke=$(($(awk '/^voluntary_ctxt_switches:/ {print $2}' "/proc/$game/status") - woke))
  ticks=$(getconf CLK_TCK)
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$game/status")
  if [ -n "${WINDOW_BENCH_KEEP:-}" ]; then
    mkdir -p "$WINDOW_BENCH_KEEP"
    xwd -root -silent >"$WINDOW_BENCH_KEEP/$name.xwd" 2>/dev/null || true
  fi
  kill -TERM "$game"
  for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  awk -v n="$name" -v c="$((end - start))" -v t="$ticks" -v s="$seconds" -v w="$woke" -v r="$rss" -v th="$threads" 'BEGIN {
    printf "%-22s %8.2f %% %10.0f %9.1f MB %8d\n", n, 100 * c / t / s, w / s, r / 1024, th
  }' | tee -a "$work/results.txt"
}

printf '%-22s %10s %10s %12s %8s\n' case CPU wakeups/s resident threads
measure window-title 800x600 title
measure window-story 800x600 story
measure fullscreen-title 1920x1080 title
measure fullscreen-story 1920x1080 story
awk '{
  cpu = $2 + 0; mb = $5 + 0
  if (cpu >= 1) { printf "goal missed: %s uses %.2f %% of one core (goal: under 1 %%)\n", $1, cpu; missed = 1 }
  if ($1 ~ /^window-/ && mb >= 110) { printf "goal missed: %s holds %.1f MB (goal: under 110 MB)\n", $1, mb; missed = 1 }
} END { if (!missed) print "goals met: under 1 % of one core still, under 110 MB resident at 800x600" }' "$work/results.txt"
