#!/usr/bin/env bash
# Builds the Debian package as `./dev package` does, in a Release folder of its own under the
# test build, and lints it, so the package checks of the suite only look at the result. The
# package is packed again only when the Release build changed something, or none is there.
# lintian's report is kept beside the package; an error in it fails the build.
#   build_package.sh <source-dir> <work-dir> <jobs> [cmake options...]   (BRIVEL_JOBS, where set,
#   caps the jobs; the options go to the first configure, a cross build's toolchain for example)
set -euo pipefail
src=$1
work=$2
jobs=${BRIVEL_JOBS:-$3}
shift 3
options=("$@")
build=$work/build
mkdir -p "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ ! -f "$build/build.ninja" ]; then
  echo "package: configuring the Release build in $build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIVEL_PACKAGE=ON "${options[@]}" >/dev/null
fi
# Ninja's progress lines go to the log; one line for each tenth of the steps shows here, so the
# minutes of a first build never look like a hang.
# Ninja counts again from 0 after it has checked whether CMake must run first.
progress() {
  local line shown=-1 total=0 tenth
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$work/build.log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] || continue
    [ "${BASH_REMATCH[2]}" = "$total" ] || { total=${BASH_REMATCH[2]}; shown=-1; }
    tenth=$((BASH_REMATCH[1] * 10 / total))
    if [ "$tenth" -gt "$shown" ]; then
      shown=$tenth
      echo "package: built ${BASH_REMATCH[1]} of $total steps"
    fi
  done
}
echo "package: building in $build with $jobs jobs"
: >"$work/build.log"
cmake --build "$build" --parallel "$jobs" 2>&1 | progress || { tail -n 40 "$work/build.log"; fail "the Release build failed"; }
debs=("$build"/brivel-ble-tool_*.deb)
# A package lintian found errors in is packed and linted again.
if [ -f "${debs[0]}" ] && [ -f "$work/lintian.txt" ] && ! grep -q "^E: " "$work/lintian.txt" &&
   grep -q "^ninja: no work to do" "$work/build.log"; then
  echo "package: $(basename "${debs[0]}") is up to date"
  exit 0
fi

echo "package: packing"
rm -f "$build"/*.deb "$work/lintian.txt"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$build"/brivel-ble-tool_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"

# The raw textures end in .tex, which lintian takes for TeX documents out of place: not shown.
echo "package: lintian"
# lintian leaves folders of its own in the temp folder: give it one that goes afterwards.
lint_tmp=$work/lintian-tmp
rm -rf "$lint_tmp"
mkdir -p "$lint_tmp"
lint=0
TMPDIR=$lint_tmp lintian --fail-on error --display-level ">=info" --tag-display-limit 0 \
  --suppress-tags package-contains-documentation-outside-usr-share-doc "${debs[0]}" >"$work/lintian.new" 2>&1 || lint=$?
rm -rf "$lint_tmp"
mv "$work/lintian.new" "$work/lintian.txt"
[ $lint -eq 0 ] || { cat "$work/lintian.txt"; fail "lintian reports errors"; }
echo "package: $(basename "${debs[0]}") ($(du -k "${debs[0]}" | cut -f1) KiB)"
