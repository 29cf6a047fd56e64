#!/usr/bin/env bash
# Times whole `zavonte-cli generate` runs and reports placed lessons, seconds and peak memory per school and mode:
# the two real schools of shared/data, the demo school, and synthetic schools of 60 and 500 classes.
#   benchmark.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
cli="$build/bin/zavonte-cli"
data="$here/../shared/data/xhstt-brazil"
work=$(mktemp -d /tmp/zavonte-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="$work/lock"
mkdir -p "$FIREBIRD_LOCK"

modes=$( ("$cli" 2>&1 || true) | sed -n 's/.*--mode \([a-z|-]*\).*/\1/p' | head -1 | tr '|' ' ')

schools=()
for name in brazil1 brazil5; do
    if [ -f "$data/$name.json" ]; then
        "$cli" init "$work/$name.fdb" >/dev/null
        "$cli" import "$work/$name.fdb" "$data/$name.json" >/dev/null
        schools+=("$name")
    fi
done
"$cli" demo "$work/demo.fdb" >/dev/null
schools+=(demo)
for classes in 60 500; do
    "$cli" synth "$work/synth$classes.json" --classes "$classes" >/dev/null
    "$cli" init "$work/synth$classes.fdb" >/dev/null
    "$cli" import "$work/synth$classes.fdb" "$work/synth$classes.json" >/dev/null
    schools+=("synth$classes")
done

printf '%-10s %-14s %8s %8s %9s %10s\n' school mode placed lessons seconds "peak MB"
for school in "${schools[@]}"; do
    for mode in $modes; do
        summary=$(/usr/bin/time -f '%M' -o "$work/mem" "$cli" generate "$work/$school.fdb" --mode "$mode" 2>/dev/null |
            tail -1)
        read -r placed lessons seconds < <(python3 -c 'import json, sys; s = json.loads(sys.stdin.read())
print(s["lessons_placed"], s["lessons"], s["seconds"])' <<<"$summary")
        printf '%-10s %-14s %8s %8s %9s %10s\n' "$school" "$mode" "$placed" "$lessons" "$seconds" \
            "$(($(cat "$work/mem") / 1024))"
    done
done
