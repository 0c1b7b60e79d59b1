# Shared by the end-to-end scripts: an X server with openbox (and tint2 unless
# E2E_NO_TRAY=1), a null PulseAudio sink, a copy of the program in a folder of its own,
# and small helpers to drive it and read it back.
#   source "$(dirname "$0")/lib.sh" path/to/brisko-timer
set -uo pipefail
binary=$(readlink -f "$1")
work=$(mktemp -d)
# A display number no other X server here uses: scripts run side by side.
display_number=$((90 + RANDOM % 800))
while [[ -e /tmp/.X$display_number-lock || -e /tmp/.X11-unix/X$display_number ]]; do
    display_number=$((90 + RANDOM % 800))
done
display=:$display_number
export DISPLAY=$display
passed=0
failed=0
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    if ((failed > 0)) && [[ -s "$work/timer.log" ]]; then
        echo "---- timer.log ----"; tail -n 40 "$work/timer.log"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

check() { # name, command...
    local name=$1; shift
    if "$@"; then
        echo "PASS: $name"; passed=$((passed + 1))
    else
        echo "FAIL: $name"; failed=$((failed + 1))
    fi
}

wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

finish() {
    echo "$passed passed, $failed failed"
    ((failed == 0))
}

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
wait_for 10 xdpyinfo >/dev/null 2>&1 || { echo "no X server"; exit 1; }
openbox >/dev/null 2>&1 & pids+=($!)
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

start_tray() {
    cat >"$work/tint2rc" <<'RC'
panel_items = TS
panel_position = bottom center horizontal
panel_size = 100% 30
systray_icon_size = 24
RC
    tint2 -c "$work/tint2rc" >/dev/null 2>&1 & tray_pid=$!
    pids+=("$tray_pid")
    wait_for 10 bash -c "xdotool search --class Tint2 >/dev/null 2>&1"
}
[[ "${E2E_NO_TRAY:-0}" == 1 ]] || start_tray
xsetroot -solid '#00ff00'

# Pulse with a null sink, so the real player has somewhere to play.
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
have_pulse=0
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-native-protocol-unix" -L "module-null-sink sink_name=e2e" \
        >"$work/pulse.log" 2>&1 & pids+=($!)
    wait_for 10 pactl info >/dev/null 2>&1 && have_pulse=1
fi

app="$work/app"
mkdir -p "$app"
cp "$binary" "$app/brisko-timer"
settings="$app/Brisko-Timer.ini"
timer_pid=
window=

# A settings file that places the timer at 300, 200, so that no info window opens.
place_timer() { printf '%s\r\n300\r\n200\r\n\r\n\r\n' "${1:-}" >"$settings"; }

# Extra environment for the timer (LD_PRELOAD of libfaketime, say) goes in timer_env.
timer_env=()
start_timer() {
    (cd "$app" && exec env "${timer_env[@]}" ./brisko-timer "$@" >>"$work/timer.log" 2>&1) & timer_pid=$!
    pids+=("$timer_pid")
    window=
    wait_for 10 find_main_window
}

# The tray icon's window carries the same name: the main window is the 188 x 242 one,
# once it is on the screen (a click before that would go to the desktop).
find_main_window() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$timer_pid" --name '^MP3 Brisko Timer$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 188'; then
            window=$w
            return 0
        fi
    done
    return 1
}

window_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null; }
window_pos() { xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x" "y}'; }
pixel_at() { import -window root -depth 8 -crop "1x1+$1+$2" txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n1; }
timer_gone() { ! kill -0 "$timer_pid" 2>/dev/null; }
# Escape as a person presses it: it goes to the active window, which must be the timer.
stop_timer() {
    xdotool key Escape
    wait_for 10 timer_gone
}
# The exit picture, for a timer that need not be the active window.
click_exit() {
    local x y
    read -r x y < <(window_pos)
    xdotool mousemove $((x + 104)) $((y + 19)) click 1
    wait_for 10 timer_gone
}
window_viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_iconic() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
has_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$1\b"; }
is_active() { [[ "$(active_window)" == "$(printf '0x%x' "${1:-$window}")" ]]; }
# Centre of the timer's icon in tint2's notification area, as "x y".
tray_icon_centre() {
    xwininfo -root -tree | grep -A40 '"tint2"' | grep '"Brisko-Timer"' | head -n1 |
        awk '{ split($(NF-1), size, /[x+]/); split($NF, at, "+"); print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2) }'
}
