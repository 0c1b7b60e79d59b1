#!/usr/bin/env bash
# End-to-end: the settings outlive every way the timer can end: a hang-up, a session
# manager (xsm) asking for a save and ending the session, and the X server going away.
#   tests/e2e/e2e_session.sh path/to/brisko-timer
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

# A first start with empty caches (fonts, GStreamer) on a busy machine takes longer.
start() { timer_start_seconds=40 start_timer "$@"; }
settings_are() { # sound, left, top: the whole file, byte for byte
    printf '%s\r\n%s\r\n%s\r\n\r\n\r\n' "$1" "$2" "$3" | cmp -s - "$settings"
}
# True once the window has left its place and stayed where it is for three more looks.
moved_and_resting() {
    local now; now=$(window_pos)
    if [[ "$now" != "$1" && "$now" == "$last_pos" ]]; then
        ((++same_looks >= 3)) && return 0
    else
        same_looks=0
    fi
    last_pos=$now
    return 1
}
# Drags the timer's body by about dx, dy as a hand does; sets x, y to where it rests.
# The window manager takes over once the pointer has left the drag distance, so the
# window lags behind the pointer by that first step.
drag_by() {
    local step start
    read -r x y < <(window_pos) || return 1
    start="$x $y"
    xdotool mousemove $((x + skin_body_x)) $((y + skin_body_y)) mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((x + skin_body_x + step * $1 / 5)) $((y + skin_body_y + step * $2 / 5))
        sleep 0.03
    done
    xdotool mouseup 1
    last_pos=
    wait_for 5 moved_and_resting "$start"
    read -r x y < <(window_pos)
}
# True when the file holds the window's place as it is now, away from $1; sets x, y.
file_holds_new_place() {
    read -r x y < <(window_pos) || return 1
    [[ "$x $y" != "$1" ]] && settings_are "" "$x" "$y"
}
ended_cleanly() { timer_gone && wait "$timer_pid"; }
# Another window of the timer's (the open dialog) is the active one.
dialog_active() {
    local active; active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [[ "$active" != "$window" && "$(xdotool getwindowpid "$active" 2>/dev/null)" == "$timer_pid" ]]
}
no_dialog() { ! dialog_active; }
no_temporary_files() { ! ls -A "$app" | grep -q '^Brisko-Timer\.ini.'; }

# ---- SIGHUP (the terminal closed) right after a drag: the hang-up alone writes ----
# A change is written a moment after it on its own. On a clock that stands still
# (libfaketime; Qt's timers run on the monotonic clock, which stands still with it) that
# moment never comes: what the file holds after the hang-up, the hang-up wrote.
still_clock=(LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 "FAKETIME=2024-03-05 10:20:30")
place_timer
timer_env=("${still_clock[@]}")
start
timer_env=()
drag_by 60 40
not_written_within_a_second() { ! wait_for 1 settings_are "" "$x" "$y"; }
check "on a clock that stands still a drag is not written by itself (within a second)" \
    not_written_within_a_second
kill -HUP "$timer_pid"
check "SIGHUP ends the timer" wait_for 10 timer_gone
check "with exit status 0" ended_cleanly
check "SIGHUP writes the place dragged to" settings_are "" "$x" "$y"

# Started with nohup, a hang-up is ignored, as asked.
place_timer
timer_env=(nohup)
start
kill -HUP "$timer_pid"
drag_by 30 20
check "a timer started with nohup outlives SIGHUP" bash -c "kill -0 $timer_pid"
stop_timer
timer_env=()

# ---- a session manager: a save request keeps the timer running, the session's end
# closes it; both write the settings ----
# xsm has no way for a client to ask for a save: its buttons are pressed as a user does.
# Its widgets have no names; the buttons are found by their places in the window.
buttons() { # of window $1, as "x y width height", absolute
    [[ -n "$1" ]] || return 1
    xwininfo -tree -id "$1" | awk '/^ +0x[0-9a-f]+ / { split($(NF-1), s, /[x+]/); split($NF, p, "+");
        if (s[2] <= 30) print p[2], p[3], s[1], s[2] }'
}
click_centre() { local x y w h; read -r x y w h && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1; }
find_visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
xsm_window=
start_xsm() {
    local home="$work/xsm$1"
    mkdir -p "$home"
    printf '#!/bin/sh\necho "$SESSION_MANAGER" >"%s/address"\n' "$home" >"$home/.xsmstartup"
    chmod +x "$home/.xsmstartup"
    # Where xsm and its clients keep the keys to the session's connections.
    export ICEAUTHORITY=$home/ICEauthority
    HOME=$home xsm >>"$work/xsm.log" 2>&1 & xsm_pid=$!
    pids+=("$xsm_pid")
    xsm_window=
    wait_for 10 test -s "$home/address" || return 1
    wait_for 10 bash -c "xdotool search --onlyvisible --name '^xsm: ' >/dev/null 2>&1" || return 1
    xsm_window=$(find_visible '^xsm: ')
    [[ -n "$xsm_window" ]] || return 1
    # Away from the timer, which would cover its buttons.
    xdotool windowmove "$xsm_window" 650 20
    wait_for 5 bash -c "xwininfo -id $xsm_window | grep -q 'Absolute upper-left X:  *65[0-9]'"
    timer_env=(SESSION_MANAGER="$(cat "$home/address")")
}
# Checkpoint, then in its dialog a session name and Checkpoint again.
checkpoint() {
    local dialog
    buttons "$xsm_window" | sort -k2,2nr -k1,1n | head -n1 | click_centre
    wait_for 10 bash -c "xdotool search --onlyvisible --name '^Checkpoint\$' >/dev/null 2>&1" || return 1
    dialog=$(find_visible '^Checkpoint$')
    [[ -n "$dialog" ]] || return 1
    # The window manager places the dialog after it appears; without a name typed into
    # it (the keyboard must be there) Checkpoint does nothing, so try again.
    last_geometry=
    wait_for 5 resting "$dialog"
    local attempt
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$dialog" 2>/dev/null
        buttons "$dialog" | sort -k2,2n -k1,1nr | head -n1 | click_centre   # the name field
        xdotool type e2e
        buttons "$dialog" | sort -k2,2nr -k1,1n | head -n1 | click_centre   # Checkpoint
        wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Checkpoint\$' >/dev/null 2>&1" && return 0
    done
    return 1
}
# True when window $1 is where it was at the last look.
resting() {
    local now; now=$(xwininfo -id "$1" | grep Absolute)
    [[ "$now" == "$last_geometry" ]] && return 0
    last_geometry=$now
    return 1
}
# Shutdown is a menu button: held down, its second entry (Immediately) is let go on.
shutdown_session() {
    local x y w h
    read -r x y w h < <(buttons "$xsm_window" | sort -k2,2nr -k1,1nr | head -n1)
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1
    wait_for 5 bash -c "xwininfo -root -children | grep -q ' 143x52+'" || { xdotool mouseup 1; return 1; }
    read -r x y w h < <(xwininfo -root -children | awk '/ 143x52\+/ { split($(NF-1), s, /[x+]/); print s[3], s[4], s[1], s[2] }')
    xdotool mousemove $((x + w / 2)) $((y + h * 3 / 4))
    xdotool mouseup 1
}

