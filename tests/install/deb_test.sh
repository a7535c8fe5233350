#!/bin/sh
# Builds the Debian package as `cpack -G DEB` does, into a temporary folder, and checks its
# control fields, that it holds exactly the installed files under /usr with stripped programs,
# that its copyright file is in Debian's machine-readable format with the text of LICENSE as its
# MIT licence, and that lintian reports no error (its other remarks are printed) and, for a build
# made with CURVIX_HARDENING (as scripts/build makes it), no missing hardening. lintian warns when
# it runs as root, so as root it runs as nobody.
#   deb_test.sh SOURCE_DIR BUILD_DIR VERSION hardened|plain
. "$(dirname "$0")/common.sh"
source_dir=$1
build_dir=$2
version=$3
hardening=$4
arch=$(dpkg --print-architecture)

check cpack -G DEB -B "$work" --config "$build_dir/CPackConfig.cmake"
deb=$work/curvix_${version}_$arch.deb
if [ ! -f "$deb" ]; then
  fail "cpack made no $(basename "$deb"); it made: $(ls "$work")"
  finish
fi

field() {
  dpkg-deb -f "$deb" "$1"
}
while IFS='|' read -r name value; do
  [ "$(field "$name")" = "$value" ] || fail "$name is \"$(field "$name")\", not \"$value\""
done <<FIELDS
Package|curvix
Version|$version
Architecture|$arch
Maintainer|Curvix developers <maintainers@curvix.org>
Section|math
Priority|optional
Homepage|https://curvix.org/
FIELDS
description=$(field Description)
[ "$(printf '%s\n' "$description" | head -1)" = "small, fast function plotter" ] ||
  fail "the description's synopsis is \"$(printf '%s\n' "$description" | head -1)\""
[ "$(printf '%s\n' "$description" | wc -l)" -ge 5 ] || fail "the description has no long part"
# dpkg-shlibdeps adds the libraries the programs link; the fonts are named by hand.
depends=$(field Depends)
for package in fonts-liberation2 libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
  libqt6printsupport6; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -q -x -F "$package" ||
    fail "Depends lacks $package: $depends"
done
dpkg-deb -I "$deb" | grep -q -E '^ *[0-9]+ bytes, +[0-9]+ lines +(preinst|postinst|prerm|postrm)' &&
  fail "the package has maintainer scripts; triggers are enough for menus, icons and MIME types"

# Every entry under ./usr/, and the files exactly those that `cmake --install` puts in a prefix.
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/entries"
grep -v -E '^\./usr/' "$work/entries" | grep -v -x -F './' >"$work/outside" &&
  fail "the package holds entries outside /usr: $(cat "$work/outside")"
dpkg-deb -c "$deb" | grep -v '^d' | awk '{ print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort \
  >"$work/files"
LC_ALL=C sort "$source_dir/tests/install/installed_files.txt" >"$work/expected"
if ! diff -u "$work/expected" "$work/files" >"$work/diff"; then
  fail "the package's files differ from tests/install/installed_files.txt:"
  cat "$work/diff" >&2
fi

# What `apt install ./curvix_*.deb` would do here: its dependencies resolve.
check apt-get install --simulate --no-install-recommends "$deb"

dpkg-deb -x "$deb" "$work/root"
for program in curvix curvix-calc curvix-render; do
  readelf -S "$work/root/usr/bin/$program" | grep -q -E '\.(symtab|debug_info)' &&
    fail "usr/bin/$program is not stripped"
done

# The copyright file: DEP-5's header, every file under the MIT licence, and that licence's
# paragraph the text of LICENSE from its permission notice on (one blank before each line, "."
# for an empty one).
copyright=$work/root/usr/share/doc/curvix/copyright
[ "$(head -1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in Debian's machine-readable format"
awk '/^Files: \*$/ { on = 1; next } on && /^License:/ { print; exit } /^$/ { on = 0 }' \
  "$copyright" | grep -q -x 'License: MIT' || fail "the copyright file's \"Files: *\" is not MIT"
awk '/^License: MIT$/ { on = 1; next } on && /^ / { print; next } { on = 0 }' "$copyright" |
  sed 's/^ //; s/^\.$//' >"$work/mit"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" >"$work/license"
if [ ! -s "$work/mit" ] || ! diff -u "$work/license" "$work/mit" >"$work/mit.diff"; then
  fail "the copyright file's MIT licence is not the text of LICENSE:"
  cat "$work/mit.diff" >&2
fi

# As root, lintian runs as nobody in a folder of its own under /tmp, which nobody can reach
# whatever the test's folder and TMPDIR are.
if [ "$(id -u)" -eq 0 ]; then
  lintian_dir=$(mktemp -d /tmp/curvix-lintian.XXXXXX)
  cp "$deb" "$lintian_dir/"
  chown -R nobody "$lintian_dir"
  (cd "$lintian_dir" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$lintian_dir" TMPDIR="$lintian_dir" lintian --display-info "$(basename "$deb")") \
    >"$work/lintian.out" 2>&1
  status=$?
  rm -rf "$lintian_dir"
else
  (cd "$work" && lintian --display-info "$deb") >"$work/lintian.out" 2>&1
  status=$?
fi
cat "$work/lintian.out"
grep -q '^E: ' "$work/lintian.out" && fail "lintian reports errors"
# Built with Debian's hardening flags, the programs leave no hardening remark of any level
# (hardening-no-fortify-functions, -no-relro, -no-bindnow, -no-pie, ...).
case $hardening in
  hardened)
    grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian.out" >"$work/hardening" &&
      fail "lintian finds programs without hardening: $(cat "$work/hardening")" ;;
  plain) echo "built without CURVIX_HARDENING: lintian's hardening remarks are not checked" ;;
  *) fail "the fourth argument is \"$hardening\", not hardened or plain" ;;
esac
[ $status -eq 0 ] || fail "lintian exited $status"
finish
