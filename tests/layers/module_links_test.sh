#!/usr/bin/env bash
# The app starts without a library that only one of its modules links. (That the modules load
# into the app is tested where they are used: the radio by starting the app on it, tests/bluez;
# the sensors by the accelerometer's tests.)
#   module_links_test.sh APP MODULE LIBRARY [LISTER...]   (LIBRARY: a part of the library's file
#   name, e.g. libQt6Bluetooth; LISTER: what lists a program's libraries, ldd unless told)
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR
# Output is searched in here-strings, not pipes: with pipefail, a grep -q that leaves at its first
# match ends a writer still writing with SIGPIPE, and on a busy machine the check failed for nothing.
app=$1
module=$2
library=$3
shift 3
lister=("$@")
[ ${#lister[@]} -gt 0 ] || lister=(ldd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# A lister that fails says so with what it printed, rather than ending the script unexplained.
libraries() {
  local out status=0
  out=$("${lister[@]}" "$1" 2>&1) || status=$?
  [ $status -eq 0 ] || fail "${lister[*]} $1 exited with $status: $out"
  printf '%s' "$out"
}

app_libs=$(libraries "$app")
grep -q 'libQt6Core' <<<"$app_libs" || fail "${lister[0]} shows no Qt Core for the app: $app_libs"
if found=$(echo "$app_libs" | grep "$library"); then fail "the app links the module's library: $found"; fi
module_libs=$(libraries "$module")
grep -q "$library" <<<"$module_libs" || fail "the module does not link $library: $module_libs"
echo "the app links no $library; its module $(basename "$module") does"
