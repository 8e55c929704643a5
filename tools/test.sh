#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then builds again with the sanitizers
# and runs every test on that build (tools/test-sanitized.sh), then the tests of a report run's
# threads under ThreadSanitizer (tools/test-threads.sh); the exit code is the first failing
# run's.
# A Firebird server of the run's own is started first, on 127.0.0.1 and a free port, with an
# administrator password made up for this run; the tests find it through FIREBIRD_TEST_PORT
# and FIREBIRD_TEST_PASSWORD. Beside it a MariaDB server in its Oracle mode, likewise on
# 127.0.0.1, a free port and a data folder of its own, its user's password made up for this
# run (MARIADB_TEST_PORT, MARIADB_TEST_PASSWORD). Both are stopped, by their process ids,
# when the tests end.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prepare_build everything
export QT_QPA_PLATFORM=offscreen

server_folder="$(mktemp -d)"
declare -A server_pids=()
stop_servers() {
    local name
    for name in "${!server_pids[@]}"; do
        bash "$RETAGUARDA_TOOLS/$name-server.sh" stop "${server_pids[$name]}"
    done
    rm -rf "$server_folder"
}
trap stop_servers EXIT

# Starts the server of tools/NAME-server.sh in a folder of its own, with a password made up
# now in PREFIX_TEST_PASSWORD, and exports the port it answers on as PREFIX_TEST_PORT.
start_server() {
    local name="$1" prefix="$2" password started pid port
    password="$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
    export "${prefix}_TEST_PASSWORD=$password"
    started="$(bash "$RETAGUARDA_TOOLS/$name-server.sh" start "$server_folder/$name")"
    pid="$(sed -n "s/^${prefix}_TEST_PID=//p" <<<"$started")"
    port="$(sed -n "s/^${prefix}_TEST_PORT=//p" <<<"$started")"
    server_pids[$name]="$pid"
    export "${prefix}_TEST_PORT=$port"
    echo "test: servidor $name no processo $pid, porta 127.0.0.1:$port"
}

start_server firebird FIREBIRD
start_server mariadb MARIADB

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j"$(nproc)" || status=$?
sanitized=0
bash "$RETAGUARDA_TOOLS/test-sanitized.sh" || sanitized=$?
((status != 0)) || status=$sanitized
# ThreadSanitizer's build of its own is the one thing that would not fit the hour on a machine
# of two processors or fewer.
threads=0
if (($(nproc) > 2)) || [[ -n "${RETAGUARDA_THREAD_TESTS:-}" ]]; then
    bash "$RETAGUARDA_TOOLS/test-threads.sh" || threads=$?
else
    echo "test: a rodada do ThreadSanitizer fica de fora em $(nproc) processadores (RETAGUARDA_THREAD_TESTS=1 a roda)"
fi
((status != 0)) || status=$threads
exit "$status"
