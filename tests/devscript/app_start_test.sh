#!/usr/bin/env bash
# The app's first start on a bare machine: no session runtime folder, headless. Whatever the
# arguments, Qt has nothing to say; a wrong argument is reported before the app says anything.
#   app_start_test.sh APP_BINARY
set -uo pipefail
app=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# arguments | exit code | stdout has | stderr has (empty: nothing to look for)
cases=(
  "--help|0|Usage:|"
  "--quit-after-start|0|BLE backend:|"
  "--quit-after-start --virtual-robot|0|BLE backend: virtual robots|"
  "--quit-after-start --virtual-robot --screen 2340x1080 --dpi 400.5|0|first-scene-painted-ns|"
  "--quit-after-start --screen abc|2||--screen wants WxH"
  "--quit-after-start --screen 1334x|2||--screen wants WxH"
  "--quit-after-start --screen 10x20x30|2||--screen wants WxH"
  "--quit-after-start --screen 0x750|2||--screen wants WxH"
  "--quit-after-start --dpi many|2||--dpi wants a positive number"
  "--quit-after-start --dpi -326|2||--dpi wants a positive number"
  "--quit-after-start --virtual-robot --real-ble|2||exclude each other"
)
for row in "${cases[@]}"; do
  IFS='|' read -r args want_rc want_out want_err <<<"$row"
  read -r -a argv <<<"$args"
  env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    HOME="$scratch/home" TMPDIR="$scratch" "$app" "${argv[@]}" >"$scratch/out" 2>"$scratch/err"
  rc=$?
  out=$(cat "$scratch/out") err=$(cat "$scratch/err")
  [ "$rc" = "$want_rc" ] || fail "$args: exit code $rc, wanted $want_rc; stderr: $err"
  if [ -n "$want_out" ]; then
    grep -qF -- "$want_out" <<<"$out" || fail "$args: stdout lacks \"$want_out\": $out"
  else
    [ -z "$out" ] || fail "$args: printed before checking its arguments: $out"
  fi
  [ -z "$want_err" ] || grep -qF -- "$want_err" <<<"$err" || fail "$args: stderr lacks \"$want_err\": $err"
  if grep -E "QStandardPaths|XDG_RUNTIME_DIR|^qt\.|Bluez" <<<"$err"; then fail "$args: Qt warned on stderr"; fi
done

# Without a display and with no platform named, as the installed app started from a console:
# help and the version need no display, and a wrong argument is answered with a short message
# and exit code 2 before Qt's platform plugin is ever loaded (which would abort).
# arguments | exit code | stdout has | stderr has
bare_cases=(
  "--help|0|Usage:|"
  "--version|0|BrivelBleTool |"
  "--bogus|2||Unknown option 'bogus'"
  "--quit-after-start --bogus --virtual-robot|2||Unknown option 'bogus'"
  "--help --bogus|2||Unknown option 'bogus'"
  "--screen|2||Missing value after '--screen'"
  "--screen abc|2||--screen wants WxH"
  "--virtual-robot --real-ble|2||exclude each other"
)
for row in "${bare_cases[@]}"; do
  IFS='|' read -r args want_rc want_out want_err <<<"$row"
  read -r -a argv <<<"$args"
  env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    HOME="$scratch/home" TMPDIR="$scratch" "$app" "${argv[@]}" >"$scratch/out" 2>"$scratch/err"
  rc=$?
  out=$(cat "$scratch/out") err=$(cat "$scratch/err")
  [ "$rc" = "$want_rc" ] || fail "$args without a display: exit code $rc, wanted $want_rc; stderr: $err"
  if [ -n "$want_out" ]; then
    grep -qF -- "$want_out" <<<"$out" || fail "$args without a display: stdout lacks \"$want_out\": $out"
  else
    [ -z "$out" ] || fail "$args without a display printed: $out"
  fi
  if [ -n "$want_err" ]; then
    grep -qF -- "$want_err" <<<"$err" || fail "$args without a display: stderr lacks \"$want_err\": $err"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$args without a display: more than one line on stderr: $err"
  else
    [ -z "$err" ] || fail "$args without a display: stderr: $err"
  fi
done

# The folder Qt was given: one per user, private to them.
folder=$scratch/brivel-runtime-$(id -u)
if [ -d "$folder" ] && [ ! -L "$folder" ]; then
  [ "$(stat -c '%a %u' "$folder")" = "700 $(id -u)" ] || fail "runtime folder is $(stat -c '%a %u' "$folder")"
else
  fail "no runtime folder $folder"
fi

[ "$failures" -eq 0 ] && echo "all start checks passed"
exit $((failures > 0))
