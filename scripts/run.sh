#!/usr/bin/env bash
# Sets up, builds, creates the embedded database beside the executable when missing, and starts Zavonte.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ ! -f build/bin/GRADE.FDB ]; then
    build/bin/zavonte-cli init build/bin/GRADE.FDB
fi
exec build/bin/zavonte "$@"
