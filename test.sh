#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh               the whole suite
#   ./test.sh -R e2e        ctest's options pick tests
# Each stage prints a line; the output of apt, CMake and the compiler goes to build-logs/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --tests
source scripts/stage.sh
stage "Configuring build-tests" "$logs_dir/configure-tests.log" \
    cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "Building the timer, its tests and benchmarks" "$logs_dir/build-tests.log" \
    cmake --build build-tests --parallel "$(nproc)"
echo "==> Running the tests"
# Test programs run side by side, one per core; the end-to-end scripts one at a time with
# nothing beside them (RUN_SERIAL), as their timing wants.
ctest --test-dir build-tests --output-on-failure --timeout 300 --parallel "$(nproc)" "$@"
