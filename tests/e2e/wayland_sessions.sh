# Wayland sessions for the end-to-end scripts, each with XWayland for X clients.
#   source tests/e2e/wayland_sessions.sh
#   start_wayland_session kwin_wayland|mutter_wayland|weston
# Needs $work (a scratch folder) and the array pids from lib.sh. Exports DISPLAY (the
# session's XWayland), WAYLAND_DISPLAY, XDG_RUNTIME_DIR and, where the session needs
# one, XAUTHORITY; appends the session's processes to pids and sets compositor_pid.
# Returns non-zero, having said why, when the session did not come up in time.
# Each compositor runs nested in an X server of its own, outer_display: screenshots of
# that server's root window show what the compositor shows, and its pointer and keys
# reach the compositor as a person's would. Input made inside XWayland (XTEST) reaches
# the X clients alone; a compositor never sees it, so a move it does for a window
# (_NET_WM_MOVERESIZE) would wait for a pointer that never moves.

_session_wait() { # seconds, command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# The X display a log names ("... display :3", "DISPLAY=:3"), once it is written.
_session_display_in_log() {
    grep -aoE '(display|DISPLAY[= ])[ =]*:[0-9]+' "$1" 2>/dev/null | grep -oE ':[0-9]+' | tail -n1
}

# True once the X server at $1 answers and has a window manager that says so.
_session_x_ready() {
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# An X server for the compositor to draw into and take its input from: outer_display.
_session_outer_x() {
    # The server picks a free display itself, as lib.sh's does: a number picked here could
    # be taken by another script's server before this one binds it.
    local fd="$work/outer.displayfd"
    : >"$fd"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 & pids+=($!)
    _session_wait 10 grep -q '[0-9]' "$fd" || { echo "no X server for the compositor"; return 1; }
    outer_display=:$(tr -dc '0-9' <"$fd")
    _session_wait 10 env DISPLAY="$outer_display" xdpyinfo >/dev/null 2>&1 || {
        echo "the X server for the compositor at $outer_display does not answer"; return 1
    }
}

# The session's runtime folder, socket name and a session bus of its own: compositors
# register services there, and another session's must not answer them.
_session_runtime() {
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY="wayland-e2e-$$-$RANDOM"
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    pids+=("$(sed -n 2p <<<"$bus")")
}

# The display of the XWayland that process $1 started, from that server's command line.
_session_xwayland_of() {
    pgrep -a -P "$1" Xwayland | grep -oE ' :[0-9]+' | head -n1 | tr -d ' '
}

_session_up() { # log, wait in seconds: the Wayland socket and a managed XWayland
    local log=$1 seconds=$2
    if ! _session_wait "$seconds" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
        echo "no Wayland socket $WAYLAND_DISPLAY"; tail -n 20 "$log"; return 1
    fi
    local x=
    _session_wait "$seconds" bash -c "grep -aqE '(display|DISPLAY[= ])[ =]*:[0-9]+' '$log'" &&
        x=$(_session_display_in_log "$log")
    if [[ -z "$x" ]]; then
        echo "no XWayland display in $log"; tail -n 20 "$log"; return 1
    fi
    export DISPLAY=$x
    # XWayland starts when the first X client connects: this one waits for it.
    if ! _session_wait "$seconds" _session_x_ready "$DISPLAY"; then
        echo "XWayland at $DISPLAY has no window manager"; tail -n 20 "$log"; return 1
    fi
}

start_kwin_wayland() {
    _session_runtime || return 1
    local kwin=kwin_wayland
    # The packaged binary carries a file capability (CAP_SYS_RESOURCE); a sandbox with
    # no_new_privs refuses to run it. A copy has none, and must keep its name.
    if ! kwin_wayland --version >/dev/null 2>&1; then
        mkdir -p "$work/kwin"
        cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
        kwin="$work/kwin/kwin_wayland"
    fi
    _session_outer_x || return 1
    local log="$work/kwin_wayland.log"
    env DISPLAY="$outer_display" KWIN_COMPOSE=Q QT_QPA_PLATFORM=wayland-org.kde.kwin.qpa \
        "$kwin" --x11-display "$outer_display" --xwayland --socket "$WAYLAND_DISPLAY" \
        --width 1024 --height 768 --no-lockscreen --no-global-shortcuts >"$log" 2>&1 &
    local compositor=$!
    pids+=("$compositor")
    compositor_pid=$compositor
    _session_wait 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || {
        echo "kwin_wayland did not start"; tail -n 20 "$log"; return 1
    }
    # kwin names its XWayland's display nowhere but on that server's command line.
    local x=
    _session_wait 20 bash -c "pgrep -P $compositor Xwayland >/dev/null" &&
        x=$(_session_xwayland_of "$compositor")
    [[ -n "$x" ]] || { echo "kwin_wayland started no XWayland"; tail -n 20 "$log"; return 1; }
    export DISPLAY=$x
    _session_wait 20 _session_x_ready "$DISPLAY" || {
        echo "kwin_wayland's XWayland at $DISPLAY is not managed"; tail -n 20 "$log"; return 1
    }
}

start_mutter_wayland() {
    _session_runtime || return 1
    _session_outer_x || return 1
    local log="$work/mutter.log"
    DISPLAY=$outer_display MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
        mutter --wayland --nested --wayland-display "$WAYLAND_DISPLAY" >"$log" 2>&1 </dev/null &
    local compositor=$!
    pids+=("$compositor")
    compositor_pid=$compositor
    _session_wait 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || {
        echo "mutter did not start"; tail -n 20 "$log"; return 1
    }
    local x=
    _session_wait 20 bash -c "pgrep -P $compositor Xwayland >/dev/null" &&
        x=$(_session_xwayland_of "$compositor")
    [[ -n "$x" ]] || { echo "mutter started no XWayland"; tail -n 20 "$log"; return 1; }
    export DISPLAY=$x
    # mutter lets X clients in only with the cookie it writes beside its socket.
    local auth
    auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
    [[ -n "$auth" ]] || { echo "mutter wrote no XAUTHORITY"; tail -n 20 "$log"; return 1; }
    export XAUTHORITY=$auth
    _session_wait 30 _session_x_ready "$DISPLAY" || {
        echo "mutter's XWayland at $DISPLAY is not managed"; tail -n 20 "$log"; return 1
    }
}

start_weston() {
    _session_runtime
    _session_outer_x || return 1
    # A desktop of one known colour and no panel: what shows around a window is known.
    cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff00ff00
panel-position=none
locking=false
INI
    local log="$work/weston.log"
    DISPLAY=$outer_display weston --backend=x11-backend.so --xwayland --socket="$WAYLAND_DISPLAY" \
        --width=1024 --height=768 --use-pixman --config="$work/weston.ini" \
        >"$log" 2>&1 & pids+=($!)
    compositor_pid=$!
    _session_up "$log" 20 || return 1
}

start_wayland_session() { # kwin_wayland | mutter_wayland | weston
    case "$1" in
        kwin_wayland) start_kwin_wayland ;;
        mutter_wayland) start_mutter_wayland ;;
        weston) start_weston ;;
        *) echo "unknown Wayland session $1"; return 2 ;;
    esac
}
