#!/usr/bin/env bash
# Fills a folder with the Debian 12 packages of another architecture that a cross build links
# against and that its programs load under qemu: libraries, headers, Qt's CMake files and plugins.
# The packages come through apt with a package state of their own inside the folder, from the
# machine's own package sources, and are only unpacked, never installed: the machine's dpkg
# database and its architectures stay as they are.
#   make_sysroot.sh <folder> <architecture> <package>...
# Once the folder holds a complete unpack of the same list it does nothing.
set -euo pipefail
root=$1 arch=$2
shift 2
# The first word changes with what this script puts in the folder, so that a folder an older
# version made is made again.
wanted="layout-2 $arch $*"
if [ -f "$root/.complete" ] && [ "$(cat "$root/.complete")" = "$wanted" ]; then
  echo "sysroot: $root is up to date"
  exit 0
fi

state=$root.apt
rm -rf "$root" "$state"
mkdir -p "$root" "$state"/{lists/partial,archives/partial,preferences.d} "$state/etc"
: >"$state/status"
# apt drops its privileges to the _apt user for downloads; that user may not reach this folder.
apt=(apt-get -q
  -o "APT::Architecture=$arch" -o "APT::Architectures=$arch"
  -o "Dir::State=$state" -o "Dir::State::Lists=$state/lists" -o "Dir::State::status=$state/status"
  -o "Dir::Cache=$state" -o "Dir::Cache::Archives=$state/archives"
  -o "Dir::Etc::Preferences=$state/etc/preferences" -o "Dir::Etc::PreferencesParts=$state/preferences.d"
  -o "APT::Install-Recommends=false" -o "APT::Sandbox::User=$(id -un)"
  -o "Debug::NoLocking=true")
echo "sysroot: reading the $arch package lists"
"${apt[@]}" update >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; exit 1; }
echo "sysroot: downloading $* with what they depend on"
"${apt[@]}" install -y --download-only "$@" >"$state/download.log" 2>&1 || { cat "$state/download.log" >&2; exit 1; }
debs=("$state"/archives/*.deb)
echo "sysroot: unpacking ${#debs[@]} packages"
# Beside the files, a package database of the folder's own, as dpkg keeps it, with the files named
# by their paths on this machine: dpkg-shlibdeps finds through it which package ships a library
# the package links and what version of it the package needs (DPKG_ADMINDIR=<folder>/var/lib/dpkg).
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$state/control"
: >"$admin/status"
# The database names a package's files after the package and, where it installs for several
# architectures at once, its architecture too.
echo 1 >"$admin/info/format"
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root"
  name=$(dpkg-deb -f "$deb" Package)
  key=$name
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && key=$name:$arch
  { dpkg-deb -f "$deb" | awk '{ print } /^Package:/ { print "Status: install ok installed" }'; echo; } >>"$admin/status"
  dpkg-deb --fsys-tarfile "$deb" | tar -t |
    ROOT=$root awk 'sub(/^\.\//, "") && $0 != "" { sub(/\/$/, ""); print ENVIRON["ROOT"] "/" $0 }' >"$admin/info/$key.list"
  rm -rf "$state/control"/*
  dpkg-deb -e "$deb" "$state/control"
  for f in shlibs symbols; do
    [ ! -f "$state/control/$f" ] || cp "$state/control/$f" "$admin/info/$key.$f"
  done
done
# Programs go: under qemu a path in the folder wins over the machine's, and a test that starts
# python3 or dbus-daemon must get the machine's own.
rm -rf "$root"/bin "$root"/sbin "$root"/usr/bin "$root"/usr/sbin "$root"/usr/games
# A link to an absolute path points to the same path in the folder, relative to the link.
find "$root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done
rm -rf "$state/archives"
echo "$wanted" >"$root/.complete"
echo "sysroot: $root holds $(du -sh "$root" | cut -f1)"
