#!/usr/bin/env bash
# Fails when clang-format would change any tracked C++ file; lists the files it would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    printf '%s\n' "$out" | grep -E '^[^ ].*(error|warning):' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "Run: clang-format -i on the files above."
    exit 1
fi
echo "formatting: ${#files[@]} files clean"
