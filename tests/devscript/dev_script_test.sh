#!/usr/bin/env bash
# ./dev as a new user meets it, run from a scratch copy whose PATH holds only stand-ins and the
# few real tools the script needs: no network, nothing installed, no root asked for, whoever runs
# the test. The stand-ins say which packages are missing, whether sudo exists and lets the user
# in, and write down every call that would change the machine.
# Four parts, run as tests side by side: "setup" (root, sudo and missing packages for
# ./dev test), "display" (./dev run under an Xvfb of its own or on the display it is given),
# "fuzz" (./dev fuzz and the seeds of each target) and "arch" (the arm64 builds of --arch).
#   dev_script_test.sh DEV_SCRIPT APP_BINARY setup|display|fuzz|arch
set -uo pipefail
dev_script=$1 app=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") part=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bin=$scratch/bin sudo_bin=$scratch/sudo-bin calls=$scratch/calls
mkdir -p "$bin" "$sudo_bin" "$scratch/src" "$scratch/tmp" "$scratch/home"
cp "$dev_script" "$scratch/src/dev" && chmod +x "$scratch/src/dev"
for tool in bash env dirname grep sed cat nproc mktemp mkdir rm mkfifo od tr head ls setsid xauth Xvfb; do
  real=$(command -v "$tool") && ln -s "$real" "$bin/$tool"
done

stand_in() { # stand_in DIR NAME BODY
  printf '#!/bin/bash\n%s\n' "$3" >"$1/$2"
  chmod +x "$1/$2"
}
stand_in "$bin" id '[ "${1:-}" = -u ] && echo "$FAKE_UID"'
# Installed unless named in FAKE_MISSING, as dpkg-query -W -f='${Status}' PACKAGE answers.
stand_in "$bin" dpkg-query 'for m in $FAKE_MISSING; do [ "$m" = "${!#}" ] && exit 1; done
printf "install ok installed"'
stand_in "$bin" apt-get 'echo "apt-get $*" >>"$CALLS"'
stand_in "$bin" cmake 'echo "cmake $*" >>"$CALLS"'
stand_in "$bin" ctest 'echo "ctest $*" >>"$CALLS"'
stand_in "$sudo_bin" sudo 'echo "sudo $*" >>"$CALLS"
[ "$FAKE_SUDO" = deny ] && { echo "Sorry, user may not run sudo." >&2; exit 1; }
[ "$1" = -v ] && exit 0
exec "$@"'

# dev_env UID SUDO(none|allow|deny) MISSING: the whole environment of a ./dev run, in `envs`.
dev_env() {
  local path=$bin
  [ "$2" != none ] && path=$sudo_bin:$bin
  envs=(PATH="$path" HOME="$scratch/home" TMPDIR="$scratch/tmp" CALLS="$calls" BRIVEL_JOBS=1
        FAKE_UID="$1" FAKE_SUDO="$2" FAKE_MISSING="$3")
  : >"$calls"
}
run_dev() { # run_dev UID SUDO MISSING ARGS...
  dev_env "$1" "$2" "$3"; shift 3
  env -i "${envs[@]}" "$scratch/src/dev" "$@"
}

# name | uid | sudo | missing packages | exit code | said (;-separated) | calls made | calls never made
cases=(
  "a user without sudo, a package missing|1000|none|gettext|77|missing Debian packages: gettext;sudo is not installed;su -c 'apt-get update && apt-get install -y gettext';then run ./dev test again||apt-get;cmake"
  "a user whom sudo refuses|1000|deny|gettext xauth|77|sudo did not give root;su -c 'apt-get update && apt-get install -y gettext xauth'|sudo -v|apt-get;cmake"
  "a user with sudo|1000|allow|gettext|0|asking sudo;updating the package lists;installing 1 Debian package: gettext;running the tests|sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q;apt-get install -y -q gettext;ctest|"
  "a user without sudo, nothing missing|1000|none||0|running the tests|cmake --build;ctest|apt-get"
  "a user whom sudo would refuse, nothing missing|1000|deny||0|running the tests|ctest|sudo;apt-get"
  "root, two packages missing|0|allow|gettext xauth|0|updating the package lists;installing 2 Debian packages: gettext xauth|apt-get update -q;apt-get install -y -q gettext xauth;ctest|sudo"
)
if [ "$part" = setup ]; then
  for row in "${cases[@]}"; do
    IFS='|' read -r name uid sudo missing want_rc said made never <<<"$row"
    out=$(run_dev "$uid" "$sudo" "$missing" test 2>&1)
    rc=$?
    before=$failures
    [ "$rc" = "$want_rc" ] || fail "$name: exit code $rc, wanted $want_rc"
    IFS=';' read -r -a items <<<"$said"
    for s in "${items[@]}"; do grep -qF -- "$s" <<<"$out" || fail "$name: did not say \"$s\""; done
    IFS=';' read -r -a items <<<"$made"
    for c in "${items[@]}"; do grep -qF -- "$c" "$calls" || fail "$name: no call \"$c\""; done
    IFS=';' read -r -a items <<<"$never"
    for c in "${items[@]}"; do grep -qF -- "$c" "$calls" && fail "$name: called \"$c\""; done
    if [ "$failures" -ne "$before" ]; then
      printf '  it said:\n%s\n  its calls:\n%s\n' "$out" "$(cat "$calls")"
    fi
  done
