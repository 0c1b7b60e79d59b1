# Checks and reporting: every check prints PASS, FAIL or SKIP with its name, and finish
# prints the summary line "N passed, M failed, K skipped (desktop)".

passed=0
failed=0
skipped=0

check() { # name, command...
    local name=$1; shift
    if "$@"; then
        echo "PASS: $name"; passed=$((passed + 1))
    else
        echo "FAIL: $name"; failed=$((failed + 1))
    fi
}

# A check that the named desktops' policy forbids: skipped there, run everywhere else.
# The name says what the policy is, e.g. "a client cannot raise itself".
#   check_unless "kwin_wayland mutter_wayland" "policy" "name" command...
check_unless() { # desktops, policy, name, command...
    local desktops=$1 policy=$2 name=$3; shift 3
    if on_desktop $desktops; then
        skip_check "$name (policy on $desktop: $policy)"
    else
        check "$name" "$@"
    fi
}
# A check that cannot run here; it counts in the summary.
skip_check() { # what, and why
    echo "SKIP: $1"; skipped=$((skipped + 1))
}
# The whole script cannot run here: ctest shows it as skipped (SKIP_RETURN_CODE 77), not
# as passed.
skip_script() { # why
    echo "SKIP: $1"
    echo "$passed passed, $failed failed, skipped whole ($desktop)"
    exit 77
}
on_desktop() { local d; for d in "$@"; do [[ "$d" == "$desktop" ]] && return 0; done; return 1; }

# Polls until the command succeeds, for at most the given seconds.
wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# The program under test was built with the sanitizers (scripts/sanitize.sh): every
# report they wrote, in any timer started, fails the script.
no_sanitizer_report() {
    ! grep -E 'Sanitizer|runtime error:|ASan runtime' "$work/timer.log"
}
finish() {
    [[ -n "${E2E_SANITIZED:-}" ]] && check "the sanitizers reported nothing in the timer's log" no_sanitizer_report
    echo "$passed passed, $failed failed, $skipped skipped ($desktop)"
    ((failed == 0))
}

# Ends every process the script started, bounded, and, after a failure, shows the logs.
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # Bounded: a process that ignores TERM is killed, never waited for without end.
    for _ in $(seq 50); do
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && break; pid=; done
        [[ -z "$pid" ]] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    [[ -n "$work" ]] || return 0
    if ((failed > 0)); then
        [[ -s "$work/timer.log" ]] && { echo "---- timer.log ----"; tail -n 40 "$work/timer.log"; }
        [[ -s "$work/wm.log" ]] && { echo "---- the window manager's log ----"; tail -n 20 "$work/wm.log"; }
        # What the window manager last did to the watched window, for the failed check's story.
        if [[ -s "$work/states.log" ]]; then
            echo "---- states of the watched window ----"; tail -n 20 "$work/states.log"
            echo "---- its structure events ----"; grep -v '^$' "$work/structure.log" | tail -n 30
        fi
    fi
    rm -rf "$work"
}
