#!/usr/bin/env bash
# The kill campaign: plays the whole story and kills the game with SIGKILL at random moments, then
# holds the save file as the kill left it to SQLite's integrity check and the game's own rules for
# saved progress (build/save_check; no progress lost since the part began), restarts the game on that same file, plays on (title,
# continue, every room, the bag, the hint screen) and checks the file again.
#   scripts/kill-campaign.sh [KILLS] [SEED]
# SEED (default: a random one, printed) picks the kill moments. KILLS (default 100) are spread over
# the story's five parts: each kill starts from the save as it stands at the start of its part
# (made once by playing the parts before it, each checked on the way). KILL_PARTS="1 2"
# limits the parts, KILL_JOBS (default 2) runs that many kills side by side, ESCAPE_BUILD names the
# build folder (default build). Exits 0 when every kill left a sound save and every restart played on.
set -u
cd "$(dirname "$0")/.." || exit 2
kills=${1:-100}
seed=${2:-$RANDOM}
read -r -a parts <<<"${KILL_PARTS:-1 2 3 4 5}"
jobs=${KILL_JOBS:-2}
build=${ESCAPE_BUILD:-build}
escape=$(realpath "$build/escape") check=$(realpath "$build/save_check")
story=tests/play/whole_story_ja
# Every frame of every run is checked too (game/main.cpp): a moment that would leave a broken save
# ends the run with exit 3 even where no kill lands.
export SDL_AUDIODRIVER=dummy ESCAPE_SAVE_CHECK=1
for tool in "$escape" "$check"; do
  [ -x "$tool" ] || { echo "kill campaign: $tool is not built (cmake --build $build)"; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/kill-campaign.XXXXXX")
keep=0
trap '[ $keep -eq 1 ] || rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }
frames_of() { sed -n 's/.*headless run ended after \([0-9]*\) frames.*/\1/p' "$1" | tail -n 1; }
copy_save() {  # copy_save FROM_DIR TO_DIR: the save file and the log files beside it, as they are
  mkdir -p "$2"
  for f in "$1"/prefs.sqlite*; do [ -e "$f" ] && cp "$f" "$2/"; done
}
# save_check on a copy, so the check cannot change what the restart finds; with EARLIER (a save
# checked before), also that no progress was lost since.
check_save() {  # check_save DIR COPY LOG [EARLIER]
  rm -rf "$2"
  copy_save "$1" "$2"
  "$check" "$2/prefs.sqlite" ${4:+"$4/prefs.sqlite"} >>"$3" 2>&1
}
key() { sqlite3 "$1/prefs.sqlite" "SELECT value FROM prefs WHERE key = '$2'" 2>/dev/null; }

# The start of each part: the story played once up to it, each part's time and frames measured.
max=0
for k in "${parts[@]}"; do [ "$k" -gt $max ] && max=$k; done
mkdir -p "$work/story"
declare -A part_ms part_frames
for k in $(seq 1 "$max"); do
  copy_save "$work/story" "$work/start$k"
  prev=; [ "$k" -gt 1 ] && prev=$work/start$k
  t0=$(now_ms)
  if ! "$escape" --headless --lang ja --script "$story.$k.play" --prefs "$work/story/prefs.sqlite" --shots "$work/story" \
      >"$work/story/part$k.out" 2>"$work/story/part$k.log"; then
    echo "kill campaign: story part $k does not play through:"; tail -n 5 "$work/story/part$k.out" "$work/story/part$k.log"
    keep=1; exit 1
  fi
  part_ms[$k]=$(($(now_ms) - t0))
  part_frames[$k]=$(frames_of "$work/story/part$k.log")
  if ! check_save "$work/story" "$work/story.check" "$work/story/check.log" "$prev"; then
    echo "kill campaign: the save after story part $k breaks the rules:"; cat "$work/story/check.log"; keep=1; exit 1
  fi
  echo "story part $k: ${part_frames[$k]} frames in ${part_ms[$k]} ms"
done

# The restart after a kill: boot, continue and look around, whatever the kill left.
play_on_script() {  # play_on_script DIR > script
  local d=$1
  echo "settle"
  echo "expect scene TitleScene"
  echo "tap ButtonContinue"
  echo "settle"
  if [ "$(key "$d" GameStart)" != 1 ]; then
    echo "expect scene MangaScene"
    for _ in 1 2 3 4; do echo "tap ButtonNext"; echo "wait-seconds 0.6"; done
    echo "tap ButtonNext"; echo "settle"
  fi
  echo "expect scene GameScene"
  echo "expect room 1"
  if [ "$(key "$d" TutorialFinish)" != 1 ]; then
    echo "tap ButtonTutorial"; echo "tap ButtonTutorial"; echo "expect flag TutorialFinish 1"
  fi
  local hints
  hints=$(key "$d" showHintCount); hints=${hints:-0}
  if [ "$hints" -gt 2 ]; then echo "expect active AdInterstitial yes"; echo "tap AdClose"; echo "wait 2"; hints=0; fi
  for n in 3 2 4 5 6 7 8 1; do echo "room $n"; echo "settle"; echo "expect room $n"; done
  local empty=0 item
  for s in 1 2 3 4 5 6; do
    item=$(key "$d" "Item$s"); item=${item:-0}
    if [ "$item" = 0 ]; then empty=$s; continue; fi
    echo "tap ItemBag_$s"; echo "expect selected $item"
    echo "tap ItemBag_$s"; echo "wait 2"; echo "expect active Popup_GetItem yes"
    echo "tap Popup_GetItem/ButtonClose"; echo "wait 2"
  done
  [ $empty -gt 0 ] && { echo "tap ItemBag_$empty"; echo "expect selected 0"; }
  echo "wait-seconds 0.8"
  echo "tap HintButton"; echo "settle"; echo "expect scene HintScene"
  echo "tap ButtonBack"; echo "settle"; echo "expect scene GameScene"
  if [ $((hints + 1)) -gt 2 ]; then echo "expect active AdInterstitial yes"; echo "tap AdClose"; echo "wait 2"; fi
  echo "settle"
}

# One kill: part k from its start, SIGKILL after a random time; check; restart and play on; check.
# Prints one line "i part ms frames played-on-frames verdict…" into $work/result.i.
kill_one() {
  local i=$1 k=$2 d="$work/kill$i" ms pid rc tries=0 out limit=${part_ms[$2]}
  RANDOM=$((seed * 7919 + i))
  while :; do
    rm -rf "$d"; copy_save "$work/start$k" "$d"
    ms=$(( (RANDOM * 32768 + RANDOM) % limit ))
    "$escape" --headless --lang ja --script "$story.$k.play" --prefs "$d/prefs.sqlite" --shots "$d" >"$d/run.out" 2>"$d/run.log" &
    pid=$!
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null; break; fi
    wait "$pid"; rc=$?
    # Ran to its end before the kill (a quicker run than the measured one): draw again, nearer.
    if [ $rc -ne 0 ] || [ $((++tries)) -ge 5 ]; then
      echo "$i $k $ms 0 0 FAILED: part $k ended (exit $rc) before the kill" >"$work/result.$i"; return
    fi
    limit=$((limit * 4 / 5))
  done
  local frame=$((ms * part_frames[$k] / part_ms[$k]))
  out="$i $k $ms $frame"
  # A kill before the game made its save file leaves nothing to check: the restart starts afresh.
  local earlier=; [ "$k" -gt 1 ] && earlier=$work/start$k
  if [ -e "$d/prefs.sqlite" ]; then
    if ! check_save "$d" "$d.killed" "$d/check.log" "$earlier"; then
      echo "$out 0 FAILED: the kill left: $(tr '\n' ' ' <"$d/check.log")" >"$work/result.$i"; return
    fi
    earlier=$d.killed
  else
    mkdir -p "$d.killed"
  fi
  play_on_script "$d.killed" >"$d/play_on.play"
  if ! "$escape" --headless --lang ja --script "$d/play_on.play" --prefs "$d/prefs.sqlite" >"$d/play_on.out" 2>"$d/play_on.log"; then
    echo "$out 0 FAILED: the restart did not play on: $(tr '\n' ' ' <"$d/play_on.out")" >"$work/result.$i"; return
  fi
  local played
  played=$(frames_of "$d/play_on.log")
  if ls "$d"/prefs.sqlite.damaged-* >/dev/null 2>&1; then
    echo "$out $played FAILED: the restart took the save for damaged" >"$work/result.$i"; return
  fi
  if ! check_save "$d" "$d.played" "$d/check.log" "$earlier"; then
    echo "$out $played FAILED: after playing on: $(tr '\n' ' ' <"$d/check.log")" >"$work/result.$i"; return
  fi
  echo "$out $played sound" >"$work/result.$i"
  rm -rf "$d" "$d.killed" "$d.played"
}

for i in $(seq 1 "$kills"); do
  k=${parts[$(((i - 1) % ${#parts[@]}))]}
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  kill_one "$i" "$k" &
done
wait

failed=0 before=0 after=0
for i in $(seq 1 "$kills"); do
  read -r n k ms frame played verdict <"$work/result.$i"
  before=$((before + frame)) after=$((after + played))
  echo "kill $n: part $k after $ms ms (about frame $frame of ${part_frames[$k]}), played on $played frames: $verdict"
  case $verdict in FAILED*) failed=$((failed + 1)) ;; esac
done
echo "kill campaign (seed $seed): $kills kills over parts ${parts[*]}, about $before frames played before the kills," \
  "$after frames played on after them, $failed failed"
if [ $failed -gt 0 ]; then keep=1; echo "the failed kills' files are in $work"; exit 1; fi
exit 0
