#!/usr/bin/env bash
# Checks the built Debian package without installing it: unpacked into a scratch folder, its program
# runs (version, a texture byte for byte equal to the build tree's, the editor under Xvfb), its files
# are all there (the docs and examples with every link of the pages resolving, each sample profile
# readable), its manual page names every subcommand and the files KORVEL writes, and lintian and
# desktop-file-validate pass.
#
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
deb=$build/korvel_1.0.2_$(dpkg --print-architecture).deb
scratch=$(mktemp -d)
xvfb_pid= editor_pid=
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "check_package: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "$deb is missing; run make package first"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
korvel=$root/usr/bin/korvel
for file in usr/bin/korvel usr/share/applications/korvel.desktop usr/share/mime/packages/korvel.xml \
            usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/korvel.png usr/share/man/man1/korvel.1.gz \
            usr/share/doc/korvel/{README.md,copyright,docs/position-map.md,docs/python.md,docs/blender.md,docs/godot.md} \
            usr/share/doc/korvel/examples/blender/korvel_blender.py usr/lib/python3/dist-packages/korvel.pyi \
            usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korvel/{korvel-exr.so,korvel-gl.so}; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
for size in 48 128 256; do
  [ "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x${size}/apps/korvel.png")" = "${size}x${size}" ] ||
    fail "the ${size}-pixel icon has the wrong size"
done
echo "files: all there"
# korvel loads its modules itself, so the package must depend on what they link.
for library in libopenexr libqt6opengl6; do
  dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "the package does not depend on $library, which a module needs"
done

# The docs folder keeps the source tree's layout: every relative link and picture of the installed pages
# (outside code blocks) resolves, and examples/ is the source's without npm's installs.
doc=$root/usr/share/doc/korvel
links=0
for page in README.md docs/position-map.md docs/python.md docs/blender.md docs/godot.md examples/profiles/README.md; do
  while read -r target; do
    [ -e "$(dirname "$doc/$page")/$target" ] || fail "the installed $page links to $target, which the package lacks"
    links=$((links + 1))
  done < <(awk '/^```/ { fenced = !fenced; next } !fenced' "$doc/$page" | grep -oE '\]\([^)]+\)|src="[^"]+"' |
           sed -E 's/^\]\(|\)$|^src="|"$//g; s/#.*//' | grep -vE '^(https?:|$)' || true)
done
[ "$links" -gt 0 ] || fail "no links found in the installed pages"
examples_in_source=$(cd "$here/../examples" && find . \( -name node_modules -o -name package-lock.json \) -prune -o -type f -print | sort)
examples_in_package=$(cd "$doc/examples" && find . -type f | sort)
[ "$examples_in_source" = "$examples_in_package" ] ||
  fail "the package's examples differ from the source's: $(diff <(echo "$examples_in_source") <(echo "$examples_in_package") | grep '^[<>]' | tr '\n' ' ')"
echo "docs: $links links of the installed pages resolve; examples/ as in the source ($(wc -l <<<"$examples_in_package") files)"

version=$("$korvel" --version) || fail "korvel --version failed"
[ "$version" = "korvel 1.0.2" ] || fail "korvel --version printed '$version'"
echo "korvel --version: $version"

printf '# KORVEL profile 1\n10 20\n127 255\n64 0\n0 128\n33 77\n100 5\n5 250\n90 140\n' > "$scratch/column.korvel"
"$korvel" texture "$scratch/column.korvel" -o "$scratch/packaged.bmp" || fail "the packaged korvel texture failed"
"$build/ui/korvel" texture "$scratch/column.korvel" -o "$scratch/built.bmp" || fail "the build tree's korvel texture failed"
cmp "$scratch/packaged.bmp" "$scratch/built.bmp" || fail "the packaged korvel texture differs from the build tree's"
echo "korvel texture: same bytes as the build tree's ($(stat -c %s "$scratch/built.bmp") bytes)"

# OpenEXR comes from the module in /usr/lib/<multiarch>/korvel, loaded on first use: an EXR map with its normal map and
# a baked animation from the package are the build tree's bytes, and the map reads back.
printf '# KORVEL profile 1\n10 30\n120 250\n64 10\n0 128\n33 97\n100 5\n5 240\n90 100\n' > "$scratch/bulb.korvel"
for copy in packaged built; do
  program=$korvel
  [ "$copy" = built ] && program=$build/ui/korvel
  "$program" texture "$scratch/column.korvel" --normals -o "$scratch/$copy.exr" || fail "the $copy korvel texture --format exr failed"
  "$program" animate "$scratch/column.korvel" "$scratch/bulb.korvel" -O "$scratch/$copy-animation" || fail "the $copy korvel animate failed"
done
for file in .exr .normal.exr -animation/column.exr -animation/column.exr.json -animation/column.glb; do
  cmp "$scratch/packaged$file" "$scratch/built$file" || fail "the packaged korvel's packaged$file differs from the build tree's"
done
[ "$("$korvel" profile "$scratch/packaged.exr")" = "$(cat "$scratch/column.korvel")" ] || fail "the packaged korvel cannot read its EXR map back"
echo "korvel texture --format exr, korvel animate: the build tree's bytes; the EXR map reads back"

# The Python module from the package: it imports with Debian's python3 and writes the packaged korvel's bytes,
# and imports inside Blender where Blender is installed.
dist_packages=$root/usr/lib/python3/dist-packages
modules=("$dist_packages"/korvel.cpython-*.so)
[ -f "${modules[0]}" ] || fail "the package has no Python module in /usr/lib/python3/dist-packages"
PYTHONPATH=$dist_packages /usr/bin/python3 -c "import korvel, sys; korvel.write(sys.argv[2], korvel.read(sys.argv[1]))" \
  "$scratch/column.korvel" "$scratch/python.bmp" || fail "the packaged Python module cannot write a texture"
