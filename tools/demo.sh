#!/usr/bin/env bash
# The main job: a demo site with one calendar, published into out/demo/, with a screenshot of its home page
# when Chromium is installed. `./run demo` calls this after building, with BUILD_DIR set.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
HOST=$BUILD_DIR/bin/orvelle-host
PROJECT_DIR=$ROOT/out/demo-project
PROJECT=$PROJECT_DIR/demo.orvelle
OUT=$ROOT/out/demo

say() { printf '==> %s\n' "$*" >&2; }

[ -x "$HOST" ] || { echo "demo: $HOST is missing; run ./run build first" >&2; exit 1; }

if [ ! -f "$PROJECT" ]; then
    say "creating the demo project $PROJECT"
    mkdir -p "$PROJECT_DIR"
    "$HOST" new "$PROJECT" >/dev/null
    "$HOST" page add "$PROJECT" "Concerts" --folder events >/dev/null
    "$HOST" page add "$PROJECT" "Workshops" --folder events >/dev/null
    "$HOST" page add "$PROJECT" "About" >/dev/null
else
    say "using the demo project $PROJECT"
fi

say "publishing into $OUT"
"$HOST" publish "$PROJECT" --out "$OUT"

SHOT=$ROOT/out/demo-screenshot.png
if command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1; then
    say "taking a screenshot with headless Chromium"
    if node "$ROOT/tools/demo-screenshot.mjs" "$OUT" index.html "$SHOT"; then
        echo "Screenshot: $SHOT"
    else
        echo "demo: the screenshot failed (the site is published all the same)" >&2
    fi
else
    say "Chromium is not installed: no screenshot"
fi

cat <<TEXT

Open the published site:  file://$OUT/index.html
Or preview it through PHP: $HOST preview $PROJECT
Change the calendar:       $HOST set $PROJECT m_crToday=#D0021B m_nWeekStart=monday
                           $HOST --help
TEXT
