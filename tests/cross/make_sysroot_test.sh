#!/usr/bin/env bash
# make_sysroot.sh against a stand-in apt-get that "downloads" small packages built here: the
# folder holds their files with links that stay inside it and no programs, a package database
# dpkg-query finds each library's package in (as dpkg-shlibdeps asks it), the packages' shlibs
# files under the names dpkg gives them; apt never touches the machine's own state; a second run
# with the same list does nothing, another list makes the folder again.
#   make_sysroot_test.sh MAKE_SYSROOT_SCRIPT
set -uo pipefail
script=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- two packages: a library for several architectures at once, and one that is not ----------
make_deb() { # make_deb NAME MULTI_ARCH: builds $scratch/debs/NAME.deb from $scratch/pkg/NAME
  local dir=$scratch/pkg/$1
  mkdir -p "$dir/DEBIAN"
  {
    echo "Package: $1"
    echo "Version: 1.0-1"
    echo "Architecture: arm64"
    [ -z "$2" ] || echo "Multi-Arch: $2"
    echo "Maintainer: Nobody <nobody@example.org>"
    echo "Description: a stand-in"
  } >"$dir/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$dir" "$scratch/debs/$1.deb" >/dev/null
}
mkdir -p "$scratch/debs" "$scratch/pkg/libdemo1/usr/lib/aarch64-linux-gnu" "$scratch/pkg/demo-tools/usr/bin" \
  "$scratch/pkg/demo-tools/usr/share/demo" "$scratch/pkg/demo-tools/usr/lib/aarch64-linux-gnu"
echo "library" >"$scratch/pkg/libdemo1/usr/lib/aarch64-linux-gnu/libdemo.so.1.0"
ln -s libdemo.so.1.0 "$scratch/pkg/libdemo1/usr/lib/aarch64-linux-gnu/libdemo.so.1"
mkdir -p "$scratch/pkg/libdemo1/DEBIAN"
echo "libdemo 1 libdemo1 (>= 1.0)" >"$scratch/pkg/libdemo1/DEBIAN/shlibs"
make_deb libdemo1 same
echo "#!/bin/sh" >"$scratch/pkg/demo-tools/usr/bin/demo"
chmod +x "$scratch/pkg/demo-tools/usr/bin/demo"
echo "data" >"$scratch/pkg/demo-tools/usr/share/demo/data"
# An absolute link, as some -dev packages ship them.
ln -s /usr/share/demo/data "$scratch/pkg/demo-tools/usr/lib/aarch64-linux-gnu/demo-data"
make_deb demo-tools ""

# --- apt-get: notes its options, "downloads" the packages into the archive folder it is given --
bin=$scratch/bin calls=$scratch/calls
mkdir -p "$bin"
printf '#!/bin/bash\n%s\n' 'echo "apt-get $*" >>"$CALLS"
archives=
while [ $# -gt 0 ]; do
  [ "$1" = -o ] && case $2 in Dir::Cache::Archives=*) archives=${2#*=} ;; esac
  shift
done
[ -z "$archives" ] || cp "$DEBS"/*.deb "$archives"/' >"$bin/apt-get"
chmod +x "$bin/apt-get"

run() { # run PACKAGE...: output in $out, exit code in $rc
  : >"$calls"
  out=$(env PATH="$bin:$PATH" CALLS="$calls" DEBS="$scratch/debs" bash "$script" "$root" arm64 "$@" 2>&1)
  rc=$?
}
# A folder whose name sed or a shell would take for something else.
root="$scratch/out/a&b sys|root"
run libdemo1 demo-tools
[ "$rc" = 0 ] || fail "a first run: exit code $rc: $out"
grep -q "update" "$calls" || fail "the package lists were not read: $(cat "$calls")"
grep -q "install -y --download-only libdemo1 demo-tools" "$calls" || fail "the packages were not downloaded: $(cat "$calls")"
# apt's state, lists, archives and package status are all the folder's own.
for option in "APT::Architecture=arm64" "Dir::State::status=$root.apt/status" "Dir::Cache::Archives=$root.apt/archives" \
              "Dir::State::Lists=$root.apt/lists"; do
  grep -qF -- "-o $option" "$calls" || fail "apt was not given $option: $(head -1 "$calls")"
done

# The files, the links inside the folder, no programs.
[ "$(cat "$root/usr/lib/aarch64-linux-gnu/libdemo.so.1" 2>&1)" = library ] || fail "the library is not unpacked"
[ ! -e "$root/usr/bin" ] || fail "programs stayed in the folder: $(ls "$root/usr/bin")"
link=$root/usr/lib/aarch64-linux-gnu/demo-data
case $(readlink "$link") in /*) fail "a link still points out of the folder: $(readlink "$link")" ;; esac
[ "$(cat "$link" 2>&1)" = data ] || fail "the absolute link does not reach its file in the folder: $(readlink "$link")"

# The package database: dpkg-query finds each library's package, and its shlibs under dpkg's name.
admin=$root/var/lib/dpkg
found=$(DPKG_ADMINDIR=$admin dpkg-query -S "$root/usr/lib/aarch64-linux-gnu/libdemo.so.1" 2>&1)
[ "$found" = "libdemo1:arm64: $root/usr/lib/aarch64-linux-gnu/libdemo.so.1" ] || fail "dpkg-query -S said: $found"
found=$(DPKG_ADMINDIR=$admin dpkg-query -S "$root/usr/share/demo/data" 2>&1)
[ "$found" = "demo-tools:arm64: $root/usr/share/demo/data" ] || fail "dpkg-query -S said: $found"
shlibs=$(DPKG_ADMINDIR=$admin dpkg-query --control-path libdemo1:arm64 shlibs 2>&1)
[ "$(cat "$shlibs" 2>&1)" = "libdemo 1 libdemo1 (>= 1.0)" ] || fail "no shlibs for libdemo1: $shlibs"
status=$(DPKG_ADMINDIR=$admin dpkg-query -W -f='${Package} ${Status}\n' 2>&1 | sort | tr '\n' ';')
[ "$status" = "demo-tools install ok installed;libdemo1 install ok installed;" ] || fail "the database lists: $status"
[ ! -e "$root.apt/archives" ] || fail "the downloads stayed: $(ls "$root.apt/archives")"

# The same list again: nothing to do; another list: the folder is made anew.
run libdemo1 demo-tools
[ "$rc" = 0 ] && grep -qF "is up to date" <<<"$out" || fail "a second run: exit code $rc: $out"
[ ! -s "$calls" ] || fail "a second run called apt: $(cat "$calls")"
: >"$root/stale"
run libdemo1
[ "$rc" = 0 ] || fail "a run with another list: exit code $rc: $out"
grep -q "download-only libdemo1$" "$calls" || fail "a run with another list did not download it: $(cat "$calls")"
[ ! -e "$root/stale" ] || fail "a run with another list kept the old folder"

[ "$failures" -eq 0 ] && echo "all sysroot checks passed"
exit $((failures > 0))
