# Sourced by the top-level scripts: runs each stage with its output in a log file, says
# on one line what it does and how long it took, and shows the log's tail if it fails.
#   source scripts/stage.sh; stage "Building" build-logs/build.log cmake --build ...
logs_dir=${BRISKO_LOGS:-$PWD/build-logs}
mkdir -p "$logs_dir"

stage() { # title, log file, command...
    local title=$1 log=$2 started=$SECONDS status=0
    shift 2
    printf '==> %s (log: %s)\n' "$title" "${log#"$PWD"/}"
    "$@" >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        printf '==> %s FAILED after %ds; the end of %s:\n' "$title" $((SECONDS - started)) "${log#"$PWD"/}" >&2
        tail -n 40 "$log" >&2
        exit "$status"
    fi
    printf '    done in %ds\n' $((SECONDS - started))
}
