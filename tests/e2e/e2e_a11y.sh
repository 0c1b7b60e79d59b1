#!/usr/bin/env bash
# End-to-end: the timer as a screen reader sees it on the accessibility bus (AT-SPI).
# Each picture button is one push button named after its hint whose press runs its
# command; the time fields and text lines have names.
#   tests/e2e/e2e_a11y.sh path/to/brisko-timer
here=$(dirname "$0")
source "$here/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"
source "$here/atspi.sh"
start_accessibility_bus

# A stopped clock keeps the count where the presses put it.
timer_env+=(TZ=UTC LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
            "FAKETIME=2024-03-05 10:20:30" FAKETIME_DONT_FAKE_MONOTONIC=1)
place_timer
start_timer -t12 -sTea_time
check "the timer is on the accessibility bus" wait_for 10 on_a11y_bus

buttons=("Add one minute to countdown time" "Add five minutes to countdown time"
         "Reduce countdown time one minute" "Reduce countdown time five minutes"
         "Play" "Pause" "Stop" "Choose a MP3 track" "Minimize" "Exit" "Select Target Time" "Info")
missing=()
for name in "${buttons[@]}"; do
    a11y has "$name" "push button" || missing+=("$name")
done
check "each picture button is one push button named after its hint (missing: ${missing[*]})" test ${#missing[@]} -eq 0
check "no unnamed fillers stand for pictures" test "$(a11y fillers)" = 0
for name in Minutes Seconds Reminder "Sound file"; do
    check "the line '$name' is named" a11y has "$name" text
done

a11y press "Add five minutes to countdown time" "push button"
check "pressing +5 adds five minutes" wait_for 5 shows_time 17:00
a11y press "Reduce countdown time one minute" "push button"
check "pressing -1 takes one away" wait_for 5 shows_time 16:00
a11y press "Select Target Time" "push button"
check "pressing the target-time lamp opens the target time box" wait_for 5 a11y state "@combo box" showing
a11y press "Select Target Time" "push button"
check "pressing it again confirms the unchanged time" wait_for 5 not_showing "@combo box"
check "and leaves the count" shows_time 16:00

a11y press "Info" "push button"
info_shown() { xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' >/dev/null 2>&1; }
info_hidden() { ! info_shown; }
check "pressing Info opens the info window" wait_for 5 info_shown
a11y press "Close" "push button"
check "its Close button closes it" wait_for 5 info_hidden

a11y press "Exit" "push button"
check "pressing Exit ends the program" wait_for 10 timer_gone

finish
