#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the exit code is ctest's.
# A Firebird server of the run's own is started first, on 127.0.0.1 and a free port, with an
# administrator password made up for this run; the tests find it through FIREBIRD_TEST_PORT
# and FIREBIRD_TEST_PASSWORD, and it is stopped, by its process id, when the tests end.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prepare_build
export QT_QPA_PLATFORM=offscreen

server_folder="$(mktemp -d)"
server_pid=
stop_server() {
    [[ -z "$server_pid" ]] || bash "$RETAGUARDA_TOOLS/firebird-server.sh" stop "$server_pid"
    rm -rf "$server_folder"
}
trap stop_server EXIT

FIREBIRD_TEST_PASSWORD="$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
export FIREBIRD_TEST_PASSWORD
started="$(bash "$RETAGUARDA_TOOLS/firebird-server.sh" start "$server_folder")"
server_pid="$(sed -n 's/^FIREBIRD_TEST_PID=//p' <<<"$started")"
FIREBIRD_TEST_PORT="$(sed -n 's/^FIREBIRD_TEST_PORT=//p' <<<"$started")"
export FIREBIRD_TEST_PORT
echo "test: servidor Firebird no processo $server_pid, porta 127.0.0.1:$FIREBIRD_TEST_PORT"

ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j"$(nproc)"
