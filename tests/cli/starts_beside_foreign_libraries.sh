#!/usr/bin/env bash
# KORVEL run from a folder that holds broken files named like the libraries it and its EXR module load:
# the loader must never look in the current folder (an empty run-path entry means just that), or anyone who
# can leave a file in a folder could run code as whoever starts KORVEL there.
#
# Usage: starts_beside_foreign_libraries.sh KORVEL EXR_MODULE PROFILE
set -euo pipefail
korvel=$(realpath "$1") module=$(realpath "$2") profile=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for binary in "$korvel" "$module"; do
  readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r library; do
    echo "not a library" > "$scratch/$library"
  done
done
[ -f "$scratch/libQt6Core.so.6" ] || { echo "no library names were read from $korvel"; exit 1; }

cd "$scratch"
version=$("$korvel" --version) || { echo "korvel did not start beside the broken libraries"; exit 1; }
[[ $version == korvel* ]] || { echo "unexpected version line: $version"; exit 1; }
# The EXR writer comes from the module, loaded on first use with its own libraries.
"$korvel" texture "$profile" -o "$scratch/map.exr" || { echo "the EXR module did not load beside the broken libraries"; exit 1; }
[ -s "$scratch/map.exr" ] || { echo "no EXR map was written"; exit 1; }
echo "korvel and its EXR module start beside broken copies of their libraries"
