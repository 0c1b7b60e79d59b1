#!/usr/bin/env bash
# Builds the .deb (scripts/package-test.sh [build-dir]), checks its desktop and AppStream
# files, runs lintian on it (any error or warning fails), installs it on this machine,
# opens its manual page and starts the installed program once (offscreen): it must come
# up, close on SIGTERM and keep its settings in the per-user configuration folder, as an
# installed program does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package
sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
appstreamcli validate --no-net --pedantic data/org.example.BriskoTimer.metainfo.xml
desktop-file-validate data/org.example.BriskoTimer.desktop

# An existing build (CI passes the test build) saves building the program again.
build=${1:-build-package}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISKO_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target brisko-timer brisko-timer-sound --parallel "$(nproc)"
rm -f "$build"/brisko-timer_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brisko-timer_*.deb | head -n1)
echo "package: $deb"
dpkg-deb --field "$deb" Depends
# Info tags are shown for the record; errors and warnings fail. A tag that does not apply
# is silenced only by an override that says why, shipped in the package as
# usr/share/lintian/overrides/brisko-timer.
lintian --fail-on error,warning --display-info "$deb"
# Reinstalled: an earlier build of the same version must not stand in for this one.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --reinstall "./$deb" >/dev/null

test -x /usr/bin/brisko-timer
# The sound program where the timer looks for it from /usr/bin.
test -x /usr/libexec/brisko-timer/brisko-timer-sound
# The loader looks for the timer's libraries only where the system keeps them: not beside
# the program, and not in the folder it is started from.
for program in "$build"/src/app/brisko-timer{,-sound} /usr/bin/brisko-timer \
               /usr/libexec/brisko-timer/brisko-timer-sound; do
    dynamic=$(readelf -d "$program")
    grep -q '(NEEDED)' <<<"$dynamic"
    if grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
        echo "$program carries a library search path" >&2
        exit 1
    fi
done
test -f /usr/share/applications/org.example.BriskoTimer.desktop
test -f /usr/share/metainfo/org.example.BriskoTimer.metainfo.xml
test -f /usr/share/icons/hicolor/48x48/apps/org.example.BriskoTimer.png
/usr/bin/brisko-timer --version
manual=$(man -P cat brisko-timer)      # the page is found and renders
grep -q 'Remind me later!' <<<"$manual"

home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen
/usr/bin/brisko-timer -t5 >/dev/null 2>&1 &
pid=$!
sleep 2
kill -0 "$pid"          # it is up and running
kill -TERM "$pid"
wait "$pid"             # and closes cleanly on SIGTERM
test -f "$home/.config/Brisko-Timer/Brisko-Timer.ini"
test ! -e /usr/bin/Brisko-Timer.ini
rm -rf "$home"
echo "package: 1 passed, 0 failed"
