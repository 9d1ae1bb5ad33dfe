#!/usr/bin/env bash
# The layer check itself: it passes a tree that keeps to its layers and names what breaks them,
# an include that goes up, two folders that include each other and an include of a folder built apart.
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree() { # tree NAME FILE=INCLUDE...
  local root=$scratch/$1; shift
  local spec file target
  for spec in "$@"; do
    file=${spec%%=*}; target=${spec#*=}
    mkdir -p "$root/$(dirname "$file")"
    { echo '#pragma once'; [ -n "$target" ] && echo "#include \"$target\""; } >>"$root/$file"
  done
  echo "$root"
}

good=$(tree good base/Clock.h= text/Json.h=base/Clock.h link/ble/Link.h=text/Json.h \
  link/store/Store.h=link/ble/Link.h screens/menus/Menu.h=link/store/Store.h app/Main.cpp=screens/menus/Menu.h)
out=$(python3 "$check" "$good") || fail "a layered tree was refused: $out"
grep -q ' 0 problems' <<<"$out" || fail "no summary: $out"

up=$(tree up base/Clock.h=display/View.h display/View.h=)
if out=$(python3 "$check" "$up"); then fail "an upward include passed"; fi
grep -q 'base/Clock.h:2: includes display/View.h, of the higher layer display' <<<"$out" || fail "not named: $out"

ring=$(tree ring screens/menus/Menu.h=screens/remote/Pad.h screens/remote/Pad.h=screens/diy/Grid.h \
  screens/diy/Grid.h=screens/menus/Menu.h)
if out=$(python3 "$check" "$ring"); then fail "folders including each other passed"; fi
grep -q 'folders that include each other: screens/diy screens/menus screens/remote' <<<"$out" || fail "ring not named: $out"

stray=$(tree stray shell/Old.h=)
if out=$(python3 "$check" "$stray"); then fail "a folder outside the layers passed"; fi
grep -q 'shell/Old.h: sits outside every layer' <<<"$out" || fail "stray not named: $out"
# The radio and sensors folders are built apart: each may use its layer, nothing outside it may
# include it.
apart=$(tree apart link/radio/Radio.h=link/ble/Link.h link/ble/Link.h= app/Backend.cpp=link/radio/Radio.h \
  display/sensors/Entry.h=display/View.h display/View.h= screens/remote/Pad.h=display/sensors/Entry.h)
if out=$(python3 "$check" "$apart"); then fail "an include of the folder built apart passed"; fi
grep -q 'app/Backend.cpp:2: includes link/radio/Radio.h, of link/radio, which is built apart' <<<"$out" || fail "not named: $out"
grep -q 'screens/remote/Pad.h:2: includes display/sensors/Entry.h, of display/sensors, which is built apart' <<<"$out" || fail "not named: $out"
grep -q ' 2 problems' <<<"$out" || fail "a folder's own include of its layer was refused: $out"
echo "layer check: all cases hold"
