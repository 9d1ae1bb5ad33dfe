#!/usr/bin/env bash
# Looks at the Debian package that build_package.sh built and linted, one part at a time, each
# in a scratch folder of its own so the parts run side by side:
#   contents  the control data; unpacked into a scratch root, the files, icons, menu entry and
#             metadata where they belong
#   start     the unpacked program started headless with a fresh home, as its menu entry would:
#             it must find its assets under the prefix, reach the device menu and write only to
#             the user's data folder; started on the radio, it loads its radio module
#   dpkg      installed and purged again in a scratch dpkg root, it leaves nothing behind
#   lintian   lintian's report on the package, which holds no error
#   icons     the package build's icon renderer, run without a session runtime folder
#   install_check.sh <work-dir> <part> [emulator...]
# A package of another architecture gets the emulator that starts its programs on this machine.
set -Eeuo pipefail
# A step that fails on its own (an unpack, a listing) names itself rather than ending the check
# unexplained.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR
work=$1
part=$2
shift 2
emulator=("$@")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

debs=("$work"/build/brivel-ble-tool_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  fail "no package in $work/build: build it first (./dev test does, or: cmake --build <build> --target package_deb)"
deb=${debs[0]}
scratch=$work/$part
rm -rf "$scratch"
mkdir -p "$scratch"
root=$scratch/root

unpack() {
  dpkg -x "$deb" "$root"
  app=$root/usr/bin/brivel-ble-tool
  [ -x "$app" ] || fail "no program at usr/bin/brivel-ble-tool"
  share=$root/usr/share
  entry=$share/applications/com.brivel_robotics.BleTool.desktop
}

contents() {
  # --- the control data -------------------------------------------------------------------------
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  # shlibdeps found what the program links, the hand-listed run-time plugins are there too.
  for p in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6bluetooth6 libqt6sensors6 libqt6sql6-sqlite qt6-qpa-plugins fonts-noto-cjk; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
  done
  # The programs are built for the architecture the package names.
  arch=$(dpkg-deb -f "$deb" Architecture)
  case $arch in
    amd64) machine="x86-64" ;;
    arm64) machine="ARM aarch64" ;;
    *) fail "a package for $arch, which no build makes" ;;
  esac
  # No maintainer scripts: removing the package leaves nothing behind.
  control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's,^\./,,' | grep -v '^$' | sort | tr '\n' ' ')
  [ "$control" = "control md5sums " ] || fail "unexpected control files: $control"

  # --- unpack and look at the files -------------------------------------------------------------
  unpack
  grep -q ", stripped" <<<"$(file -b "$app")" || fail "the program is not stripped: $(file -b "$app")"
  for program in "$app" "$root/usr/bin/brivel-project"; do
    grep -qF ", $machine," <<<"$(file -b "$program")" || fail "$(basename "$program") is not built for $arch: $(file -b "$program")"
  done
  for f in brivel-ble-tool/assets/settings.xml brivel-ble-tool/assets/locale/lang_list.txt \
           brivel-ble-tool/assets/locale/de.po \
           applications/com.brivel_robotics.BleTool.desktop metainfo/com.brivel_robotics.BleTool.metainfo.xml \
           icons/hicolor/scalable/apps/com.brivel_robotics.BleTool.svg \
           doc/brivel-ble-tool/copyright doc/brivel-ble-tool/changelog.gz man/man1/brivel-ble-tool.1.gz man/man1/brivel-project.1.gz; do
    [ -s "$share/$f" ] || fail "missing or empty: usr/share/$f"
  done
  [ -n "$(find "$share/brivel-ble-tool/assets/images" -type f -print -quit)" ] || fail "no asset images"
  # The face is the system's (fonts-noto-cjk): the package ships no font of its own, and stays small.
  fonts=$(find "$root" -type f \( -iname '*.otf' -o -iname '*.ttf' -o -iname '*.ttc' -o -iname '*.woff*' \) -printf '%P ')
  [ -z "$fonts" ] || fail "the package ships fonts: $fonts"
  size=$(stat -c %s "$deb")
  [ "$size" -lt 3000000 ] || fail "the package is $size bytes, more than 3 MB"
  for size in 16 22 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x${size}/apps/com.brivel_robotics.BleTool.png
    grep -q "PNG image data, $size x $size," <<<"$(file -b "$png")" || fail "icon ${size}x${size}: $(file -b "$png" 2>&1)"
  done
  desktop-file-validate "$entry" || fail "desktop-file-validate"
  grep -qx "Categories=Education;.*" "$entry" || fail "the entry is not in the Education menu"
  grep -qx "Exec=brivel-ble-tool --fullscreen" "$entry" || fail "the entry has no full-screen action"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the entry's icon $icon is not in the theme"
  # The metadata together with the entry and the icons it names.
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
  echo "package contents are in place"
}

