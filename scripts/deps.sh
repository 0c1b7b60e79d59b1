#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the timer need.
#   scripts/deps.sh              to build and run the timer
#   scripts/deps.sh --tests      also what ./test.sh needs (Xvfb, a window manager, ...)
#   scripts/deps.sh --package    also what the package check needs (lintian, ...)
#   scripts/deps.sh --desktops   also the other desktops of scripts/e2e-matrix.sh
#   scripts/deps.sh --fuzz       also clang and lld for the fuzz targets and the sanitizer
#                                build (fuzz/run.sh, scripts/sanitize.sh)
#   scripts/deps.sh --no-fsync   installs through eatmydata: dpkg's syncs to disk cost
#                                it much of its time, and a machine used once (CI) has
#                                nothing to lose by a crash in the middle
# Skips everything when all of them are present already. apt's output goes to
# build-logs/apt.log; the screen gets a line, and the log's end if apt fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-l10n-tools
       libxcb1-dev libwayland-dev wayland-protocols
       libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev)
runtime=(qt6-qpa-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
         gstreamer1.0-plugins-bad gstreamer1.0-libav timgm6mb-soundfont
         fonts-wine fonts-liberation fonts-dejavu-core qt6-translations-l10n)
testing=(xvfb xauth openbox tint2 wmctrl xdotool x11-utils x11-xserver-utils x11-session-utils imagemagick sox
         pulseaudio pulseaudio-utils
         dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 faketime libfaketime)
packaging=(lintian appstream desktop-file-utils)
desktops=(xfwm4 kwin-x11 mutter weston xwayland kwin-wayland qt6-wayland wmctrl libglib2.0-bin)
fuzzing=(clang libclang-rt-14-dev lld)

wanted=("${build[@]}" "${runtime[@]}")
no_fsync=false
for option in "$@"; do
    case $option in
        --tests) wanted+=("${testing[@]}") ;;
        --package) wanted+=("${testing[@]}" "${packaging[@]}") ;;
        --desktops) wanted+=("${testing[@]}" "${desktops[@]}") ;;
        --fuzz) wanted+=("${fuzzing[@]}") ;;
        --no-fsync) no_fsync=true ;;
        *) echo "scripts/deps.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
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
source scripts/stage.sh
log=$logs_dir/apt.log
apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
stage "Reading Debian's package lists" "$logs_dir/apt-update.log" "${apt_get[@]}" update
if $no_fsync; then
    if ! command -v eatmydata >/dev/null; then
        stage "Installing eatmydata" "$logs_dir/apt-eatmydata.log" \
            "${apt_get[@]}" install -y --no-install-recommends eatmydata
    fi
    apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive eatmydata apt-get -o DPkg::Lock::Timeout=600)
fi
count=$("${apt_get[@]}" install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
stage "Installing $count Debian packages: ${#missing[@]} that are missing, and what they need" "$log" \
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
