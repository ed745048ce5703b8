#!/usr/bin/env bash
# The tree's C++ files as its .clang-format lays them out: names each file that differs and fails.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: check_format.sh SOURCE_DIR}"
command -v clang-format >/dev/null || { echo "clang-format not found (apt-get install clang-format)"; exit 77; }
mapfile -d '' files < <(find . \( -path ./build -o -path ./.git -o -path '*/node_modules' \) -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
differ=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: ${f#./} (clang-format -i ${f#./})"
    differ=$((differ + 1))
  fi
done
if [ "$differ" -gt 0 ]; then
  echo "$differ of ${#files[@]} files differ from .clang-format"
  exit 1
fi
echo "all ${#files[@]} files follow .clang-format"
