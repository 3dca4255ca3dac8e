#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what .clang-format makes of it.
set -eu
top="${1:?usage: check_format.sh SOURCE_DIR}"
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
    echo "clang-format not found; skipped"
    exit 0
fi
cd "$top"
find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null \
    | xargs -0 -r "$formatter" --dry-run -Werror
echo "formatting ok"
