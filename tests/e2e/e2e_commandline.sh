#!/usr/bin/env bash
# End-to-end: the parameters belong to the timer. Qt's own options (-geometry, -platform,
# -style) change nothing, and --help or --version answer only as the only parameter.
#   tests/e2e/e2e_commandline.sh path/to/brisko-timer
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

window_size() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}'; }

check "--help alone prints the usage" bash -c "timeout 10 '$app/brisko-timer' --help | grep -q '^Usage: brisko-timer'"
check "--version alone prints the version" bash -c "timeout 10 '$app/brisko-timer' --version | grep -q '^brisko-timer [0-9]'"

# Qt would size and place the first window by -geometry, and read the next parameter as
# its own; here both stay parameters of the timer (12 minutes, the saved place).
place_timer
start_timer -geometry 40x40+5+5
check "-geometry: the window still appears" test -n "$window"
check "-geometry: the size is the skin's" test "$(window_size)" = "188x242"
read -r gx gy < <(window_pos)
check "-geometry: the saved place holds" test "$gx $gy" = "300 200"
stop_timer

place_timer
start_timer -platform offscreen
check "-platform offscreen: the window is on this display" test -n "$window"
stop_timer

# Behind a count, --help is an ordinary parameter: the timer starts.
place_timer
start_timer --help -sCall_home
check "--help with a reminder text starts the timer" test -n "$window"
stop_timer

finish
