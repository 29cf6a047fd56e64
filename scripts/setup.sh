#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zavonte need. Safe to run again:
# packages already installed are skipped. Needs root (or sudo) only when something is missing.
#   setup.sh          what building and running need
#   setup.sh --tests  also the Firebird server that the database tests run against a second time, the
#                     validators of the desktop entry and the AppStream metadata, and LibreOffice Calc, with which a
#                     test saves an exported school again as LibreOffice does
#   setup.sh --bench  also CBC's command-line solver (coinor-cbc), for the integer programmes that
#                     zavonte-placement-maximum -o writes
#   setup.sh --extras the tools of scripts/screenshots.sh, render_icons.sh and test_package.sh
#   setup.sh --desktop a window manager, xdotool and the accessibility tools of scripts/newcomer_walk.sh, for
#                     walking through the program under Xvfb
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format
    # The Debian package's dependencies are computed by cpack with dpkg-shlibdeps, which needs file.
    dpkg-dev file
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    firebird-dev firebird3.0-server-core firebird3.0-utils libboost-dev
    libzip-dev libcrypto++-dev libxlsxwriter-dev nlohmann-json3-dev libical-dev
    # The engine's exact models are solved by CBC (its C interface).
    coinor-libcbc-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 poppler-utils xvfb python3 time
)
for option in "$@"; do
    case "$option" in
        --tests) PACKAGES+=(firebird3.0-server desktop-file-utils appstream libreoffice-calc) ;;
        --bench) PACKAGES+=(coinor-cbc) ;;
        # Pictures of the published pages, icon sizes, the package tried in a clean Debian root.
        --extras) PACKAGES+=(chromium librsvg2-bin debootstrap) ;;
        # A window manager and xdotool, to walk through the program under Xvfb and take pictures of real windows;
        # the accessibility tree (AT-SPI) tells the walk where each widget is; netpbm turns pictures into PNG.
        --desktop) PACKAGES+=(openbox xdotool x11-apps x11-utils python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus netpbm) ;;
    esac
done

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
