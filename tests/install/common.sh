# Shared by the install tests: a private temporary folder removed at exit, failure reports that
# go on to the end of the test, and the PNG size read straight from the file's header.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/curvix-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command, failing the test with its output when it does not exit 0.
check() {
  if ! output=$("$@" 2>&1); then
    fail "$* exited non-zero:"
    printf '%s\n' "$output" >&2
  fi
}

# "W H" of a PNG: the width and height stand big-endian in bytes 16 to 23 of the IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
