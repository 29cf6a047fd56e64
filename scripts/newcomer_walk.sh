#!/usr/bin/env bash
# A newcomer's walk through the program's windows only: from a new database, a school with two classes of one
# series, a lab that the science lessons need and a rule (at most 5 lessons a day); then the generation, the class
# view, one lesson locked and the class sheets saved as a PDF. It runs on a real X display (Xvfb and openbox),
# clicks and types with xdotool, finds the widgets through the accessibility tree (AT-SPI), counts the clicks, keys
# and message boxes it needed and takes a picture at each stage (scripts/newcomer_walk.py does the walking).
#   scripts/newcomer_walk.sh [PICTURES_FOLDER] [BUILD_DIR]   (defaults: walk-pictures/, build/)
# Needs setup.sh --desktop; builds build/ first when BUILD_DIR has no program. Exits non-zero when a stage fails
# (its last picture shows where). WALK_DISPLAY picks the X display number (default 99).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=$(realpath -m "${1:-walk-pictures}")
BUILD=$(realpath -m "${2:-build}")
for tool in Xvfb openbox xdotool xwd xwininfo xprop xwdtopnm pnmtopng pnmpaste pdftoppm dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "falta $tool: rode scripts/setup.sh --desktop" >&2; exit 2; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "falta python3-pyatspi: rode scripts/setup.sh --desktop" >&2; exit 2; }
if [ ! -x "$BUILD/bin/zavonte" ]; then
    [ "$BUILD" = "$(realpath -m build)" ] || { echo "falta $BUILD/bin/zavonte" >&2; exit 2; }
    scripts/build.sh
fi
DISPLAY_NUMBER=${WALK_DISPLAY:-99}
if [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ]; then
    echo "a tela :$DISPLAY_NUMBER já está em uso; escolha outra com WALK_DISPLAY" >&2
    exit 2
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png "$OUT"/contagem.txt "$OUT"/programa.log
WORK=$(mktemp -d)
XVFB=
cleanup() {
    if [ -n "$XVFB" ]; then kill "$XVFB" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
# The program keeps its database and settings beside its executable, and the window's size in the user's settings:
# a copy in a new folder, with a new home, starts from nothing.
mkdir -p "$WORK/program" "$WORK/home"
cp "$BUILD/bin/zavonte" "$WORK/program/"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
sleep 1
# Qt paints dialogs that Xvfb shows black through shared memory: plain X requests instead (a dialog over the main
# window can still come out black in a picture of the root window: the walk pastes its own picture over it, see
# the README's Troubleshooting). The accessibility bridge
# is switched on for the walk to find the widgets.
export DISPLAY=":$DISPLAY_NUMBER" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
    XDG_DATA_HOME="$WORK/home/.local/share" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    QT_XCB_NO_MITSHM=1 QT_QPA_PLATFORM=xcb
dbus-run-session -- /usr/bin/python3 scripts/newcomer_walk.py "$WORK/program" "$OUT"