# --- start the unpacked program headless, with nothing of this machine's session --------------
start() {
  unpack
  home=$scratch/home
  # As the menu starts it: the entry's command, looked up on a PATH that holds the unpacked bin.
  command=$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$entry")
  [ "$command" = "brivel-ble-tool" ] || fail "the entry runs '$command'"
  # The emulator finds no program by name: it gets the one the PATH names.
  run=("$command")
  [ ${#emulator[@]} -eq 0 ] || run=("${emulator[@]}" "$(PATH="$root/usr/bin" command -v "$command")")
  mkdir -p "$home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  find "$root" -printf '%P %s %T@\n' | sort >"$scratch/root-before.txt"
  status=0
  (cd "$home" && env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
     LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen timeout 600 "${run[@]}" --quit-after-start --virtual-robot \
     >"$scratch/stdout.txt" 2>"$scratch/stderr.txt") || status=$?
  show() { echo "--- stdout"; cat "$scratch/stdout.txt"; echo "--- stderr"; cat "$scratch/stderr.txt"; }
  [ $status -eq 0 ] || { show; fail "the program exited with $status"; }
  grep -qx "first scene: Menu" "$scratch/stdout.txt" || { show; fail "the device menu was not shown"; }
  # Every file it looks for at start is where the prefix keeps it.
  if grep -E "no splash at|no settings at|no catalogue for|no asset sheet|asset sheet: |is not installed: texts use" \
       "$scratch/stderr.txt"; then
    show
    fail "the program missed some of its assets"
  fi
  # The language list came from the prefix (German is on it) and the choice went to the user's
  # data folder.
  grep -rqx "lang=de" "$home/.local/share/Brivel/BrivelBleTool" 2>/dev/null ||
    { show; fail "no German language choice stored in the user's data folder"; }
  find "$root" -printf '%P %s %T@\n' | sort >"$scratch/root-after.txt"
  diff "$scratch/root-before.txt" "$scratch/root-after.txt" || fail "the program changed files under the prefix"
  # On the radio it loads its radio module from the prefix; no adapter is needed for that.
  status=0
  (cd "$home" && env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
     QT_QPA_PLATFORM=offscreen timeout 600 "${run[@]}" --quit-after-start --real-ble \
     >"$scratch/stdout.txt" 2>"$scratch/stderr.txt") || status=$?
  [ $status -eq 0 ] || { show; fail "the program on the radio exited with $status"; }
  grep -qx "BLE backend: the Bluetooth radio (chosen on the command line)" "$scratch/stdout.txt" ||
    { show; fail "the program did not load its radio module"; }
  # The sensors module loads only when the tilt control is used: a probe of the package build,
  # put beside the program, finds and loads it through the app's own loader.
  probe=$work/build/tools/moduleprobe
  [ -x "$probe" ] || fail "no module probe at $probe"
  cp "$probe" "$root/usr/bin/moduleprobe"
  # Its answer is its standard output; what a library says on stderr is shown, not compared.
  status=0
  out=$(env -i PATH="/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
    timeout 600 "${emulator[@]}" "$root/usr/bin/moduleprobe" 2>"$scratch/probe-stderr.txt") || status=$?
  [ $status -eq 0 ] && [ "$out" = "sensors module: loaded" ] ||
    fail "the installed sensors module was not found or did not load ($status): $out $(cat "$scratch/probe-stderr.txt")"
  echo "the unpacked program starts"
}

# --- install and purge in a scratch dpkg root: nothing but dpkg's own records may stay ---------
dpkg_root() {
  sysroot=$scratch/sysroot
  mkdir -p "$sysroot"/var/lib/dpkg/{info,updates,triggers}
  touch "$sysroot"/var/lib/dpkg/{status,available}
  # dpkg looks for ldconfig and start-stop-daemon on the PATH before it does anything, and a
  # normal user's PATH has no sbin folder.
  dpkg=(env PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --root="$sysroot" --force-not-root --log=/dev/null)
  # A package of another architecture than this machine's installs only when told.
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || dpkg+=(--force-architecture)
  # The scratch root holds none of the libraries, so the dependencies cannot be met there.
  "${dpkg[@]}" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
  [ -x "$sysroot/usr/bin/brivel-ble-tool" ] || fail "dpkg -i installed no program"
  "${dpkg[@]}" --purge brivel-ble-tool >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
  left=$(cd "$sysroot" && find . -mindepth 1 -not -path ./var -not -path ./var/lib -not -path './var/lib/dpkg*')
  [ -z "$left" ] || fail "left behind after purge: $left"
  echo "the package installs and purges cleanly"
}

# --- the icon renderer of the package build, as the build runs it: without a session runtime
# folder it gives Qt the private one, so it says nothing and leaves nothing else in the temp folder
icons() {
  unpack
  renderer=$work/build/tools/iconrender
  [ -x "$renderer" ] || fail "no icon renderer at $renderer"
  mkdir -p "$scratch/tmp"
  status=0
  env -u XDG_RUNTIME_DIR TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$renderer" \
    "$share/icons/hicolor/scalable/apps/com.brivel_robotics.BleTool.svg" "$scratch/theme" 16 48 \
    >"$scratch/stdout.txt" 2>"$scratch/stderr.txt" || status=$?
  [ $status -eq 0 ] || fail "the icon renderer exited with $status: $(cat "$scratch/stderr.txt")"
  [ ! -s "$scratch/stderr.txt" ] || fail "the icon renderer said: $(cat "$scratch/stderr.txt")"
  for size in 16 48; do
    png=$scratch/theme/${size}x${size}/apps/com.brivel_robotics.BleTool.png
    grep -q "PNG image data, $size x $size," <<<"$(file -b "$png")" || fail "icon ${size}x${size}: $(file -b "$png" 2>&1)"
  done
  left=$(ls -A "$scratch/tmp" | grep -vx "brivel-runtime-$(id -u)" || true)
  [ -z "$left" ] || fail "the icon renderer left in the temp folder: $left"
  echo "the icon renderer runs quietly"
}

# --- lintian: run when the package was built; its report is shown here ------------------------
lint_report() {
  [ -f "$work/lintian.txt" ] || fail "no lintian report beside the package"
  echo "--- lintian"
  cat "$work/lintian.txt"
  if grep -E "^E: " "$work/lintian.txt"; then fail "lintian reports errors"; fi
}

case $part in
  contents) contents ;;
  start) start ;;
  dpkg) dpkg_root ;;
  lintian) lint_report ;;
  icons) icons ;;
  *) fail "no part $part" ;;
esac
