#!/usr/bin/env bash
# Kills a private Firebird server (SIGKILL) while zavonte-cli generate stores a timetable on it, brings it back,
# and each time checks that the stored timetable is still one whole run and validates the database
# (gfix -v -full). At the end a sweep is run and the database validated again.
#   kill_server_store.sh BUILD_DIR [KILLS] [FROM_SECONDS] [TO_SECONDS]
# The kill comes at a random moment between FROM and TO seconds after generate starts (default 0.9 to 1.15 s,
# the store of the demo school on this machine).
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
kills=${2:-10}
from=${3:-0.9}
to=${4:-1.15}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap '"$here/firebird_test_server.sh" stop "$dir/fb"; rm -rf "$dir"' EXIT
"$here/firebird_test_server.sh" start "$dir/fb" || exit 1
server=$(cat "$dir/fb/address")
db="$server:$dir/fb/data/GRADE.FDB"
# The school's entry in the server's databases.conf, as README's step 4 adds it (the database keeps its own
# accounts), and the database made as its step 6 makes it, by its owner.
cat >>"$dir/fb/root/databases.conf" <<CONF
$dir/fb/data/GRADE.FDB = $dir/fb/data/GRADE.FDB
{
	SecurityDatabase = $dir/fb/data/GRADE.FDB
}
CONF
export ISC_USER=ZAVONTE_DONO ISC_PASSWORD=Dono-da-escola-1
ZAVONTE_ADMIN_PASSWORD=Chefe-da-escola-1 "$build/bin/zavonte-cli" demo "$server:$dir/fb/data/GRADE.FDB" >/dev/null || exit 1
"$build/bin/zavonte-cli" generate "$db" --mode geminada >/dev/null 2>&1 || exit 1
count() {
    echo "SELECT 'ROWS ' || (SELECT COUNT(*) FROM CABECALHO) || ' ' || (SELECT COUNT(*) FROM CABECALHO_INDIV WHERE SEM_PER = 1) || ' ' || (SELECT COUNT(*) FROM CABECALHO_INDIV WHERE SEM_PER + 0 = 1) FROM RDB\$DATABASE;" |
        isql-fb -q "$db" 2>&1 | sed -n 's/.*ROWS //p' | tr -s ' '
}
whole=$(count)
echo "stored after a whole run (class rows, teacher rows by index, by scan): $whole"
damaged=0
for i in $(seq "$kills"); do
    delay=$(python3 -c "import random; print(round(random.uniform($from, $to), 2))")
    "$build/bin/zavonte-cli" generate "$db" --mode geminada >/dev/null 2>"$dir/err" &
    run=$!
    sleep "$delay"
    "$here/firebird_test_server.sh" kill "$dir/fb"
    wait $run
    status=$?
    "$here/firebird_test_server.sh" resume "$dir/fb" || exit 1
    validation=$(gfix -v -full -n "$db" 2>&1 | grep -E "errors|warnings" | tr -s '\t\n' ' ')
    now=$(count)
    [ -n "$validation" ] && damaged=$((damaged + 1))
    echo "kill $i at ${delay}s: generate exit $status, stored $now$([ "$now" = "$whole" ] || echo ' (changed: a run committed)'); gfix: ${validation:-clean}; $(tail -n 1 "$dir/err" | cut -c 1-70)"
    whole=$now
done
gfix -sweep "$db"
echo "after a sweep: gfix: $(gfix -v -full -n "$db" 2>&1 | grep -E "errors|warnings" | tr -s '\t\n' ' ' || true)"
echo "$damaged of $kills validations reported something before the sweep"
