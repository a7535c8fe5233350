#!/bin/sh
# Installs the build into a temporary prefix and runs the installed programs from there: the
# prefix holds exactly the expected files, the programs carry no path back into the build, the
# guide finds its pictures and the icons have the sizes their folders name.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION
. "$(dirname "$0")/common.sh"
source_dir=$1
build_dir=$2
version=$3
prefix=$work/prefix

check cmake --install "$build_dir" --prefix "$prefix"

(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
LC_ALL=C sort "$source_dir/tests/install/installed_files.txt" >"$work/expected"
if ! diff -u "$work/expected" "$work/installed" >"$work/diff"; then
  fail "the installed files differ from tests/install/installed_files.txt:"
  cat "$work/diff" >&2
fi

for program in curvix curvix-calc curvix-render; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed as an executable"
  if readelf -d "$prefix/bin/$program" | grep -q -E 'RPATH|RUNPATH'; then
    fail "the installed $program keeps a run path: $(readelf -d "$prefix/bin/$program" | grep PATH)"
  fi
  got=$("$prefix/bin/$program" --version)
  [ "$got" = "$program $version" ] ||
    fail "$program --version printed \"$got\", not \"$program $version\""
done

got=$("$prefix/bin/curvix-calc" -e 'x = 0.5, y1 = sin(2*x)')
expected="x = 0.5
y1 = 0.8414709848078965"
[ "$got" = "$expected" ] || fail "installed curvix-calc -e printed \"$got\""
"$prefix/bin/curvix-calc" -e 'x = 1 +' >/dev/null
[ $? -eq 1 ] || fail "installed curvix-calc did not exit 1 on a rejected text"

cd "$work" || exit 1
if QT_QPA_PLATFORM=offscreen "$prefix/bin/curvix-render" --size 320x200 --fdata nf=2 plot.png; then
  [ "$(png_size plot.png)" = "320 200" ] ||
    fail "installed curvix-render wrote an image of $(png_size plot.png), not 320 200"
else
  fail "installed curvix-render exited non-zero"
fi

# The installed guide finds every picture and file it links to beside it; a link up and out of
# its folder (the README, for building) is to the sources.
doc=$prefix/share/doc/curvix
links=$(grep -o '](\([^)#]*\))' "$doc/guide.md" | sed 's/^](\(.*\))$/\1/' | grep -v -e '^\.\./' -e '://')
[ -n "$links" ] || fail "the installed guide links to no picture"
for link in $links; do
  [ -f "$doc/$link" ] || fail "the installed guide links to $link, which is not installed beside it"
done

for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/org.curvix.Curvix.png
  [ -f "$icon" ] && [ "$(png_size "$icon")" != "$size $size" ] &&
    fail "$icon is $(png_size "$icon"), not $size $size"
done
finish
