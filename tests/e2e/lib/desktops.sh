# Desktops: an X server with a window manager and a notification area, or a Wayland
# session with XWayland, each started by start_desktop; the window manager's health; the
# two kinds of notification area; PulseAudio with a null sink.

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

xtool_py="$(dirname "${BASH_SOURCE[0]}")/../xtool.py"
xtool() { /usr/bin/python3 "$xtool_py" "$@"; }

# ---- X11: the server and the window manager ----

# The name the window manager gives itself on its _NET_SUPPORTING_WM_CHECK window.
wm_name() {
    local check_window
    check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
    [[ -n "$check_window" ]] && xprop -id "$check_window" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"$/\1/p'
}
# A window manager that died leaves its check window's name behind: the process must
# live too.
wm_up() { kill -0 "$wm_pid" 2>/dev/null && [[ "$(wm_name)" == "$wm_expected_name" ]]; }

# How the window manager went away: its exit status or the name the screen gives now,
# and the end of its log, for the story of a later failure.
describe_wm_loss() {
    local status=0
    if kill -0 "$wm_pid" 2>/dev/null; then
        echo "    it runs, but the screen names \"$(wm_name)\" as its window manager"
    else
        wait "$wm_pid" 2>/dev/null || status=$?
        echo "    it ended with status $status$( ((status > 128)) && echo " (signal $(kill -l $((status - 128))))")"
    fi
    tail -n 20 "$work/wm.log" | sed 's/^/    wm.log: /'
}

# An X server on a free display; sets the display's name in the named variable.
# The server picks a free display itself and writes its number when it accepts
# connections: a number picked here could be taken by another script's server first.
# Without -noreset it would reset when its first client leaves, and a window manager
# connecting just then finds no display.
_start_xvfb() { # variable
    local fd="$work/$1.displayfd" tries pid
    for tries in 1 2 3; do
        : >"$fd"
        Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
            3>"$fd" >>"$work/$1.xvfb.log" 2>&1 &
        pid=$!
        if wait_for 10 grep -q '[0-9]' "$fd"; then
            printf -v "$1" ':%s' "$(tr -dc '0-9' <"$fd")"
            if wait_for 10 env DISPLAY="${!1}" xdpyinfo >/dev/null 2>&1; then
                pids+=("$pid")
                return 0
            fi
        fi
        kill -KILL "$pid" 2>/dev/null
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

# A desktop window of the desktop's green, for a compositor that paints its own
# backdrop over the root window: it is what shows around the timer there.
start_backdrop() {
    xtool backdrop '#00ff00' >/dev/null & pids+=($!)
    wait_for 10 bash -c "xdotool search --onlyvisible --name '^e2e backdrop\$' >/dev/null 2>&1"
}

# ---- notification areas ----

# tint2 runs and holds the notification area of screen 0.
tint2_holds_tray() {
    kill -0 "$tray_pid" 2>/dev/null && [[ "$(xtool owner _NET_SYSTEM_TRAY_S0 2>/dev/null)" != 0x0 ]]
}
# tint2's notification area, on X11.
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
        wait_for 10 tint2_holds_tray && return 0
        echo "(the notification area did not come up; starting it again)"
        kill -KILL "$tray_pid" 2>/dev/null
    done
    return 1
}

# A notification area of StatusNotifier items, as Plasma's panel on Wayland: Qt puts its
# icon there once a host is on the session bus when the program starts. sni_items lists
# the items registered, "bus-name path" a line.
start_status_notifier_host() {
    sni_items="$work/sni.items"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../statusnotifier.py" "$sni_items" & tray_pid=$!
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
# The desktop has a notification area, of either kind.
desktop_has_tray() { [[ "${E2E_NO_TRAY:-0}" != 1 ]] && [[ -n "$tray_pid" ]]; }
# The timer's icon is in the notification area: tint2's, or the StatusNotifier host's.
tray_shows_icon() {
    if [[ -n "$sni_items" ]]; then
        sni_property Id | grep -q 'Brisko-Timer' && ! sni_property Status | grep -q Passive
    else
        xwininfo -root -tree | grep -A20 '"tint2"' | grep -q 'Brisko-Timer'
    fi
}
# Centre of the timer's icon in tint2's notification area, as "x y".
tray_icon_centre() {
    xwininfo -root -tree | grep -A40 '"tint2"' | grep '"Brisko-Timer"' | head -n1 |
        awk '{ split($(NF-1), size, /[x+]/); split($NF, at, "+"); print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2) }'
}

# ---- Wayland sessions, each with XWayland for X clients ----
# Each compositor runs nested in an X server of its own, outer_display: screenshots of
# that server's root window show what the compositor shows, and its pointer and keys
# reach the compositor as a person's would. Input made inside XWayland (XTEST) reaches
# the X clients alone; a compositor never sees it, so a move it does for a window
# (_NET_WM_MOVERESIZE) would wait for a pointer that never moves.

# The X display a log names ("... display :3", "DISPLAY=:3"), once it is written.
_session_display_in_log() {
    grep -aoE '(display|DISPLAY[= ])[ =]*:[0-9]+' "$1" 2>/dev/null | grep -oE ':[0-9]+' | tail -n1
}
# True once the X server at $1 answers and has a window manager that says so.
_session_x_ready() {
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
# The display of the XWayland that process $1 started, from that server's command line.
_session_xwayland_of() {
    pgrep -a -P "$1" Xwayland | grep -oE ' :[0-9]+' | head -n1 | tr -d ' '
}

# Starts the session and exports DISPLAY (its XWayland), WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and, where the session needs one, XAUTHORITY; sets outer_display and
# compositor_pid. Returns non-zero, having said why, when it did not come up in time.
start_wayland_session() { # kwin_wayland | mutter_wayland | weston
    local session=$1 log="$work/$1.log" command=() managed_seconds=20
    # The session's runtime folder, socket name and a session bus of its own: compositors
    # register services there, and another session's must not answer them.
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY="wayland-e2e-$$-$RANDOM"
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    pids+=("$(sed -n 2p <<<"$bus")")
    _start_xvfb outer_display || { echo "no X server for the compositor"; return 1; }

    case $session in
        kwin_wayland)
            local kwin=kwin_wayland
            # The packaged binary carries a file capability (CAP_SYS_RESOURCE); a sandbox
            # with no_new_privs refuses to run it. A copy has none, and must keep its name.
            if ! kwin_wayland --version >/dev/null 2>&1; then
                mkdir -p "$work/kwin"
                cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
                kwin="$work/kwin/kwin_wayland"
            fi
            command=(env KWIN_COMPOSE=Q QT_QPA_PLATFORM=wayland-org.kde.kwin.qpa
                "$kwin" --x11-display "$outer_display" --xwayland --socket "$WAYLAND_DISPLAY"
                --width 1024 --height 768 --no-lockscreen --no-global-shortcuts) ;;
        mutter_wayland)
            command=(env MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768
                mutter --wayland --nested --wayland-display "$WAYLAND_DISPLAY")
            managed_seconds=30 ;;
        weston)
            # A desktop of one known colour and no panel: what shows around a window is known.
            cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff00ff00
