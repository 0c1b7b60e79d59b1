#!/usr/bin/env bash
# End-to-end: the built timer on a real X server with a window manager and a tray,
# driven with xdotool and read through X properties and screenshots.
#   tests/e2e/e2e.sh path/to/brisko-timer
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

# ---- first start: default place, ellipse, no taskbar entry, tray icon, info window ----
start_timer
check "window mapped" test -n "$window"
read -r x y < <(window_pos)
check "default placement (162, 263) on 1024x768" test "$x $y" = "162 263"
# Task switchers and docks find the launcher by the window's class, named in the desktop
# file, or by the desktop file's name on the window (KWin, GNOME Shell).
desktop_file="$(dirname "$0")/../../data/org.example.BriskoTimer.desktop"
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
check "the desktop file's StartupWMClass is the window's class ($wm_class)" \
    grep -qx "StartupWMClass=$wm_class" "$desktop_file"
check "the window names its desktop file for KWin and GNOME Shell" bash -c \
    "xprop -id $window _KDE_NET_WM_DESKTOP_FILE | grep -q '= \"org.example.BriskoTimer\"' &&
     xprop -id $window _GTK_APPLICATION_ID | grep -q '= \"org.example.BriskoTimer\"'"
check "no taskbar entry" bash -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check_unless "mutter_x11 mutter_wayland" "stock GNOME has no notification area" "tray icon in the tray" wait_for 5 tray_shows_icon
check "info window opens on a first start" wait_for 5 bash -c "xdotool search --all --onlyvisible --pid $timer_pid --name '^Info\$' >/dev/null"
# Escape goes where the keyboard is: pressed before the info window has it, it would end
# the timer instead.
info=$(xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' 2>/dev/null | head -n1)
check "the info window has the keyboard" wait_for 10 is_active "${info:-0}"
xdotool key Escape   # nothing activated by hand: Escape goes where the keyboard is
check "Escape closes the info window" wait_for 5 bash -c "! xdotool search --all --onlyvisible --pid $timer_pid --name '^Info\$' >/dev/null"
check "...and the timer runs on" bash -c "kill -0 $timer_pid"
# The info window has gone from the screen once the desktop shows where it was; the egg
# under it is drawn again as the window manager or compositor gets to it.
check "outside the ellipse shows the desktop" wait_for 5 shows_desktop_at $((x + skin_beside_x)) $((y + skin_beside_y))
check "inside the ellipse shows the skin" wait_for 5 drawn_at $((x + skin_middle_x)) $((y + skin_middle_y))

# ---- dragging the body moves the window ----
xdotool mousemove $((x + skin_body_x)) $((y + skin_body_y)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((x + skin_body_x + step * 10)) $((y + skin_body_y + step * 5)); sleep 0.03; done
xdotool mouseup 1
is_placed() { [[ "$(window_pos)" == "$1" ]]; }
wait_for 5 is_placed "$((x + 100)) $((y + 50))"
read -r x2 y2 < <(window_pos)
# The point grabbed stays under the pointer, as on a title bar: the way to the drag
# distance counts too.
check "dragging 100 x 50 moves the window 100 x 50 (moved $((x2 - x)) x $((y2 - y)))" \
    test "$x2 $y2" = "$((x + 100)) $((y + 50))"

# ---- a drag that is over before a busy window manager takes it ----
# The button comes up before the window manager has taken the move over (stopped here,
# as a busy one is late). The point grabbed still ends under the pointer, and the window
# does not go on following the pointer with the button up. In a Wayland session the
# compositor carries the pointer too: stopped, it would hold the drag back as well.
if [[ -n "$wm_pid" ]]; then
    kill -STOP "$wm_pid"
    xdotool mousemove $((x2 + skin_body_x)) $((y2 + skin_body_y)) mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((x2 + skin_body_x + step * 10)) $((y2 + skin_body_y + step * 5)); sleep 0.03; done
    xdotool mouseup 1
    sleep 0.3   # the timer sees the button up while the window manager is still away
    kill -CONT "$wm_pid"
    x2=$((x2 + 100)) y2=$((y2 + 50))
    check "a drag over before the busy window manager takes it moves the window 100 x 50" \
        wait_for 5 is_placed "$x2 $y2"
    xdotool mousemove_relative -- 60 40
    sleep 1
    check "...and the window stays when the pointer moves on, the button up" is_placed "$x2 $y2"
else
    skip_check "a drag over before the busy window manager takes it (in a Wayland session the compositor carries the pointer too)"
fi

# ---- Escape exits and writes the settings with CR LF ----
stop_timer
check "Escape ends the program" bash -c "! kill -0 $timer_pid 2>/dev/null"
printf '\r\n%s\r\n%s\r\n\r\n\r\n' "$x2" "$y2" >"$work/expected.ini"
check "settings written with CR LF" cmp "$settings" "$work/expected.ini"

# ---- the next start comes back where it was, without the info window ----
start_timer
read -r x3 y3 < <(window_pos)
check "next start at the saved place" test "$x3 $y3" = "$x2 $y2"
sleep 1
check "no info window on a later start" bash -c "! xdotool search --all --onlyvisible --pid $timer_pid --name '^Info\$' >/dev/null"
stop_timer

# ---- a first start while the window manager is busy ----
# It takes both windows on only when it gets to them, the timer's and the info window's
# at once: the info window, which came last, keeps the keyboard.
# In a Wayland session the compositor is the window manager.
busy_pid=${wm_pid:-${compositor_pid:-}}
rm -f "$settings"
kill -STOP "$busy_pid"
(cd "$app" && exec ./brisko-timer >>"$work/timer.log" 2>&1) & timer_pid=$!
pids+=("$timer_pid")
wait_for 10 bash -c "xdotool search --all --pid $timer_pid --name '^Info\$' >/dev/null"
sleep 0.5
kill -CONT "$busy_pid"
wait_for 10 find_main_window
info=$(wait_for 10 bash -c "xdotool search --all --onlyvisible --pid $timer_pid --name '^Info\$'" | head -n1)
check "with a busy window manager, the info window still gets the keyboard" wait_for 10 is_active "${info:-0}"
sleep 1   # and keeps it
xdotool key Escape
check "...and Escape closes it" wait_for 5 bash -c "! xdotool search --all --onlyvisible --pid $timer_pid --name '^Info\$' >/dev/null"
check "...not the timer" bash -c "kill -0 $timer_pid"
click_exit

# ---- a close just after the window appears keeps its place ----
# The window manager's framing races the first events; asked often enough, a stale
# position would show.
printf '\r\n300\r\n200\r\n\r\n\r\n' >"$work/placed.ini"
moved=0
for attempt in $(seq 20); do
    cp "$work/placed.ini" "$settings"
    (cd "$app" && exec ./brisko-timer >>"$work/timer.log" 2>&1) & quick=$!
    deadline=$((SECONDS + 10))
    until xdotool search --onlyvisible --pid "$quick" --name '^MP3 Brisko Timer$' >/dev/null 2>&1; do
        ((SECONDS >= deadline)) && break
        sleep 0.002
    done
    end_process "$quick"
    if ! cmp -s "$settings" "$work/placed.ini"; then
        moved=$((moved + 1))
        echo "saved instead: $(od -c "$settings" | head -n2 | tr -s ' ')"
    fi
done
check "a close just after mapping keeps the place (moved in $moved of 20)" test "$moved" -eq 0

# ---- reminder mode: topmost and asking for attention ----
start_timer -t0 -sTake_a_break
check "reminder mode makes the window topmost" wait_for 5 bash -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
# Another program takes the keyboard, as a person clicking into it would, and is kept on
# top over a part of the timer (mutter marks no window in full view as asking for
# attention: the user sees it already).
read -r rx ry < <(window_pos)
xmessage -geometry 200x80+$((rx - 80))+$((ry + 50)) "another program" & other=$!; pids+=("$other")
wait_for 5 bash -c "xdotool search --onlyvisible --class '^Xmessage\$' >/dev/null"
other_window=$(xdotool search --onlyvisible --class '^Xmessage$' | head -n1)
wait_for 5 drawn_at $((rx - 40)) $((ry + 90))
xdotool mousemove $((rx - 40)) $((ry + 90)) click 1
wmctrl -i -r "$other_window" -b add,above
check "the other program is active" wait_for 5 is_active "$other_window"
check "the alarm asks for attention" wait_for 5 has_state DEMANDS_ATTENTION
kill "$other"
click_exit

# ---- the alarm brings a minimised timer back, still off the taskbar ----
# The same X window comes back: one that Qt made anew would be a stranger to the
# window manager's stacking and to anyone holding its id. The clock stands still until
# the window is seen minimised, then moves past the end of the minute.
# libfaketime and the sanitizers' runtime do not start together: the sanitized program
# runs the rest.
if [[ -n "${E2E_SANITIZED:-}" ]]; then
    skip_check "the alarm brings a minimised timer back (no steered clock for the sanitized program)"
else
    start_steered_timer
    alarm_near
    read -r mx my < <(window_pos)
    xdotool mousemove $((mx + 83)) $((my + 18)) click 1   # the minimise button
    # Hidden in the tray, or minimised onto the taskbar where there is no tray; mutter keeps a
    # minimised window mapped, and mapping it again brings nothing back.
    check "the minimise picture hides the window" wait_for 5 window_hidden
    alarm_due
    shown_off_taskbar() { window_shown && has_state SKIP_TASKBAR; }
    check "restored by the alarm, still off the taskbar" wait_for 5 shown_off_taskbar
    check "...and not minimised (the window manager reports it shown)" bash -c "! xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN"
    check "restored by the alarm, above the others" has_state ABOVE
    click_exit
fi

# ---- the alarm plays the remembered sound through the real player ----
if ((have_pulse)) && command -v sox >/dev/null; then
    sox -n -r 22050 -c 1 "$app/alarm.wav" synth 3 sine 880 vol 0.3
    printf '%s\r\n%s\r\n%s\r\n\r\n\r\n' "$app/alarm.wav" 300 200 >"$settings"
    start_timer -t0
    # A first start with no cache builds GStreamer's plugin registry first: seconds more.
    check "the alarm plays the sound file" wait_for 20 bash -c \
        "pactl list sink-inputs | grep -q 'application.process.id = \"$timer_pid\"'"
    stop_timer
    # A package upgrade replaces the program files under a running timer: its alarm still
    # sounds, from the sound program it started with.
    if [[ -n "${E2E_SANITIZED:-}" ]]; then
        skip_check "the alarm after the program files were replaced (no steered clock for the sanitized program)"
    else
        start_steered_timer
        for file in brisko-timer brisko-timer-sound; do
            mv "$app/$file" "$work/$file.moved"
            cp /bin/true "$app/$file"
        done
        alarm_due
        check "the alarm sounds after the program files were replaced" wait_for 20 bash -c \
            "pactl list sink-inputs | grep -q 'application.process.id = \"$timer_pid\"'"
        stop_timer
        for file in brisko-timer brisko-timer-sound; do
            mv -f "$work/$file.moved" "$app/$file"
        done
    fi
else
    skip_check "sound check (no PulseAudio or sox)"
fi

finish
