#!/usr/bin/env bash
# A preview over large photographs: the tool's default render (640x480) over
# 16 photographs of 8 to 18 megapixels, made from Debian's desktop
# backgrounds (mate-backgrounds, gnome-backgrounds; installed here, never
# committed), against what the image library alone takes to decode the same
# files one after another (bench/DecodeFiles.cpp), measured in the same run.
#
# Each round runs the reference, then the render twice over a prepared image
# folder of its own: the first run cold (every file decoded once and its
# prepared copy kept), the second over the kept copies. For each it prints
# wall time, processor time (user and system) and peak memory (the largest
# resident set), and at the end the figures against their targets: the
# first render's wall time at most 0.75 times the reference's, its peak
# memory at most 400 MB, the second render at most 1 s. It also times the
# refusal of a PNG that declares 40000 by 40000 texels (4.6 MB of zeros).
#
# The machine's load is printed before and after: figures taken while other
# work shares the processors say little. QUILTRA_RUNS sets the rounds
# (default 3).
#
#   scripts/photo-times.sh [extra render flags...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh mate-backgrounds gnome-backgrounds
echo "Configuring and building the tool and the reference (preset: ci) ..."
cmake --preset ci >/dev/null
cmake --build --preset ci --target quiltra decode_files >/dev/null

tool=build/ci/bin/quiltra
decode=build/ci/bin/decode_files
photos=build/photos
runs=${QUILTRA_RUNS:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The photographs: the two large JPEGs of mate-backgrounds as they are, six
# of its 2560-wide nature photographs enlarged to 3840 wide (JPEG), and eight
# of gnome-backgrounds' 4096 by 4096 WebP images as PNG.
if [ ! -f "$photos/.complete" ]; then
  echo "Making the photographs in $photos ..."
  rm -rf "$photos"
  mkdir -p "$photos"
  mate=/usr/share/backgrounds/mate
  gnome=/usr/share/backgrounds/gnome
  cp "$mate/abstract/Elephants_3840x2160.jpg" "$mate/abstract/Elephants_5640x3172.jpg" "$photos/"
  for name in Aqua Garden LadyBird TwoWings YellowFlower Wood; do
    oiiotool "$mate/nature/$name.jpg" --resize 3840x0 --attrib Compression jpeg:92 \
      -o "$photos/$name.jpg"
  done
  for name in adwaita-d adwaita-l grid-l licorice-d pixels-l symbolic-l truchet-d wood-l; do
    oiiotool "$gnome/$name.webp" -o "$photos/$name.png"
  done
  # A PNG of 40000 by 40000 grey texels, all zero: each row a filter byte and
  # 40000 zeros, compressed.
  python3 - "$photos/.refused-40000x40000.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
deflate = zlib.compressobj(6)
row = bytes(40001)
data = b"".join(deflate.compress(row) for _ in range(40000)) + deflate.flush()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 0, 0, 0, 0))
              + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
  # The host keeps a copy of a file only once it has stood unchanged a few
  # seconds.
  sleep 4
  touch "$photos/.complete"
fi
files=("$photos"/*.jpg "$photos"/*.png)

# Runs a command, its output to $scratch/out, and prints its wall time,
# processor time and peak memory (seconds, seconds, megabytes).
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
with open(sys.argv[1], "w") as out:
    status = subprocess.call(sys.argv[2:], stdout=out, stderr=subprocess.STDOUT)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{wall:.3f} {usage.ru_utime + usage.ru_stime:.3f} {usage.ru_maxrss / 1024:.0f} {status}")
PY
}

echo
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) processors)"
printf '%-5s %-34s %9s %12s %9s\n' round what "wall s" "processor s" "peak MB"
rows=()
for ((round = 1; round <= runs; round++)); do
  folder="$scratch/prepared-$round"
  read -r dwall dcpu dmem dstatus < <(measure "$scratch/out" "$decode" "${files[@]}")
  [ "$dstatus" = 0 ] || { cat "$scratch/out"; exit 1; }
  printf '%-5s %-34s %9s %12s %9s\n' "$round" "decode, one file after another" "$dwall" "$dcpu" "$dmem"
  for pass in first second; do
    read -r wall cpu mem status < <(QUILTRA_BITMAP_CACHE="$folder" measure "$scratch/out" \
      "$tool" render "${files[@]}" -o "$scratch/preview.png" "$@")
    [ "$status" = 0 ] || { cat "$scratch/out"; exit 1; }
    printf '%-5s %-34s %9s %12s %9s\n' "$round" "render 640x480, $pass run" "$wall" "$cpu" "$mem"
    rows+=("$round $pass $wall $cpu $mem $dwall")
  done
done
read -r rwall rcpu rmem rstatus < <(measure "$scratch/out" "$tool" render \
  "$photos/.refused-40000x40000.png" -o "$scratch/refused.png")
echo "a PNG declaring 40000x40000 texels ($(du -h "$photos/.refused-40000x40000.png" | cut -f1)):" \
  "refused in $rwall s, $rmem MB (status $rstatus): $(grep -m1 'texels' "$scratch/out" || true)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$(du -sh "$scratch/prepared-1" | cut -f1) of prepared copies for the ${#files[@]} photographs"

echo
echo "Targets, each round:"
printf '%-5s %-46s %10s %8s %s\n' round figure measured target met
for row in "${rows[@]}"; do
  read -r round pass wall cpu mem dwall <<<"$row"
  if [ "$pass" = first ]; then
    ratio=$(awk -v a="$wall" -v b="$dwall" 'BEGIN { printf "%.2f", a / b }')
    met=$(awk -v r="$ratio" 'BEGIN { print (r <= 0.75) ? "yes" : "no" }')
    printf '%-5s %-46s %10s %8s %s\n' "$round" "first render's wall time over decoding's" "$ratio" "0.75" "$met"
    met=$(awk -v m="$mem" 'BEGIN { print (m <= 400) ? "yes" : "no" }')
    printf '%-5s %-46s %10s %8s %s\n' "$round" "first render's peak memory (MB)" "$mem" "400" "$met"
  else
    met=$(awk -v w="$wall" 'BEGIN { print (w <= 1) ? "yes" : "no" }')
    printf '%-5s %-46s %10s %8s %s\n' "$round" "second render's wall time (s)" "$wall" "1" "$met"
  fi
done
