#!/usr/bin/env bash
# Lists the functions that sn runs when it starts and answers at once (its help, a group's
# help, an unknown command) in cmake/startup.ld, a linker script that places
# them first and side by side. Spread through the program's 1.5 MB of code, they made a
# start fault in a page of code in every part of it; together they fill a few pages.
#
#   ./scripts/order-startup.sh [build-dir ...]      writes cmake/startup.ld from those builds' sn
#   ./scripts/order-startup.sh --check [build-dir]  tells how many of the functions run at
#                                                   start lie in the first pages, as linked
#
# Run it again when the start-up path changes (bench/run.sh shows the --check figure): a
# name left in the list after its function is gone matches nothing, and a function missing
# from it costs a page fault or two, not a failure. The default build-dir is build-bench, a
# RelWithDebInfo build; the list is best written from that one and the release build
# (build-package) together, as the compiler inlines differently in each. The names are read
# with callgrind, so it needs valgrind.
set -euo pipefail
export LC_ALL=C  # the list sorts the same everywhere
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
[ $# -eq 0 ] && set -- build-bench
for tool in valgrind nm readelf; do
  command -v "$tool" >/dev/null || { echo "order-startup.sh: needs $tool" >&2; exit 1; }
done
script=cmake/startup.ld
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/names" "$work/defined"

# Callgrind names each function that ran as the symbol table does, unmangled on request;
# recursion adds a "'2"-style suffix. Those of sn are those that sn defines (valgrind
# counts code outside a program's .text, as the first pages are, as in no object).
for build in "$@"; do
  sn=$(realpath "$build/sn")
  for args in "--help" "tracks --help" "frobnicate"; do
    # shellcheck disable=SC2086  # the arguments are split on purpose
    HOME="$work" valgrind --tool=callgrind --demangle=no --compress-strings=no \
      --callgrind-out-file="$work/callgrind.out" "$sn" $args >/dev/null 2>&1 || true
    sed -n "s/^fn=//; T; s/'[0-9]*\$//; p" "$work/callgrind.out" >>"$work/names"
  done
  nm --defined-only "$sn" | awk '$2 ~ /^[tTwWi]$/ { print $3 }' >>"$work/defined"
done
# Static constructors and main lie in .text.startup, which the script places first whole.
sort -u "$work/names" | grep -vE '^(main|_GLOBAL__sub_I_.*)$' |
  comm -12 - <(sort -u "$work/defined") >"$work/run"

if [ ! -s "$work/run" ]; then
  echo "order-startup.sh: callgrind saw none of sn's functions run" >&2
  exit 1
fi

if $check; then
  # The addresses of the functions that run at start, against the section placed first;
  # both are written in 16 hexadecimal digits, so they compare as text.
  read -r start size < <(readelf -SW "$sn" | awk '$2 == ".text.sn_startup" { print $4, $6 }') || true
  end=$(printf '%016x' $((0x${start:-0} + 0x${size:-0})))
  nm --defined-only "$sn" | awk -v start="${start:-0}" -v end="$end" '
    NR == FNR { run[$1] = 1; next }
    ($3 in run) && !seen[$3]++ { total++; if ($1 >= start && $1 < end) first++ }
    END { printf "%d of the %d functions that run at start lie in the first pages\n", first, total }' \
    "$work/run" -
  exit 0
fi

# GCC names a section after the body of a constructor or destructor (C2, D2), which the
# complete-object symbol (C1, D1) that callgrind reports shares.
sed -E 's/C1E/C2E/; s/D1E/D2E/' "$work/run" | sort -u - "$work/run" >"$work/functions"

{
  echo "/* The functions that sn runs as it starts, placed first and together. Written by"
  echo "   scripts/order-startup.sh, which says when to write it again. */"
  echo "SECTIONS {"
  echo "  .text.sn_startup : {"
  echo "    *(.text.startup .text.startup.*)"
  sed 's/.*/    *(.text.&)/' "$work/functions"
  echo "  }"
  echo "} INSERT BEFORE .text;"
} >"$script"
echo "$script: $(wc -l <"$work/functions") functions"
