#!/usr/bin/env bash
# The Windows builds: cross-compiles the five deliverables with mingw-w64 and
# runs their tests under Wine inside a virtual X server. Some tests compare
# with the Linux build's quiltra tool, so the ci preset is built first
# (scripts/test.sh does).
#
#   scripts/test-windows.sh [preset...]     (default: all five)
#
# On a machine that executes 32-bit programs, every build is tested. On one
# that cannot (scripts/wine-env.sh finds out by running one), all are built,
# the x86-64 builds are tested with Wine's 64-bit loader, and the i386 builds
# are named as built but not run, with the reason. QUILTRA_NO_32BIT=1 makes
# a machine that can behave as one that cannot, to try that path.
#
# The last line of build/windows-tests.summary says how many builds were
# tested, for scripts/test.sh's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside the virtual X server: one persistent Wine server spares each test
# program the start of its own, and it must be gone before the X server stops.
if [ "${1:-}" = --inside-display ]; then
  shift
  source scripts/wine-env.sh
  # A server left from another display would hold its windows there.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1
  status=0
  for preset in "$@"; do
    echo "== Test under Wine (preset: $preset)"
    start=$SECONDS
    ctest --preset "$preset" || status=1
    echo "   tested in $((SECONDS - start)) s"
  done
  wineserver -k >/dev/null 2>&1 || true
  exit "$status"
fi

presets=("$@")
if ((${#presets[@]} == 0)); then
  presets=(windows-x64-9000 windows-x64-11000 windows-x86-9000 windows-x86-11000 windows-x86-12000)
fi

scripts/install-windows-packages.sh
source scripts/wine-env.sh

for preset in "${presets[@]}"; do
  echo "== Build (preset: $preset)"
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "   built in $((SECONDS - start)) s"
done

tested=()
untested=()
for preset in "${presets[@]}"; do
  if [ "$QUILTRA_WINE_32BIT" = 1 ] || [[ "$preset" != windows-x86-* ]]; then
    tested+=("$preset")
  else
    untested+=("$preset")
  fi
done
summary="${#tested[@]} of ${#presets[@]} builds tested under Wine"
if ((${#untested[@]})); then
  summary="$summary; ${untested[*]} built but not run: $QUILTRA_WINE_32BIT_WHY"
fi
mkdir -p build
echo "$summary" >build/windows-tests.summary
if ((${#untested[@]})); then
  echo "== Not run: ${untested[*]} (built only): $QUILTRA_WINE_32BIT_WHY"
fi
if ((${#tested[@]} == 0)); then
  echo "== $summary"
  exit 0
fi

echo "== Wine prefix ($WINEPREFIX)"
start=$SECONDS
wine_prefix_ensure
echo "   ready in $((SECONDS - start)) s"

# One X server and one Wine server for every test: the script runs itself
# again inside xvfb-run for that part.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-display "${tested[@]}" || status=$?
echo "== $summary"
exit "$status"
