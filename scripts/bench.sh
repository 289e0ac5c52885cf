#!/usr/bin/env bash
# The benchmarks: builds the ci preset and runs every benchmark three times,
# printing the mean of each figure. Each benchmark measures its reference in
# the same run and prints the ratio ("ratio", "scaling", ...), the figure to
# compare across machines; absolute times are only this machine's. Then it
# times the tool's render with one thread and with two, in turns, and ends
# with the table of performance targets: each figure as measured, its
# target, and whether it is met.
# Pass Google Benchmark flags to narrow it, e.g. --benchmark_filter=Update
# (the table is then left out).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
echo "Configuring and building the benchmarks and the tool (preset: ci) ..."
cmake --preset ci >/dev/null
cmake --build --preset ci --target shading_bench preview_bench quiltra Quiltra quiltra_sample_textures

echo "Machine load before the run: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes)"
results=build/ci/bench-results.json
build/ci/bin/shading_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true --benchmark_out="$results" \
  --benchmark_out_format=json "$@"
if [ "$#" -gt 0 ]; then
  exit 0
fi

# The live editor's preview beside the full render, in one run.
build/ci/bin/preview_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true

# The whole command, as a user runs it, one thread and two in turns; times
# in microseconds.
# A 16x16 render stands for what the command does besides rendering
# (starting, loading the plug-in and the image library).
render() {
  local start=${EPOCHREALTIME/./}
  build/ci/bin/quiltra render --size "$2" --threads "$1" -o build/ci/bench-render.png --quiet
  echo $((${EPOCHREALTIME/./} - start))
}
seconds() {
  printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000))
}
one=0
two=0
start=0
rounds=3
for _ in $(seq "$rounds"); do
  one=$((one + $(render 1 1920x1080)))
  two=$((two + $(render 2 1920x1080)))
  start=$((start + $(render 1 16x16)))
done
rm -f build/ci/bench-render.png
one=$((one / rounds))
two=$((two / rounds))
start=$((start / rounds))

echo
echo "Machine load after the run: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes)"
echo "Performance targets (means of 3; render: mean of $rounds runs each):"
python3 scripts/bench-summary.py "$results" "$(seconds "$one")" "$(seconds "$two")" \
  "$(seconds "$start")"
