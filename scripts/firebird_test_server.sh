#!/usr/bin/env bash
# A private Firebird server for the tests: own configuration, security database and lock folder in a temporary
# folder, listening on a free loopback port. It never touches the system's Firebird service. It is set up as the
# README sets a school's server up: databases only in DIR/data (DatabaseAccess Restrict), its own security
# database refused to remote clients, and each school's accounts in the school's database itself (the tests
# add a databases.conf entry per school, under DIR/root/databases.conf.lock).
#   firebird_test_server.sh start DIR   -> writes DIR/address ("127.0.0.1/PORT") and DIR/pid
#   firebird_test_server.sh stop DIR
#   firebird_test_server.sh kill DIR     -> SIGKILL, as a crash would (the folder stays)
#   firebird_test_server.sh resume DIR   -> the same server again, same port and databases
# ZAVONTE_TEST_SERVER_WIRECRYPT and ZAVONTE_TEST_SERVER_AUTH change the server's WireCrypt and AuthServer, for the
# tests of servers that the program must refuse.
set -euo pipefail

action=${1:?start or stop}
dir=${2:?folder}
root=/usr/lib/x86_64-linux-gnu/firebird/3.0
password=${ZAVONTE_TEST_SERVER_PASSWORD:-kelpstone}

stop_server() {
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
}

if [ "$action" = stop ]; then
    stop_server
    exit 0
fi

wait_for_port() {
    for _ in $(seq 100); do
        if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $1), 0.2)" 2>/dev/null; then
            echo "127.0.0.1/$1" >"$dir/address"
            return 0
        fi
        sleep 0.1
    done
    echo "the test server did not start; see $dir/server.log" >&2
    stop_server
    return 1
}

if [ "$action" = kill ]; then
    kill -9 "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
    exit 0
fi
if [ "$action" = resume ]; then
    port=$(sed -n 's/^RemoteServicePort = //p' "$dir/root/firebird.conf")
    FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" /usr/sbin/firebird >>"$dir/server.log" 2>&1 &
    echo $! >"$dir/pid"
    wait_for_port "$port"
    exit $?
fi

if [ ! -x /usr/sbin/firebird ]; then
    echo "firebird3.0-server is not installed" >&2
    exit 1
fi

stop_server
rm -rf "$dir"
mkdir -p "$dir/root" "$dir/lock" "$dir/data"
for entry in "$root"/*; do
    name=$(basename "$entry")
    case "$name" in firebird.conf | databases.conf | security3.fdb) ;; *) ln -s "$entry" "$dir/root/$name" ;; esac
done
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$dir/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $dir/root/security3.fdb
AuthServer = ${ZAVONTE_TEST_SERVER_AUTH:-Srp256}
UserManager = Srp
WireCrypt = ${ZAVONTE_TEST_SERVER_WIRECRYPT:-Required}
DatabaseAccess = Restrict $dir/data
CONF
cat >"$dir/root/databases.conf" <<CONF
security.db = $dir/root/security3.fdb
{
	RemoteAccess = false
}
CONF

export FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock"
# A new security database holding SYSDBA with the test password.
isql-fb -q >/dev/null <<SQL
CREATE DATABASE '$dir/root/security3.fdb' USER 'SYSDBA';
SQL
isql-fb -q -user SYSDBA "$dir/root/security3.fdb" >/dev/null <<SQL
CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp;
COMMIT;
SQL

/usr/sbin/firebird >"$dir/server.log" 2>&1 &
echo $! >"$dir/pid"
wait_for_port "$port"
