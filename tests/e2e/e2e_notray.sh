#!/usr/bin/env bash
# End-to-end: a desktop with no notification area, as stock GNOME and many tiling window
# managers have: openbox and a taskbar alone. Minimising must leave a way back, and a
# notification area that comes later is taken up.
#   tests/e2e/e2e_notray.sh path/to/brisko-timer
export E2E_NO_TRAY=1
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

# tint2 as a taskbar only: it lists windows and holds no notification area.
start_taskbar() {
    cat >"$work/taskbar.rc" <<'RC'
panel_items = T
panel_position = bottom center horizontal
panel_size = 100% 30
taskbar_mode = single_desktop
task_maximum_size = 200 30
RC
    tint2 -c "$work/taskbar.rc" >/dev/null 2>&1 & taskbar_pid=$!
    pids+=("$taskbar_pid")
    wait_for 10 bash -c "xdotool search --class Tint2 >/dev/null 2>&1"
}
icon_in_tray() { [[ -n "$(tray_icon_centre)" ]]; }
hidden_in_tray() { ! window_mapped && ! window_iconic; }
on_taskbar() { window_iconic && ! has_state SKIP_TASKBAR; }

place_timer
start_timer
check "the timer starts off the taskbar" has_state SKIP_TASKBAR
wait_for 5 is_active
xdotool key F12
check "with no notification area, F12 minimises it onto the taskbar" wait_for 5 on_taskbar
# tint2 lists the windows it finds at its start, and those that appear later; one that
# only leaves its skip state it misses. The only task sits at the taskbar's left end,
# drawn over the desktop once tint2 has listed it. mutter keeps a minimised window mapped:
# back means shown and not minimised.
start_taskbar
check "the taskbar lists the timer" wait_for 10 drawn_at 60 753
xdotool mousemove 60 753 click 1
check "a click on its taskbar entry brings it back" wait_for 5 window_shown
check "...off the taskbar again" wait_for 5 has_state SKIP_TASKBAR

# ---- a notification area appears ----
kill "$taskbar_pid"
start_tray
check "the icon shows in a tray that appears later" wait_for 10 icon_in_tray
check "the timer has the keyboard" wait_for 5 is_active
xdotool key F12
check "F12 now hides it into the tray" wait_for 5 hidden_in_tray
read -r ix iy < <(tray_icon_centre)
xdotool mousemove "$ix" "$iy" click 1
check "the icon brings it back" wait_for 5 window_mapped

# ---- the notification area goes away while the timer is hidden in it ----
# Brought back from the tray, it may not have the keyboard (mutter does not hand it
# over): a person clicks the timer first.
# Mapped is not yet drawn in a Wayland session: a click before that goes to the desktop.
read -r x y < <(window_pos)
check "the timer is on the screen" wait_for 5 drawn_at $((x + skin_body_x)) $((y + skin_body_y))
xdotool mousemove $((x + skin_body_x)) $((y + skin_body_y)) click 1
check "a click gives the timer the keyboard" wait_for 5 is_active
xdotool key F12
check "F12 hides it into the tray again" wait_for 5 hidden_in_tray
kill "$tray_pid"
check "with the tray gone, the timer waits on the taskbar instead" wait_for 5 on_taskbar

kill -TERM "$timer_pid"
check "it still closes the ordinary way" wait_for 10 timer_gone
finish
