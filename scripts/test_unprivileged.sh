#!/usr/bin/env bash
# Runs the program's start-up and the command-line tool as an ordinary user, the way a school's secretary runs
# them: embedded Firebird must work even when /tmp/firebird already belongs to root.
#   test_unprivileged.sh BUILD_DIR
# Exits 77 (skipped) when not run as root, since only root can create and become the test user.
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
user=zavonte-test
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: cannot switch to an ordinary user; skipped"
    exit 77
fi
if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/sh "$user"
fi
# The situation that locks ordinary users out unless the program picks its own lock folder.
mkdir -p /tmp/firebird
chmod 0770 /tmp/firebird

work=$(mktemp -d /tmp/zavonte-unprivileged.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The build may lie where the user cannot reach (a clone under /root): the user runs copies of the programs.
mkdir "$work/bin"
cp "$build/bin/zavonte-cli" "$build/bin/app_start_up_test" "$work/bin/"
chown -R "$user" "$work"
as_user() {
    runuser -u "$user" -- env -u FIREBIRD_LOCK -u XDG_RUNTIME_DIR HOME="$(getent passwd "$user" | cut -d: -f6)" \
        QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 TMPDIR="$work" "$@"
}

as_user "$work/bin/zavonte-cli" init "$work/GRADE.FDB"
as_user "$work/bin/zavonte-cli" synth "$work/school.json" --classes 4 >/dev/null
as_user "$work/bin/zavonte-cli" import "$work/GRADE.FDB" "$work/school.json" >/dev/null
as_user "$work/bin/zavonte-cli" generate "$work/GRADE.FDB" --mode geminada >/dev/null
as_user "$work/bin/zavonte-cli" demo "$work/DEMO.FDB" >/dev/null
# A database the user may only read still exports, and stays as it was.
chmod 0444 "$work/GRADE.FDB"
before=$(sha256sum <"$work/GRADE.FDB")
as_user "$work/bin/zavonte-cli" export "$work/GRADE.FDB" --period 1 --year "$(date +%Y)" --report complete \
    --format pdf -o "$work/grade.pdf" >/dev/null
test -s "$work/grade.pdf"
if [ "$(sha256sum <"$work/GRADE.FDB")" != "$before" ]; then
    echo "export changed the read-only database"
    exit 1
fi
as_user "$work/bin/app_start_up_test" start_makesTheBackupAndOpensTheMainWindow
echo "ordinary user: all steps passed"
