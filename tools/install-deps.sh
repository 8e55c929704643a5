#!/usr/bin/env bash
# Installs, with apt-get, what building and running the program need on Debian 12 (bookworm);
# with --testes, also what building and running the tests and the benchmarks need.
# Installs nothing when every package is already there; safe to run any number of times.
#   tools/install-deps.sh            the program's set (tools/run.sh)
#   tools/install-deps.sh --testes   the program's set and the tests' set (tools/test.sh)
set -euo pipefail

# What building and running the program needs: add here what the program itself uses. No
# database server: the program reaches one over the network, or opens a file.
RUN_PACKAGES=(
    # compiler and build tools
    build-essential cmake ninja-build pkg-config
    # Qt 6 (Widgets, Sql, PrintSupport) with the platform plug-ins and Qt's own translations,
    # of which the program loads Brazilian Portuguese
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libvulkan-dev
    # Qt's SQL drivers for SQLite, Firebird (InterBase; with Firebird's client library) and
    # MariaDB (MySQL), and the SQLite library that the program reads statements through
    libqt6sql6-sqlite libqt6sql6-ibase libfbclient2 libqt6sql6-mysql libsqlite3-dev
    # the report's PDF writer: HarfBuzz's subsetter for the embedded fonts, libdeflate for the
    # pages (the run-time libraries libharfbuzz-subset0 and libdeflate0 come with them)
    libharfbuzz-dev libdeflate-dev libharfbuzz-subset0 libdeflate0
    # spreadsheets (.xlsx) through libxlsxwriter (the run-time library libxlsxwriter4 comes with it)
    libxlsxwriter-dev
    # fonts, and FreeType for reading the MS Sans Serif replica's strikes
    fonts-wine fonts-dejavu-core fontconfig libfreetype-dev
)

# What the tests and the benchmarks need besides: add here what only they use. Installing a
# server package on Debian also enables and starts its service (firebird3.0-server,
# mariadb-server); the tests never use those services: tools/test.sh starts servers of its own.
TEST_PACKAGES=(
    # GoogleTest and GoogleMock
    libgtest-dev libgmock-dev googletest
    # Firebird 3: its engine for embedded databases, isql, and the server; the SQLite shell
    firebird3.0-server-core firebird3.0-utils firebird3.0-server sqlite3
    # MariaDB, started by hand in its Oracle mode, and its client
    mariadb-server mariadb-client
    # free ports for the servers; reading the reports back (Python's csv module, the .xlsx's XML)
    python3
    # virtual X server, a window manager on it for the focus tests (xdotool activates a window
    # there as a user would), and screenshots
    xvfb xauth imagemagick x11-utils openbox xdotool
    # reading the PDFs back (pdftotext, pdftoppm, pdfinfo, pdffonts) and checking them (qpdf)
    poppler-utils qpdf
    # the installation's checks: the menu entry, the Debian package and a Debian root to try it in
    desktop-file-utils dpkg-dev debootstrap
)

packages=("${RUN_PACKAGES[@]}")
case "${1:-}" in
"") ;;
--testes) packages+=("${TEST_PACKAGES[@]}") ;;
*)
    echo "uso: $(basename "$0") [--testes]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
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
