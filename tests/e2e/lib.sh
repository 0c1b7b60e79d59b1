# Shared by the end-to-end scripts: a desktop (an X server with a window manager and,
# unless E2E_NO_TRAY=1, tint2's notification area; or a Wayland session with XWayland),
# a null PulseAudio sink, a copy of the program in a folder of its own, and small helpers
# to drive it and read it back.
#   source "$(dirname "$0")/lib.sh" path/to/brisko-timer
# E2E_DESKTOP picks the desktop: openbox (the default), xfwm4, kwin_x11, mutter_x11 (no
# notification area, as stock GNOME), or the Wayland sessions kwin_wayland,
# mutter_wayland and weston.
set -uo pipefail

# xwininfo and xprop ask for a click on a window when they are named none, and wait for
# it: a probe of an empty window id (a timer that never came up) fails at once instead.
# Exported, so that the probes inside `bash -c` are kept in bounds too.
_names_a_window() {
    while (($#)); do
        case $1 in
            -root | -name) return 0 ;;
            -id) [[ -n "${2:-}" ]] && return 0; echo "(no window id to probe)" >&2; return 1 ;;
        esac
        shift
    done
    echo "(a probe that names no window would wait for a click)" >&2
    return 1
}
xwininfo() { _names_a_window "$@" && command xwininfo "$@"; }
xprop() { _names_a_window "$@" && command xprop "$@"; }
export -f _names_a_window xwininfo xprop

binary=$(readlink -f "$1")
desktop=${E2E_DESKTOP:-openbox}
work=$(mktemp -d)
passed=0
failed=0
skipped=0
pids=()
timer_pid=
wm_pid=
tray_pid=

cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # Bounded: a process that ignores TERM is killed, never waited for without end.
    for _ in $(seq 50); do
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && break; pid=; done
        [[ -z "$pid" ]] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    if ((failed > 0)); then
        [[ -s "$work/timer.log" ]] && { echo "---- timer.log ----"; tail -n 40 "$work/timer.log"; }
        [[ -s "$work/wm.log" ]] && { echo "---- the window manager's log ----"; tail -n 20 "$work/wm.log"; }
        # What the window manager last did to the watched window, for the failed check's story.
        if [[ -s "$work/states.log" ]]; then
            echo "---- states of the watched window ----"; tail -n 20 "$work/states.log"
            echo "---- its structure events ----"; grep -v '^$' "$work/structure.log" | tail -n 30
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT

check() { # name, command...
    local name=$1; shift
    if "$@"; then
        echo "PASS: $name"; passed=$((passed + 1))
    else
        echo "FAIL: $name"; failed=$((failed + 1))
    fi
}

# A check that the named desktops' policy forbids: skipped there, run everywhere else.
# The name says what the policy is, e.g. "a client cannot raise itself".
#   check_unless "kwin_wayland mutter_wayland" "policy" "name" command...
check_unless() { # desktops, policy, name, command...
    local desktops=$1 policy=$2 name=$3; shift 3
    if on_desktop $desktops; then
        skip_check "$name (policy on $desktop: $policy)"
    else
        check "$name" "$@"
    fi
}
# A check that cannot run here; it counts in the summary.
skip_check() { # what, and why
    echo "SKIP: $1"; skipped=$((skipped + 1))
}
# The whole script cannot run here: ctest shows it as skipped (SKIP_RETURN_CODE 77), not
# as passed.
skip_script() { # why
    echo "SKIP: $1"
    echo "$passed passed, $failed failed, skipped whole ($desktop)"
    exit 77
}
on_desktop() { local d; for d in "$@"; do [[ "$d" == "$desktop" ]] && return 0; done; return 1; }

wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# The program under test was built with the sanitizers (scripts/sanitize.sh): every
# report they wrote, in any timer started, fails the script.
no_sanitizer_report() {
    ! grep -E 'Sanitizer|runtime error:|ASan runtime' "$work/timer.log"
}
finish() {
    [[ -n "${E2E_SANITIZED:-}" ]] && check "the sanitizers reported nothing in the timer's log" no_sanitizer_report
    echo "$passed passed, $failed failed, $skipped skipped ($desktop)"
    ((failed == 0))
}

