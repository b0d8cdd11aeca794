#!/usr/bin/env bash
# Checks the locked full screen in a virtual X display (run under xvfb-run): the phone fills
# the screen, window-switching shortcuts and the Super and Menu keys do not reach another window
# or the desktop while the lock is on, a close request (a window manager's close button or
# Alt+F4) is refused (and all of these do get through once the lock is off, so the check can
# fail), Escape opens the exit dialog, No closes it, and on its second opening holding its Yes
# for two seconds ends the program. The grown-ups' stored "locked_full_screen = yes" starts it
# locked and full screen as --fullscreen does, and --windowed beats it.
# A small stand-in for the window manager (switcher.py) switches to the other window on Alt+Tab
# and binds Super and Menu; close_request.py asks a window to close as a window manager does.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24" packaging/lock_check.sh PROGRAM [SHOT_DIR]
set -euo pipefail
PROGRAM="$1"
SHOTS="${2:-$(mktemp -d)}"
mkdir -p "$SHOTS"
fail() { echo "lock check: FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
# The runs below read grown-ups' settings from here, never the user's own.
export XDG_CONFIG_HOME="$work/config"

# Another program's window, printing every key it receives.
xev -name other-window -geometry 200x200+0+0 -event keyboard >"$work/xev.txt" 2>&1 &
pids+=($!)
for _ in $(seq 50); do other="$(xdotool search --name other-window 2>/dev/null | head -1 || true)"; [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "the other window did not open"

python3 "$(dirname "$0")/switcher.py" "$other" >"$work/switcher.txt" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs ready "$work/switcher.txt" && break; sleep 0.1; done
grep -q ready "$work/switcher.txt" || { cat "$work/switcher.txt"; fail "the switcher did not start"; }

keys_seen() { grep -c '^KeyPress' "$work/xev.txt" || true; }
switches() { grep -c '^switched' "$work/switcher.txt" || true; }
desktop_keys() { grep -Ec '^(super|menu)$' "$work/switcher.txt" || true; }
# The shortcut, then keys that land wherever the focus went.
switch_keys() {
  xdotool key alt+Tab; sleep 0.3
  xdotool key a; xdotool key super; xdotool key Menu
  sleep 0.5
}

SDL_AUDIODRIVER=dummy "$PROGRAM" --fullscreen --seed 1 >"$work/game.txt" 2>&1 &
game=$!
pids+=($game)
for _ in $(seq 100); do win="$(xdotool search --name 'Toy Phone' 2>/dev/null | head -1 || true)"; [ -n "$win" ] && break; sleep 0.1; done
[ -n "$win" ] || fail "the game window did not open"
# A desktop gives a newly started program the focus; a bare X display needs telling.
xdotool windowfocus "$win"
sleep 3
eval "$(xdotool getwindowgeometry --shell "$win")"
screen="$(xdpyinfo 2>/dev/null | awk '/dimensions:/{print $2}')"
echo "lock check: game window ${WIDTH}x${HEIGHT} on a ${screen} screen"
[ "${WIDTH}x${HEIGHT}" = "$screen" ] || fail "the game does not fill the screen"
import -window root "$SHOTS/lock_title.png"

before="$(keys_seen)"
switch_keys
after="$(keys_seen)"
echo "lock check: while locked: $(switches) switch(es), $(desktop_keys) Super/Menu key(s) to the desktop," \
  "$((after - before)) key(s) in the other window"
[ "$(switches)" -eq 0 ] || fail "the window-switching shortcut got through the lock"
[ "$(desktop_keys)" -eq 0 ] || fail "the Super or Menu key got through the lock"
[ "$after" -eq "$before" ] || fail "keys reached the other window through the lock"
kill -0 "$game" 2>/dev/null || fail "the game ended on a shortcut"

# A close request, as a close button or Alt+F4 sends it, is refused.
python3 "$(dirname "$0")/close_request.py" "$win" >/dev/null || fail "the close request could not be sent"
sleep 1
kill -0 "$game" 2>/dev/null || fail "a close request ended the locked game"
grep -q "close refused" "$work/game.txt" || fail "the locked game did not hear the close request"
echo "lock check: a close request is refused"

# Escape is the back key: on the title it opens the exit dialog; a short hold does not leave.
xdotool key Escape
sleep 1
import -window root "$SHOTS/lock_exit_dialog.png"
# Yes sits at (210, 505) in the 640 x 1136 design space (origin bottom-left), kept to the
# design's aspect on the wide screen: scaled to the screen's height and centred.
read -r yx yy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { k = h / 1136; printf "%d %d\n", w / 2 + (210 - 320) * k, h / 2 - (505 - 568) * k }')
# Where Yes would be if the dialog were stretched with the screen: beside the panel, so holding
# there leaves the game running.
xdotool mousemove $((210 * WIDTH / 640 - 60)) "$yy"; sleep 0.2; xdotool mousedown 1; sleep 2.5; xdotool mouseup 1
sleep 1
kill -0 "$game" 2>/dev/null || fail "holding beside the dialog's Yes ended the game"
xdotool mousemove "$yx" "$yy"; sleep 0.2; xdotool mousedown 1; sleep 0.8; xdotool mouseup 1
sleep 1
kill -0 "$game" 2>/dev/null || fail "a short hold on Yes ended the game"
# No closes the dialog; opened again, it must answer as the first time.
read -r nx ny < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { k = h / 1136; printf "%d %d\n", w / 2 + (430 - 320) * k, h / 2 - (505 - 568) * k }')
xdotool mousemove "$nx" "$ny"; sleep 0.2; xdotool click 1
sleep 1
import -window root "$SHOTS/lock_after_no.png"
kill -0 "$game" 2>/dev/null || fail "No in the exit dialog ended the game"
xdotool key Escape
sleep 1
import -window root "$SHOTS/lock_exit_dialog_again.png"
xdotool mousemove "$yx" "$yy"; sleep 0.2; xdotool mousedown 1; sleep 2.5; xdotool mouseup 1
for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && { import -window root "$SHOTS/lock_still_running.png"; fail "holding Yes for 2.5 s on the dialog's second opening did not end the game"; }
wait "$game" || fail "the game exited with status $?"
echo "lock check: No closed the exit dialog; holding Yes on its second opening ended the game"

# The system can still end it (a shutdown sends SIGTERM).
SDL_AUDIODRIVER=dummy "$PROGRAM" --fullscreen --seed 1 >"$work/game3.txt" 2>&1 &
game=$!
pids+=($game)
for _ in $(seq 100); do xdotool search --name 'Toy Phone' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
kill -TERM "$game"
for _ in $(seq 20); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the locked game ignored SIGTERM"
echo "lock check: SIGTERM ends the locked game"

# The stored setting asks for the lock at the next start: the window fills the screen and refuses
# a close request, with no flag on the command line; the settings file is only read.
stored="$work/stored"
mkdir -p "$stored/toyphone"
printf 'locked_full_screen = yes\n' >"$stored/toyphone/settings.ini"
cp "$stored/toyphone/settings.ini" "$work/settings.before"
start_stored() {
  XDG_CONFIG_HOME="$stored" SDL_AUDIODRIVER=dummy "$PROGRAM" --seed 1 "$@" >"$work/game4.txt" 2>&1 &
  game=$!
  pids+=($game)
  win=""
  for _ in $(seq 100); do win="$(xdotool search --name 'Toy Phone' 2>/dev/null | head -1 || true)"; [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || fail "the game window did not open with the stored lock${1:+ and $1}"
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
start_stored
echo "lock check: with the stored lock: game window ${WIDTH}x${HEIGHT} on a ${screen} screen"
[ "${WIDTH}x${HEIGHT}" = "$screen" ] || fail "the stored lock did not start the game full screen"
python3 "$(dirname "$0")/close_request.py" "$win" >/dev/null || fail "the close request could not be sent"
sleep 1
kill -0 "$game" 2>/dev/null || fail "a close request ended the game started with the stored lock"
grep -q "close refused" "$work/game4.txt" || fail "the game started with the stored lock did not refuse the close request"
kill -TERM "$game"
for _ in $(seq 20); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
cmp -s "$stored/toyphone/settings.ini" "$work/settings.before" || fail "starting the game rewrote the settings file"
# The same settings with --windowed: a window smaller than the screen that a close request ends.
start_stored --windowed
echo "lock check: with the stored lock and --windowed: game window ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -lt "${screen%x*}" ] && [ "$HEIGHT" -lt "${screen#*x}" ] || fail "--windowed did not beat the stored lock"
python3 "$(dirname "$0")/close_request.py" "$win" >/dev/null || fail "the close request could not be sent"
for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "--windowed did not beat the stored lock: a close request was refused"
echo "lock check: the stored lock starts the game locked and full screen; --windowed beats it"

# Without the lock the same keys switch to the other window, so the check above can fail.
SDL_AUDIODRIVER=dummy "$PROGRAM" --seed 1 >"$work/game2.txt" 2>&1 &
game=$!
pids+=($game)
for _ in $(seq 100); do win="$(xdotool search --name 'Toy Phone' 2>/dev/null | head -1 || true)"; [ -n "$win" ] && break; sleep 0.1; done
[ -n "$win" ] || fail "the unlocked game window did not open"
xdotool windowfocus "$win"
sleep 2
before="$(keys_seen)"
switch_keys
after="$(keys_seen)"
echo "lock check: without the lock: $(switches) switch(es), $(desktop_keys) Super/Menu key(s) to the desktop," \
  "$((after - before)) key(s) in the other window"
[ "$(switches)" -gt 0 ] && [ "$after" -gt "$before" ] ||
  fail "the shortcut does not switch windows even without the lock; the check proves nothing"
[ "$(desktop_keys)" -ge 2 ] || fail "Super and Menu do not reach the desktop even without the lock; the check proves nothing"
python3 "$(dirname "$0")/close_request.py" "$win" >/dev/null || fail "the close request could not be sent"
for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "a close request does not end even the unlocked game; the check proves nothing"
echo "lock check: without the lock a close request ends the game"
echo "lock check: ok (screenshots in $SHOTS)"
