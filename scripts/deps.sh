#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the timer need.
# Skips everything when all of them are present already.
set -euo pipefail

build=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libxcb1-dev
       libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev)
runtime=(qt6-qpa-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
         gstreamer1.0-plugins-bad gstreamer1.0-libav timgm6mb-soundfont
         fonts-wine fonts-liberation fonts-dejavu-core)
testing=(xvfb xauth openbox tint2 xdotool x11-utils x11-xserver-utils x11-session-utils imagemagick sox
         pulseaudio pulseaudio-utils
         dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 faketime libfaketime
         lintian appstream desktop-file-utils)

wanted=("${build[@]}" "${runtime[@]}")
if [[ "${1:-}" == "--tests" ]]; then
    wanted+=("${testing[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
