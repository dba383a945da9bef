#!/usr/bin/env bash
# digitext-calc end to end: results, counts, operands from files and
# standard input, help, and the exit status of each kind of failure.
#   examples/digitext_calc_test.sh PATH-TO-digitext-calc
set -uo pipefail
calc=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expect STATUS OUTPUT ARGS...: the command's exit status and standard
# output (standard error for a failure, its first line).
expect() {
  local want_status=$1 want_output=$2
  shift 2
  local output status
  output=$("$calc" "$@" 2>&1 </dev/null | head -n 1)
  status=$("$calc" "$@" >/dev/null 2>&1 </dev/null; echo $?)
  if [[ $status != "$want_status" || $output != $want_output ]]; then
    echo "FAIL: digitext-calc $*: status $status, output '$output';" \
      "wanted $want_status, '$want_output'" >&2
    failures=$((failures + 1))
  fi
}

expect 0 14 Divide 100 7
expect 0 -1 IsGreater 05 7
expect 0 01200 ScaleUp 012 2
expect 0 -1 Magnitude ""
expect 0 "1$(printf '%032767d' 0)" --unbounded Add "$(printf '9%.0s' $(seq 32767))" 1

# A count is an optional '-' and digits, nothing else.
for count in ' 3' '+3' '3 ' '' '-' '3x' 32768 -32769; do
  expect 2 "digitext-calc: the count of ScaleUp must be*" ScaleUp 12 "$count"
done
expect 1 "digitext-calc: ScaleUp: negative count -1" ScaleUp 12 -1
expect 0 0 ScaleUp 0 -32768
expect 2 "digitext-calc: the count of ScaleDown must be*" --unbounded ScaleDown 12 -1
expect 0 0 --unbounded ScaleDown 12 18446744073709551615
expect 2 "digitext-calc: the count of ScaleUp must be*" --unbounded ScaleUp 12 18446744073709551616

# Usage and help.
expect 0 "usage: digitext-calc*" --help
expect 0 "usage: digitext-calc*" -h
expect 0 "usage: digitext-calc*"
expect 2 "digitext-calc: unknown routine 'Frob'*" Frob 1
expect 2 "digitext-calc: unknown option '--frob'*" --frob
expect 2 "digitext-calc: Add takes 2 operands*" Add 1
expect 2 "digitext-calc: --unbounded needs a routine*" --unbounded
expect 1 "digitext-calc: Power: exponent: character 'x' at position 2 is not a digit" Power 2 1x

# Operands from files and standard input, each without one final newline.
printf '100\n' >"$dir/a"
printf '7\r\n' >"$dir/b"
expect 0 14 Divide @"$dir/a" @"$dir/b"
expect 3 "digitext-calc: cannot read '$dir/none': No such file or directory" Add @"$dir/none" 1
expect 3 "digitext-calc: cannot read '$dir': Is a directory" Add @"$dir" 1
got=$(printf '12\n' | "$calc" Multiply - 3)
[[ $got == 36 ]] || { echo "FAIL: Multiply - 3 from standard input gives '$got'" >&2; failures=$((failures + 1)); }
expect 2 "digitext-calc: standard input can be the text of one operand only*" Add - -

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "digitext-calc: all passed"
