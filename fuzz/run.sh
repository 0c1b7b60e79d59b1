#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 20 s each).
#   fuzz/run.sh            short run, as CI does
#   fuzz/run.sh 3600       an hour per target
# New inputs go to build-fuzz/corpus/<target>; the committed seeds stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; then
    sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DBRISKO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzzers --parallel "$(nproc)"
status=0
ok=0
bad=0
for target in endtime settings commandline mince; do
    mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
    echo "== fuzz_$target for ${seconds}s"
    if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="build-fuzz/findings/$target/" \
            "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/fuzz_$target.log"; then
        echo "fuzz_$target FOUND A PROBLEM:"; tail -n 30 "build-fuzz/fuzz_$target.log"; status=1; bad=$((bad + 1))
    else
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/fuzz_$target.log" | tr '\n' ' '; echo
        ok=$((ok + 1))
    fi
done
echo "fuzz: $ok passed, $bad failed"
exit $status
