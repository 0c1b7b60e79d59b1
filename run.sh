#!/usr/bin/env bash
# Installs what is missing, builds the timer in Release and starts it.
# Arguments go to the timer: ./run.sh -t5 -sTea_time
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISKO_BENCH=OFF >/dev/null
cmake --build build-release --parallel "$(nproc)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: set DISPLAY (X11) or WAYLAND_DISPLAY to see the timer, or run it under Xvfb:" >&2
    echo "  xvfb-run -a ./run.sh $*" >&2
    exit 1
fi
exec build-release/src/app/brisko-timer "$@"
