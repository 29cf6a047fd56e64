#!/usr/bin/env bash
# Fuzzes the reading and checking of school import files (in memory, no database) with libFuzzer for SECONDS
# seconds (default 600); further arguments go to libFuzzer (e.g. -fork=2 -ignore_crashes=1). Builds with clang
# into build-fuzz/; findings land in build-fuzz/import-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
scripts/setup.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZAVONTE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target import_fuzzer zavonte-cli --parallel "${FUZZ_BUILD_JOBS:-4}"
corpus=build-fuzz/import-corpus
findings=build-fuzz/import-findings
mkdir -p "$corpus" "$findings"
cp -n tests/cli/files/*.json "$corpus"/ 2>/dev/null || true
# Valid schools of several shapes, so that mutations start from files that pass the checks.
for classes in 1 4 9; do
    build-fuzz/bin/zavonte-cli synth "$corpus/synth-$classes.json" --classes "$classes" --teachers 12 >/dev/null
done
for seed in ../shared/data/xhstt-brazil/*.json /work/shared/data/xhstt-brazil/*.json; do
    [ -f "$seed" ] && cp -n "$seed" "$corpus"/
done
build-fuzz/bin/import_fuzzer "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict=tests/fuzz/import.dict -artifact_prefix="$findings"/ -print_final_stats=1 "$@"
