#!/usr/bin/env bash
# The README's pictures: the main window and the generated timetable of the sample school (under Xvfb) and a
# published page at desktop and phone widths (headless Chromium). Needs setup.sh --extras.
#   scripts/screenshots.sh [OUT_FOLDER]     (default docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --extras
scripts/build.sh
OUT=$(realpath -m "${1:-docs}")
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"' EXIT
build/bin/zavonte-cli demo "$WORK/GRADE.FDB" >/dev/null
build/bin/zavonte-cli generate "$WORK/GRADE.FDB" --mode geminada >/dev/null 2>&1
# The sample school has no institution registered; the published pages show its name.
printf "INSERT INTO ESCOLA (COD, NOME, CIDADE, ESTADO) VALUES (1, 'ESCOLA ESTADUAL SÃO JOÃO D''ÁVILA', 'OURO PRETO', 'MG');\nCOMMIT;\n" |
    isql-fb -q -user SYSDBA "$WORK/GRADE.FDB" >/dev/null
YEAR=$(date +%Y)
build/bin/zavonte-cli publish "$WORK/GRADE.FDB" --period 1 --year "$YEAR" -o "$WORK/site" >/dev/null

Xvfb :56 -screen 0 1366x900x24 >/dev/null 2>&1 &
XVFB=$!
sleep 1
mkdir -p "$WORK/tabs"
DISPLAY=:56 build/bin/zavonte-screenshots "$WORK/GRADE.FDB" "$WORK/tabs"
cp "$WORK/tabs/registry-7.png" "$OUT/main-window.png"
cp "$WORK/tabs/view-complete.png" "$OUT/timetable-view.png"
cp "$WORK/tabs/first-start.png" "$OUT/first-start.png"

shoot() { # URL WIDTH HEIGHT OUT
    local profile
    profile=$(mktemp -d)
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    timeout 60 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" --hide-scrollbars \
        --window-size="$2,$3" --screenshot="$4" "$1" >/dev/null 2>&1
    rm -rf "$profile"
}
CLASS=$(ls "$WORK/site" | grep '^turma-.*\.html$' | sed -n 6p)
TEACHER=$(ls "$WORK/site" | grep '^professor-.*\.html$' | head -1)
shoot "file://$WORK/site/index.html" 1280 900 "$OUT/published-index.png"
shoot "file://$WORK/site/$CLASS" 1280 760 "$OUT/published-class.png"
shoot "file://$WORK/site/$CLASS" 390 1100 "$OUT/published-class-phone.png"
shoot "file://$WORK/site/$TEACHER" 1280 1100 "$OUT/published-teacher.png"
ls -1 "$OUT"/*.png
