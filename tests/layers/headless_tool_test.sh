#!/usr/bin/env bash
# brivel-project works on project text, runs blocks and speaks to virtual robots: it must not
# need a display, so no Qt GUI, Widgets, Svg or Sensors library may be among its libraries, nor a
# radio: QtBluetooth is the app's radio module's alone.
#   headless_tool_test.sh TOOL [LISTER...]   (LISTER: what lists a program's libraries, ldd unless told)
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR
# Output is searched in here-strings, not pipes: with pipefail, a grep -q that leaves at its first
# match ends a writer still writing with SIGPIPE, and on a busy machine the check failed for nothing.
tool=$1
shift
lister=("$@")
[ ${#lister[@]} -gt 0 ] || lister=(ldd)
# A lister that fails says so with what it printed, rather than ending the script unexplained.
status=0
libs=$("${lister[@]}" "$tool" 2>&1) || status=$?
[ $status -eq 0 ] || { echo "FAIL: ${lister[*]} $tool exited with $status: $libs" >&2; exit 1; }
grep -q 'libQt6Core' <<<"$libs" || { echo "FAIL: ${lister[0]} shows no Qt Core: $libs" >&2; exit 1; }
if gui=$(echo "$libs" | grep -E 'libQt6(Gui|Widgets|Svg|Sensors|OpenGL)'); then
  echo "FAIL: brivel-project links display libraries:" >&2
  echo "$gui" >&2
  exit 1
fi
if radio=$(echo "$libs" | grep -E 'libQt6Bluetooth'); then
  echo "FAIL: brivel-project links the radio library: $radio" >&2
  exit 1
fi
echo "brivel-project links no display or radio library"
