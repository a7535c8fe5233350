#!/bin/sh
# The desktop integration files pass their validators and agree with one another: one id for
# the desktop entry, the metainfo, the icon and the MIME package; the sheet type opened with
# `curvix %f`; a release entry for the version being built. When gio is there, a file named
# *.curvix and a file starting with "# curvix sheets" are each typed application/x-curvix-sheets.
#   desktop_files_test.sh SOURCE_DIR BUILD_DIR VERSION   (the build is not used)
. "$(dirname "$0")/common.sh"
data=$1/data
version=$3
id=org.curvix.Curvix
type=application/x-curvix-sheets
desktop=$data/$id.desktop
metainfo=$data/$id.metainfo.xml
mime=$data/$id.mime.xml

check desktop-file-validate "$desktop"
check appstreamcli validate --no-net "$metainfo"
check xmllint --noout "$mime" "$metainfo"

# key=value lines that the desktop entry must hold exactly
for line in "Type=Application" "Exec=curvix %f" "Icon=$id" "MimeType=$type;" \
  "Categories=Education;Science;Math;" "Terminal=false"; do
  grep -q -x -F "$line" "$desktop" || fail "$desktop lacks the line \"$line\""
done

xpath() {
  xmllint --xpath "$1" "$2" 2>/dev/null
}
[ "$(xpath 'string(/component/id)' "$metainfo")" = "$id" ] || fail "metainfo id is not $id"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = "$id.desktop" ] ||
  fail "metainfo does not launch $id.desktop"
screenshot=$(xpath 'string(/component/screenshots/screenshot[@type="default"]/image)' "$metainfo")
case $screenshot in
  https://*) ;;
  *) fail "metainfo has no default screenshot with an https URL (found \"$screenshot\")" ;;
esac
release="/component/releases/release[@version='$version']"
[ -n "$(xpath "string($release/description)" "$metainfo")" ] ||
  fail "metainfo has no release notes for version $version"
[ "$(xpath 'string(/component/provides/mediatype)' "$metainfo")" = "$type" ] ||
  fail "metainfo does not provide $type"

ns='/*[local-name()="mime-info"]/*[local-name()="mime-type"]'
[ "$(xpath "string($ns/@type)" "$mime")" = "$type" ] || fail "$mime does not define $type"
[ "$(xpath "string($ns/*[local-name()='glob']/@pattern)" "$mime")" = "*.curvix" ] ||
  fail "$mime has no glob *.curvix"
match="$ns/*[local-name()='magic']/*[local-name()='match']"
if [ "$(xpath "string($match/@value)" "$mime")" != "# curvix sheets" ] ||
  [ "$(xpath "string($match/@offset)" "$mime")" != "0" ]; then
  fail "$mime has no magic \"# curvix sheets\" at offset 0"
fi

# The type as the desktop sees it, from a MIME database built with our package added.
mkdir -p "$work/share/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/share/mime/packages/"
cp "$mime" "$work/share/mime/packages/$id.xml"
check update-mime-database "$work/share/mime"
grep -q -x -F "$type" "$work/share/mime/types" || fail "update-mime-database did not register $type"
if command -v gio >/dev/null 2>&1; then
  # one found by its name alone, one by its first line alone
  printf '[fdata]\na    = 2\n' >"$work/sheets.curvix"
  printf '# curvix sheets 1\n[fdata]\n' >"$work/sheets-without-extension"
  for file in sheets.curvix sheets-without-extension; do
    got=$(XDG_DATA_HOME=$work/share XDG_DATA_DIRS=$work/share gio info -a standard::content-type \
      "$work/$file" | sed -n 's/^ *standard::content-type: //p')
    [ "$got" = "$type" ] || fail "gio types $file as \"$got\", not $type"
  done
else
  echo "gio is not installed (libglib2.0-bin): the file types are not checked with it"
fi
finish