# The name the window manager gives itself on its _NET_SUPPORTING_WM_CHECK window.
wm_name() {
    local check_window
    check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
    [[ -n "$check_window" ]] && xprop -id "$check_window" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"$/\1/p'
}
# A window manager that died leaves its check window's name behind: the process must
# live too.
wm_up() { kill -0 "$wm_pid" 2>/dev/null && [[ "$(wm_name)" == "$wm_expected_name" ]]; }

# How a window manager that went away ended, for the story of a later failure.
wm_obituary() {
    local status=0
    if kill -0 "$wm_pid" 2>/dev/null; then
        echo "    it runs, but the screen names \"$(wm_name)\" as its window manager"
    else
        wait "$wm_pid" 2>/dev/null || status=$?
        echo "    it ended with status $status$( ((status > 128)) && echo " (signal $(kill -l $((status - 128))))")"
    fi
    tail -n 20 "$work/wm.log" | sed 's/^/    wm.log: /'
}

start_x_server() {
    # The server picks a free display itself and writes its number when it accepts
    # connections; without -noreset it would reset when its first client leaves, and a
    # window manager connecting just then finds no display.
    local tries
    for tries in 1 2 3; do
        : >"$work/displayfd"
        Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
            3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 10 grep -q '[0-9]' "$work/displayfd"; then
            export DISPLAY=:$(tr -dc '0-9' <"$work/displayfd")
            if wait_for 10 xdpyinfo >/dev/null 2>&1; then
                pids+=("$xvfb_pid")
                return 0
            fi
        fi
        kill -KILL "$xvfb_pid" 2>/dev/null
    done
    return 1
}

start_window_manager() {
    local command=() tries
    case $desktop in
        openbox) command=(openbox); wm_expected_name=Openbox ;;
        xfwm4) command=(xfwm4); wm_expected_name=Xfwm4 ;;
        kwin_x11) command=(kwin_x11); wm_expected_name=KWin ;;
        mutter_x11) command=(mutter --x11); wm_expected_name=Mutter ;;
    esac
    for tries in 1 2 3; do
        "${command[@]}" >>"$work/wm.log" 2>&1 & wm_pid=$!
        pids+=("$wm_pid")
        wait_for 20 wm_up && return 0
        echo "(the window manager did not come up; starting it again)"
        kill -KILL "$wm_pid" 2>/dev/null
    done
    return 1
}

xtool_py="$(dirname "${BASH_SOURCE[0]}")/xtool.py"
xtool() { /usr/bin/python3 "$xtool_py" "$@"; }
# Whether tint2 is up and holds the notification area of screen 0.
tray_up() {
    kill -0 "$tray_pid" 2>/dev/null && [[ "$(xtool owner _NET_SYSTEM_TRAY_S0 2>/dev/null)" != 0x0 ]]
}
start_tray() {
    cat >"$work/tint2rc" <<'RC'
panel_items = TS
panel_position = bottom center horizontal
panel_size = 100% 30
systray_icon_size = 24
RC
    local tries
    for tries in 1 2 3; do
        tint2 -c "$work/tint2rc" >>"$work/tint2.log" 2>&1 & tray_pid=$!
        pids+=("$tray_pid")
        wait_for 10 tray_up && return 0
        echo "(the notification area did not come up; starting it again)"
        kill -KILL "$tray_pid" 2>/dev/null
    done
    return 1
}

