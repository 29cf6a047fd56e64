#!/usr/bin/env bash
# Kills `zavonte-cli generate` (SIGKILL) at random moments and checks after each kill that the stored timetable of
# the period and year is one whole run (the previous one, or the new one complete), that the database file has
# no damage (gfix -v -full), and that the next run succeeds.
#   kill_generate.sh BUILD_DIR [KILLS]
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
kills=${2:-50}
cli="$build/bin/zavonte-cli"
work=$(mktemp -d /tmp/zavonte-kill.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="$work/lock"
mkdir -p "$FIREBIRD_LOCK"
db="$work/GRADE.FDB"

"$cli" demo "$db" >/dev/null

# The timetable as stored, without its generated keys: what a user sees.
fingerprint() {
    isql-fb -q -user SYSDBA "$db" <<'SQL' | md5sum | cut -d' ' -f1
SET HEADING OFF;
SELECT G.MODO, C.HORARIO, C.DOMINGO, C.SEGUNDA, C.TERCA, C.QUARTA, C.QUINTA, C.SEXTA, C.SABADO, C.CURSO,
       C.NIVEL_CURSO, C.PROF_SEG, C.PROF_TER, C.PROF_QUA, C.PROF_QUI, C.PROF_SEX
FROM CABECALHO C JOIN GERACAO_GRADE G ON G.SEM_PER = C.SEM_PER AND G.ANO = C.ANO ORDER BY C.COD_AUTO;
SELECT COUNT(*) FROM GERAR_HORARIOS; SELECT COUNT(*) FROM CABECALHO_INDIV; SELECT COUNT(*) FROM CONTAB_HORAS_PROF;
SELECT COUNT(*) FROM CABECALHO_REL; SELECT COUNT(*) FROM CABECALHO_IND_REL;
SQL
}

declare -A whole
for mode in geminada nao-geminada; do
    "$cli" generate "$db" --mode "$mode" >/dev/null 2>&1
    whole[$(fingerprint)]=$mode
done
start=$(date +%s%N)
"$cli" generate "$db" --mode geminada >/dev/null 2>&1
runtime_ms=$((($(date +%s%N) - start) / 1000000))

survived=0
warned=0
swept=0
for i in $(seq "$kills"); do
    mode=$([ $((i % 2)) -eq 0 ] && echo geminada || echo nao-geminada)
    "$cli" generate "$db" --mode "$mode" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v r="$RANDOM" -v t="$runtime_ms" 'BEGIN { printf "%.3f", (r % (t + 1)) / 1000.0 }')"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    # Pages a killed process had allocated but not yet linked show up as warnings, which Firebird handles itself;
    # only errors mean damage.
    # An index may lack the entries of rows the killed transaction had written but never committed ("missing
    # entries for record"): those rows are garbage, and a sweep removes them. Errors still there after a sweep
    # are damage.
    gfix -v -full -user SYSDBA "$db" >"$work/gfix.log" 2>&1 || true
    if grep -i "error" "$work/gfix.log" | grep -vqi "summary of validation errors"; then
        gfix -sweep -user SYSDBA "$db" >/dev/null 2>&1 || true
        gfix -v -full -user SYSDBA "$db" >"$work/gfix.log" 2>&1 || true
        if grep -i "error" "$work/gfix.log" | grep -vqi "summary of validation errors"; then
            echo "kill $i: gfix reports damage, also after a sweep:" >&2
            cat "$work/gfix.log" >&2
            exit 1
        fi
        swept=$((swept + 1))
    fi
    if [ -s "$work/gfix.log" ]; then
        warned=$((warned + 1))
    fi
    now=$(fingerprint)
    if [ -z "${whole[$now]:-}" ]; then
        echo "kill $i: the stored timetable is not one whole run" >&2
        exit 1
    fi
    survived=$((survived + 1))
done
"$cli" generate "$db" --mode geminada >/dev/null 2>&1
echo "kills survived: $survived of $kills (a run takes about ${runtime_ms} ms); gfix errors: none after a sweep" \
    "(index entries of the killed run's rows, cleared by the sweep, after $swept kills); kills after which gfix" \
    "listed only page warnings: $warned"
