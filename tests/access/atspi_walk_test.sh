#!/usr/bin/env bash
# Runs atspi_walk.py against the app under a private X server and a private D-Bus session, in
# which the AT-SPI bus starts on demand.
#   atspi_walk_test.sh APP_BINARY LANG
set -uo pipefail
app=$1 lang=$2
here=$(cd "$(dirname "$0")" && pwd)

# Debian's python3 holds pyatspi; a python3 earlier on PATH may not.
python=""
for p in /usr/bin/python3 python3; do
  if "$p" -c "import pyatspi" 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || { echo "FAIL: no python3 with pyatspi (python3-pyatspi)"; exit 1; }
for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "FAIL: the AT-SPI bus (at-spi2-core) is not installed"; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=""
stop_display() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
cleanup() {
  stop_display
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe once it takes
# connections.
start_display() {
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1334x750x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=""
  read -r -t 60 display <&3 || { echo "FAIL: Xvfb gave no display within 60 s: $(cat "$scratch/xvfb.log")"; exit 1; }
  exec 3>&-
}

walk() {
  rm -rf "$scratch/home" "$scratch/run" "$scratch/app.log"
  mkdir -p "$scratch/home" "$scratch/run"
  chmod 700 "$scratch/run"
  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    DISPLAY=":$display" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_DATA_HOME="$scratch/home/.local/share" TMPDIR="$scratch" \
    dbus-run-session -- "$python" "$here/atspi_walk.py" "$app" "$lang" "$scratch/app.log" >"$scratch/walk.out" 2>"$scratch/session.log"
}

start_display
walk
rc=$?
# On a crowded machine the private X server has been seen gone before the app reached it: that
# says nothing of the app, so such a run is made once more on a new server.
if [ $rc -ne 0 ] && grep -q "could not connect to display" "$scratch/app.log" 2>/dev/null; then
  echo "the X server :$display went away before the app reached it ($(tail -3 "$scratch/xvfb.log" | tr '\n' ' ')); once more on a new one"
  stop_display
  start_display
  walk
  rc=$?
fi
cat "$scratch/walk.out"
[ $rc -eq 0 ] || { echo "the session said:"; grep -v "fd limit" "$scratch/session.log" | tail -20; }
exit $rc
