#!/usr/bin/env bash
# Which pointer places the X server hands a client while it moves its own window by hand,
# as the timer's drags do: a window of xtool.py's (the timer is not involved) is dragged
# with the right button, 100 x 50 in ten steps, DRAGS times. Every event place that is
# not one the pointer was sent to is printed, with the window's place then; the count of
# such events and of drags that ended off their mark close the output. Exits 1 when any.
#   E2E_DESKTOP=kwin_wayland tests/e2e/drag_probe.sh path/to/brisko-timer [DRAGS] [--compositor]
# --compositor: the probe hands each drag to the window manager with its button, and only
# the drags' ends count.
# (start_desktop wants a program to copy; it is not started.)
here=$(dirname "$0")
source "$here/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"
drags=${2:-20}
mode=${3:-}
log=$work/probe.log
xtool dragprobe 300 200 $mode >"$log" & pids+=($!)
wait_for 10 grep -q '^ready' "$log" || { echo "FAIL: no probe window"; exit 1; }
probe=$(awk '/^ready/ {print $2}' "$log")
wait_for 10 bash -c "xwininfo -id $probe | grep -q IsViewable"
wait_for 10 drawn_at 400 275
off_events=0 off_drags=0
for ((n = 1; n <= drags; n++)); do
    read -r wx wy < <(position_of "$probe")
    sx=$((wx + 100)) sy=$((wy + 75))
    # Back and forth, should the window manager keep the window where a drag left it.
    sign=$((n % 2 ? 1 : -1))
    : >"$log.sent"
    mark=$(wc -l <"$log")
    xdotool mousemove "$sx" "$sy" mousedown 3
    echo "$sx $sy" >>"$log.sent"
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((sx + sign * step * 10)) $((sy + sign * step * 5)) sleep 0.03
        echo "$((sx + sign * step * 10)) $((sy + sign * step * 5))" >>"$log.sent"
    done
    xdotool mouseup 3
    # A window manager that took the drag over has the release itself.
    [[ "$mode" == --compositor ]] || wait_for 5 bash -c "tail -n +$((mark + 1)) '$log' | grep -q '^release'"
    # The drag's events, and those among them at a place the pointer never was.
    tail -n +$((mark + 1)) "$log" >"$log.drag"
    [[ "$mode" == --compositor ]] && : >"$log.drag"
    while read -r kind _ rx ry _ lx ly _ px py; do
        if ! grep -qx "$rx $ry" "$log.sent"; then
            off_events=$((off_events + 1))
            echo "drag $n: $kind at $rx $ry (local $lx $ly, window at $px $py): the pointer was never there"
        fi
    done <"$log.drag"
    wait_for 2 bash -c "[[ \"\$(xwininfo -id $probe | awk '/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} END{print x\" \"y}')\" == '$((wx + sign * 100)) $((wy + sign * 50))' ]]"
    read -r ex ey < <(position_of "$probe")
    if [[ "$ex $ey" != "$((wx + sign * 100)) $((wy + sign * 50))" ]]; then
        off_drags=$((off_drags + 1))
        echo "drag $n: began at $wx $wy, ended at $ex $ey, not $((wx + sign * 100)) $((wy + sign * 50))"
    fi
    # Back to the start for the next drag, by the window manager.
    xdotool windowmove "$probe" 300 200
    wait_for 5 bash -c "[[ \"\$(xwininfo -id $probe | awk '/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} END{print x\" \"y}')\" == '300 200' ]]"
done
echo "$desktop: $drags drags, $off_events events at places the pointer never was, $off_drags drags off their mark"
((off_events == 0 && off_drags == 0))
