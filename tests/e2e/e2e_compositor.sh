#!/usr/bin/env bash
# End-to-end: the egg on the desktop start_desktop started. Where a compositing manager runs,
# the window is translucent and the desktop shows around the egg; where none runs, the
# X shape cuts it as before. Checked against a desktop window of one known colour.
#   tests/e2e/e2e_compositor.sh path/to/brisko-timer
source "$(dirname "$0")/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"

# A desktop window of a known colour: compositing managers paint their own backdrop over
# the root window's.
xtool backdrop '#00ff00' >"$work/desktop.id" & pids+=($!)
wait_for 5 test -s "$work/desktop.id"

composited=0
xtool compositor && composited=1
echo "desktop: ${E2E_DESKTOP:-openbox}, compositor: $composited${WAYLAND_DISPLAY:+, XWayland}"

place_timer
start_timer
check "window mapped" test -n "$window"
depth=$(xwininfo -id "$window" | awk '/Depth:/ {print $2}')
if ((composited)); then
    check "under a compositor: a translucent window (32 bits deep)" test "$depth" = 32
else
    check "without a compositor: an opaque window (24 bits deep)" test "$depth" = 24
fi

# XWayland's root window holds no picture of what the compositor shows; the X server
# that KWin or mutter is nested in does (lib.sh's pixel_at reads it there).
if [[ -z "${WAYLAND_DISPLAY:-}" ]] || on_desktop kwin_wayland mutter_wayland; then
    read -r x y < <(window_pos)
    desktop_beside_egg() { [[ "$(pixel_at $((x + skin_beside_x)) $((y + skin_beside_y)))" == "#00FF00" ]]; }
    # Up to its lower corner, which kwin's and mutter's shadows leave alone.
    desktop_below_egg() { [[ "$(pixel_at $((x + 22)) $((y + 236)))" == "#00FF00" ]]; }
    # The skin first: until the compositor has drawn the window, the desktop shows
    # everywhere, and the two checks after it would pass on an empty screen.
    check "inside the ellipse shows the skin" wait_for 5 drawn_at $((x + skin_middle_x)) $((y + skin_middle_y))
    check "outside the ellipse shows the desktop" wait_for 5 desktop_beside_egg
    check "beside the lower keys shows the desktop" wait_for 5 desktop_below_egg
    [[ -n "${E2E_SHOTS:-}" ]] && import -window root "$E2E_SHOTS/compositor-${E2E_DESKTOP:-openbox}.png"
else
    skip_check "the look on XWayland (no screenshot of the compositor here)"
fi
click_exit

finish
