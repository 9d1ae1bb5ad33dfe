#!/usr/bin/env bash
# Builds the Debian package in a Release folder of its own, unpacks it into a scratch root and
# starts the unpacked program headless with a fresh home, as its menu entry would: it must find
# its assets under the prefix, reach the device menu and write only to the user's data folder.
# Installed and purged again in a scratch dpkg root, it must leave nothing behind. lintian must
# report no error; what else it says is shown.
#   install_check.sh <source-dir> <work-dir>
set -euo pipefail
src=$1
work=$2
build=$work/build
root=$work/root
home=$work/home
mkdir -p "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- build and pack ---------------------------------------------------------------------------
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIVEL_PACKAGE=ON >/dev/null
fi
cmake --build "$build" --parallel 2 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "the Release build failed"; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$build"/brivel-ble-tool_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# --- the control data -------------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# shlibdeps found what the program links, the hand-listed run-time plugins are there too.
for p in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6bluetooth6 libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
# No maintainer scripts: removing the package leaves nothing behind.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's,^\./,,' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "unexpected control files: $control"

# --- unpack and look at the files -------------------------------------------------------------
rm -rf "$root"
dpkg -x "$deb" "$root"
app=$root/usr/bin/brivel-ble-tool
[ -x "$app" ] || fail "no program at usr/bin/brivel-ble-tool"
file -b "$app" | grep -q ", stripped" || fail "the program is not stripped: $(file -b "$app")"
share=$root/usr/share
for f in brivel-ble-tool/assets/settings.xml brivel-ble-tool/assets/locale/lang_list.txt \
         brivel-ble-tool/assets/locale/de.po brivel-ble-tool/assets/fonts/SYHT.otf \
         applications/com.brivel_robotics.BleTool.desktop metainfo/com.brivel_robotics.BleTool.metainfo.xml \
         icons/hicolor/scalable/apps/com.brivel_robotics.BleTool.svg \
         doc/brivel-ble-tool/copyright doc/brivel-ble-tool/changelog.gz man/man1/brivel-ble-tool.1.gz man/man1/brivel-project.1.gz; do
  [ -s "$share/$f" ] || fail "missing or empty: usr/share/$f"
done
[ -n "$(find "$share/brivel-ble-tool/assets/images" -type f -print -quit)" ] || fail "no asset images"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/com.brivel_robotics.BleTool.png
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "icon ${size}x${size}: $(file -b "$png" 2>&1)"
done
entry=$share/applications/com.brivel_robotics.BleTool.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx "Categories=Education;.*" "$entry" || fail "the entry is not in the Education menu"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the entry's icon $icon is not in the theme"
# The metadata together with the entry and the icons it names.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# --- start the unpacked program headless, with nothing of this machine's session --------------
# As the menu starts it: the entry's command, looked up on a PATH that holds the unpacked bin.
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "brivel-ble-tool" ] || fail "the entry runs '$command'"
rm -rf "$home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
find "$root" -printf '%P %s %T@\n' | sort >"$work/root-before.txt"
status=0
(cd "$home" && env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
   LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen timeout 600 "$command" --quit-after-start --virtual-robot \
   >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
show() { echo "--- stdout"; cat "$work/stdout.txt"; echo "--- stderr"; cat "$work/stderr.txt"; }
[ $status -eq 0 ] || { show; fail "the program exited with $status"; }
grep -qx "first scene: Menu" "$work/stdout.txt" || { show; fail "the device menu was not shown"; }
# Every file it looks for at start is where the prefix keeps it.
if grep -E "no splash at|no settings at|no catalogue for|no asset sheet|asset sheet: |could not be registered" \
     "$work/stderr.txt"; then
  show
  fail "the program missed some of its assets"
fi
# The language list came from the prefix (German is on it) and the choice went to the user's
# data folder.
grep -rqx "lang=de" "$home/.local/share/Brivel/BrivelBleTool" 2>/dev/null ||
  { show; fail "no German language choice stored in the user's data folder"; }
find "$root" -printf '%P %s %T@\n' | sort >"$work/root-after.txt"
diff "$work/root-before.txt" "$work/root-after.txt" || fail "the program changed files under the prefix"

# --- install and purge in a scratch dpkg root: nothing but dpkg's own records may stay ---------
sysroot=$work/sysroot
rm -rf "$sysroot"
mkdir -p "$sysroot"/var/lib/dpkg/{info,updates,triggers}
touch "$sysroot"/var/lib/dpkg/{status,available}
dpkg=(dpkg --root="$sysroot" --force-not-root --log=/dev/null)
# The scratch root holds none of the libraries, so the dependencies cannot be met there.
"${dpkg[@]}" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ -x "$sysroot/usr/bin/brivel-ble-tool" ] || fail "dpkg -i installed no program"
"${dpkg[@]}" --purge brivel-ble-tool >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=$(cd "$sysroot" && find . -mindepth 1 -not -path ./var -not -path ./var/lib -not -path './var/lib/dpkg*')
[ -z "$left" ] || fail "left behind after purge: $left"

# --- lintian ----------------------------------------------------------------------------------
# The raw textures end in .tex, which lintian takes for TeX documents out of place: not shown.
lint=0
lintian --fail-on error --display-level ">=info" --tag-display-limit 0 \
  --suppress-tags package-contains-documentation-outside-usr-share-doc "$deb" >"$work/lintian.txt" 2>&1 || lint=$?
echo "--- lintian"
cat "$work/lintian.txt"
[ $lint -eq 0 ] || fail "lintian reports errors"
echo "package installs and starts"
