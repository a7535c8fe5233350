#!/bin/sh
# The manual pages pass mandoc's checks, carry the project's version, and name in their OPTIONS
# section every option that the program's --help lists: the words starting with "-" after a
# blank, a bracket, a comma or a bar in its usage line and its option lines.
#   man_pages_test.sh SOURCE_DIR BUILD_DIR VERSION
. "$(dirname "$0")/common.sh"
man_dir=$1/man
build_dir=$2
version=$3

for page in curvix.1 curvix-calc.1 curvix-render.1 curvix-formulas.7; do
  if ! report=$(mandoc -Tlint "$man_dir/$page" 2>&1) || [ -n "$report" ]; then
    fail "mandoc -Tlint on $page:"
    printf '%s\n' "$report" >&2
  fi
  # groff, which man uses, reads the pages too
  if command -v man >/dev/null 2>&1; then
    report=$(MANWIDTH=80 man --warnings -l "$man_dir/$page" 2>&1 >/dev/null)
    [ -z "$report" ] || fail "man --warnings on $page: $report"
  fi
  grep -q "^\.TH .* \"Curvix $version\"" "$man_dir/$page" ||
    fail "$page does not name \"Curvix $version\""
done

for program in curvix curvix-calc curvix-render; do
  if ! help=$(QT_QPA_PLATFORM=offscreen timeout 30 "$build_dir/$program" --help); then
    fail "$program --help exited non-zero"
    continue
  fi
  options=$(printf '%s\n' "$help" | grep -E '^(Usage:|[[:space:]]+[-[])' |
    grep -o -E -- '(^|[][ ,|])--?[A-Za-z][A-Za-z0-9-]*' | sed 's/^[^-]*//' | sort -u)
  [ -n "$options" ] || fail "no options found in $program --help"
  # only the OPTIONS section counts: a synopsis alone explains nothing
  mandoc -Tascii -Owidth=200 "$man_dir/$program.1" | sed 's/.\x08//g' |
    awk '/^OPTIONS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' >"$work/$program.txt"
  for option in $options; do
    grep -q -E -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|\$)" "$work/$program.txt" ||
      fail "$program --help lists $option, but the OPTIONS of $program.1 do not"
  done
done
finish
