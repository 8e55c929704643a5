#!/usr/bin/env bash
# Builds a private Firebird root in the folder given: copies of the configuration, the
# message file and the character sets (intl/ as copies, never links into the machine's
# root), with the lock files and the security database kept inside it, so that embedded
# databases and a server started from it stay apart from the machine's own Firebird.
#   tools/firebird-root.sh ROOT
# Afterwards: FIREBIRD=ROOT FIREBIRD_LOCK=ROOT/lock. Safe to run again on the same folder.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# == 1)) || die "uso: $(basename "$0") PASTA"
root="$1"
system_root="${FIREBIRD_SYSTEM_ROOT:-/usr/lib/$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)/firebird/3.0}"
[[ -f "$system_root/firebird.msg" ]] || die "o Firebird 3 não está instalado em $system_root (rode tools/install-deps.sh)."

mkdir -p "$root/intl" "$root/lock"
root="$(cd "$root" && pwd)"
cp -L "$system_root/firebird.msg" "$system_root/plugins.conf" "$root/"
cp -L "$system_root/intl/"* "$root/intl/"
: >"$root/databases.conf"
{
    # The machine's settings, then ours: for a repeated name Firebird takes the last one.
    cat "$system_root/firebird.conf"
    echo
    echo "SecurityDatabase = $root/security3.fdb"
    echo "RemoteBindAddress = 127.0.0.1"
    echo "IpcName = FIREBIRD_$(basename "$root")"
} >"$root/firebird.conf"
chmod -R go-rwx "$root"
echo "$root"
