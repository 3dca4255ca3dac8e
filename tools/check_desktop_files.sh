#!/usr/bin/env bash
# The desktop entry and the AppStream description must pass the desktop's own validators. Skips
# (exit 77) where desktop-file-utils or appstream are not installed.
set -eu
data="${1:?usage: check_desktop_files.sh DATA_DIR}"
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
    echo "desktop-file-validate or appstreamcli is missing (packages desktop-file-utils, appstream)"
    exit 77
fi
desktop-file-validate "$data/quorvalen.desktop"
appstreamcli validate --no-net "$data"/*.metainfo.xml
