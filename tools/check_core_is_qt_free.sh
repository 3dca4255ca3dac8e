#!/usr/bin/env bash
# The core must build without Qt: fails when a file under src/core includes a Qt header or names
# a Qt type or macro.
set -eu
core="${1:?usage: check_core_is_qt_free.sh SRC_CORE_DIR}"
hits=$(grep -rnE '#\s*include\s*[<"](Q[A-Za-z]+|qt[A-Za-z]*/)|\bQ_OBJECT\b|\bQ(String|Object|Byte(Array)?|Widget|Settings|Date(Time)?|Vector|List|Map)\b' \
       --include='*.h' --include='*.hpp' --include='*.cpp' "$core" || true)
if [ -n "$hits" ]; then
    echo "Qt reached the core:"
    echo "$hits"
    exit 1
fi
echo "src/core is free of Qt"
