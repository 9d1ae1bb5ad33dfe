#!/usr/bin/env bash
# brivel-project works on project text, runs blocks and speaks to virtual robots: it must not
# need a display, so no Qt GUI, Widgets, Svg or Sensors library may be among its libraries.
set -euo pipefail
tool=$1
libs=$(ldd "$tool")
echo "$libs" | grep -q 'libQt6Core' || { echo "FAIL: ldd shows no Qt Core: $libs" >&2; exit 1; }
if gui=$(echo "$libs" | grep -E 'libQt6(Gui|Widgets|Svg|Sensors|OpenGL)'); then
  echo "FAIL: brivel-project links display libraries:" >&2
  echo "$gui" >&2
  exit 1
fi
echo "brivel-project links no display library"
