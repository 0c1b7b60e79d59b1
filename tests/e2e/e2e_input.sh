#!/usr/bin/env bash
# End-to-end: input as a person gives it. Taps and held presses with every button on
# both windows, target times typed key by key at a fixed clock, focus moves while the
# timer is not the active window, editing keys and dead keys in the time fields, and
# long text lines. Read back through the accessibility bus, X and pixels.
#   tests/e2e/e2e_input.sh path/to/brisko-timer
here=$(dirname "$0")
source "$here/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"
source "$here/atspi.sh"
start_accessibility_bus

# The clock stands at 10:20:30: typed target times have one right answer, and the
# count shown stays what was set. Qt's timers run on the monotonic clock, which moves.
frozen_clock=(TZ=UTC LC_ALL=C.UTF-8 LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
              "FAKETIME=2024-03-05 10:20:30" FAKETIME_DONT_FAKE_MONOTONIC=1)
plain_env=("${timer_env[@]}")

# Ends the timer as a session end does (it writes its settings and quits). Escape sent
# to the window with xdotool can leave the key down in the X server when the window is
# gone before the key comes up; its repeats would then close the next timer.
end_timer() {
    kill -TERM "$timer_pid"
    wait_for 10 timer_gone
}

start_placed() { # command-line parameters...
    place_timer "${sound:-}"
    start_timer "$@"
    wait_for 10 on_a11y_bus
    read -r wx wy < <(window_pos)
}

tap() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
pos_of() { position_of "$1"; }
is_at() { [[ "$(pos_of "$1")" == "$2" ]]; }
hex_id() { printf '0x%x' "$1"; }
main_active() { [[ "$(active_window)" == "$(hex_id "$window")" ]]; }
# Another window of the timer's (a dialog or message box) is the active one.
other_active() {
    local active; active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [[ "$active" != "$window" && "$(xdotool getwindowpid "$active" 2>/dev/null)" == "$timer_pid" ]]
}
no_other_active() { ! other_active; }
# Closes the message box that is the active window with Enter, as a user does.
close_message_box() {
    other_active && xdotool key Return
    wait_for 5 no_other_active
}

