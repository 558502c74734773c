#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table of ratios, each pair measured side by
# side in the same run (repetitions interleaved at random, medians compared). Arguments are
# passed to every benchmark executable, e.g. --benchmark_repetitions=20. The build goes to
# build/bench, or to TOLVENQUI_BENCH_BUILD when set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="${TOLVENQUI_BENCH_BUILD:-$root/build/bench}"

cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOLVENQUI_BUILD_BENCH=ON \
    -DTOLVENQUI_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target tolvenqui_benchmarks >&2

results="$dir/results"
rm -rf "$results"
mkdir -p "$results"
for benchmark in "$dir"/bin/tolvenqui_bench_*; do
    echo "Running $(basename "$benchmark")" >&2
    "$benchmark" --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="$results/$(basename "$benchmark").json" --benchmark_out_format=json \
        "$@" >&2
done
echo
python3 "$root/bench/ratio_table.py" "$results"/*.json
