#!/usr/bin/env bash
# Runs whole `zavonte-cli generate` runs and reports, per school and mode: the lessons placed, the most lessons any
# timetable of the mode can place (the exact placement model, solved by CBC: ">=N" when its time limit stopped it;
# "-" for schools too big for it), the run's own bounds (lessons it proved the most, the cost it proved the least;
# "-" when it computed none, "*" after the cost when the run reached its bound), the cost and its parts (teachers' idle slots, days off their wishes,
# missing doubles, undesirable slots), the seconds and the peak memory.
# Schools: the two real ones of shared/data (their XHSTT files, with the teachers' days and the doubles wanted), the
# demo school, synthetic schools of 60 and 500 classes, rooms30: 30 classes whose lessons need labs, a court
# and a computer room, built around a planted complete timetable (synth --rooms), and rules30: 30 classes with every
# rule on the day as a requirement (lessons a day, in a row, the least on a day, the rest between days with a night
# shift, a subject kept off slots, a planning meeting), around a planted complete timetable that keeps them all
# (synth --rules; in DISTRIBUÍDA, the mode the planted timetable is one of, every lesson can be placed).
#   benchmark.sh [BUILD_DIR]
# Environment: SECONDS_LIMIT, the search's time (default 60, the targets' limit); SCHOOLS, the schools to run (names
# among brazil1 brazil5 demo synth60 synth500 rooms30 rules30); LP_LESSONS, the largest school (in lessons) given to the solver
# (default 2000); LP_SECONDS, the solver's time limit (default 600).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
cli="$build/bin/zavonte-cli"
lp="$build/bin/zavonte-placement-maximum"
data="$here/../shared/data/xhstt-brazil"
seconds=${SECONDS_LIMIT:-60}
wanted=${SCHOOLS:-brazil1 brazil5 demo synth60 synth500 rooms30 rules30}
lpLessons=${LP_LESSONS:-2000}
lpSeconds=${LP_SECONDS:-600}
work=$(mktemp -d /tmp/zavonte-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="$work/lock"
mkdir -p "$FIREBIRD_LOCK"

modes=$( ("$cli" 2>&1 || true) | sed -n 's/.*--mode \([a-z|-]*\).*/\1/p' | head -1 | tr '|' ' ')

prepare() {
    local name=$1
    case $name in
    brazil1 | brazil5)
        local file="$data/BrazilInstance${name#brazil}.xml"
        [ -f "$file" ] || return 1
        "$cli" init "$work/$name.fdb" >/dev/null
        "$cli" import "$work/$name.fdb" "$file" >/dev/null
        ;;
    demo)
        "$cli" demo "$work/demo.fdb" >/dev/null
        ;;
    rooms* | rules*)
        local size=${name#rooms}
        "$cli" synth "$work/$name.json" --classes "${size#rules}" "--${name%%[0-9]*}" >/dev/null
        "$cli" init "$work/$name.fdb" >/dev/null
        "$cli" import "$work/$name.fdb" "$work/$name.json" >/dev/null
        ;;
    synth*)
        "$cli" synth "$work/$name.json" --classes "${name#synth}" >/dev/null
        "$cli" init "$work/$name.fdb" >/dev/null
        "$cli" import "$work/$name.fdb" "$work/$name.json" >/dev/null
        ;;
    esac
}

# The most lessons of the mode, ">=N" or "-".
maximum() {
    local school=$1 mode=$2 lessons=$3
    if [ ! -x "$lp" ] || [ "$lessons" -gt "$lpLessons" ]; then
        echo "-"
        return
    fi
    "$lp" "$work/$school.fdb" --mode "$mode" --seconds "$lpSeconds" 2>/dev/null || echo "-"
}

printf '%-9s %-14s %7s %7s %7s %7s %6s %6s %5s %5s %8s %6s %8s %8s\n' school mode placed maximum lbound lessons cost \
    cbound gaps days doubles undes seconds "peak MB"
for school in $wanted; do
    prepare "$school" || continue
    for mode in $modes; do
        summary=$(/usr/bin/time -f '%M' -o "$work/mem" "$cli" generate "$work/$school.fdb" --mode "$mode" \
            --seconds "$seconds" 2>/dev/null | tail -1)
        read -r placed lbound lessons cost cbound gaps days doubles undesirable elapsed < <(python3 -c '
import json, sys
s = json.loads(sys.stdin.read())
q = s["quality"]
shown = lambda value: "-" if value is None else str(value)
cbound = shown(q.get("cost_bound")) + ("*" if q.get("optimal") else "")
print(s["lessons_placed"], shown(s.get("lessons_bound")), s["lessons"], q["cost"], cbound, q["gaps"], q["days"],
      q["doubles_missing"], q["undesirable"], s["seconds"])' <<<"$summary")
        printf '%-9s %-14s %7s %7s %7s %7s %6s %6s %5s %5s %8s %6s %8s %8s\n' "$school" "$mode" "$placed" \
            "$(maximum "$school" "$mode" "$lessons")" "$lbound" "$lessons" "$cost" "$cbound" "$gaps" "$days" \
            "$doubles" "$undesirable" "$elapsed" "$(($(cat "$work/mem") / 1024))"
    done
done
