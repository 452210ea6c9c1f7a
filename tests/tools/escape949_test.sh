#!/usr/bin/env bash
# The escaper on tests/tools/escape949_cases.cc: the copy escapes its literals and builds to the
# same object; text code page 949 cannot hold and non-ASCII raw strings are refused.
#   escape949_test.sh <tarvas3-escape949> <source tree> <scratch folder>
set -euo pipefail
escaper=$1 root=$2 scratch=$3
rel=tests/tools/escape949_cases.cc
rm -rf "$scratch"
mkdir -p "$scratch/tree/tests/tools"
"$escaper" "$root/$rel" "$scratch/tree/$rel"
if cmp -s "$root/$rel" "$scratch/tree/$rel"; then echo "nothing was escaped" >&2; exit 1; fi
"$root/tools/escape949/check-object.sh" "${CXX:-g++}" "$root" "$scratch/tree" "$rel" "$scratch/stamp"
for refused in 'const char* s = R"(한)";' 'const char* s = "😀";' 'const char* s = "open;'; do
  printf '%s\n' "$refused" > "$scratch/refused.cc"
  if "$escaper" "$scratch/refused.cc" "$scratch/out.cc" 2> /dev/null; then
    echo "accepted: $refused" >&2
    exit 1
  fi
done
