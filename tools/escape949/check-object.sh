#!/usr/bin/env bash
# Checks an escaped copy: the source built by gcc with -fexec-charset=CP949 and its copy built
# by gcc without it must give the same object. Both build from their own tree under the same
# relative name, without debug information, so nothing else tells them apart.
#   check-object.sh <g++> <source tree> <escaped tree> <relative path> <stamp>
# Touches the stamp and writes its dependency file (<stamp>.d) when they agree.
set -euo pipefail
cxx=$1 root=$2 escaped=$3 rel=$4 stamp=$5
if cmp -s "$root/$rel" "$escaped/$rel"; then
  # Nothing was escaped: the copy is the source.
  printf '%s: %s\n' "$stamp" "$root/$rel" > "$stamp.d"
  touch "$stamp"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
flags=(-std=c++20 -O0 -g0 -w -c)
(cd "$root" && "$cxx" "${flags[@]}" -fexec-charset=CP949 -I. -MD -MF "$tmp/deps" -MT "$stamp" \
   "$rel" -o "$tmp/original.o")
(cd "$escaped" && "$cxx" "${flags[@]}" -I. -I"$root" "$rel" -o "$tmp/escaped.o")
if ! cmp -s "$tmp/original.o" "$tmp/escaped.o"; then
  echo "escape949: the escaped copy of $rel builds to a different object" >&2
  exit 1
fi
# The dependencies name the project's headers relative to the source tree.
sed -E "s#([ :]|^)([^ /\\\\:][^ :]*)#\1$root/\2#g" "$tmp/deps" > "$stamp.d"
touch "$stamp"
