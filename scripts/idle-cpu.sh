#!/usr/bin/env bash
# How much of one core the game costs in its window while the screen stands still: the title, a
# story page and room 1, each in a window of its own on a virtual display (Xvfb) with SDL's software
# renderer. Each is left to settle, then the process's CPU time (all its threads, from /proc) is read
# over a number of seconds. Room 1 comes from a save file made headlessly (tutorial done); room 6,
# with the god's shine turning, from a script the window plays before it goes on (--play-on).
# IDLE_CPU_SIZE=WxH sets the window's size (default 540x960); extra options for the game, such as
# --render gpu, go in IDLE_CPU_OPTIONS; IDLE_CPU_RENDER_DRIVER=opengl lets SDL's renderer be OpenGL
# (llvmpipe on a machine without a graphics card) instead of its software one.
# usage: scripts/idle-cpu.sh [BINARY] [SECONDS] [SETTLE_SECONDS]
# Prints one line per screen: "<screen> <percent of one core>". With IDLE_CPU_SHOTS=DIR it also
# saves what the display showed at the end of each measurement (ImageMagick's import).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/escape}")
seconds=${2:-10}
settle=${3:-6}
command -v Xvfb >/dev/null || { echo "idle-cpu: Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }
[ -x "$bin" ] || { echo "idle-cpu: no game at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_RENDER_DRIVER=${IDLE_CPU_RENDER_DRIVER:-software}
# A display of its own, so runs side by side do not meet.
Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "idle-cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# The game screen with the tutorial done, so room 1 stands alone on the screen.
cat >"$work/tutorial.play" <<'EOF'
settle
tap ButtonTutorial
tap ButtonTutorial
expect flag TutorialFinish 1
settle
EOF
"$bin" --headless --script "$work/tutorial.play" --prefs "$work/room1.sqlite" --scene GameScene --lang ja \
  >/dev/null 2>&1 || { echo "idle-cpu: the save file for room 1 could not be made" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpu_ticks() {  # utime + stime of the whole process (fields 14 and 15, counted after the name)
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

cat >"$work/room6.play" <<'EOF'
settle
tap ButtonTutorial
tap ButtonTutorial
set UseItemBall 1
room 6
settle
EOF

measure() {  # NAME PREFS [OPTIONS...]
  local name=$1 prefs=$2
  shift 2
  # shellcheck disable=SC2086
  "$bin" --prefs "$prefs" --lang ja --size "${IDLE_CPU_SIZE:-540x960}" ${IDLE_CPU_OPTIONS:-} "$@" >"$work/$name.log" 2>&1 &
  game=$!
  sleep "$settle"
  kill -0 "$game" 2>/dev/null || { echo "idle-cpu: the game ended on $name:" >&2; cat "$work/$name.log" >&2; exit 1; }
  local before after
  before=$(cpu_ticks "$game")
  sleep "$seconds"
  after=$(cpu_ticks "$game")
  if [ -n "${IDLE_CPU_SHOTS:-}" ]; then
    mkdir -p "$IDLE_CPU_SHOTS"
    import -window "$(xwininfo -root -tree | awk '/"Nyanko Escape"/ {print $1; exit}')" "$IDLE_CPU_SHOTS/$name.png"
  fi
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
  awk -v n="$name" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
    'BEGIN { printf "%-10s %6.1f%% of one core\n", n, 100 * t / hz / s }'
}

measure title "$work/title.sqlite"
measure story "$work/story.sqlite" --scene MangaScene
measure room1 "$work/room1.sqlite" --scene GameScene
measure room6 "$work/room6.sqlite" --scene GameScene --script "$work/room6.play" --play-on
