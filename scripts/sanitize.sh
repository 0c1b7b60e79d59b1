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
# intercept_tls_get_addr=0: clang 14's runtime takes a thread's dynamic TLS block that
# malloc put at 16 bytes past a page for a glibc 2.19 block with a header in front, reads
# a range from the bytes before it, and its leak check's tracer crashes scanning that
# range ("Tracer caught signal 11") after every test has passed. A small block lands there
# one time in 64 to 128, so a program with many threads and plugins, GStreamer's, meets it
# now and then. Without the interceptor static TLS is still a root; memory held only from
# a loaded plugin's TLS would be reported as a leak, never hidden.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --timeout 600 --parallel "$(nproc)" \
    -E '^e2e|^tst_x11windowsystem$' "$@"
# On a real X server, without strict string checks, as e2e.sh below and for its reason.
echo "==> The X11 window system's test on an X server of its own"
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1:/} \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -R '^tst_x11windowsystem$' "$@"
echo "==> tests/e2e/e2e.sh against the sanitized program"
# Without strict string checks: libxkbcommon-x11 copies the X server's counted keymap
# names with strndup, which reads no further than the count.
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1:/} E2E_SANITIZED=1 tests/e2e/e2e.sh build-asan/src/app/brisko-timer
