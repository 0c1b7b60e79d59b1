#!/usr/bin/env bash
# End-to-end in a Wayland session: the timer on Qt's native Wayland platform and on
# XWayland. Its egg against a desktop of one colour, the place it keeps when Wayland
# never tells it, and an alarm that reaches the user through a desktop notification
# where the window may not come in front.
#   tests/e2e/e2e_wayland.sh path/to/brisko-timer
# Runs in the Wayland session E2E_DESKTOP names (kwin_wayland, mutter_wayland, weston);
# on the default desktop in a weston, nested in an X server so that screenshots show what
# it shows.
source "$(dirname "$0")/lib.sh"
here=$(dirname "$0")

session=${E2E_DESKTOP:-openbox}
case "$session" in
    openbox) session=weston ;;
    kwin_wayland | mutter_wayland | weston) ;;
    *) skip_script "needs a Wayland session, not $session" ;;
esac
compositor=${session%_wayland}
for tool in "$compositor" Xwayland; do
    command -v "$tool" >/dev/null || skip_script "no $tool to run a Wayland session"
done
start_desktop "$session" "$1"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip_script "Qt's Wayland platform is not installed"
echo "session: $session, XWayland at $DISPLAY, Wayland at $WAYLAND_DISPLAY"

# ---- a notification server of our own on the session's bus ----
notices="$work/notices.log"
start_notification_server() { # [--markup]
    : >"$notices"
    /usr/bin/python3 "$here/notifications.py" "$notices" "$@" & notifier=$!
    pids+=("$notifier")
    wait_for 10 grep -q '"ready"' "$notices"
}
# Gone before the next one starts: that one could not own the name while this one holds it.
stop_notification_server() { end_process "$notifier"; }
noticed() { grep -c '"call": "Notify"' "$notices"; }