cmp "$scratch/python.bmp" "$scratch/packaged.bmp" || fail "the packaged Python module's texture differs from korvel texture's"
echo "python3 -c 'import korvel': $(basename "${modules[0]}") writes korvel texture's bytes"
if command -v blender > /dev/null; then
  PYTHONPATH=$dist_packages blender -b --factory-startup --python-exit-code 1 \
    --python-expr "import korvel; print('korvel in Blender:', korvel.read('$scratch/column.korvel'))" > "$scratch/blender.log" 2>&1 ||
    { cat "$scratch/blender.log"; fail "the packaged Python module does not import inside Blender"; }
  grep -q "^korvel in Blender: korvel.Profile(8 points" "$scratch/blender.log" || { cat "$scratch/blender.log"; fail "Blender printed no profile"; }
  echo "blender: the packaged module imports and reads a profile"
else
  echo "blender: not installed, the import inside Blender is not checked"
fi

samples=("$doc"/examples/profiles/*.korvel)
[ -f "${samples[0]}" ] || fail "the package has no sample profiles"
for sample in "${samples[@]}"; do
  "$korvel" mesh "$sample" -o "$scratch/sample.obj" || fail "the packaged korvel cannot read the sample $(basename "$sample")"
done
echo "samples: the packaged korvel reads each of ${#samples[@]}:" $(basename -a "${samples[@]}")

manual=$(zcat "$root/usr/share/man/man1/korvel.1.gz")
subcommands=$("$here/subcommands.sh" "$korvel")
[ -n "$subcommands" ] || fail "korvel --help lists no subcommands"
for name in $subcommands; do
  "$korvel" "$name" --help > /dev/null || fail "the packaged korvel $name --help failed"
  grep -q "^\.SS \"korvel $name\"" <<<"$manual" || fail "the manual page has no section for korvel $name"
done
for section in "KEYS AND CLICKS" "EXIT STATUS" "FILES"; do
  grep -Eq "^\.SH \"?$section\"?$" <<<"$manual" || fail "the manual page has no $section section"
done
for file in 'NAME.EXT.json' 'NAME.normal.EXT' '/usr/share/doc/korvel/examples/profiles/'; do
  sed -n '/^\.SH "\?FILES"\?$/,/^\.SH/p' <<<"$manual" | grep -qF ".I $file" || fail "the manual's FILES section lacks $file"
done
echo "subcommands: each runs from the package and has its manual section:" $subcommands

desktop-file-validate "$root/usr/share/applications/korvel.desktop" || fail "desktop-file-validate found errors"
echo "desktop-file-validate: no errors"

# The file type as a desktop would register it: a database built from the system's types and ours.
mkdir -p "$scratch/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/korvel.xml" "$scratch/mime/packages/"
XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime"
grep -qx "50:application/x-korvel-profile:\*\.korvel" "$scratch/mime/globs2" || fail "*.korvel is not registered"
grep -qx "application/x-korvel-profile text/plain" "$scratch/mime/subclasses" || fail "profiles are not text"
echo "shared-mime-info: *.korvel is application/x-korvel-profile, a kind of text/plain"

# Every library the programs and modules need is a system one; a run path would send each start looking
# beside the program first.
while read -r elf; do
  ! readelf -d "$elf" 2>/dev/null | grep -Eq '\((RPATH|RUNPATH)\)' || fail "${elf#"$root"} has a run path"
done < <(find "$root" -type f \( -path '*/bin/*' -o -name '*.so' \))
echo "run paths: none in the package's programs and modules"

lintian --fail-on error --display-info "$deb" > "$scratch/lintian.txt" 2>&1 || { cat "$scratch/lintian.txt"; fail "lintian found errors"; }
echo "lintian: no errors"; sed 's/^/  /' "$scratch/lintian.txt"

# The editor from the package on a fresh X server: its window must appear at its size and show something
# (the screenshot stays as BUILD_DIR/package-editor.png).
# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3> "$scratch/display" > "$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$scratch/display")
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch "$korvel" > "$scratch/editor.log" 2>&1 &
editor_pid=$!
window=
for _ in $(seq 50); do
  window=$(xwininfo -root -children 2>/dev/null | awk '/\("korvel" "korvel"\)/ && / [0-9]+x[0-9]+\+/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$scratch/editor.log"; fail "the editor's window did not appear"; }
sleep 2
kill -0 "$editor_pid" 2>/dev/null || { cat "$scratch/editor.log"; fail "the editor ended on its own"; }
info=$(xwininfo -id "$window")
width=$(awk '/Width:/ { print $2 }' <<<"$info") height=$(awk '/Height:/ { print $2 }' <<<"$info")
x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info") y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
# 13020 x 8535 twips at 15 twips a pixel.
[ "${width}x${height}" = "868x569" ] || fail "the editor's window is ${width}x${height}, not 868x569"
import -window root "$scratch/screen.png"
cp "$scratch/screen.png" "$build/package-editor.png"  # for a person to look at
shot=$(convert "$scratch/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -format '%wx%h %[fx:standard_deviation]' info:)
read -r shot_size shot_spread <<<"$shot"
[ "$shot_size" = "868x569" ] || fail "the screenshot of the window is $shot_size"
awk -v s="$shot_spread" 'BEGIN { exit !(s > 0.05) }' || fail "the window's screenshot is uniform (spread $shot_spread)"
echo "editor: window ${width}x${height} at +$x+$y, screenshot spread $shot_spread"
echo "check_package: all passed"
