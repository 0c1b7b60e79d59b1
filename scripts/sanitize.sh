#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs its
# test programs, then one end-to-end script (tests/e2e/e2e.sh: the window on a real X
# server, drags, the info window, minimising, the alarm's sound, the settings written at
# each end) against the sanitized program, whose log must hold no sanitizer report. The
# other end-to-end scripts run against the ordinary build only.
# Leaks that belong to system libraries (font and plugin caches kept until exit) are
# listed in scripts/lsan.supp; everything else fails the run.
#   scripts/sanitize.sh                builds and runs the suite (ctest's options pick tests)
#   scripts/sanitize.sh --build-only   only builds it
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [[ ${1:-} == --build-only ]]; then
    build_only=true
    shift
fi
scripts/deps.sh --tests --fuzz
# Built by clang, in about half of GCC's CPU time for these sources and sanitizers. Line
# tables (-g1) are all a sanitizer's report reads, at a fraction of full debugging
# information's cost to compile and link.
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBRISKO_SANITIZE=ON -DBRISKO_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$(nproc)"
if $build_only; then
    exit 0
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --timeout 600 --parallel "$(nproc)" \
    -E '^e2e|^tst_x11windowsystem$|^tst_stoppedprocess$' "$@"
# The stopped and continued program, whose exit LeakSanitizer checks without taking
# thread-local storage for roots: clang 14's LeakSanitizer records a bogus dynamic TLS
# range on glibc 2.36 now and then ("DTLS 11 at 0x123d-0x8000233f" with log_threads=1)
# and its tracer crashes scanning it. Without these roots a leak is still found; memory
# reachable only from TLS would be reported as one.
echo "==> The stopped program, its leak check without TLS roots"
LSAN_OPTIONS="$LSAN_OPTIONS:use_tls=0" \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -R '^tst_stoppedprocess$' "$@"
# On a real X server, without strict string checks, as e2e.sh below and for its reason.
echo "==> The X11 window system's test on an X server of its own"
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1:/} \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -R '^tst_x11windowsystem$' "$@"
echo "==> tests/e2e/e2e.sh against the sanitized program"
# Without strict string checks: libxkbcommon-x11 copies the X server's counted keymap
# names with strndup, which reads no further than the count.
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1:/} E2E_SANITIZED=1 tests/e2e/e2e.sh build-asan/src/app/brisko-timer