fi

# ./dev run without a display: the app gets an Xvfb display of its own, and however the run ends
# nothing of it is left: no server, no app, no temporary folder; the app ends before its display.
# With a display, the app takes the place of ./dev: a kill meant for ./dev ends the app.
if [ "$part" = display ] && { [ ! -e "$bin/Xvfb" ] || [ ! -e "$bin/xauth" ]; }; then
  fail "Xvfb and xauth are needed for ./dev run without a display"
elif [ "$part" = display ]; then
  mkdir -p "$scratch/src/build/bin"
  : >"$scratch/src/build/build.ninja"
  app_stand_in=$scratch/src/build/bin/BrivelBleTool
  # Says it is up, then blocks for good on a pipe nobody writes to. When it is ended it notes
  # whether its display still took connections then: the app must end before its display.
  mkfifo "$scratch/never"
  stand_in "$scratch/src/build/bin" BrivelBleTool "echo \"app up on \$DISPLAY as \$\$\"
at_term() {
  if [ -S \"/tmp/.X11-unix/X\${DISPLAY#:}\" ]; then echo alive; else echo gone; fi >\"$scratch/display-at-term\"
  exit 143
}
trap at_term TERM
exec 3<>\"$scratch/never\"
read -r <&3"

  leftovers() { ls "$scratch/tmp" | grep -v '^brivel-runtime-'; }
  # The process group of the Xvfb that process $1 started (from /proc: pid (comm) state ppid pgrp).
  xvfb_group() {
    local f stat fields
    for f in /proc/[0-9]*/stat; do
      stat=$(cat "$f" 2>/dev/null) || continue
      [[ $stat == *" (Xvfb) "* ]] || continue
      read -r -a fields <<<"${stat##*) }"
      [ "${fields[1]}" = "$1" ] && echo "${fields[2]}"
    done
  }

  # name | signal | sent to (dev, group: Ctrl-C reaches every process of the terminal's group) |
  # exit code | the display (empty: none, so ./dev starts an Xvfb)
  for row in "a kill|TERM|dev|143|" "Ctrl-C|INT|group|130|" "a kill with a display|TERM|dev|143|:97"; do
    IFS='|' read -r name sig target want_rc given_display <<<"$row"
    rm -f "$scratch/out" "$scratch/display-at-term" && mkfifo "$scratch/out"
    dev_env 1000 none ""
    [ -z "$given_display" ] || envs+=(DISPLAY="$given_display")
    set -m  # a process group of its own, as a command started from a terminal has
    env -i "${envs[@]}" "$scratch/src/dev" run >"$scratch/out" 2>&1 &
    pid=$!  # env runs dev in its own place: this is the pid of dev
    set +m
    exec 4<"$scratch/out"
    up= said=
    while IFS= read -r line <&4; do
      said+="$line"$'\n'
      case $line in "app up on "*) up=$line; break ;; esac
    done
    if [ -z "$up" ]; then
      wait "$pid"
      fail "$name: the app never started (exit code $?): $said"
      exec 4<&-
      continue
    fi
    read -r _ _ _ display _ app_pid <<<"$up"
    if [ -z "$given_display" ]; then
      group=$(xvfb_group "$pid")
      [ -n "$group" ] || fail "$name: no Xvfb among the processes of ./dev"
      [ "$group" != "$pid" ] || fail "$name: the Xvfb is in the terminal's process group, which Ctrl-C reaches"
    else
      grep -qF "no display found" <<<"$said" && fail "$name: started an Xvfb though $given_display was given"
    fi
    if [ "$target" = group ]; then kill -"$sig" -- -"$pid"; else kill -"$sig" "$pid"; fi
    wait "$pid"
    rc=$?
    if kill -0 "$app_pid" 2>/dev/null; then
      fail "$name: the app ($app_pid) still runs after ./dev ended"
      kill -KILL "$app_pid"
    fi
    rest=$(cat <&4)  # ends once dev, the server and the app have all let go of the output
    exec 4<&-
    [ "$rc" = "$want_rc" ] || fail "$name: exit code $rc, wanted $want_rc; it said: $said$rest"
    [ -z "$given_display" ] || continue
    [ "$(cat "$scratch/display-at-term" 2>/dev/null)" = alive ] ||
      fail "$name: the display had gone before the app was ended ($(cat "$scratch/display-at-term" 2>/dev/null))"
    [ -e "/tmp/.X11-unix/X${display#:}" ] && fail "$name: the display $display still takes connections"
    [ -z "$(leftovers)" ] || fail "$name: left behind: $(leftovers)"
  done

  # The real app on that display (its cookie lets it in), with nothing of Qt's on the way.
  rm -f "$app_stand_in" "$scratch/src/build/build.ninja"
  : >"$scratch/src/build/build.ninja"
  ln -s "$app" "$app_stand_in"
  out=$(run_dev 1000 none "" run --quit-after-start --virtual-robot 2>"$scratch/err")
  rc=$?
  [ "$rc" = 0 ] || fail "the app under Xvfb: exit code $rc: $(cat "$scratch/err")"
  grep -qF "BLE backend: virtual robots" <<<"$out" || fail "the app under Xvfb did not name its backend: $out"
  grep -E "QStandardPaths|qt\.qpa" "$scratch/err" && fail "the app under Xvfb met Qt warnings"
  [ -z "$(leftovers)" ] || fail "the app under Xvfb left behind: $(leftovers)"