# Stored off the screen, the place becomes the default one (162 on 1024 x 768), which
# only a full write stores.
off_screen() { printf '\r\n5000\r\n200\r\n\r\n\r\n' >"$settings"; }
if start_xsm 1; then
    off_screen
    # Another client of the session, one that asks to be started again: smproxy, which
    # stands in for the programs that know no session manager.
    env "${timer_env[@]}" smproxy >/dev/null 2>&1 & pids+=($!)
    start
    check "xsm asks its clients to save" checkpoint
    check "the session's save request writes the settings" wait_for 10 settings_are "" 162 200
    # Restarted at the next login it would take the session's parameters for none. The
    # session file names the clients it restarts: smproxy is one, so a file without the
    # timer is a file that could have held it.
    check "xsm wrote the session file, naming the other client" grep -qs smproxy "$work"/xsm1/.XSM-e2e
    check "the saved session does not start the timer again" bash -c "! grep -qs brisko-timer '$work'/xsm1/.XSM-*"
    check "and the timer runs on" bash -c "kill -0 $timer_pid && [[ -n '$window' ]] && xwininfo -id '$window' | grep -q IsViewable"
    stop_timer
    kill "$xsm_pid" 2>/dev/null
    wait_for 10 bash -c "! xdotool search --name '^xsm: ' >/dev/null 2>&1"
else
    check "xsm starts" false
fi
if start_xsm 2; then
    off_screen
    start
    shutdown_session
    check "the session's end closes the timer" wait_for 10 timer_gone
    check "and writes the settings" settings_are "" 162 200
else
    check "xsm starts" false
fi
timer_env=()
unset ICEAUTHORITY

# ---- the X server goes away under a running timer: what changed was written before, and
# its going spoils nothing ----
# Each on an X server of its own, with openbox.
display=$DISPLAY desktop_wm_pid=$wm_pid desktop_wm_name=$wm_expected_name
spare_x() {
    : >"$work/spare.displayfd"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
        3>"$work/spare.displayfd" >/dev/null 2>&1 & spare_pid=$!
    pids+=("$spare_pid")
    wait_for 10 grep -q '[0-9]' "$work/spare.displayfd" || return 1
    export DISPLAY=:$(tr -dc '0-9' <"$work/spare.displayfd")
    wait_for 10 xdpyinfo >/dev/null 2>&1 || return 1
    # The window manager start_timer looks after is this one while the spare server runs.
    openbox >/dev/null 2>&1 & wm_pid=$!; pids+=($!)
    wm_expected_name=Openbox
    wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}
end_x() {
    kill "$spare_pid"
    wait_for 10 timer_gone
    export DISPLAY=$display
    wm_pid=$desktop_wm_pid wm_expected_name=$desktop_wm_name
}

spare_x
place_timer
start
drag_by -50 70
# Written a moment after the drag, before the X server goes.
check "a drag is written while the timer runs" wait_for 5 file_holds_new_place "300 200"
end_x
check "the X server gone, the timer has ended" timer_gone
check "and the place written before it went is not spoiled" settings_are "" "$x" "$y"
check "and no temporary file is left" no_temporary_files

spare_x
cp "$(dirname "$0")/../data/tone.mp3" "$app/tone.mp3"
place_timer
start
# The open key (Choose a MP3 track), then the file's path typed into the open dialog.
xdotool mousemove 394 327 click 1
wait_for 10 dialog_active || { xdotool click 1; wait_for 10 dialog_active; }
xdotool type --delay 20 "$app/tone.mp3"
# The name field's completer may take the first Return for itself.
xdotool key Return
wait_for 5 no_dialog || xdotool key Return
# Opening the first sound with an empty cache builds GStreamer's registry first: seconds.
check "a chosen sound file is written while the timer runs" wait_for 60 settings_are "$app/tone.mp3" 300 200
end_x
check "the X server gone, the timer has ended" timer_gone
check "and the sound file written before it went is not spoiled" settings_are "$app/tone.mp3" 300 200
check "and no temporary file is left" no_temporary_files

finish