# A notification area of StatusNotifier items, as Plasma's panel on Wayland: Qt puts its
# icon there once a host is on the session bus when the program starts. sni_items lists
# the items registered, "bus-name path" a line.
sni_items=
start_status_notifier_host() {
    sni_items="$work/sni.items"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/statusnotifier.py" "$sni_items" & tray_pid=$!
    pids+=("$tray_pid")
    wait_for 10 test -e "$sni_items"
}
# The newest item, as "bus-name path".
sni_item() { tail -n1 "$sni_items" 2>/dev/null; }
sni_property() { # name
    local service path
    read -r service path < <(sni_item) && [[ -n "$service" ]] &&
        gdbus call --session --dest "$service" --object-path "$path" \
            --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1" 2>/dev/null
}
# A click on the item as the panel gives it, at the pointer: 1 is Activate, 3 ContextMenu.
sni_click() { # button
    local service path method=Activate x y
    [[ "$1" == 3 ]] && method=ContextMenu
    read -r service path < <(sni_item) && [[ -n "$service" ]] || return 1
    read -r x y < <(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p')
    gdbus call --session --dest "$service" --object-path "$path" \
        --method "org.kde.StatusNotifierItem.$method" "${x:-0}" "${y:-0}" >/dev/null
}
# The timer's icon is in the notification area: tint2's, or the StatusNotifier host's.
tray_shows_icon() {
    if [[ -n "$sni_items" ]]; then
        sni_property Id | grep -q 'Brisko-Timer' && ! sni_property Status | grep -q Passive
    else
        xwininfo -root -tree | grep -A20 '"tint2"' | grep -q 'Brisko-Timer'
    fi
}

case $desktop in
    openbox | xfwm4 | kwin_x11 | mutter_x11)
        start_x_server || { echo "FAIL: no X server"; exit 1; }
        # KWin and mutter ask the session bus for their settings.
        eval "$(dbus-launch --sh-syntax)"; pids+=("$DBUS_SESSION_BUS_PID")
        start_window_manager || { echo "FAIL: $desktop did not start"; tail -n 20 "$work/wm.log"; exit 1; }
        # Stock GNOME has no notification area.
        [[ "$desktop" == mutter_x11 ]] && export E2E_NO_TRAY=1
        if [[ "${E2E_NO_TRAY:-0}" != 1 ]]; then
            start_tray || { echo "FAIL: no notification area"; exit 1; }
        fi
        xsetroot -solid '#00ff00'
        # A compositing window manager paints its own backdrop over the root window: a
        # desktop window of the same green is what shows around the timer there.
        if [[ "$desktop" != openbox ]]; then
            /usr/bin/python3 "$xtool_py" backdrop '#00ff00' >/dev/null & pids+=($!)
            wait_for 10 bash -c "xdotool search --onlyvisible --name '^e2e backdrop\$' >/dev/null 2>&1" \
                || { echo "FAIL: no backdrop"; exit 1; }
        fi
        ;;
    kwin_wayland | mutter_wayland | weston)
        sessions="$(dirname "${BASH_SOURCE[0]}")/wayland_sessions.sh"
        if [[ ! -f "$sessions" ]]; then
            skip_script "no Wayland sessions here ($desktop)"
        fi
        source "$sessions"
        start_wayland_session "$desktop" || { echo "FAIL: the $desktop session did not come up"; exit 1; }
        # Stock GNOME has no notification area; Plasma's takes StatusNotifier items.
        [[ "$desktop" == mutter_wayland ]] && export E2E_NO_TRAY=1
        if [[ "$desktop" == kwin_wayland && "${E2E_NO_TRAY:-0}" != 1 ]]; then
            start_status_notifier_host || { echo "FAIL: no notification area"; exit 1; }
        fi
        if on_desktop kwin_wayland mutter_wayland; then
            # The pointer and the keys reach the compositor through the X server it is
            # nested in, as a person's do; windows and their states are read on XWayland.
            xdotool() {
                case $1 in
                    mousemove | mousemove_relative | mousedown | mouseup | click | key | keydown | keyup | type | getmouselocation)
                        DISPLAY=$outer_display command xdotool "$@" ;;
                    *) command xdotool "$@" ;;
                esac
            }
            # Neither draws a desktop of its own: a desktop window of the same green.
            /usr/bin/python3 "$xtool_py" backdrop '#00ff00' >/dev/null & pids+=($!)
            wait_for 10 bash -c "xdotool search --onlyvisible --name '^e2e backdrop\$' >/dev/null 2>&1" \
                || { echo "FAIL: no backdrop"; exit 1; }
        fi
        ;;
    *) echo "unknown E2E_DESKTOP: $desktop"; exit 2 ;;
esac
has_tray() { [[ "${E2E_NO_TRAY:-0}" != 1 ]] && [[ -n "$tray_pid" ]]; }

