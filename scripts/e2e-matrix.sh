#!/usr/bin/env bash
# Runs the end-to-end scripts under the desktops people use besides openbox (which
# ./test.sh covers): XFCE's xfwm4, KDE's kwin_x11 and GNOME's mutter on X11 with no
# notification area, and the Wayland sessions of KWin, mutter and weston through
# XWayland. Installs their window managers first. Prints a table, and fails when any
# script fails or skips itself whole: each runs once, and a failure that comes now and
# then is a fault to find, not one to run again. Two desktops run at a time. Every
# script's log is kept, in E2E_MATRIX_LOGS (build-logs/e2e-matrix/ and the time).
#   scripts/e2e-matrix.sh build-tests
#   E2E_MATRIX_DESKTOPS="xfwm4 mutter_x11" scripts/e2e-matrix.sh build-tests
set -uo pipefail
cd "$(dirname "$0")/.." || exit
build=${1:-build-tests}
binary=$(readlink -f "$build/src/app/brisko-timer")
[[ -x "$binary" ]] || { echo "no $build/src/app/brisko-timer: build first"; exit 2; }

scripts/deps.sh --desktops || exit

# Which scripts say something under each desktop: the window handling and the pointer
# everywhere, the tray where there is one, a desktop with no notification area under
# mutter, and the ways a session ends under a second window manager. In the
# Wayland sessions the X desktop scripts run on XWayland, KWin's tray a StatusNotifier
# host as Plasma's.
declare -A scripts=(
    [openbox]="e2e e2e_desktop e2e_notray e2e_input"
    [xfwm4]="e2e e2e_desktop e2e_compositor e2e_input e2e_session"
    [kwin_x11]="e2e e2e_desktop e2e_compositor e2e_input"
    [mutter_x11]="e2e e2e_notray e2e_compositor e2e_input"
    [kwin_wayland]="e2e_compositor e2e_wayland e2e e2e_desktop e2e_input"
    [mutter_wayland]="e2e_compositor e2e_wayland e2e e2e_notray e2e_input"
    [weston]="e2e_compositor e2e_wayland"
)
desktops=${E2E_MATRIX_DESKTOPS:-xfwm4 kwin_x11 mutter_x11 kwin_wayland mutter_wayland weston}

logs=${E2E_MATRIX_LOGS:-build-logs/e2e-matrix/$(date -u +%Y%m%d-%H%M%S)}
mkdir -p "$logs" || exit
logs=$(readlink -f "$logs")
echo "matrix logs: $logs"

# One script under one desktop; its table row goes to a file of its own.
run_cell() { # desktop, script
    local desktop=$1 script=$2 log="$logs/$2-$1.log" begun=$SECONDS status result skips
    E2E_DESKTOP=$desktop timeout 300 "tests/e2e/$script.sh" "$binary" >"$log" 2>&1
    status=$?
    skips=$(grep -c '^SKIP' "$log")
    if ((status == 0)); then
        result="pass"; ((skips > 0)) && result="pass, $skips skipped"
    elif ((status == 77)); then
        # The matrix installed what every script needs: a script that skips itself here
        # has lost something it must have.
        result="FAIL (skipped whole)"
    elif ((status == 124)); then
        result="FAIL (timed out)"
    else
        result="FAIL"
    fi
    printf '%-14s %-16s %-36s %4ss\n' "$script" "$desktop" "$result" "$((SECONDS - begun))" >"$log.row"
}

# The scripts spend most of their time waiting for windows, so two desktops at a time
# take little more than one: each in a lane of its own, with X servers, sessions and
# buses of their own. E2E_MATRIX_LANES=1 runs one desktop after another.
lanes=${E2E_MATRIX_LANES:-2}
run_lane() { # lane number
    local i=0 desktop script
    for desktop in $desktops; do
        if ((i++ % lanes == $1)); then
            for script in ${E2E_MATRIX_SCRIPTS:-${scripts[$desktop]}}; do
                run_cell "$desktop" "$script"
            done
        fi
    done
}
started=$SECONDS
lane_pids=()
for ((lane = 0; lane < lanes; lane++)); do
    run_lane "$lane" & lane_pids+=($!)
done
wait "${lane_pids[@]}"

failures=0
for desktop in $desktops; do
    for script in ${E2E_MATRIX_SCRIPTS:-${scripts[$desktop]}}; do
        log="$logs/$script-$desktop.log"
        if [[ ! -s "$log.row" ]] || grep -q ' FAIL ' "$log.row"; then
            failures=$((failures + 1))
            echo "---- $script under $desktop ----"
            grep -E '^(FAIL|SKIP)' "$log"; tail -n 15 "$log"
        fi
        grep '^SKIP' "$log" | sed "s/^/    $desktop: /"
    done
done
printf '\n%-14s %-16s %-36s %5s\n' script desktop result time
for desktop in $desktops; do
    for script in ${E2E_MATRIX_SCRIPTS:-${scripts[$desktop]}}; do
        cat "$logs/$script-$desktop.log.row" 2>/dev/null || printf '%-14s %-16s %-36s\n' "$script" "$desktop" "FAIL (no result)"
    done
done
echo "matrix: $((SECONDS - started)) s in $lanes lanes, $failures failed"
((failures == 0))
