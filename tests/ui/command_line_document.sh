#!/bin/sh
# `korvel FILE` through the real binary on a private X server: the editor opens with the file's name in its
# title; a bad file, or a file's name that is not there, leaves the plain title and a message window beside
# it. Usage: command_line_document.sh KORVEL
korvel=$(readlink -f "$1")
work=$(mktemp -d)
xvfb_pid=
korvel_pid=
cleanup() {
  [ -n "$korvel_pid" ] && kill "$korvel_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe. Without -noreset the server resets each
# time its last client leaves, and the next korvel started during the reset cannot connect.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
read -r number <"$work/display"
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Names of the KORVEL top-level windows, one per line, once they are what is expected (or after 30 s,
# so a slow start under a loaded or sanitized build is not taken for a failure).
windows_after_start() {
  "$korvel" "$1" >/dev/null 2>&1 &
  korvel_pid=$!
  names=
  for _ in $(seq 1 300); do
    names=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(KORVEL[^"]*\)".*/\1/p')
    [ "$names" = "$2" ] && break
    sleep 0.1
  done
  echo "$names"
  kill "$korvel_pid"; wait "$korvel_pid" 2>/dev/null; korvel_pid=
}

printf '# KORVEL profile 1\n10 20\n30 40\n' >"$work/cup.korvel"
good=$(cd "$work" && windows_after_start cup.korvel "KORVEL 1.0.2 - cup.korvel")
echo "good file: $good"
[ "$good" = "KORVEL 1.0.2 - cup.korvel" ] || exit 1

printf '10 20\n30 x\n' >"$work/bad.korvel"
bad=$(cd "$work" && windows_after_start bad.korvel "$(printf 'KORVEL 1.0.2\nKORVEL 1.0.2')")
echo "bad file: $bad"
[ "$bad" = "$(printf 'KORVEL 1.0.2\nKORVEL 1.0.2')" ] || exit 1

# From a file manager or the desktop nothing shows standard error, so a missing file still opens the editor.
for missing in gone.korvel old/gone; do
  shown=$(cd "$work" && windows_after_start "$missing" "$(printf 'KORVEL 1.0.2\nKORVEL 1.0.2')")
  echo "missing file $missing: $shown"
  [ "$shown" = "$(printf 'KORVEL 1.0.2\nKORVEL 1.0.2')" ] || exit 1
done
