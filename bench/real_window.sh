#!/usr/bin/env bash
# usage: bench/real_window.sh [BUILD_DIR]        (default: build)
#
# The program a player runs, in a real X11 window: what it costs while the
# screen stands still, in silence and with its sound.
# Starts its own virtual X server (1920 x 1080, on a free display, or on
# WINDOW_BENCH_DISPLAY when that is set) with a window manager, and runs
# BUILD_DIR/tsumugi on a fresh copy of BUILD_DIR/demo six times: on the still
# title and on a still story page (the first message, waiting for a click), in
# an 800 x 600 window without an audio device and with one (SDL's dummy
# driver, which takes the sound at the pace of a sound card: the title's music,
# the story's music, mixed and played), and in full screen without one. For
# each it prints the process's own CPU time over 20 seconds as a share of one
# core, how often its threads woke a second (their waits, voluntary context
# switches), its resident size and its thread count, measured once the screen
# has settled; with sound, the same for each thread (and the switches the
# system forced on it).
# Goals: under 1 % of one core on every still screen without sound, the title
# with its music at most 1.4 times the title without, under 110 MB resident at
# 800 x 600 (the story page's figure with sound is printed beside the one
# without). WINDOW_BENCH_KEEP=FOLDER keeps a screenshot of each case there.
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

# Every thread of the process: its id, its CPU time in nanoseconds (the
# scheduler's own count, finer than the clock ticks of /proc/PID/stat), its
# waits and the switches forced on it, and its name.
threads_of() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v id="${task##*/}" -v name="$(cat "$task/comm" 2>/dev/null)" '
      FILENAME ~ /schedstat$/ { ns = $1 }
      /^voluntary_ctxt_switches:/ { woke = $2 }
      /^nonvoluntary_ctxt_switches:/ { forced = $2 }
      END { if (ns != "") printf "%s %s %s %s %s\n", id, ns, woke, forced, name }
    ' "$task/schedstat" "$task/status" 2>/dev/null || true
  done
}

# Runs one case: NAME SIZE SCREEN SOUND. SIZE is the window's (800x600, or
# 1920x1080 in full screen); SCREEN is "title" or "story"; SOUND is "sound"
# (SDL's dummy audio driver) or "silent" (a driver SDL has not: no device).
measure() {
  local name=$1 size=$2 screen=$3 sound=$4 folder="$work/game-$1" window="" driver=none rss threads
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
  [ "$sound" = sound ] && driver=dummy
  SDL_AUDIODRIVER=$driver "$program" "$folder" >"$work/$name-stdout.txt" 2>"$work/$name-stderr.txt" &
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
  threads_of "$game" >"$work/$name-before.txt"
  sleep "$seconds"
  threads_of "$game" >"$work/$name-after.txt"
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
  # The threads that ran through the whole window (on a still screen: all).
  awk -v n="$name" -v s="$seconds" -v r="$rss" -v th="$threads" -v each="$([ "$sound" = sound ] && echo 1)" '
    NR == FNR { ns[$1] = $2; woke[$1] = $3; forced[$1] = $4; next }
    $1 in ns {
      cpu = ($2 - ns[$1]) / 1e9 / s * 100; w = ($3 - woke[$1]) / s
      total += cpu; wakeups += w
      thread = $5
      for (k = 6; k <= NF; ++k) thread = thread " " $k
      line[++lines] = sprintf("  thread %-15s %6.2f %% %8.1f waits/s %6.1f forced/s", thread, cpu, w, ($4 - forced[$1]) / s)
    }
    END {
      printf "%-22s %8.2f %% %10.0f %9.1f MB %8d\n", n, total, wakeups, r / 1024, th >> results
      printf "%-22s %8.2f %% %10.0f %9.1f MB %8d\n", n, total, wakeups, r / 1024, th
      if (each) for (i = 1; i <= lines; ++i) print line[i]
    }' results="$work/results.txt" "$work/$name-before.txt" "$work/$name-after.txt"
}

printf '%-22s %10s %10s %12s %8s\n' case CPU wakeups/s resident threads
measure window-title 800x600 title silent
measure window-title-sound 800x600 title sound
measure window-story 800x600 story silent
measure window-story-sound 800x600 story sound
measure fullscreen-title 1920x1080 title silent
measure fullscreen-story 1920x1080 story silent
awk '{
  cpu[$1] = $2 + 0; mb = $5 + 0
  if ($1 !~ /-sound$/ && cpu[$1] >= 1) {
    printf "goal missed: %s uses %.2f %% of one core (goal: under 1 %%)\n", $1, cpu[$1]; missed = 1
  }
  if ($1 ~ /^window-/ && mb >= 110) { printf "goal missed: %s holds %.1f MB (goal: under 110 MB)\n", $1, mb; missed = 1 }
} END {
  if (!missed) print "goals met: under 1 % of one core still without sound, under 110 MB resident at 800x600"
  quiet = cpu["window-title"]; loud = cpu["window-title-sound"]
  ratio = quiet > 0 ? loud / quiet : 0
  printf "the still title with its music: %.2f %% of one core, without an audio device %.2f %%: %.2f x " \
    "(goal: at most 1.4 x): %s\n", loud, quiet, ratio, (quiet > 0 && ratio <= 1.4) ? "met" : "NOT met"
  quiet = cpu["window-story"]; loud = cpu["window-story-sound"]
  printf "the still story page with its music: %.2f %% of one core, without an audio device %.2f %%: %.2f x\n",
    loud, quiet, (quiet > 0) ? loud / quiet : 0
}' "$work/results.txt"
