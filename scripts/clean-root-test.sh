#!/usr/bin/env bash
# Runs ./test.sh as a newcomer would: in a fresh Debian 12 root made with debootstrap,
# holding only git, ca-certificates and sudo, on a clone of this repository's HEAD.
# Needs root (debootstrap, chroot, mounts) and the network to a Debian mirror: the one
# this machine's apt sources name for bookworm's main, or DEBIAN_MIRROR.
#   scripts/clean-root-test.sh [root-dir] [-- ./test.sh arguments]
# Prints how long each part took; the root is kept for a second run (pass it again to
# time a run with the packages already in place), and removed with `rm -rf` after
# `umount -R root-dir/proc root-dir/sys root-dir/dev` should a run be cut short.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-/var/tmp/brisko-clean-root}
shift || true
[[ "${1:-}" == "--" ]] && shift

# The mirror this machine's apt takes bookworm's main from: a one-line entry in
# sources.list ("deb URI bookworm main ...") or a deb822 paragraph in a .sources file.
apt_mirror() {
    local lists=() sources=()
    [[ -f /etc/apt/sources.list ]] && lists+=(/etc/apt/sources.list)
    lists+=(/etc/apt/sources.list.d/*.list)
    sources=(/etc/apt/sources.list.d/*.sources)
    awk '{ line = $0; sub(/^[ \t]+/, "", line); sub(/\[[^]]*\][ \t]*/, "", line); n = split(line, f, /[ \t]+/)
           if (f[1] == "deb" && f[3] == "bookworm") for (c = 4; c <= n; c++) if (f[c] == "main") { print f[2]; exit } }' \
        "${lists[@]}" 2>/dev/null | head -n1 | grep . && return 0
    awk 'BEGIN { RS = ""; FS = "\n" }
         { types = uris = suites = components = ""
           for (n = 1; n <= NF; n++) {
               split($n, kv, /:[ \t]*/)
               if (kv[1] == "Types") types = substr($n, length(kv[1]) + 2)
               if (kv[1] == "URIs") uris = substr($n, length(kv[1]) + 2)
               if (kv[1] == "Suites") suites = substr($n, length(kv[1]) + 2)
               if (kv[1] == "Components") components = substr($n, length(kv[1]) + 2)
           }
           if (types ~ /(^|[ \t])deb([ \t]|$)/ && suites ~ /(^|[ \t])bookworm([ \t]|$)/ &&
               components ~ /(^|[ \t])main([ \t]|$)/) { split(uris, u, /[ \t]+/); for (k in u) if (u[k] != "") { print u[k]; exit } } }' \
        "${sources[@]}" 2>/dev/null | head -n1 | grep .
}
mirror=${DEBIAN_MIRROR:-$(apt_mirror)} || true
if [[ -z "$mirror" ]]; then
    echo "no apt source for bookworm's main on this machine: name a mirror in DEBIAN_MIRROR" >&2
    exit 1
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "scripts/clean-root-test.sh needs root (debootstrap and chroot)" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap >/dev/null
fi

started=$SECONDS
if [[ ! -x "$root/usr/bin/git" ]]; then
    echo "==> debootstrap bookworm into $root"
    debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$root" "$mirror" \
        >"$root.debootstrap.log" 2>&1 || { tail -n 30 "$root.debootstrap.log"; exit 1; }
    echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
    echo "    done in $((SECONDS - started))s"
fi

unmount() {
    for dir in dev/pts dev/shm dev proc sys; do
        mountpoint -q "$root/$dir" && umount -l "$root/$dir"
    done
}
trap unmount EXIT
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666 2>/dev/null || true
mount -t tmpfs shm "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# A clone of what is committed here, as CI clones main.
rm -rf "$root/root/timer"
git clone -q "$here" "$root/root/timer"
echo "==> ./test.sh $* in the clean root"
run_started=$SECONDS
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    bash -c 'cd /root/timer && ./test.sh "$@"' test.sh "$@" || status=$?
echo "==> ./test.sh ended with status $status after $((SECONDS - run_started))s"
exit "$status"
