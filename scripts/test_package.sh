#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root and starts it there (as root; needs debootstrap, from
# setup.sh --extras, and the network to Debian's mirror):
#   scripts/test_package.sh [BASE_ROOT]
# BASE_ROOT is a minimal Debian 12 made by debootstrap; without it one is made once into build/debian12-base.
# The base is copied, so every run starts clean. In the copy: apt-get install ./zavonte_*.deb, then an ordinary
# user creates the sample school with zavonte-cli, generates and publishes it, the program starts (Xvfb) and stays
# up with the login window, and its files land in ~/.local/share/zavonte and ~/.config/zavonte, not in /usr/bin;
# removing and purging the package leaves them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "test_package.sh: needs root (chroot)"
    exit 77
fi
scripts/setup.sh --extras
DEB=$(scripts/package.sh | tail -1)
BASE=${1:-build/debian12-base}
if [ ! -x "$BASE/bin/sh" ]; then
    echo "== debootstrap bookworm into $BASE"
    debootstrap --variant=minbase bookworm "$BASE" http://deb.debian.org/debian >/dev/null
fi
ROOT=$(mktemp -d /var/tmp/zavonte-root.XXXXXX)
cleanup() {
    for m in proc sys dev/pts dev; do umount -l "$ROOT/$m" 2>/dev/null || true; done
    rm -rf --one-file-system "$ROOT"
}
trap cleanup EXIT
cp -a "$BASE/." "$ROOT/"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount -t proc proc "$ROOT/proc"
mount -t sysfs sys "$ROOT/sys"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
cp "$DEB" "$ROOT/tmp/"
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root "$@"; }

echo "== apt-get install ./$(basename "$DEB")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$DEB")" >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils >/dev/null
in_root dpkg -s zavonte | grep -E '^(Status|Version|Depends):'
in_root useradd -m professor

as_user() {
    chroot "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/home/professor USER=professor \
        XDG_RUNTIME_DIR=/tmp/professor-run setpriv --reuid=professor --regid=professor --init-groups "$@"
}
in_root install -d -o professor -g professor -m 700 /tmp/professor-run

echo "== zavonte-cli as the user professor"
as_user mkdir -p /home/professor/.local/share/zavonte
as_user zavonte-cli demo /home/professor/.local/share/zavonte/GRADE.FDB
as_user zavonte-cli generate /home/professor/.local/share/zavonte/GRADE.FDB --mode geminada 2>/dev/null | tail -c 200
echo
as_user zavonte-cli publish /home/professor/.local/share/zavonte/GRADE.FDB --period 1 --year "$(date +%Y)" \
    -o /home/professor/grade
test -f "$ROOT/home/professor/grade/index.html"

echo "== zavonte starts (Xvfb) and shows its login window"
# The Firebird engine takes SIGTERM for itself: the program is stopped with SIGKILL after the look.
set +e
as_user sh -c 'Xvfb :7 -screen 0 1280x1024x24 >/dev/null 2>&1 & x=$!; sleep 2;
    DISPLAY=:7 zavonte & z=$!; sleep 8;
    DISPLAY=:7 xwininfo -root -tree | grep -E "\"(Autenticação|Zavonte)\"" > /tmp/professor-run/windows;
    kill -0 $z; alive=$?; kill -9 $z; kill $x; exit $alive'
status=$?
set -e
cat "$ROOT/tmp/professor-run/windows"
if [ "$status" -ne 0 ] || ! grep -q '"Autenticação' "$ROOT/tmp/professor-run/windows"; then
    echo "test_package.sh: FAILED: zavonte did not stay up with its login window"
    exit 1
fi
ls -la "$ROOT/home/professor/.local/share/zavonte" "$ROOT/home/professor/.config/zavonte"
test -d "$ROOT/home/professor/.local/share/zavonte/backup"
test ! -e "$ROOT/usr/bin/GRADE.FDB"
test ! -e "$ROOT/usr/bin/backup"

echo "== apt-get remove --purge zavonte keeps the user's data"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq zavonte >/dev/null
test ! -e "$ROOT/usr/bin/zavonte"
test -f "$ROOT/home/professor/.local/share/zavonte/GRADE.FDB"
echo "test_package.sh: PASSED"
