#!/usr/bin/env bash
# build_package.sh against stand-ins for cmake, cpack and lintian: the minutes of the Release
# build show as progress lines, a failed build shows the end of its log, a build with nothing to
# do packs nothing again unless lintian found errors in the package, the options after the jobs
# reach the first configure, and lintian's temporary files stay inside the work folder and go.
#   build_package_test.sh BUILD_PACKAGE_SCRIPT
set -uo pipefail
script=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bin=$scratch/bin work=$scratch/work calls=$scratch/calls
mkdir -p "$bin" "$scratch/src" "$scratch/tmp"
for tool in bash env dirname basename grep sed cat mkdir rm mv tail du cut; do
  real=$(command -v "$tool") && ln -s "$real" "$bin/$tool"
done
stand_in() { # stand_in NAME BODY
  printf '#!/bin/bash\n%s\n' "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
# FAKE_BUILD: steps (a build of 40 steps), none (nothing to do) or fail (fails at step 25).
stand_in cmake 'echo "cmake $*" >>"$CALLS"
[ "$1" = --build ] || { mkdir -p "$4"; : >"$4/build.ninja"; exit 0; }
case $FAKE_BUILD in
  none) echo "ninja: no work to do." ;;
  *) echo "[0/2] Re-checking globbed directories..."
     for i in $(seq 1 40); do
       echo "[$i/40] Building CXX object step$i.o"
       if [ "$FAKE_BUILD" = fail ] && [ $i = 25 ]; then echo "step25.cpp:1:1: error: broken"; exit 1; fi
     done ;;
esac'
ln -s "$(command -v seq)" "$bin/seq"
stand_in cpack 'echo "cpack $*" >>"$CALLS"; echo fake >brivel-ble-tool_0.1.10_amd64.deb'
# Leaves a file in its temporary folder, as lintian's database of ELF files does.
# FAKE_LINT=error: it finds an error in the package.
stand_in lintian 'echo "lintian TMPDIR=$TMPDIR" >>"$CALLS"; : >"$TMPDIR/mldbm-elf-test"
[ "$FAKE_LINT" = error ] && { echo "E: brivel-ble-tool: missing-dependency-on-libc"; exit 2; }
echo "N: no complaints"'
lint=

run() { # run BUILD [cmake options...]: the script's output in $out, its exit code in $rc
  : >"$calls"
  local build=$1
  shift
  out=$(env -i PATH="$bin" TMPDIR="$scratch/tmp" CALLS="$calls" FAKE_BUILD="$build" FAKE_LINT="$lint" BRIVEL_JOBS=1 \
        bash "$script" "$scratch/src" "$work" 1 "$@" 2>&1)
  rc=$?
}

# The first build: configured with the options given, progress in tenths, the whole ninja output
# in the log, packed and linted.
run steps -DCMAKE_TOOLCHAIN_FILE=/cross.cmake "-DBRIVEL_SYSROOT=/a folder"
[ "$rc" = 0 ] || fail "a build: exit code $rc: $out"
grep -qE "^cmake -S .* -DCMAKE_TOOLCHAIN_FILE=/cross.cmake -DBRIVEL_SYSROOT=/a folder$" "$calls" ||
  fail "the configure did not get the options: $(grep '^cmake -S' "$calls")"
for said in "package: built 1 of 40 steps" "package: built 20 of 40 steps" "package: built 40 of 40 steps" \
            "package: packing" "package: lintian" "package: brivel-ble-tool_0.1.10_amd64.deb"; do
  grep -qF -- "$said" <<<"$out" || fail "a build did not say \"$said\": $out"
done
grep -qF "built 0 of" <<<"$out" && fail "a build showed ninja's check as a step: $out"
progress=$(grep -c "^package: built " <<<"$out")
[ "$progress" -le 11 ] || fail "a build showed $progress progress lines, more than one a tenth"
[ "$(grep -c '^\[[1-9]' "$work/build.log")" = 40 ] || fail "the log lacks ninja's lines: $(cat "$work/build.log")"
grep -qxF "lintian TMPDIR=$work/lintian-tmp" "$calls" || fail "lintian's temp folder: $(grep lintian "$calls")"
[ ! -e "$work/lintian-tmp" ] || fail "lintian's temp folder is still there: $(ls -A "$work/lintian-tmp")"
[ -z "$(ls -A "$scratch/tmp")" ] || fail "left in the temp folder: $(ls -A "$scratch/tmp")"
grep -qxF "N: no complaints" "$work/lintian.txt" || fail "no lintian report kept: $(cat "$work/lintian.txt" 2>&1)"

# Nothing to do: the package stands, nothing is packed or linted again.
run none
[ "$rc" = 0 ] || fail "a build with nothing to do: exit code $rc: $out"
grep -qF "is up to date" <<<"$out" || fail "a build with nothing to do said: $out"
grep -qE "^(cpack|lintian)" "$calls" && fail "a build with nothing to do packed again: $(cat "$calls")"

# A package lintian finds an error in fails, and is packed and linted again though nothing changed.
lint=error
run steps
[ "$rc" = 1 ] || fail "a package with a lintian error: exit code $rc: $out"
grep -qF "FAIL: lintian reports errors" <<<"$out" || fail "a package with a lintian error said: $out"
lint=
run none
[ "$rc" = 0 ] || fail "a package linted again: exit code $rc: $out"
grep -q "^cpack" "$calls" && grep -q "^lintian" "$calls" || fail "a package with a lintian error was not packed again: $(cat "$calls")"

# A failed build: its progress up to there, the end of its log, no package.
run fail
[ "$rc" = 1 ] || fail "a failed build: exit code $rc"
grep -qxF "package: built 24 of 40 steps" <<<"$out" || fail "a failed build showed no progress: $out"
grep -qF "error: broken" <<<"$out" || fail "a failed build did not show the error: $out"
grep -qF "FAIL: the Release build failed" <<<"$out" || fail "a failed build said: $out"
grep -qE "^(cpack|lintian)" "$calls" && fail "a failed build was packed: $(cat "$calls")"

[ "$failures" -eq 0 ] && echo "all package build checks passed"
exit $((failures > 0))