# What the compositor shows, where a screenshot can be had: weston nested in an X server.
screenshot() { [[ -n "${outer_display:-}" ]] && DISPLAY=$outer_display import -window root "$1" 2>/dev/null; }
shot_pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1; }
# The desktop is pure green; a little of a window's shadow may darken it. A colour that
# could not be read is neither the desktop nor anything drawn on it.
greenish() {
    local c=$1 r g b
    [[ "$c" =~ ^#[0-9A-F]{6}$ ]] || return 1
    r=$((16#${c:1:2})) g=$((16#${c:3:2})) b=$((16#${c:5:2}))
    ((g > r + 64 && g > b + 64))
}
not_greenish() { [[ "$1" =~ ^#[0-9A-F]{6}$ ]] && ! greenish "$1"; }
# The box around everything that is not the desktop, as "width height left top".
drawn_box() {
    convert "$1" -crop 1000x740+0+0 +repage -fuzz 10% -trim -format '%w %h %X %Y\n' info: 2>/dev/null | tr -d '+'
}
# weston draws its own pointer into its output and moves it by the X pointer's steps, not
# to its place, from 0,0; a step it missed leaves it inside the box below. From the
# corner 0,0 to the opposite one, that step takes it out of the box from wherever it was.
park_pointer() {
    [[ -n "${outer_display:-}" ]] || return 0
    DISPLAY=$outer_display xdotool mousemove 0 0 mousemove 1023 767
}
# Until the compositor has drawn its desktop, the whole screen differs from it: only a box
# of the egg's size counts.
egg_shown() {
    park_pointer
    screenshot "$work/shot.png" && read -r w h _ < <(drawn_box "$work/shot.png") &&
        ((w > 150 && w <= 200 && h > 200 && h <= 260))
}
park_pointer

native=(QT_QPA_PLATFORM=wayland)
start_native() {
    (cd "$app" && exec env "${native[@]}" "${timer_env[@]}" ./brisko-timer "$@" >>"$work/timer.log" 2>&1) &
    timer_pid=$!
    pids+=("$timer_pid")
}
# The compositor configured the window and the program answered: it is on the screen.
native_shown() { grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/timer.log"; }

# ---- native Wayland: the egg, the place kept, and no X11-only warning ----
place_timer
: >"$work/timer.log"
timer_env=(WAYLAND_DEBUG=client)
start_native
timer_env=()
check "native Wayland: the window shows" wait_for 10 native_shown
if [[ -n "${outer_display:-}" ]]; then
    check "native Wayland: the egg is on the screen" wait_for 10 egg_shown
    read -r w h left top < <(drawn_box "$work/shot.png")
    echo "drawn at $left,$top, $w x $h"
    check "native Wayland: the desktop shows at the corners of the egg's box" bash -c \
        "$(declare -f shot_pixel greenish); greenish \$(shot_pixel $work/shot.png $((left + 3)) $((top + 3))) &&
         greenish \$(shot_pixel $work/shot.png $((left + w - 4)) $((top + h - 4)))"
    check "native Wayland: the egg is drawn inside" bash -c \
        "$(declare -f shot_pixel greenish not_greenish); not_greenish \$(shot_pixel $work/shot.png $((left + w / 2)) $((top + h / 2)))"
    cp "$work/shot.png" "${E2E_SHOTS:-$work}/wayland-native.png" 2>/dev/null
else
    skip_check "native Wayland egg look (no screenshot of $session for a client)"
fi
kill -TERM "$timer_pid"
check "native Wayland: closes on SIGTERM" wait_for 10 timer_gone
check "native Wayland: the stored place 300, 200 is kept" \
    cmp "$settings" <(printf '\r\n300\r\n200\r\n\r\n\r\n')
check "native Wayland: no warning of X11's tray signal" bash -c "! grep -q systemTrayWindowChanged '$work/timer.log'"

# ---- native Wayland: the alarm notifies, and its action stops the sound ----
# The notification needs no sound; where PulseAudio is up, the sound shows Stop at work.
sox -n -r 22050 -c 1 "$app/alarm.wav" synth 20 sine 880 vol 0.3
# A stopped sound keeps its stream a while, paused ("corked").
playing() {
    pactl list sink-inputs | awk -v pid="\"$timer_pid\"" '
        /^Sink Input/ { corked = "" } /Corked:/ { corked = $2 }
        $0 ~ "application.process.id = " pid && corked == "no" { found = 1 }
        END { exit !found }'
}
not_playing() { ! playing; }
place_timer "$app/alarm.wav"
check "native Wayland alarm: the notification server is up" start_notification_server
start_native -t0 '-sTea_<b>&_cake'
if ((have_pulse)); then
    # The first sound in a fresh home builds GStreamer's plugin registry first, which
    # takes a loaded machine well over ten seconds.
    check "native Wayland alarm: the sound plays" wait_for 40 playing
fi
check "native Wayland alarm: one notification" wait_for 40 bash -c "(( \$(grep -c '\"call\": \"Notify\"' '$notices') == 1 ))"
notice=$(grep '"call": "Notify"' "$notices" | head -n1)
echo "notice: $notice"
check "native Wayland alarm: it names the timer" grep -q '"summary": "MP3 Brisko Timer"' <<<"$notice"
check "native Wayland alarm: it shows the reminder as plain text" grep -qF '"body": "Tea <b>& cake"' <<<"$notice"
check "native Wayland alarm: it offers Stop" grep -qF '"actions": ["stop", "Stop"]' <<<"$notice"
kill -USR1 "$notifier"
if ((have_pulse)); then
    check "native Wayland alarm: Stop in the notification stops the sound" wait_for 5 not_playing
else
    skip_check "native Wayland alarm: Stop in the notification stops the sound (no PulseAudio)"
fi
check "native Wayland alarm: no second notification while it rings" test "$(noticed)" -eq 1
kill -TERM "$timer_pid"; wait_for 10 timer_gone
stop_notification_server

# A server that reads markup in bodies gets the reminder escaped.
check "native Wayland alarm: the markup server is up" start_notification_server --markup
start_native -t0 '-sTea_<b>&_cake'
check "native Wayland alarm: markup servers get the reminder escaped" wait_for 40 \
    grep -qF '"body": "Tea &lt;b&gt;&amp; cake"' "$notices"
kill -TERM "$timer_pid"; wait_for 10 timer_gone
stop_notification_server

# ---- native Wayland: where the window is, and a click on it ----
# The egg's box on the compositor's screen, as "width height left top".
egg_box() { egg_shown && drawn_box "$work/shot.png"; }
# Clicks at x, y of the native window, through the compositor. Its place comes from the
# pointer: put over the egg, the compositor says where in the window it entered. The
# click waits until the window has the pointer there, or a compositor may give it to
# what was under the pointer before (the timer's protocol log, WAYLAND_DEBUG). Each step
# enters the window anew: mutter tells a native window of no move that comes from the X
# server it is nested in.
pointer_entries() { grep -c 'wl_pointer@[0-9]*\.enter(' "$work/timer.log"; }
enter_at() { # x, y on the screen; prints where in the window the pointer entered
    local entered
    park_pointer
    entered=$(pointer_entries)
    xdotool mousemove "$1" "$2"
    wait_for 5 bash -c "(( \$(grep -c 'wl_pointer@[0-9]*\.enter(' '$work/timer.log') > $entered ))" ||
        { echo "(the pointer at $1 $2 never entered the window)" >&2; return 1; }
    grep 'wl_pointer@[0-9]*\.enter(' "$work/timer.log" | tail -n1 |
        sed -E 's/.*, (-?[0-9]+)[.0-9]*, (-?[0-9]+)[.0-9]*\)$/\1 \2/'
}
native_click() { # x, y
    local w h left top px py lx ly
    read -r w h left top < <(egg_box) ||
        { echo "(no egg on the screen: ${E2E_SHOTS:-$work}/no-egg.png)"; cp "$work/shot.png" "${E2E_SHOTS:-$work}/no-egg.png"; return 1; }
    px=$((left + w / 2)) py=$((top + h * 3 / 4))
    read -r lx ly < <(enter_at "$px" "$py") || return 1
    enter_at $((px - lx + $1)) $((py - ly + $2)) >/dev/null || return 1
    xdotool click 1
}
# The scripts' pointer and keys reach the compositor in KWin's and mutter's sessions only.
input_reaches_compositor=0
on_desktop kwin_wayland mutter_wayland && input_reaches_compositor=1

# ---- native Wayland: every end of the program takes the alarm's notification back ----
# A notification left behind offers a Stop that no longer does anything.
end_by() { # how
    case $1 in
        SIGTERM) kill -TERM "$timer_pid" ;;
        SIGHUP) kill -HUP "$timer_pid" ;;
        Escape) native_click $skin_plate_x $skin_plate_y && wait_for 5 grep -q 'wl_keyboard@[0-9]*\.enter(' "$work/timer.log" &&
                xdotool key Escape ;;
        Exit) native_click $skin_exit_x $skin_exit_y ;;
    esac
}
ends=(SIGTERM SIGHUP)
# In mutter's session a native window started after the earlier ones does not show above
# the test's backdrop, which has the focus then: no click reaches it.
if [[ "$session" == kwin_wayland ]]; then
    ends+=(Escape Exit)
else
    skip_check "native Wayland, ended by Escape and by Exit (the script's input reaches a native window here only under KWin)"
fi
for how in "${ends[@]}"; do
    place_timer
    check "native Wayland, ended by $how: the notification server is up" start_notification_server
    : >"$work/timer.log"
    timer_env=(WAYLAND_DEBUG=client)
    start_native -t0 -sTea
    timer_env=()
    check "native Wayland, ended by $how: the alarm notifies" wait_for 40 grep -q '"call": "Notify"' "$notices"
    end_by "$how"
    check "native Wayland, ended by $how: the timer ends" wait_for 10 timer_gone
    id=$(grep '"call": "Notify"' "$notices" | head -n1 | grep -o '"id": [0-9]*')
    check "native Wayland, ended by $how: its notification is taken back" \
        grep -q "\"call\": \"CloseNotification\", $id\b" "$notices"
    timer_gone || kill -KILL "$timer_pid"
    stop_notification_server
done

# ---- native Wayland: the alarm asks the compositor to activate the timer ----
# Qt asks for activation only for a window that has the keyboard. Here the user clicked
# the timer once and went on in another window that covers it: at the alarm the timer
# asks for a token for its surface, with that click's serial, and activates with it. What
# the user sees then is the compositor's own focus-stealing policy.
activation_requests() { grep -c 'xdg_activation_v1@[0-9]*\.activate(' "$work/timer.log"; }
place_timer
: >"$work/timer.log"
set_clock "2024-03-05 10:20:30"
timer_env=(WAYLAND_DEBUG=client "${steered_clock[@]}")
start_native -t1
timer_env=()
check "native Wayland activation: the window shows" wait_for 10 native_shown
if ((input_reaches_compositor)) && wait_for 10 egg_shown; then
    # The name plate under the display: no control there, so the click only gives the
    # timer the keyboard.
    check "native Wayland activation: the user clicks the timer" native_click $skin_plate_x $skin_plate_y
    xmessage -geometry 1024x768+0+0 "the user's other work" >/dev/null 2>&1 & cover=$!
    pids+=("$cover")
    covered() { park_pointer; screenshot "$work/shot.png" && ! egg_shown; }
    check "native Wayland activation: another window covers the timer" wait_for 10 covered
    xdotool mousemove 600 700 click 1
fi
before=$(activation_requests)
alarm_due
requested() { (($(activation_requests) > before)); }
if grep -q 'wl_registry@[0-9]*\.global([0-9]*, "xdg_activation_v1"' "$work/timer.log"; then
    check "native Wayland activation: the alarm asks the compositor to activate the timer" wait_for 10 requested
    grep -E 'xdg_activation_(v1|token_v1)@[0-9]+\.' "$work/timer.log" | tail -n 6
else
    skip_check "native Wayland activation: the alarm asks the compositor to activate the timer ($session offers no xdg_activation_v1)"
fi
if ((input_reaches_compositor)); then
    check "native Wayland activation: with the serial of the user's click" \
        bash -c "tail -n 40 '$work/timer.log' | grep -q 'xdg_activation_token_v1@[0-9]*\.set_serial('"
fi
if [[ "$session" == kwin_wayland ]]; then
    # KWin tells through a script of its own what it made of the request.
    kwin_report() {
        local script="$work/report-$RANDOM.js" id
        printf '%s\n' 'var windows = workspace.clientList();' \
            'for (var i = 0; i < windows.length; ++i)' \
            '    if (windows[i].resourceClass == "org.example.BriskoTimer")' \
            '        print("e2e report: active=" + windows[i].active + " attention=" + windows[i].demandsAttention);' \
            >"$script"
        id=$(dbus-send --session --dest=org.kde.KWin --print-reply /Scripting \
                 org.kde.kwin.Scripting.loadScript string:"$script" string:"${script##*/}" |
             awk '/int32/ { print $2 }')
        [[ -n "$id" ]] && dbus-send --session --dest=org.kde.KWin --print-reply \
            "/$id" org.kde.kwin.Script.run >/dev/null
    }
    reported_attention() {
        kwin_report
        grep -a 'e2e report:' "$work/kwin_wayland.log" | tail -n1 | grep -qE 'active=true|attention=true'
    }
    check "native Wayland activation: KWin activates the timer or marks it as asking for attention" \
        wait_for 5 reported_attention
    grep -a 'e2e report:' "$work/kwin_wayland.log" | tail -n1
fi
[[ -n "${cover:-}" ]] && end_process "$cover"
kill -TERM "$timer_pid"; wait_for 10 timer_gone

# ---- XWayland: the egg on the desktop, and an alarm that needs no notification ----
place_timer "$app/alarm.wav"
# Silence from a server that is not there would prove nothing.
check "XWayland: the notification server is up" start_notification_server
start_timer -t0
check "XWayland: window mapped" test -n "$window"
if xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_ABOVE; then
    check "XWayland: the alarm raises the window" wait_for 5 has_state ABOVE
else
    skip_check "XWayland: the alarm raises the window (the window manager keeps no window above)"
fi
# The alarm has begun once its sound plays (or, with no sound, once the window is
# raised); a notification would follow at once.
((have_pulse)) && check "XWayland: the alarm plays" wait_for 10 playing
no_notice_within_a_second() { ! wait_for 1 grep -q '"Notify"' "$notices"; }
check "XWayland: no notification where the window comes in front" no_notice_within_a_second
if [[ -n "${outer_display:-}" ]]; then
    read -r x y < <(window_pos)
    desktop_beside_egg() { screenshot "$work/shot.png" && greenish "$(shot_pixel "$work/shot.png" $((x + skin_beside_x)) $((y + skin_beside_y)))"; }
    check "XWayland: outside the ellipse shows the desktop" wait_for 5 desktop_beside_egg
    cp "$work/shot.png" "${E2E_SHOTS:-$work}/wayland-xwayland.png" 2>/dev/null
    skin_inside() { not_greenish "$(shot_pixel "$work/shot.png" $((x + skin_middle_x)) $((y + skin_middle_y)))"; }
    check "XWayland: inside the ellipse shows the skin" skin_inside
else
    check "XWayland: a translucent window (32 bits deep)" bash -c "xwininfo -id $window | grep -q 'Depth: 32'"
fi
click_exit || kill -TERM "$timer_pid"
wait_for 10 timer_gone
stop_notification_server

# ---- XWayland under weston: a drag ends exactly where the pointer took it ----
# weston moves X windows itself (a client's own moves are not taken), with the pointer of
# its seat: the drag goes through the X server weston is nested in, as a person's hand.
# weston takes that pointer by steps, not places (see park_pointer): from the far corner
# to 0,0 its pointer and the X pointer meet.
if [[ "$session" == weston ]]; then
    outer() { DISPLAY=$outer_display command xdotool "$@"; }
    place_timer
    start_timer
    if read -r tx ty < <(window_pos); then
        outer mousemove 1023 767 mousemove 0 0
        outer mousemove $((tx + skin_body_x)) $((ty + skin_body_y)) mousedown 1
        for step in 1 2 3 4 5 6 7 8 9 10; do
            outer mousemove $((tx + skin_body_x + step * 10)) $((ty + skin_body_y + step * 5)) sleep 0.03
        done
        outer mouseup 1
        timer_at() { [[ "$(window_pos)" == "$1" ]]; }
        check "weston: dragging the timer 100 x 50 moves it 100 x 50, the grabbed point under the pointer" \
            wait_for 5 timer_at "$((tx + 100)) $((ty + 50))"
        timer_at "$((tx + 100)) $((ty + 50))" || echo "(the drag began at $tx $ty and ended at $(window_pos))"
    fi
    kill -TERM "$timer_pid"; wait_for 10 timer_gone
fi

finish
