#!/usr/bin/env bash
# Builds the Debian package build/zavonte_<version>_amd64.deb (both programs, desktop entry, icons, AppStream
# metadata, manual page, copyright) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
ls -1 "$PWD"/build/zavonte_*_amd64.deb