panel-position=none
locking=false
INI
            command=(weston --backend=x11-backend.so --xwayland --socket="$WAYLAND_DISPLAY"
                --width=1024 --height=768 --use-pixman --config="$work/weston.ini") ;;
        *) echo "unknown Wayland session $session"; return 2 ;;
    esac
    DISPLAY=$outer_display "${command[@]}" >"$log" 2>&1 </dev/null &
    compositor_pid=$!
    pids+=("$compositor_pid")
    if ! wait_for 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
        echo "$session did not start: no Wayland socket $WAYLAND_DISPLAY"; tail -n 20 "$log"; return 1
    fi

    local x=
    if [[ $session == weston ]]; then
        # weston names its XWayland's display in its log.
        wait_for 20 bash -c "grep -aqE '(display|DISPLAY[= ])[ =]*:[0-9]+' '$log'" &&
            x=$(_session_display_in_log "$log")
    else
        # KWin and mutter start XWayland themselves; its display is on its command line.
        wait_for 20 bash -c "pgrep -P $compositor_pid Xwayland >/dev/null" &&
            x=$(_session_xwayland_of "$compositor_pid")
    fi
    [[ -n "$x" ]] || { echo "$session started no XWayland"; tail -n 20 "$log"; return 1; }
    export DISPLAY=$x
    if [[ $session == mutter_wayland ]]; then
        # mutter lets X clients in only with the cookie it writes beside its socket.
        local auth
        auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        [[ -n "$auth" ]] || { echo "mutter wrote no XAUTHORITY"; tail -n 20 "$log"; return 1; }
        export XAUTHORITY=$auth
    fi
    # weston starts XWayland when the first X client connects: this one waits for it.
    wait_for "$managed_seconds" _session_x_ready "$DISPLAY" || {
        echo "$session's XWayland at $DISPLAY is not managed"; tail -n 20 "$log"; return 1
    }
}

# ---- the desktop as a whole ----

# Starts the named desktop for the program at the given path, and everything around it:
# an X server with the window manager, tint2's notification area (unless E2E_NO_TRAY=1)
# and a green backdrop; or a Wayland session with XWayland (KWin's with a StatusNotifier
# host). Then PulseAudio with a null sink, and the program in a folder of its own
# (prepare_timer). A desktop that does not come up ends the script.
#   start_desktop openbox|xfwm4|kwin_x11|mutter_x11|kwin_wayland|mutter_wayland|weston path/to/brisko-timer
start_desktop() { # desktop, program
    desktop=$1
    binary=$(readlink -f "$2")
    work=$(mktemp -d)
    trap cleanup EXIT
    case $desktop in
        openbox | xfwm4 | kwin_x11 | mutter_x11)
            _start_xvfb DISPLAY || { echo "FAIL: no X server"; exit 1; }
            export DISPLAY
            # KWin and mutter ask the session bus for their settings.
            eval "$(dbus-launch --sh-syntax)"; pids+=("$DBUS_SESSION_BUS_PID")
            start_window_manager || { echo "FAIL: $desktop did not start"; tail -n 20 "$work/wm.log"; exit 1; }
            # Stock GNOME has no notification area.
            [[ "$desktop" == mutter_x11 ]] && export E2E_NO_TRAY=1
            if [[ "${E2E_NO_TRAY:-0}" != 1 ]]; then
                start_tray || { echo "FAIL: no notification area"; exit 1; }
            fi
            xsetroot -solid '#00ff00'
            if [[ "$desktop" != openbox ]]; then
                start_backdrop || { echo "FAIL: no backdrop"; exit 1; }
            fi
            ;;
        kwin_wayland | mutter_wayland | weston)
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
                # Neither draws a desktop of its own.
                start_backdrop || { echo "FAIL: no backdrop"; exit 1; }
            fi
            ;;
        *) echo "unknown E2E_DESKTOP: $desktop"; exit 2 ;;
    esac
    start_pulseaudio
    prepare_timer
}

# Pulse with a null sink, so the real player has somewhere to play; have_pulse says
# whether it came up. A Wayland session keeps the runtime folder it made: its sockets
# are there.
start_pulseaudio() {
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
}
