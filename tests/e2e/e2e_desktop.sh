#!/usr/bin/env bash
# End-to-end: the timer among other windows on a desktop with openbox and tint2. Keys go
# to whatever window is active, as a person's keys do: nothing is activated by hand.
#   tests/e2e/e2e_desktop.sh path/to/brisko-timer
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

info_window() { xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' 2>/dev/null | head -n1; }
info_shown() { [[ -n "$(info_window)" ]]; }
no_info_window() { [[ -z "$(info_window)" ]]; }
timer_running() { ! timer_gone; }
info_active() { [[ -n "$info" ]] && is_active "$info"; }
# Another program, which a click makes the active window. One opened before is closed
# first: of two at one place, the click would go to the newer one and the check might
# watch the older. (xmessage names no process on its window.)
other=
other_program() {
    local w
    [[ -n "$other" ]] && end_process "$other"
    LANG=C xmessage -geometry 200x80+600+20 "another program" & other=$!; pids+=("$other")
    wait_for 5 bash -c "xdotool search --onlyvisible --class '^Xmessage\$' >/dev/null" || return 1
    w=$(xdotool search --onlyvisible --class '^Xmessage$' | head -n1)
    other_window=$w
    wait_for 5 drawn_at 700 50
    xdotool mousemove 700 50 click 1
    wait_for 10 is_active "$w"
}
menu_closed() { ! menu_open; }
# Presses a key in the open menu. A menu mapped under load may take the keyboard a moment
# after it shows: a key that went nowhere is pressed again while the menu stays open.
menu_key() { # key
    local try
    menu_open || return 1   # keys pressed with no menu go to whatever window is active
    for try in 1 2 3 4 5; do
        xdotool key "$1"
        wait_for 1 menu_closed && return 0
    done
    return 1
}
# The icon's place is read until two readings agree: the notification area lays its
# icons out again when a window comes or goes, and a click on the old place is lost.
# Two presses of a button within the double-click time and a few pixels are a double
# click, which the icon answers with nothing: each click lands 10 pixels from the last.
tray_side=5
tray_click() { # button
    if [[ -n "$sni_items" ]]; then
        # The panel is along the bottom, where the pointer is when its icon is clicked.
        xdotool mousemove 512 755
        # A timer just started may not have registered its item yet: the newest one is
        # then the last timer's, whose owner is gone, and the call fails. Only a failed
        # call is made again, so a menu is never asked for twice.
        wait_for 5 sni_click "$1" 2>/dev/null
        return
    fi
    local x y place last= deadline=$((SECONDS + 5))
    while ((SECONDS < deadline)); do
        place=$(tray_icon_centre)
        [[ -n "$place" && "$place" == "$last" ]] && break
        last=$place
        sleep 0.2
    done
    read -r x y <<<"$place"
    [[ -n "${x:-}" ]] || { echo "(no tray icon to click)"; return 1; }
    tray_side=$((-tray_side))
    xdotool mousemove "$((x + tray_side))" "$y" click "$1"
}

# The text of the timer's tooltip on screen, read through the accessibility bus; a
# StatusNotifier host shows the item's ToolTip property (icon, pixmaps, title, text).
tooltip_text() {
    if [[ -n "$sni_items" ]]; then
        sni_property ToolTip | sed -n "s/^(<('[^']*', @a(iiay) \[\], '\([^']*\)', .*/\1/p"
        return
    fi
    /usr/bin/python3 - "$timer_pid" <<'PY'
import sys
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi

def tips(node, depth=0):
    if node is None or depth > 4:
        return
    if node.get_role() == Atspi.Role.TOOL_TIP:
        yield node.get_name()
    for i in range(node.get_child_count()):
        yield from tips(node.get_child_at_index(i), depth + 1)

desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_process_id() == int(sys.argv[1]):
        for tip in tips(app):
            print(tip)
PY
}
tooltip_matches() { tooltip_text 2>/dev/null | grep -Eq "$1"; }
# Shows the icon's tooltip with the pointer, as a person hovering over it.
hover_tray_icon() {
    [[ -n "$sni_items" ]] && return 0   # the host reads the property as it shows it
    local x y
    read -r x y < <(tray_icon_centre)
    xdotool mousemove 500 300 sleep 0.3 mousemove "$x" "$y" sleep 0.2 mousemove $((x + 1)) "$y"
}

# ---- active at start: F1, Escape and F12 work with no click first ----
place_timer
start_timer
check "active after start" wait_for 5 is_active
xdotool key F1
check "F1 opens the info window" wait_for 5 info_shown
info=$(info_window)
check "the info window is active" wait_for 5 info_active
xdotool key Escape
check "Escape closes the info window" wait_for 5 no_info_window
check "the timer has the keyboard again" wait_for 5 is_active
check "...and still runs" timer_running
xdotool key F12
check "F12 minimises into the tray" wait_for 5 window_hidden
tray_click 1
check "a left click on the icon brings the timer back" wait_for 5 window_shown
check "...off the taskbar" has_state SKIP_TASKBAR
check "...with the keyboard" wait_for 5 is_active
stop_timer
check "Escape ends it" timer_gone

# ---- the tooltip shows what the fields show, typed digits included ----
if [[ -n "$sni_items" ]] || command -v at-spi-bus-launcher >/dev/null || [[ -x /usr/libexec/at-spi-bus-launcher ]]; then
    # The StatusNotifier host is on the session's bus: a bus of its own would hide it.
    if [[ -z "$sni_items" ]]; then
        eval "$(dbus-launch --sh-syntax)"; pids+=("$DBUS_SESSION_BUS_PID")
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
    fi
    timer_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    start_timer -t47
    wait_for 5 is_active
    hover_tray_icon
    check "the tooltip shows the count" wait_for 5 tooltip_matches '^4[67]:[0-9]{2}$'
    read -r x y < <(window_pos)
    xdotool mousemove $((x + 73)) $((y + 59)) click 1   # into the minutes field
    xdotool key End BackSpace BackSpace BackSpace
    xdotool type --delay 120 5
    hover_tray_icon
    check "...and the minutes being typed, before they are applied" wait_for 5 tooltip_matches '^5:[0-9]{2}$'
    click_exit
    # Hidden in the tray, the timer draws nothing each second: the count is taken when the
    # pointer comes over the icon, as it is then, five minutes on.
    set_clock "2024-03-05 10:20:30"
    timer_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${steered_clock[@]}")
    start_timer -t47
    wait_for 5 is_active
    xdotool key F12
    check "F12 hides the timer in the tray" wait_for 5 window_hidden
    set_clock "2024-03-05 10:25:30"
    hover_tray_icon
    check "the tooltip of the hidden timer shows the count as it is now" wait_for 5 tooltip_matches '^42:00$'
    tray_click 1
    wait_for 5 window_shown
    click_exit
    timer_env=()
else
    skip_check "tooltip check (no AT-SPI bus)"
fi

# ---- tray clicks bring the application forward ----
start_timer
wait_for 5 is_active
xdotool key F1
wait_for 5 info_shown
info=$(info_window)
wait_for 5 info_active
check "another program takes the keyboard" other_program
tray_click 1
check "a left click brings the last active window forward: the info window" wait_for 5 info_active
xdotool key Escape
wait_for 5 no_info_window
other_program
tray_click 3
check "a right click brings the timer forward" wait_for 5 is_active
check "...and opens the menu" wait_for 10 menu_open
check "Escape closes it" menu_key Escape
check "...which closes without ending the timer" timer_running
kill "$other" 2>/dev/null
rm -f "$settings"
# The windows mapped and unmapped on the screen from the click on, told if no menu opens.
xev -root -event substructure >"$work/root-events.log" 2>&1 & root_events=$!; pids+=($root_events)
wait_for 5 test -s "$work/root-events.log"
tray_click 3
menu_opens() {
    wait_for 10 menu_open && return 0
    echo "(no menu; the icon is at $(tray_icon_centre), the active window $(active_window);" \
        "mapped and unmapped since the click:)"
    grep -E '^(Map|Unmap)Notify' -A1 "$work/root-events.log" | grep -o 'window 0x[0-9a-f]*.*' | tail -n 12
    return 1
}
check "a right click on the icon opens the menu" menu_opens
kill "$root_events" 2>/dev/null
check "x picks Exit in it" menu_key x   # "E&xit"
check "Exit in the tray menu ends the timer" wait_for 10 timer_gone
timer_status; status=$?
check "...cleanly (exit status $status), its settings written" test "$status" -eq 0 -a -s "$settings"

# ---- the menu after the window manager minimised the timer ----
start_timer
wait_for 5 is_active
xdotool windowminimize "$window"
check "the window manager minimises the timer" wait_for 5 window_iconic
tray_click 3
check "the menu opens over the minimised timer" wait_for 10 menu_open
menu_key r   # "&Restore", only there while the timer is minimised
check "the menu offers Restore, which brings the timer back" wait_for 5 window_shown
check "...off the taskbar" has_state SKIP_TASKBAR
click_exit

# ---- the alarm brings back a timer the window manager hid ----
# The clock stands still until the window is seen minimised: an alarm already ringing
# would bring it back within a tick. Then it moves past the end of the minute.
start_steered_timer
alarm_near
first=$window
# Once the window manager has it, and its activation at start is done: a window manager
# takes no minimising of a window it does not manage yet, and activating a minimised
# window brings it back.
wait_for 5 is_active
xdotool windowminimize "$window"
check "minimised by the window manager" wait_for 5 window_hidden
alarm_due
check "the alarm brings it back" wait_for 5 window_shown
check "...the same window" test "$first" = "$window"
check "...off the taskbar" has_state SKIP_TASKBAR
check "...above the others" wait_for 5 has_state ABOVE
# From here on the alarm rings: what hides the window lasts a tick, read from the X events.
# That "show desktop" took effect is read from the window manager's own word, recorded as
# it changes: the ringing timer ends it again within a tick (openbox), faster than a
# screenshot can be sure to catch the desktop, and KWin keeps the windows it hides mapped.
other_program
watch_window
showing="$work/showing-desktop.log"
xprop -root -spy _NET_SHOWING_DESKTOP >"$showing" 2>&1 & pids+=($!)
wait_for 5 test -s "$showing"   # the spy has read the state once
wmctrl -k on   # "show desktop", as its key or panel button asks for it
check "\"show desktop\" takes effect (the window manager says it shows the desktop)" \
    wait_for 5 grep -q '= 1' "$showing"
timer_drawn() { local x y; read -r x y < <(window_pos) && drawn_at $((x + skin_middle_x)) $((y + skin_middle_y)); }
not_hidden() { ! hidden_since_watch && window_shown && timer_drawn; }
if on_desktop kwin_x11 kwin_wayland xfwm4; then
    # KWin leaves a window above the others and off the taskbar on the screen; xfwm4
    # leaves out windows off the taskbar.
    check "\"show desktop\" leaves the timer on the screen ($desktop leaves windows off the taskbar out)" not_hidden
else
    check "\"show desktop\" hides it" wait_for 5 hidden_since_watch
    check "the alarm brings it back from \"show desktop\"" wait_for 5 window_shown
fi
forget_watched
# KWin starts with one virtual desktop; the user adds a second.
(($(xdotool get_num_desktops) >= 2)) || xdotool set_num_desktops 2
wait_for 5 bash -c "(( \$(xdotool get_num_desktops) >= 2 ))"
xdotool set_desktop 1   # the user goes to another virtual desktop
check "the user is on the second desktop" wait_for 5 bash -c "[[ \$(xdotool get_desktop) == 1 ]]"
# On the desktop shown, or on every desktop (0xFFFFFFFF).
on_shown_desktop() {
    local on; on=$(xdotool get_desktop_for_window "$window" 2>/dev/null)
    [[ "$on" == "$(xdotool get_desktop)" || "$on" == 4294967295 || "$on" == -1 ]]
}
check "the alarm brings it over to the desktop shown" wait_for 5 on_shown_desktop
# KWin keeps the windows of other desktops mapped: what is drawn tells.
check "...and on the screen" wait_for 5 timer_drawn
other_program
check "it asks for attention while another program is active" wait_for 5 has_state DEMANDS_ATTENTION
unwatch_window; kill "$other" 2>/dev/null
click_exit

finish
