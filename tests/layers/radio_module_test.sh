#!/usr/bin/env bash
# The app starts without QtBluetooth: only its radio module links it. (That the module loads into
# the app is tested by starting the app on the radio, tests/bluez.)
#   radio_module_test.sh APP MODULE [LISTER...]   (LISTER: what lists a program's libraries, ldd unless told)
set -euo pipefail
app=$1
module=$2
shift 2
lister=("$@")
[ ${#lister[@]} -gt 0 ] || lister=(ldd)
fail() { echo "FAIL: $*" >&2; exit 1; }

app_libs=$("${lister[@]}" "$app")
echo "$app_libs" | grep -q 'libQt6Core' || fail "${lister[0]} shows no Qt Core for the app: $app_libs"
if radio=$(echo "$app_libs" | grep 'libQt6Bluetooth'); then fail "the app links the radio library: $radio"; fi
module_libs=$("${lister[@]}" "$module")
echo "$module_libs" | grep -q 'libQt6Bluetooth' || fail "the module does not link QtBluetooth: $module_libs"
echo "the app links no radio library; its module does"
