#!/usr/bin/env bash
# Pictures of what a user sees, into OUT (out/screens/ unless given): the design-view placeholder at a wide
# and a narrow size, then every picture program of the build (build/bin/screens-*), each of which opens its
# windows offscreen and writes PNG files into the folder it is given. `./run screens` calls this after
# building; the manual's build calls it with a folder of the build.
#   tools/screens.sh [OUT]
# SCREENS_CONFIG_HOME names the folder of the programs' settings (the URL history and the like); it is
# emptied first. Without it the settings go to a temporary folder.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
HOST=$BUILD_DIR/bin/orvelle-host
OUT=${1:-$ROOT/out/screens}

say() { printf '==> %s\n' "$*" >&2; }

[ -x "$HOST" ] || { echo "screens: $HOST is missing; run ./run build first" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
CONFIG=${SCREENS_CONFIG_HOME:-$WORK/config}
rm -rf "$CONFIG"
mkdir -p "$CONFIG"

say "the design-view placeholder"
"$HOST" new "$WORK/screens.orvelle" >/dev/null
"$HOST" draw "$WORK/screens.orvelle" --size 320x160 --out "$OUT/placeholder-wide.png"
"$HOST" draw "$WORK/screens.orvelle" --size 72x40 --out "$OUT/placeholder-narrow.png"

# The windows are drawn by Qt's offscreen platform, at 96 dots per inch, in the fonts the tests name, and
# each run starts from empty settings, so that the pictures are the same on every machine and in every run.
for program in "$BUILD_DIR"/bin/screens-*; do
    [ -x "$program" ] || continue
    say "$(basename "$program")"
    QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 XDG_CONFIG_HOME="$CONFIG" "$program" "$OUT"
done
echo "Pictures: $OUT"
ls -1 "$OUT" | sed 's/^/  /'
