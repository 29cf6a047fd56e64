#!/usr/bin/env bash
# Builds the Debian package from a finished build tree into a folder of its own and checks what it holds and
# what it depends on (the ctest "package_contents"):
#   scripts/check_package.sh BUILD_DIR
set -euo pipefail
BUILD=$(realpath "$1")
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
(cd "$BUILD" && cpack -G DEB -B "$OUT" >/dev/null)
DEB=$(ls "$OUT"/zavonte_*_amd64.deb)
echo "built $(basename "$DEB") ($(stat -c %s "$DEB") bytes)"
contents=$(dpkg-deb -c "$DEB" | awk '{print $6}')
for path in ./usr/bin/zavonte ./usr/bin/zavonte-cli ./usr/share/applications/org.zavonte.Zavonte.desktop \
    ./usr/share/metainfo/org.zavonte.Zavonte.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.zavonte.Zavonte.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.zavonte.Zavonte.png \
    ./usr/share/icons/hicolor/256x256/apps/org.zavonte.Zavonte.png \
    ./usr/share/man/man1/zavonte-cli.1.gz ./usr/share/man/man1/zavonte.1.gz ./usr/share/doc/zavonte/copyright; do
    if ! grep -qx -- "$path" <<<"$contents"; then
        echo "check_package.sh: $path is missing from the package"
        exit 1
    fi
done
depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for package in firebird3.0-server-core qt6-translations-l10n fonts-liberation2 libfbclient2 libqt6widgets6 \
    libqt6core6 libzip4 libxlsxwriter4 libcrypto++8; do
    if [[ ", $depends," != *", $package "* && ", $depends," != *", $package,"* ]]; then
        echo "check_package.sh: the package does not depend on $package"
        exit 1
    fi
done
# Nothing of the build folder or the tests is installed.
if grep -qE '_test$|bench|screenshots|backup-once' <<<"$contents"; then
    echo "check_package.sh: test or development programs in the package"
    exit 1
fi
echo "check_package.sh: PASSED"