fi

# ./dev fuzz: every target has seeds of its own in fuzz/corpus, and the fuzzer reads them after
# the build folder's corpus, where what it finds goes. A target that is not there is named.
if [ "$part" = fuzz ]; then
  src=$(cd "$(dirname "$dev_script")" && pwd)
  ln -s "$src/fuzz" "$scratch/src/fuzz"
  mkdir -p "$scratch/src/build-fuzz/bin"
  : >"$scratch/src/build-fuzz/build.ninja"
  targets=()
  for f in "$src"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
  [ ${#targets[@]} -gt 0 ] || fail "no fuzz targets in $src/fuzz"
  # Each stand-in notes its arguments and its temp folder, leaves a file there and ends with the
  # exit code of the file fuzz-rc (1: as a fuzzer that found a fault).
  for t in "${targets[@]}"; do
    stand_in "$scratch/src/build-fuzz/bin" "fuzz_$t" 'echo "fuzz_'"$t"' $*" >>"$CALLS"
echo "TMPDIR $TMPDIR" >>"$CALLS"
: >"$TMPDIR/storage"
exit $(cat "'"$scratch"'/fuzz-rc")'
  done
  for t in "${targets[@]}"; do
    [ -n "$(ls -A "$src/fuzz/corpus/$t" 2>/dev/null)" ] || fail "$t: no seeds in fuzz/corpus/$t"
    # by name | by program name, failing
    for row in "$t|0" "fuzz_$t|1"; do
      IFS='|' read -r asked want_rc <<<"$row"
      echo "$want_rc" >"$scratch/fuzz-rc"
      out=$(run_dev 1000 none "" fuzz "$asked" 7 2>&1)
      rc=$?
      [ "$rc" = "$want_rc" ] || fail "./dev fuzz $asked: exit code $rc, wanted $want_rc: $out"
      grep -qxF "fuzz_$t -max_total_time=7 -artifact_prefix=build-fuzz/artifacts/fuzz_$t/ build-fuzz/corpus/fuzz_$t fuzz/corpus/$t" "$calls" ||
        fail "./dev fuzz $asked ran: $(grep '^fuzz_' "$calls")"
      fuzz_tmp=$(sed -n 's/^TMPDIR //p' "$calls")
      case $fuzz_tmp in */brivel-fuzz.*) ;; *) fail "./dev fuzz $asked gave the fuzzer the temp folder \"$fuzz_tmp\"" ;; esac
      [ ! -e "$fuzz_tmp" ] || fail "./dev fuzz $asked left its temp folder $fuzz_tmp"
    done
  done
  out=$(run_dev 1000 none "" fuzz no_such_target 7 2>&1)
  rc=$?
  [ "$rc" = 2 ] || fail "./dev fuzz no_such_target: exit code $rc"
  grep -qF "no fuzz target \"no_such_target\"" <<<"$out" || fail "./dev fuzz no_such_target said: $out"
  grep -qF "fuzz_${targets[0]}" <<<"$out" || fail "./dev fuzz no_such_target did not list the targets: $out"
