#!/usr/bin/env bash
# The gallery in docs/gallery/: every picture made anew from the sample
# textures with the release build's quiltra tool, as the README shows them:
# each scene in perspective by its own key (the wall's is the face), the wall
# keyed by the other two key modes, a contact sheet of seeds, the flat view
# and the viewport's texture. Pictures are written as
# JPEG of quality 85 (oiiotool), small enough to commit.
#
#   scripts/gallery.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
echo "Configuring and building (preset: release) ..."
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

tool=build/release/bin/quiltra
gallery=docs/gallery
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$gallery"
mkdir -p "$gallery"
# The tints every picture shows, unless it says otherwise.
tints=(--rnd-gamma 0.2 --rnd-hue 15 --rnd-sat 10)

# picture NAME COMMAND [FLAGS...]: runs quiltra COMMAND with the flags into
# NAME.jpg of the gallery, echoing the command line.
picture() {
  local name=$1 command=$2
  shift 2
  echo "quiltra $command $* -o $name.jpg"
  "$tool" "$command" "$@" --quiet -o "$scratch/$name.png"
  # Without metadata, so that the same picture gives the same bytes.
  oiiotool "$scratch/$name.png" --eraseattrib ".*" --nosoftwareattrib --compression jpeg:85 \
    -o "$gallery/$name.jpg"
}

picture planks render --scene planks "${tints[@]}"
picture bricks render --scene bricks "${tints[@]}"
picture grid render --scene grid "${tints[@]}"
for key in material object; do
  picture "bricks-by-$key" render --scene bricks --rnd-by "$key" "${tints[@]}"
done
picture seeds render --scene planks --seeds 1-9 --size 288x216 "${tints[@]}"
picture planks-flat render --scene planks --view flat "${tints[@]}"
picture viewport preview "${tints[@]}"
echo
ls -l "$gallery"
