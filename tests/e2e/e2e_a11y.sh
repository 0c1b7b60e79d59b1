#!/usr/bin/env bash
# End-to-end: the timer as a screen reader meets it. Each picture button is one push
# button named by its hint whose press action runs its command; no unnamed fillers.
#   tests/e2e/e2e_a11y.sh path/to/brisko-timer
here=$(dirname "$0")
source "$here/lib.sh" "$1"
source "$here/atspi.sh"

# A fixed clock keeps the shown count where the presses put it.
timer_env+=(TZ=UTC LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
            "FAKETIME=2024-03-05 10:20:30" FAKETIME_DONT_FAKE_MONOTONIC=1)
place_timer
start_timer -t5
wait_for 10 on_a11y_bus
check "the count starts at 05:00" wait_for 5 shows_time 05:00

for name in "Add one minute to countdown time" "Add five minutes to countdown time" \
            "Reduce countdown time one minute" "Reduce countdown time five minutes" \
            "Select Target Time" "Info" "Minimize" "Exit" "Play" "Pause" "Stop"; do
    check "\"$name\" is a push button" a11y has "$name" "push button"
done
check "no unnamed fillers" test "$(a11y fillers)" = 0

check "pressing +5 through the bus adds five minutes" a11y press "Add five minutes to countdown time" "push button"
check "the fields show 10:00" wait_for 5 shows_time 10:00
check "pressing -1 through the bus takes one away" a11y press "Reduce countdown time one minute" "push button"
check "the fields show 09:00" wait_for 5 shows_time 09:00
check "pressing Exit through the bus ends the timer" a11y press "Exit" "push button"
check "the timer is gone" wait_for 10 timer_gone

finish
