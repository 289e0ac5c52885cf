#!/usr/bin/env bash
# Takes docs/serve.png anew: the live editor as the browser test leaves it
# after a file is dropped on it and a tile clicked (ci preset).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --target quiltra
cd tests/serve
QUILTRA_TOOL="$PWD/../../build/ci/bin/quiltra" QUILTRA_SAMPLES="$PWD/../../build/ci/bin/samples" \
  QUILTRA_SCREENSHOT="$PWD/../../docs/serve.png" \
  /usr/bin/python3 -m unittest browser_test.EditorInTheBrowser.test_a_dropped_file_is_uploaded_and_added
echo "docs/serve.png written"