fi

# --arch arm64: test and package build in folders of their own with the cross toolchain, on the
# folder of arm64 libraries, and never in the amd64 build; the cross compiler is installed like
# any other package; any other architecture or command is refused before anything is done.
# name | uid | sudo | missing packages | arguments | exit code | said (;-separated) | calls made | calls never made
arch_cases=(
  "arm64 for run|0|allow||run --arch arm64|2|--arch goes with test and package only||apt-get;cmake;sysroot"
  "an architecture with no build|0|allow||test --arch riscv64|2|no build for the architecture \"riscv64\"||apt-get;cmake;ctest"
  "--arch with no architecture|0|allow||package --arch|2|no build for the architecture||apt-get;cmake"
  "the arm64 package for a user without sudo, no cross compiler|1000|none|crossbuild-essential-arm64|package --arch arm64|77|missing Debian packages: crossbuild-essential-arm64;then run ./dev package --arch arm64 again||apt-get;sysroot;build_package"
  "the arm64 package, no cross compiler|0|allow|crossbuild-essential-arm64|package --arch=arm64|0|installing 1 Debian package: crossbuild-essential-arm64;gathering the arm64 libraries;brivel-ble-tool_9_arm64.deb|apt-get install -y -q crossbuild-essential-arm64;sysroot $scratch/src/build-arm64/sysroot arm64 libc6-dev;build_package $scratch/src $scratch/src/build-arm64-package 1 -DCMAKE_TOOLCHAIN_FILE=$scratch/src/cmake/Arm64Toolchain.cmake -DBRIVEL_SYSROOT=$scratch/src/build-arm64/sysroot|cmake -S;cmake --build"
  "the arm64 suite|1000|none||test --arch arm64|0|running the tests under qemu|sysroot $scratch/src/build-arm64/sysroot arm64;cmake -S . -B build-arm64 -G Ninja;-DCMAKE_TOOLCHAIN_FILE=$scratch/src/cmake/Arm64Toolchain.cmake;-DBRIVEL_PACKAGE_WORK=$scratch/src/build-arm64-package;cmake --build build-arm64 --target package_deb;ctest --test-dir build-arm64|apt-get;-B build ;--build build ;--test-dir build "
)
if [ "$part" = arch ]; then
  mkdir -p "$scratch/src/tools/cross" "$scratch/src/tests/package"
  stand_in "$scratch/src/tools/cross" make_sysroot.sh 'echo "sysroot $*" >>"$CALLS"'
  stand_in "$scratch/src/tests/package" build_package.sh 'echo "build_package $*" >>"$CALLS"
mkdir -p "$2/build" && : >"$2/build/brivel-ble-tool_9_arm64.deb"'
  # ./dev runs its scripts with bash, whatever mode a checkout gives them.
  chmod -x "$scratch/src/tools/cross/make_sysroot.sh" "$scratch/src/tests/package/build_package.sh"
  for row in "${arch_cases[@]}"; do
    IFS='|' read -r name uid sudo missing args want_rc said made never <<<"$row"
    read -r -a argv <<<"$args"
    rm -rf "$scratch/src/build-arm64" "$scratch/src/build-arm64-package"
    out=$(run_dev "$uid" "$sudo" "$missing" "${argv[@]}" 2>&1)
    rc=$?
    before=$failures
    [ "$rc" = "$want_rc" ] || fail "$name: exit code $rc, wanted $want_rc"
    IFS=';' read -r -a items <<<"$said"
    for s in "${items[@]}"; do grep -qF -- "$s" <<<"$out" || fail "$name: did not say \"$s\""; done
    IFS=';' read -r -a items <<<"$made"
    for c in "${items[@]}"; do grep -qF -- "$c" "$calls" || fail "$name: no call \"$c\""; done
    IFS=';' read -r -a items <<<"$never"
    for c in "${items[@]}"; do grep -qF -- "$c" "$calls" && fail "$name: called \"$c\""; done
    if [ "$failures" -ne "$before" ]; then
      printf '  it said:\n%s\n  its calls:\n%s\n' "$out" "$(cat "$calls")"
    fi
  done
fi

[ "$failures" -eq 0 ] && echo "all ./dev checks of the $part part passed"
exit $((failures > 0))
