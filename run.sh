#!/usr/bin/env bash
# Installs what is missing, builds the timer in Release and starts it.
# Arguments go to the timer: ./run.sh -t5 -sTea_time
set -euo pipefail
cd "$(dirname "$0")"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    sudo=; [[ $(id -u) -ne 0 ]] && sudo="sudo "
    cat >&2 <<TEXT
No display: the timer is a window. Start ./run.sh from a desktop session (X11 or
Wayland), or set DISPLAY to an X server. To try it without a desktop, on a virtual
X server:
  ${sudo}apt-get install -y xvfb xauth
  xvfb-run -a ./run.sh $*
TEXT
    exit 1
fi
scripts/deps.sh
source scripts/stage.sh
stage "Configuring build-release" "$logs_dir/configure-release.log" \
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISKO_BENCH=OFF
stage "Building the timer" "$logs_dir/build-release.log" \
    cmake --build build-release --parallel "$(nproc)"
echo "==> Starting build-release/src/app/brisko-timer $*"
exec build-release/src/app/brisko-timer "$@"