# Pulse with a null sink, so the real player has somewhere to play.
# A Wayland session keeps the runtime folder it made: its sockets are there.
if ! on_desktop kwin_wayland mutter_wayland weston || [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$work/runtime"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
fi
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
have_pulse=0
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-native-protocol-unix" -L "module-null-sink sink_name=e2e" \
        >"$work/pulse.log" 2>&1 & pids+=($!)
    wait_for 10 pactl info >/dev/null 2>&1 && have_pulse=1
fi

app="$work/app"
mkdir -p "$app"
cp "$binary" "$app/brisko-timer"
settings="$app/Brisko-Timer.ini"
window=

# A settings file that places the timer at 300, 200, so that no info window opens.
place_timer() { printf '%s\r\n300\r\n200\r\n\r\n\r\n' "${1:-}" >"$settings"; }

# Extra environment for the timer (LD_PRELOAD of libfaketime, say) goes in timer_env.
timer_env=()
# A clock the script sets: libfaketime reads the time from a file at every call, and it
# stands still until set_clock moves it. An alarm due at once undoes a minimising within
# a tick, sooner than a busy machine may read the window's state.
clock_file=$work/clock
steered_clock=(TZ=UTC LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
               "FAKETIME_TIMESTAMP_FILE=$clock_file" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1)
# Replaced whole, never read half written.
set_clock() { printf '%s\n' "$1" >"$clock_file.new" && mv -f "$clock_file.new" "$clock_file"; }
# A one-minute timer on the steered clock, standing still; alarm_due moves the clock past
# the end of the minute.
start_steered_timer() {
    local plain=("${timer_env[@]}") status=0
    set_clock "2024-03-05 10:20:30"
    timer_env+=("${steered_clock[@]}")
    start_timer -t1 || status=$?
    timer_env=("${plain[@]}")
    return "$status"
}
alarm_due() { set_clock "2024-03-05 10:21:40"; }

start_timer() {
    # A window manager that went away would leave the rest of the checks on a bare server.
    if [[ -n "$wm_pid" ]] && ! wm_up; then
        echo "(the window manager is gone; starting it again)"
        wm_obituary
        start_window_manager || { echo "FAIL: $desktop did not start again"; exit 1; }
    fi
    (cd "$app" && exec env "${timer_env[@]}" ./brisko-timer "$@" >>"$work/timer.log" 2>&1) & timer_pid=$!
    pids+=("$timer_pid")
    window=
    # Every check after it would be about no window, and wait its time for nothing: the
    # script ends here, with the logs.
    if ! wait_for "${timer_start_seconds:-10}" find_main_window; then
        echo "FAIL: the timer's window came up (started with: ${*:-no parameters})"
        failed=$((failed + 1))
        finish
        exit 1
    fi
    # Mapped on XWayland is not yet on the screen: a click before KWin or mutter has drawn
    # the window goes to the desktop. The skin at its middle shows once it is drawn.
    if [[ -n "${outer_display:-}" ]] && on_desktop kwin_wayland mutter_wayland; then
        local x y
        read -r x y < <(window_pos)
        wait_for 10 drawn_at $((x + 94)) $((y + 120))
    fi
}

# The tray icon's window carries the same name: the main window is the 188 x 242 one,
# once it is on the screen (a click before that would go to the desktop).
find_main_window() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$timer_pid" --name '^MP3 Brisko Timer$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 188'; then
            window=$w
            return 0
        fi
    done
    return 1
}

