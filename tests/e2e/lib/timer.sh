# The timer under test: starting and ending it, its clock, and probes of its window:
# where it is, what the screen shows there, and the state the window manager gives it.

# Places on the skin, from the window's upper-left corner.
skin_exit_x=104 skin_exit_y=19        # the exit picture
skin_middle_x=94 skin_middle_y=120    # the middle of the egg
skin_plate_x=94 skin_plate_y=122      # the name plate
skin_body_x=94 skin_body_y=225        # the body below the play key, for a drag
skin_beside_x=5 skin_beside_y=120     # outside the ellipse, at the middle's height

# A copy of the program and its sound program in a folder of their own, beside its settings file, and the
# environment of a clock the script sets (steered_clock): libfaketime reads the time
# from a file at every call, and it stands still until set_clock moves it. An alarm due
# at once undoes a minimising within a tick, sooner than a busy machine may read the
# window's state.
prepare_timer() {
    app="$work/app"
    mkdir -p "$app"
    cp "$binary" "$app/brisko-timer"
    # Its sound program, where a build keeps it: beside the timer.
    cp "$(dirname "$binary")/brisko-timer-sound" "$app/"
    settings="$app/Brisko-Timer.ini"
    clock_file=$work/clock
    steered_clock=(TZ=UTC LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
                   "FAKETIME_TIMESTAMP_FILE=$clock_file" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1)
}
# A settings file that places the timer at 300, 200, so that no info window opens.
place_timer() { printf '%s\r\n300\r\n200\r\n\r\n\r\n' "${1:-}" >"$settings"; }
# The clock file is replaced whole, never read half written.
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
# A second before the end of the minute. A hidden timer wakes for the wall clock's
# instants through the kernel, which knows nothing of libfaketime's clock, and looks at
# the clock every 30 s besides; in the last seconds it ticks each second as on the screen,
# so a clock moved on from here is seen at once.
alarm_near() { set_clock "2024-03-05 10:21:29"; }

# Starts the timer with the given parameters and waits for its window; a timer whose
# window does not come up ends the script. Extra environment (LD_PRELOAD of libfaketime,
# say) goes in timer_env.
start_timer() {
    # A window manager that went away would leave the rest of the checks on a bare server.
    if [[ -n "$wm_pid" ]] && ! wm_up; then
        echo "(the window manager is gone; starting it again)"
        describe_wm_loss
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
        wait_for 10 drawn_at $((x + skin_middle_x)) $((y + skin_middle_y))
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
# Escape as a person presses it: it goes to the active window, which must be the timer.
stop_timer() {
    xdotool key Escape
    wait_for 10 timer_gone
}
# The exit picture, for a timer that need not be the active window.
click_exit() {
    local x y
    read -r x y < <(window_pos)
    xdotool mousemove $((x + skin_exit_x)) $((y + skin_exit_y)) click 1
    wait_for 10 timer_gone
}

# ---- where the window is, and what the screen shows ----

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

# ---- the window's state: shown, minimised or hidden ----

# Mapped, with every window around it: X11's IsViewable, which says nothing of minimising
# where the window manager keeps a minimised window mapped.
window_mapped() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# ICCCM's Iconic WM_STATE, as the window manager sets it.
window_iconic() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
has_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$1\b"; }
# Minimised, however the window manager shows it: mutter and KWin keep an iconified
# window mapped, so the map state tells nothing.
window_minimised() { window_iconic || has_state HIDDEN; }
# On the screen for the user to see: mapped and not minimised.
window_shown() { window_mapped && ! window_minimised; }
# Hidden from the user's view: unmapped, or minimised while mapped, or in a frame that
# is not on the screen.
window_hidden() { ! window_shown; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n1; }
is_active() { [[ "$(active_window)" == "$(printf '0x%x' "${1:-$window}")" ]]; }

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
# Hidden at some moment since the watch began or was last cleared: unmapped, minimised
# (mapped or not), or hidden some other way; or hidden now. xev may not listen yet when
# an unmapping comes soon after the watch begins; the window manager's withdrawing of the
# window (its WM_STATE deleted or Withdrawn) shows it too.
hidden_since_watch() {
    grep -q UnmapNotify "$work/structure.log" \
        || grep -Eq 'Iconic|Withdrawn|_NET_WM_STATE_HIDDEN|^WM_STATE: +not found' "$work/states.log" \
        || window_hidden
}
# A popup menu: a window of the timer on the screen that no window manager frames,
# other than the tray icon. The accessibility bus does not show Qt's popup menus.
menu_open() {
    local w icon
    icon=$(xwininfo -root -tree | grep -A40 '"tint2"' | grep '"Brisko-Timer"' | awk '{print $1}')
    for w in $(xdotool search --onlyvisible --pid "$timer_pid" 2>/dev/null); do
        [[ "$(printf '0x%x' "$w")" == "$icon" ]] && continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
