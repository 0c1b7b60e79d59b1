# Reading and driving the timer through the accessibility bus, as a screen reader does.
# Source after lib.sh, and call start_accessibility_bus once the desktop is up.
# A session bus of its own, and the timer on the accessibility bus.
start_accessibility_bus() {
    eval "$(dbus-launch --sh-syntax)"
    pids+=("$DBUS_SESSION_BUS_PID")
    # Its accessibility bus, at once: the timer looks for one on the X root window first,
    # and a GTK window manager (xfwm4) puts its own session's there when none is up yet,
    # where the reader would not look.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
    timer_env+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}
atspi_py="$(dirname "${BASH_SOURCE[0]}")/atspi.py"

# a11y text NAME | press NAME [ROLE] | has NAME ROLE | state NAME STATE | tree | fillers
a11y() { /usr/bin/python3 "$atspi_py" "$timer_pid" "$@" 2>/dev/null; }
on_a11y_bus() { a11y text Minutes >/dev/null; }
# The time as the two fields show it, e.g. 12:00.
shown_time() { echo "$(a11y text Minutes):$(a11y text Seconds)"; }
shows_time() { [[ "$(shown_time)" == "$1" ]]; }
reads() { [[ "$(a11y text "$1")" == "$2" ]]; }    # name, text
not_showing() { ! a11y state "$1" showing; }     # name (@role)
not_focused() { ! a11y state "$1" focused; }     # name (@role)