window_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null; }
# Where window $1 is on the screen, as "x y"; no window has no place, and fails.
position_of() {
    local at
    at=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x" "y}')
    [[ "$at" =~ ^-?[0-9]+\ -?[0-9]+$ ]] && echo "$at"
}
window_pos() { position_of "$window"; }
# What the screen shows: in a nested Wayland session, what the compositor drew.
# As #RRGGBB; a screen that could not be read fails, and prints nothing.
pixel_at() {
    DISPLAY=${outer_display:-$DISPLAY} import -window root -depth 8 -crop "1x1+$1+$2" txt:- 2>/dev/null |
        tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1 | grep .
}
# The desktop's green, also under the shadow a compositing window manager casts around
# a shaped window (mutter's darkens it to #00CC00).
desktop_green() { # colour
    [[ "$1" =~ ^#([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})$ ]] || return 1
    ((16#${BASH_REMATCH[1]} < 0x30 && 16#${BASH_REMATCH[2]} > 0x90 && 16#${BASH_REMATCH[3]} < 0x30))
}
shows_desktop_at() { # x, y
    local colour; colour=$(pixel_at "$1" "$2") && desktop_green "$colour"
}
# Something other than the desktop is drawn there, read from the screen: a window mapped
# a moment ago is on the screen only once the compositor has drawn it, and a click before
# that would go to the desktop.
drawn_at() { # x, y
    local colour; colour=$(pixel_at "$1" "$2") && ! desktop_green "$colour"
}
# Minimised, however the window manager shows it: mutter and KWin keep an iconified
# window mapped, so the map state tells nothing.
window_minimised() { window_iconic || has_state HIDDEN; }
# Records what happens to the timer's window from now on: its unmapping, and every state
# the window manager gives it. A state that lasts only until the next alarm tick shows in
# the record even when the machine is too busy to poll for it in time.
watch_window() {
    : >"$work/structure.log"; : >"$work/states.log"
    # Appending, so that emptying the records later starts them afresh.
    xev -id "$window" -event structure >>"$work/structure.log" 2>&1 & pids+=($!); watchers=($!)
    xprop -spy -id "$window" WM_STATE _NET_WM_STATE >>"$work/states.log" 2>&1 & pids+=($!); watchers+=($!)
    wait_for 5 test -s "$work/states.log"
}
unwatch_window() { kill "${watchers[@]}" 2>/dev/null; }
forget_watched() { : >"$work/structure.log"; : >"$work/states.log"; }
# Taken off the screen since the watch began or was last cleared: unmapped, minimised
# (mapped or not), or hidden some other way. xev may not listen yet when an unmapping
# comes soon after the watch begins; the window manager's withdrawing of the window
# (its WM_STATE deleted or Withdrawn) shows it too.
was_hidden() {
    grep -q UnmapNotify "$work/structure.log" \
        || grep -Eq 'Iconic|Withdrawn|_NET_WM_STATE_HIDDEN|^WM_STATE: +not found' "$work/states.log" \
        || hidden_from_view
}
# On the screen for the user to see: mapped and not minimised.
window_shown() { window_viewable && ! window_minimised; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n1; }
timer_gone() { ! kill -0 "$timer_pid" 2>/dev/null; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }
# Ends a process of ours and reaps it; one that ignores TERM is killed. Never waits
# without end.
end_process() { # pid
    kill -TERM "$1" 2>/dev/null
    wait_for 10 process_gone "$1" || kill -KILL "$1" 2>/dev/null
    wait_for 5 process_gone "$1" && wait "$1" 2>/dev/null
}
# The exit status of a timer that has ended. One still running is killed at once and
# reads 255: a failed step fails, it does not hang.
timer_status() {
    if timer_gone; then
        wait "$timer_pid"
    else
        kill -KILL "$timer_pid" 2>/dev/null
        return 255
    fi
}
# Hidden from the user's view: unmapped, or minimised while mapped, or in a frame that
# is not on the screen.
hidden_from_view() { ! window_viewable || window_minimised; }
# Escape as a person presses it: it goes to the active window, which must be the timer.
stop_timer() {
    xdotool key Escape
    wait_for 10 timer_gone
}
# The exit picture, for a timer that need not be the active window.
click_exit() {
    local x y
    read -r x y < <(window_pos)
    xdotool mousemove $((x + 104)) $((y + 19)) click 1
    wait_for 10 timer_gone
}
window_viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_iconic() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
has_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$1\b"; }
is_active() { [[ "$(active_window)" == "$(printf '0x%x' "${1:-$window}")" ]]; }
# Centre of the timer's icon in tint2's notification area, as "x y".
tray_icon_centre() {
    xwininfo -root -tree | grep -A40 '"tint2"' | grep '"Brisko-Timer"' | head -n1 |
        awk '{ split($(NF-1), size, /[x+]/); split($NF, at, "+"); print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2) }'
}
