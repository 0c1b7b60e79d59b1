#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 20 s each).
#   fuzz/run.sh            short run, as CI does
#   fuzz/run.sh 3600       an hour per target
#   fuzz/run.sh --build-only
# New inputs go to build-fuzz/corpus/<target>; the committed seeds stay untouched.
# The targets run side by side, one per core, each on a core of its own for its time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
scripts/deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DBRISKO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzzers --parallel "$(nproc)"
if [[ $seconds == --build-only ]]; then
    exit 0
fi
targets=(endtime settings commandline elidemiddle)

fuzz() { # target
    local target=$1
    mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$target/" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/fuzz_$target.log"
}

declare -A status
running=()
for target in "${targets[@]}"; do
    echo "== fuzz_$target for ${seconds}s"
    fuzz "$target" &
    running+=("$target:$!")
    if ((${#running[@]} >= $(nproc))) || [[ $target == "${targets[-1]}" ]]; then
        for entry in "${running[@]}"; do
            status[${entry%%:*}]=0
            wait "${entry#*:}" || status[${entry%%:*}]=$?
        done
        running=()
    fi
done

ok=0
bad=0
for target in "${targets[@]}"; do
    if ((status[$target] != 0)); then
        echo "fuzz_$target FOUND A PROBLEM:"; tail -n 30 "build-fuzz/fuzz_$target.log"; bad=$((bad + 1))
    else
        echo -n "fuzz_$target: "
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/fuzz_$target.log" | tr '\n' ' '; echo
        ok=$((ok + 1))
    fi
done
echo "fuzz: $ok passed, $bad failed"
((bad == 0))
