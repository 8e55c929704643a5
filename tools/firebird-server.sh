#!/usr/bin/env bash
# A Firebird server of our own for the tests, on 127.0.0.1 and a free port, from a private
# root with its own security database; the machine's Firebird service is never used.
#   tools/firebird-server.sh start FOLDER [PORT]
#                                           builds FOLDER/root, starts the server (on PORT
#                                           when given: a server started again where its
#                                           clients expect it) and prints the lines
#                                           FIREBIRD_TEST_PORT=... and FIREBIRD_TEST_PID=...;
#                                           the administrator's password is taken from
#                                           FIREBIRD_TEST_PASSWORD
#   tools/firebird-server.sh stop PID       stops the server with that process id
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

wait_for_port() {
    local port="$1" pid="$2"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 1
        (: </dev/tcp/127.0.0.1/"$port") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The administrator is created on the security database itself, opened embedded: its
# password goes to isql on its standard input, never on a command line.
create_security_database() {
    local root="$1"
    rm -f "$root/security3.fdb"
    FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA >/dev/null <<SQL
CREATE DATABASE '$root/security3.fdb';
CREATE USER SYSDBA PASSWORD '${FIREBIRD_TEST_PASSWORD//\'/\'\'}' USING PLUGIN Srp;
COMMIT;
SQL
}

start() {
    local folder="$1" port="${2:-}"
    [[ -n "${FIREBIRD_TEST_PASSWORD:-}" ]] || die "defina FIREBIRD_TEST_PASSWORD com a senha do administrador."
    mkdir -p "$folder"
    local root
    root="$(bash "$RETAGUARDA_TOOLS/firebird-root.sh" "$folder/root")"
    create_security_database "$root"
    [[ -n "$port" ]] || port="$(free_port)"
    [[ "$port" =~ ^[0-9]+$ ]] || die "porta inválida: $port"
    FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" setsid /usr/sbin/firebird -p "$port" \
        >"$folder/server.log" 2>&1 </dev/null &
    local pid=$!
    if ! wait_for_port "$port" "$pid"; then
        kill "$pid" 2>/dev/null || true
        cat "$folder/server.log" >&2 || true
        die "o servidor Firebird não começou a atender na porta $port."
    fi
    echo "FIREBIRD_TEST_PORT=$port"
    echo "FIREBIRD_TEST_PID=$pid"
}

stop() {
    local pid="$1"
    [[ "$pid" =~ ^[0-9]+$ ]] || die "id de processo inválido: $pid"
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

case "${1:-}" in
start) (($# == 2 || $# == 3)) || die "uso: $(basename "$0") start PASTA [PORTA]"; start "$2" "${3:-}" ;;
stop) (($# == 2)) || die "uso: $(basename "$0") stop PID"; stop "$2" ;;
*) die "uso: $(basename "$0") start PASTA [PORTA] | stop PID" ;;
esac
