#!/usr/bin/env bash
# Installs, with apt-get, what building, running and testing need on Debian 12 (bookworm).
# Installs nothing when every package is already there; safe to run any number of times.
set -euo pipefail

# Every package the project needs, in one place: add new ones here.
PACKAGES=(
    # compiler and build tools
    build-essential cmake ninja-build pkg-config
    # Qt 6 (Widgets, Sql, PrintSupport, Test) with the SQLite driver and the platform plug-ins
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libgl-dev libvulkan-dev
    # the SQLite library that the Qt driver links, for reading its statements directly
    libsqlite3-dev
    # Firebird 3 (embedded, server and isql) with Qt's InterBase driver; the SQLite shell
    firebird3.0-server-core firebird3.0-utils libfbclient2 firebird3.0-server libqt6sql6-ibase sqlite3
    # MariaDB (server started by hand in its Oracle mode, and its client) with Qt's MySQL driver
    mariadb-server mariadb-client libqt6sql6-mysql
    # GoogleTest and GoogleMock
    libgtest-dev libgmock-dev googletest
    # virtual X server and screenshots
    xvfb xauth imagemagick x11-utils
    # the report's PDF writer: HarfBuzz's subsetter for the embedded fonts, libdeflate for the
    # pages (the run-time libraries libharfbuzz-subset0 and libdeflate0 come with them)
    libharfbuzz-dev libdeflate-dev libharfbuzz-subset0 libdeflate0
    # reading the PDFs back (pdftotext, pdftoppm, pdfinfo, pdffonts) and checking them (qpdf)
    poppler-utils qpdf
    # fonts, and FreeType for reading the MS Sans Serif replica's strikes
    fonts-wine fonts-dejavu-core fontconfig libfreetype-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == installed ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: todos os pacotes já estão instalados."
    exit 0
fi

echo "install-deps: instalando ${missing[*]}"
if ((EUID == 0)); then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: faltam pacotes (${missing[*]}) e não há sudo para instalá-los." >&2
    echo "install-deps: rode este script como root ou instale o sudo." >&2
    exit 1
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
