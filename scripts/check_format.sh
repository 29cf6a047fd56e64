#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format (.clang-format) makes of it.
#   check_format.sh        lists the files to reformat and fails
#   check_format.sh --fix  reformats them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=()
for file in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        bad+=("$file")
    fi
done
if [ ${#bad[@]} -ne 0 ]; then
    printf 'Not formatted (run scripts/check_format.sh --fix):\n'
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
