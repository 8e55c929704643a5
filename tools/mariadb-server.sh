#!/usr/bin/env bash
# A MariaDB server of our own for the tests, in its Oracle mode (--sql-mode=ORACLE), on
# 127.0.0.1 and a free port, with a data folder of its own made by mariadb-install-db; the
# machine's MariaDB service is never used.
#   tools/mariadb-server.sh start FOLDER [PORT]
#                                          makes FOLDER/data, starts the server and prints the
#                                          lines MARIADB_TEST_PORT=... and MARIADB_TEST_PID=...;
#                                          the tests' user, MARIADB_TEST_USER (default
#                                          retaguarda), is given the password taken from
#                                          MARIADB_TEST_PASSWORD and every right on the server.
#                                          With PORT, on a FOLDER it ran on before: the same
#                                          server started again where its clients expect it,
#                                          with its databases and users
#   tools/mariadb-server.sh stop PID       stops the server with that process id
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

wait_for_socket() {
    local socket="$1" pid="$2"
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || return 1
        mariadb-admin --no-defaults --socket="$socket" --user="$(id -un)" ping >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

sql_text() {
    local text="$1"
    text="${text//\\/\\\\}"
    printf "'%s'" "${text//\'/\'\'}"
}

# The tests' user is created over the server's own socket, as the system user who runs it
# (mariadb-install-db lets that one in by the socket, with no password); the new password
# goes to the client on its standard input, never on a command line.
create_test_user() {
    local socket="$1" user="$2"
    mariadb --no-defaults --socket="$socket" --user="$(id -un)" <<SQL
CREATE USER $(sql_text "$user")@'127.0.0.1' IDENTIFIED BY $(sql_text "$MARIADB_TEST_PASSWORD");
GRANT ALL PRIVILEGES ON *.* TO $(sql_text "$user")@'127.0.0.1';
SQL
}

start() {
    local folder="$1" port="${2:-}"
    [[ -n "${MARIADB_TEST_PASSWORD:-}" ]] || die "defina MARIADB_TEST_PASSWORD com a senha do usuário dos testes."
    mkdir -p "$folder"
    folder="$(cd "$folder" && pwd)"
    local user again=false
    user="$(id -un)"
    if [[ -n "$port" ]]; then
        [[ "$port" =~ ^[0-9]+$ ]] || die "porta inválida: $port"
        [[ -d "$folder/data/mysql" ]] || die "não há servidor anterior em $folder para iniciar de novo."
        again=true
    else
        # The server resolves no names (--skip-name-resolve) and the tests reach it by
        # 127.0.0.1, so the data folder is made without looking up this machine's name, which a
        # new machine or a container may not resolve: mariadb-install-db would refuse.
        mariadb-install-db --no-defaults --user="$user" --datadir="$folder/data" \
            --auth-root-authentication-method=socket --skip-test-db --skip-name-resolve --force \
            >"$folder/install.log" 2>&1 ||
            {
                cat "$folder/install.log" >&2
                die "mariadb-install-db não criou a pasta de dados em $folder/data."
            }
        # A port the system has just handed out and taken back is free for the server.
        port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    fi
    local socket="$folder/mariadb.sock"
    setsid /usr/sbin/mariadbd --no-defaults --user="$user" --datadir="$folder/data" \
        --socket="$socket" --pid-file="$folder/mariadb.pid" --log-error="$folder/server.log" \
        --bind-address=127.0.0.1 --port="$port" --skip-name-resolve --skip-log-bin \
        --sql-mode=ORACLE --character-set-server=utf8mb4 --collation-server=utf8mb4_bin \
        --innodb-buffer-pool-size=32M >/dev/null 2>&1 </dev/null &
    local pid=$!
    if ! wait_for_socket "$socket" "$pid" ||
        { ! $again && ! create_test_user "$socket" "${MARIADB_TEST_USER:-retaguarda}"; }; then
        stop "$pid"
        cat "$folder/server.log" >&2 || true
        die "o servidor MariaDB não começou a atender na porta $port."
    fi
    printf 'MARIADB_TEST_PORT=%s\nMARIADB_TEST_PID=%s\n' "$port" "$pid"
}

stop() {
    local pid="$1"
    [[ "$pid" =~ ^[0-9]+$ ]] || die "id de processo inválido: $pid"
    kill "$pid" 2>/dev/null || return 0
    # The server flushes its tables before it ends; one still there after 10 s is killed.
    timeout 10 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null || true
}

case "${1:-}" in
start) (($# == 2 || $# == 3)) || die "uso: $(basename "$0") start PASTA [PORTA]"; start "$2" "${3:-}" ;;
stop) (($# == 2)) || die "uso: $(basename "$0") stop PID"; stop "$2" ;;
*) die "uso: $(basename "$0") start PASTA [PORTA] | stop PID" ;;
esac
