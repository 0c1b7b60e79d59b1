# Shared by the end-to-end scripts. Sourcing it defines functions and constants only;
# a script then starts its desktop with one call:
#   source "$(dirname "$0")/lib.sh"
#   start_desktop "${E2E_DESKTOP:-openbox}" path/to/brisko-timer
# The desktops: openbox (the default), xfwm4, kwin_x11, mutter_x11 (no notification area,
# as stock GNOME), and the Wayland sessions kwin_wayland, mutter_wayland and weston.
#   lib/checks.sh    check, skip_check, finish, wait_for: checks and reporting
#   lib/desktops.sh  start_desktop: X server, window managers, trays, Wayland sessions
#   lib/timer.sh     start_timer and the probes of its window: place, pixels, state
set -uo pipefail

# The script's state, set by start_desktop and start_timer.
desktop=${E2E_DESKTOP:-openbox}
work=
binary=
app=
settings=
pids=()
watchers=()
timer_pid=
timer_env=()
window=
wm_pid=
wm_expected_name=
tray_pid=
sni_items=
have_pulse=0
clock_file=
steered_clock=()

lib_dir="$(dirname "${BASH_SOURCE[0]}")/lib"
source "$lib_dir/checks.sh"
source "$lib_dir/desktops.sh"
source "$lib_dir/timer.sh"