# Where X clients see the pointer: in a Wayland session, where the compositor put it. And
# where the pointer of the desktop's own X server is: in a Wayland session, the one the
# compositor is nested in and takes its input from.
x_pointer() { command xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p'; }
hand_pointer() { xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p'; }
pointers_at() { [[ "$(hand_pointer)" == "$1" && "$(x_pointer)" == "$1" ]]; }
# The pointer moves on; true when the window stays where it was. A window manager move
# that started wrongly shows within a second. The moves must have gone through the
# compositor: given where a hand gives them and seen there by X clients, or they could
# not start one.
stays_as_pointer_moves() { # window
    local before hand px py
    before=$(pos_of "$1") || return 1
    hand=$(hand_pointer)
    read -r px py <<<"$hand"
    xdotool mousemove_relative -- 60 40 sleep 0.1 mousemove_relative -- 40 -30
    if ! wait_for 2 pointers_at "$((px + 100)) $((py + 10))"; then
        echo "(the pointer went from $hand to $(hand_pointer) by hand and to $(x_pointer) for X clients, not 100 right and 10 down)"
        return 1
    fi
    moved_from() { [[ "$(pos_of "$1")" != "$2" ]]; }
    ! wait_for 1 moved_from "$1" "$before"
}
# Ends a window manager move that waits for a click, and puts the window back.
put_back() { # window, "x y"
    xdotool mousemove 5 5 click 1
    xdotool windowmove "$1" ${2% *} ${2#* }
    wait_for 5 is_at "$1" "$2"
}
# Runs a pointer action on a window and checks that the window stays where it was.
stays_put() { # name, window, action...
    local name=$1 win=$2; shift 2
    local before; before=$(pos_of "$win")
    "$@"
    check "$name" stays_as_pointer_moves "$win"
    put_back "$win" "$before"
}
press_hold() { # button, x, y (on the screen): pressed, held a moment, released unmoved
    xdotool mousemove "$2" "$3" mousedown "$1" sleep 0.3 mouseup "$1"
}
tap_at() { xdotool mousemove "$1" "$2" click 1; } # x, y (on the screen)
drag() { # button, from x, from y (on the screen): 100 right and 50 down in ten steps
    xdotool mousemove "$2" "$3" mousedown "$1"
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $(($2 + step * 10)) $(($3 + step * 5)) sleep 0.03
    done
    xdotool mouseup "$1"
}

# ---- pressing without moving never moves a window ------------------------------------
presses() {
    timer_env=("${plain_env[@]}")
    start_placed
    body=($((wx + skin_body_x)) $((wy + skin_body_y)))   # the timer's body, below the play key
    stays_put "a tap on the timer's body leaves it in place" "$window" tap_at "${body[@]}"
    stays_put "a held left press without a move leaves the timer in place" "$window" press_hold 1 "${body[@]}"
    stays_put "a middle press on the timer leaves it in place" "$window" press_hold 2 "${body[@]}"
    stays_put "a right press (the menu) leaves the timer in place" "$window" press_hold 3 "${body[@]}"

    drag 1 "${body[@]}"
    check "a held left press with a move drags the timer 100 x 50, the grabbed point under the pointer" \
        wait_for 5 is_at "$window" "$((wx + 100)) $((wy + 50))"
    put_back "$window" "$wx $wy"

    # The info window: any button drags it, until that button comes up.
    tap 136 135          # the info lamp
    info_shown() { xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' >/dev/null 2>&1; }
    wait_for 10 info_shown
    info=$(xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' | head -n1)
    read -r ix iy < <(pos_of "$info")
    background=($((ix + 400)) $((iy + 300)))   # the info window's background picture
    text=($((ix + 20)) $((iy + 115)))          # a line of the usage text
    stays_put "a tap on the info window leaves it in place" "$info" tap_at "${background[@]}"
    stays_put "a right press on the info window leaves it in place" "$info" press_hold 3 "${background[@]}"
    stays_put "a middle press on an info text leaves the window in place" "$info" press_hold 2 "${text[@]}"

    # Step by step: on a busy display a move queued before the window's last step must not
    # count that step twice. Exact wherever it runs: the fault this guards against is one
    # step (10 x 5) ahead. On XWayland the compositor moves the window; mutter does so
    # only with the left button, and by hand XWayland itself hands over the pointer one
    # step ahead now and then (drag_probe.sh shows it with a window of its own).
    drag 3 "${background[@]}"
    check_unless mutter_wayland "only a left-button move is the compositor's, and XWayland reports the pointer off while a window moves itself" \
        "a right-button drag moves the info window 100 x 50, the grabbed point under the pointer" \
        wait_for 5 is_at "$info" "$((ix + 100)) $((iy + 50))"
    is_at "$info" "$((ix + 100)) $((iy + 50))" ||
        echo "(the drag began at $ix $iy and ended at $(pos_of "$info"))"
    check "the info window stops when the right button comes up" stays_as_pointer_moves "$info"
    xdotool mousemove 5 5 click 1
    end_timer
}

# ---- keys in the time fields ----------------------------------------------------------
keys() {
    timer_env=("${plain_env[@]}" "${frozen_clock[@]}")
    start_placed
    tap 73 59            # the minutes field: its text is selected
    wait_for 5 a11y state Minutes focused
    xdotool key --delay 50 dead_acute e Multi_key apostrophe a
    check "dead keys and compose sequences type nothing into a time field" wait_for 2 reads Minutes 12
    xdotool type --delay 50 45
    xdotool key --delay 50 Home Delete Return
    check "Delete works in the minutes field (45, Home, Delete: 5 minutes)" wait_for 5 shows_time 05:00
    tap 110 59           # the seconds field
    wait_for 5 a11y state Seconds focused
    xdotool type --delay 50 42
    xdotool key --delay 50 Left BackSpace End
    xdotool type --delay 50 'x 5'
    xdotool key Return
    check "Backspace, arrows and End work, letters and blanks do not (42 becomes 25)" wait_for 5 shows_time 05:25
    end_timer
}

# ---- typed target times mean what was typed -------------------------------------------
# At 10:20:30 a time D minutes ahead (up to 961) shows D and 30 seconds; a time further
# ahead is refused with a message box and the count stays.
target_row() { # typed, shown time afterwards, "refused" or ""
    local typed=$1 shown=$2 refused=${3:-}
    tap 54 135       # the target-time lamp
    wait_for 5 a11y state "@combo box" focused
    xdotool key ctrl+a
    xdotool type --delay 60 "$typed"
    xdotool key Return
    if [[ "$refused" == refused ]]; then
        check "$typed is refused with a message" wait_for 5 other_active
        close_message_box
    fi
    check "typed $typed: $shown" wait_for 5 shows_time "$shown"
}
typed_times() {
    timer_env=("${plain_env[@]}" "${frozen_clock[@]}")
    start_placed
    target_row 12:3 103:30     # 12:03, not 12:30 from the list
    target_row 1 880:30        # 01:00, not 10:30 from the list
    target_row 13:4 164:30     # 13:04, not 13:45
    target_row 123 103:30      # 12:03
    target_row 0 820:30        # 00:00
    target_row 2:21 961:30     # 961 minutes ahead: the last time accepted
    target_row 2:22 961:30 refused
    target_row 10:5 961:30 refused   # 10:05 has passed: tomorrow, too far ahead
    target_row 24:10 830:30    # 00:10
    target_row 7.30 830:30 refused
    end_timer
}

# ---- leaving a field while the timer is not the active window -------------------------
# Right after a dialog or message box has closed the timer is not active yet; moving the
# focus then must still apply what was typed.
cancel_open_dialog() {
    tap 94 127       # the open key (Choose a MP3 track)
    wait_for 10 other_active
    xdotool key Escape
    wait_for 10 no_other_active
}
inactive_focus() {
    timer_env=("${plain_env[@]}" "${frozen_clock[@]}")
    start_placed
    tap 73 59
    wait_for 5 a11y state Minutes focused
    xdotool type --delay 50 5
    cancel_open_dialog
    check "minutes typed before the open dialog apply when it closes" wait_for 5 shows_time 05:00
    check "and the hint line is gone" wait_for 5 not_showing Hint

    tap 54 135
    wait_for 5 a11y state "@combo box" focused
    xdotool key ctrl+a
    xdotool type --delay 60 11
    cancel_open_dialog
    check "a target time typed before the open dialog is confirmed when it closes" wait_for 5 shows_time 40:30
    check "and the target time box is gone" wait_for 5 not_showing "@combo box"
    end_timer

    start_placed
    tap 54 135
    wait_for 5 a11y state "@combo box" focused
    xdotool key ctrl+a
    xdotool type --delay 60 9
    xdotool key Return
    wait_for 5 other_active
    close_message_box
    # The window manager activates no window of ours when the box closes; the user clicks
    # the timer again, on a key that takes no focus of its own (-1).
    tap 47 210
    wait_for 10 main_active
    check "after a refused time the focus is back in no time field" wait_for 5 a11y state Timer focused
    check "so the minutes field is not where keys go" not_focused Minutes
    end_timer
}

# ---- a long text line shows its beginning ---------------------------------------------
# Two texts with the same beginning and different ends look the same in a line that
# shows the beginning.
# What the screen shows: in a nested Wayland session the compositor's picture, as XWayland's
# root window holds none. No picture gives no hash, so that two failed looks never agree.
line_picture() { # left, top, width, height (in the window) -> a hash of the pixels
    DISPLAY=${outer_display:-$DISPLAY} import -window root -crop "$3x$4+$((wx + $1))+$((wy + $2))" \
        -depth 8 "rgb:$work/line.rgb" 2>/dev/null && md5sum <"$work/line.rgb" | cut -d' ' -f1
}
# The picture once it holds still: a window manager may still be fading the window in
# (mutter does, and slowly on a busy machine). Two reads in a row agree, within seconds.
settled_line_picture() { # left, top, width, height -> a hash of the pixels
    local last now deadline=$((SECONDS + 5))
    last=$(line_picture "$@") || return 1
    while ((SECONDS < deadline)); do
        sleep 0.2
        now=$(line_picture "$@") || return 1
        [[ "$now" == "$last" ]] && { echo "$now"; return 0; }
        last=$now
    done
    return 1
}
line_has_text() { # left, top, width, height
    DISPLAY=${outer_display:-$DISPLAY} import -window root -crop "$3x$4+$((wx + $1))+$((wy + $2))" \
        "$work/line.png" 2>/dev/null || return 1
    (($(convert "$work/line.png" -format %k info:) > 1))
}
long_lines() {
    long_text=Call_the_dentist_about_the_appointment_on_Thursday_before_noon_and_ask_about
    timer_env=("${plain_env[@]}")
    pictures=()
    local shown=0
    for end in one two; do
        sound="$app/Morning_alarm_for_the_tea_break_with_milk_$end.wav"
        sox -n -r 22050 -c 1 "$sound" synth 1 sine 660 vol 0.2
        xdotool mousemove 5 5
        start_placed -t5 "-s${long_text}_the_price_$end"
        # Two blank lines would look the same too: both must show text.
        wait_for 5 line_has_text 44 74 100 10 && wait_for 5 line_has_text 44 85 100 11 && shown=$((shown + 1))
        pictures+=("$(settled_line_picture 44 74 100 10)" "$(settled_line_picture 44 85 100 11)")
        end_timer
    done
    sound=
    check "both timers show text in their reminder and sound lines" test "$shown" -eq 2
    check "a long reminder text shows its beginning" test -n "${pictures[0]}" -a "${pictures[0]}" = "${pictures[2]}"
    check "a long sound file name shows its beginning" test -n "${pictures[1]}" -a "${pictures[1]}" = "${pictures[3]}"
}

# E2E_SECTIONS picks some of them: E2E_SECTIONS="keys typed_times" tests/e2e/e2e_input.sh ...
for section in ${E2E_SECTIONS:-presses keys typed_times inactive_focus long_lines}; do
    "$section"
done
finish
