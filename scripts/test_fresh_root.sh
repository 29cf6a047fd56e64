#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian 12, a minimal root made by debootstrap (as root; needs
# debootstrap, from setup.sh --extras, and the network to Debian's mirror):
#   scripts/test_fresh_root.sh [BASE_ROOT]
# The tracked files of this work tree (and ../shared/data when it is there) are copied into a copy of the base;
# there, as root, scripts/test.sh must install what is missing, build and pass every test, and scripts/run.sh must
# build and start the program, which stays up with its first-start question under Xvfb. BASE_ROOT is made once into
# build/debian12-base without it (the same base as test_package.sh), and copied, so every run starts clean.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "test_fresh_root.sh: needs root (chroot)"
    exit 77
fi
scripts/setup.sh --extras
BASE=${1:-build/debian12-base}
if [ ! -x "$BASE/bin/sh" ]; then
    echo "== debootstrap bookworm into $BASE"
    debootstrap --variant=minbase bookworm "$BASE" http://deb.debian.org/debian >/dev/null
fi
ROOT=$(mktemp -d /var/tmp/zavonte-fresh.XXXXXX)
cleanup() {
    for m in dev/shm dev/pts dev sys proc; do umount -l "$ROOT/$m" 2>/dev/null || true; done
    rm -rf --one-file-system "$ROOT"
}
trap cleanup EXIT
cp -a "$BASE/." "$ROOT/"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
# Services that packages install are not started inside the root (the tests start their own Firebird server).
printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
chmod 755 "$ROOT/usr/sbin/policy-rc.d"
mount -t proc proc "$ROOT/proc"
mount -t sysfs sys "$ROOT/sys"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
mount -t tmpfs shm "$ROOT/dev/shm"

mkdir -p "$ROOT/root/zavonte"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$ROOT/root/zavonte"
if [ -d ../shared/data ]; then
    mkdir -p "$ROOT/root/shared"
    cp -a ../shared/data "$ROOT/root/shared/"
fi
in_root() {
    chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root TERM=dumb \
        bash -c "cd /root/zavonte || exit 1; $1"
}

echo "== scripts/test.sh in a fresh Debian 12"
mkdir -p build
log=$(realpath build)/fresh-root-test.log
status=0
in_root scripts/test.sh >"$log" 2>&1 || status=$?
tail -n 25 "$log"
if [ "$status" -ne 0 ]; then
    echo "test_fresh_root.sh: FAILED: scripts/test.sh exited with $status (the whole output: $log)"
    exit 1
fi

echo "== scripts/run.sh in the same root (Xvfb)"
# The program is stopped with SIGKILL after the look: the Firebird engine takes SIGTERM for itself.
set +e
in_root 'Xvfb :9 -screen 0 1280x1024x24 >/dev/null 2>&1 & x=$!; sleep 2;
    DISPLAY=:9 scripts/run.sh >/tmp/run.log 2>&1 & r=$!;
    for _ in $(seq 150); do case $(readlink /proc/$r/exe) in */zavonte) break ;; esac; sleep 2; done; sleep 8;
    case $(readlink /proc/$r/exe) in */zavonte) alive=0 ;; *) alive=1 ;; esac;
    kill -9 $r; kill $x; wait 2>/dev/null; exit $alive'
status=$?
set -e
if [ "$status" -ne 0 ]; then
    tail -n 20 "$ROOT/tmp/run.log"
    echo "test_fresh_root.sh: FAILED: scripts/run.sh did not start the program"
    exit 1
fi
echo "test_fresh_root.sh: PASSED"
