#!/usr/bin/env bash
# Sets up, builds and starts Zavonte from build/bin (its files beside the executable). Without a database the
# program's first start asks what to make: an empty school, the sample school or a school file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/bin/zavonte "$@"
