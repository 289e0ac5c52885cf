#!/usr/bin/env bash
# The render time of the default scene (planks, in perspective, over the
# sample textures) at 1920x1080, measured in one run: with the map on 1 and
# on 2 threads, and with a plain bitmap texture of the first sample texture
# in the map's place on 1 and on 2 threads. Builds the ci preset's tool (the
# benchmarks' build) and renders each case QUILTRA_RUNS times (default 3),
# alternating the cases, printing the mean and the least time of each, then
# the two threads' speed-up and the map's cost over the plain bitmap. The
# times are what `quiltra render --time` reports: the rendering alone, from
# the first pixel to the last, image reading included; not the start-up.
# Beside them, the processor time of the whole run (user and system, start-up
# included): on a machine that other work shares, two threads may find one
# processor only, and then their processor time, about one thread's, still
# shows that they do no more work between them than one thread does.
#
#   scripts/render-times.sh [extra render flags...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
echo "Configuring and building the tool (preset: ci) ..."
cmake --preset ci >/dev/null
cmake --build --preset ci --target quiltra >/dev/null

tool=build/ci/bin/quiltra
runs=${QUILTRA_RUNS:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cases=("map 1" "map 2" "plain 1" "plain 2")
declare -A sums mins cpus
for ((run = 1; run <= runs; run++)); do
  for c in "${cases[@]}"; do
    read -r kind threads <<<"$c"
    flags=()
    [ "$kind" = plain ] && flags+=(--plain-bitmap)
    TIMEFORMAT='%U %S'
    { time "$tool" render --size 1920x1080 --threads "$threads" --time --quiet "${flags[@]}" \
      -o "$scratch/render.png" "$@" >"$scratch/line"; } 2>"$scratch/cpu"
    seconds=$(sed -n 's/^render time: \([0-9.]*\) s .*/\1/p' "$scratch/line")
    cpu=$(awk '{ print $1 + $2 }' "$scratch/cpu")
    cpus[$c]=$(awk -v a="${cpus[$c]:-0}" -v b="$cpu" 'BEGIN { print a + b }')
    sums[$c]=$(awk -v a="${sums[$c]:-0}" -v b="$seconds" 'BEGIN { print a + b }')
    mins[$c]=$(awk -v a="${mins[$c]:-}" -v b="$seconds" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
done

echo
echo "Default scene at 1920x1080, $runs runs each ($(nproc) processors)"
printf '%-32s %10s %10s %14s\n' case "mean s" "least s" "processor s"
for c in "${cases[@]}"; do
  read -r kind threads <<<"$c"
  name="the map, $threads thread$([ "$threads" = 1 ] || echo s)"
  [ "$kind" = plain ] && name="plain bitmap, $threads thread$([ "$threads" = 1 ] || echo s)"
  printf '%-32s %10.3f %10.3f %14.3f\n' "$name" \
    "$(awk -v s="${sums[$c]}" -v n="$runs" 'BEGIN { print s / n }')" "${mins[$c]}" \
    "$(awk -v s="${cpus[$c]}" -v n="$runs" 'BEGIN { print s / n }')"
done
ratio() { awk -v a="${sums[$1]}" -v b="${sums[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
echo "2 threads over 1 (throughput), the map: $(ratio "map 1" "map 2"); plain bitmap: $(ratio "plain 1" "plain 2")"
echo "the map over the plain bitmap (time), 1 thread: $(ratio "map 1" "plain 1"); 2 threads: $(ratio "map 2" "plain 2")"
