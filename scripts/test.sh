#!/usr/bin/env bash
# Every test: checks formatting, builds with warnings as errors and runs the
# whole suite, runs it again under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the concurrency tests under
# ThreadSanitizer, fuzzes each libFuzzer target for a bounded time, then
# cross-compiles the five Windows builds and runs their tests under Wine
# (scripts/test-windows.sh: on a machine that cannot execute 32-bit
# programs, the i386 builds are built but not run, and the summary says so).
# Each stage reports how long it took, and the run ends with a table of the
# stages, their results and their times. It stops at the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."

names=()
results=()
times=()

summary() {
  echo
  echo "== Summary"
  printf '%-12s %-8s %8s  %s\n' stage result seconds notes
  local i
  for i in "${!names[@]}"; do
    IFS='|' read -r result note <<<"${results[$i]}"
    printf '%-12s %-8s %8s  %s\n' "${names[$i]}" "$result" "${times[$i]}" "$note"
  done
  printf '%-12s %-8s %8s\n' total "$1" "$SECONDS"
}

# run_stage NAME: runs the stage's function, records its result and time.
run_stage() {
  local name=$1 start=$SECONDS status=0 note=""
  # In a subshell of its own, outside any "||", so that its first failing
  # command ends the stage.
  set +e
  (
    set -e
    "$name"
  )
  status=$?
  set -e
  if [ "$name" = windows ] && [ -f build/windows-tests.summary ]; then
    note=$(tail -n 1 build/windows-tests.summary)
  fi
  names+=("$name")
  times+=("$((SECONDS - start))")
  echo "   ($name: $((SECONDS - start)) s)"
  if [ "$status" -ne 0 ]; then
    results+=("failed|$note")
    local later
    for later in "${stages[@]:${#names[@]}}"; do
      names+=("$later")
      times+=("-")
      results+=("not run|")
    done
    summary failed
    exit "$status"
  fi
  results+=("passed|$note")
}

formatting() {
  echo "== Formatting (clang-format)"
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
}

build_and_test() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" "$@"
  ctest --preset "$preset"
}

ci() {
  echo "== Build and test (preset: ci)"
  build_and_test ci
}

asan() {
  echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer (preset: asan)"
  build_and_test asan
}

tsan() {
  echo "== Concurrency tests under ThreadSanitizer (preset: tsan)"
  build_and_test tsan --target shading_tests texmap_tests
}

fuzz() {
  echo "== Bounded fuzzing (preset: fuzz)"
  QUILTRA_FUZZ_SECONDS="${QUILTRA_FUZZ_SECONDS:-60}" scripts/fuzz.sh
}

windows() {
  echo "== Windows builds, tested under Wine"
  rm -f build/windows-tests.summary
  scripts/test-windows.sh
}

packages() {
  scripts/install-packages.sh
}

stages=(packages formatting ci asan tsan fuzz windows)
for stage in "${stages[@]}"; do
  run_stage "$stage"
done
summary passed
