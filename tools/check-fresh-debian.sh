#!/usr/bin/env bash
# check-fresh-debian.sh: runs one of the README's two commands as on a new machine: a minimal
# Debian 12 root made with debootstrap (from Debian's mirror), where only git is installed,
# the repository cloned with that git from this folder, and the command run in the clone
# exactly as the README gives it, as root, with CI=true as the CI run has it.
#   tools/check-fresh-debian.sh [--testes] [COMMIT]   the test command: fails unless every
#                                                      CTest run of it (the normal one, the
#                                                      sanitized one, any that follow) ends
#                                                      with every test passed and none
#                                                      skipped, not run or disabled
#   tools/check-fresh-debian.sh --programa [COMMIT]   the run command: the program, on the
#                                                      offscreen platform and the
#                                                      demonstration database, must stay up
#                                                      for a few seconds; then it is stopped
# COMMIT is what is cloned (default HEAD); uncommitted changes are not part of it. Needs root
# (debootstrap, chroot, mount) and the network to Debian's mirror.
#
# FRESH_CACHE_DIR  keeps the base system's tarball between runs
#                  (default /var/cache/retaguarda-fresh-debian)
# FRESH_LOG_DIR    where the command's output goes, each line with the time
#                  (default build/fresh-debian/ under the repository root)
# DEBIAN_MIRROR    the mirror (default http://deb.debian.org/debian); DEBIAN_SECURITY_MIRROR
#                  the security updates' (default http://security.debian.org/debian-security)
# KEEP_ROOT=1      keeps the Debian root afterwards (its path is printed)
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mode=testes
case "${1:-}" in
--testes) shift ;;
--programa) mode=programa && shift ;;
-*) die "uso: $(basename "$0") [--testes | --programa] [COMMIT]" ;;
esac
(($# <= 1)) || die "uso: $(basename "$0") [--testes | --programa] [COMMIT]"
((EUID == 0)) || die "rode como root: debootstrap, chroot e mount precisam."
commit="$(git -C "$RETAGUARDA_ROOT" rev-parse --verify "${1:-HEAD}^{commit}")" ||
    die "commit desconhecido: ${1:-HEAD}"
cache="${FRESH_CACHE_DIR:-/var/cache/retaguarda-fresh-debian}"
logs="${FRESH_LOG_DIR:-$RETAGUARDA_ROOT/build/fresh-debian}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
mkdir -p "$cache" "$logs"
log="$logs/$mode.log"

if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
fi

declare -a timings=()
step_name=""
step() {
    finish_step
    step_name="$*"
    step_started=$SECONDS
    printf '\n== %s\n' "$*"
}
finish_step() {
    [[ -z "$step_name" ]] || timings+=("$(printf '%5d s  %s' $((SECONDS - step_started)) "$step_name")")
    step_name=""
}

root="$(mktemp -d /var/tmp/retaguarda-fresh-debian.XXXXXX)"
# The root folder is the new system's /, which every user must be able to enter (apt
# downloads as _apt).
chmod 755 "$root"

# Whatever still runs inside the root when the script ends (a server, an X server left by a
# failing run) is ended by its process id, so that the mounts can go.
stop_root_processes() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid="${link#/proc/}" && pid="${pid%/root}"
        if [[ "$(readlink "$link" 2>/dev/null)" == "$root" ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
}
cleanup() {
    local target
    stop_root_processes
    # The deepest mounts first: /dev/pts and /dev/shm before /dev.
    while read -r target; do
        umount "$target" || umount --lazy "$target" || true
    done < <(findmnt -rn -o TARGET | grep -F "$root/" | sort -r)
    if [[ "${KEEP_ROOT:-}" == 1 ]]; then
        echo "check-fresh-debian: raiz do Debian mantida em $root"
    elif findmnt -rn -o TARGET | grep -qF "$root/"; then
        echo "check-fresh-debian: $root ainda tem pastas montadas; não foi apagada." >&2
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

tarball="$cache/bookworm-minbase.tgz"
step "Debian 12 mínimo (debootstrap --variant=minbase bookworm) em $root"
if [[ ! -s "$tarball" ]]; then
    echo "baixando o sistema base para $tarball"
    work="$(mktemp -d /var/tmp/retaguarda-debootstrap.XXXXXX)"
    debootstrap --variant=minbase --make-tarball="$tarball.part" bookworm "$work" "$mirror" \
        >"$logs/debootstrap.log" 2>&1 || {
        tail -20 "$logs/debootstrap.log" >&2
        rm -rf "$work" "$tarball.part"
        die "o debootstrap não baixou o sistema base."
    }
    rm -rf "$work"
    mv "$tarball.part" "$tarball"
fi
debootstrap --variant=minbase --unpack-tarball="$tarball" bookworm "$root" "$mirror" \
    >"$logs/debootstrap.log" 2>&1 || {
    tail -20 "$logs/debootstrap.log" >&2
    die "o debootstrap falhou."
}

# What a booted machine has mounted. /dev is the machine's own, bound privately, so that the
# terminals and the shared memory mounted on it stay the new system's own.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"

# The package sources of an installed Debian 12, where debootstrap leaves only the release
# itself: the updates and the security updates come from the start.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${DEBIAN_SECURITY_MIRROR:-http://security.debian.org/debian-security} bookworm-security main
SOURCES

# The new system shares this machine's network: the services that its server packages start
# when installed (MariaDB on 3306, Firebird on 3050) would take this machine's ports, so they
# are not started, as in any chroot; the tests start servers of their own on free ports.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

# As root on a console of the new machine: no other variable comes from this one.
in_root_command=(chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    HOME=/root USER=root LOGNAME=root TERM=dumb)
in_root() { "${in_root_command[@]}" "$@"; }

step "apt-get install git (e nada mais)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git \
    >"$logs/git.log" 2>&1 || {
    tail -20 "$logs/git.log" >&2
    die "o git não foi instalado."
}
in_root git --version

step "git clone (commit $commit)"
# From the repository itself (a worktree's folder holds only a link to it), read-only.
mkdir -p "$root/srv/origem.git"
mount --bind "$(git -C "$RETAGUARDA_ROOT" rev-parse --path-format=absolute --git-common-dir)" "$root/srv/origem.git"
mount -o remount,bind,ro "$root/srv/origem.git"
in_root git -c safe.directory='*' clone -q --no-checkout /srv/origem.git /root/retaguarda
in_root git -C /root/retaguarda -c advice.detachedHead=false checkout -q "$commit"
umount "$root/srv/origem.git"

# The command as the README of that commit gives it, under "Em uma máquina Debian 12 nova".
script="tools/test.sh"
[[ "$mode" == testes ]] || script="tools/run.sh"
command="$(awk -v script="$script" '
    /^## / { inside = ($0 ~ /Debian 12 nova/) }
    inside && /^    bash / && index($0, script) { sub(/#.*/, ""); sub(/^ +/, ""); sub(/ +$/, ""); print; exit }
' "$root/root/retaguarda/README.md")"
[[ -n "$command" ]] || die "o README não traz o comando com $script."

# Each line of the output with the time it came, to tell how long each step took.
stamp() {
    local line
    while IFS= read -r line; do printf '[%(%T)T] %s\n' -1 "$line"; done
}

if [[ "$mode" == testes ]]; then
    step "CI=true $command (saída em $log)"
    status=0
    # In the background, so that a signal to this script ends the run and the cleanup follows.
    "${in_root_command[@]}" CI=true bash -c "cd /root/retaguarda && $command" > >(stamp >"$log") 2>&1 &
    wait $! || status=$?
    finish_step
    echo "código de saída: $status"

    step "Resumo do CTest"
    summaries="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)"
    grep -E 'tests passed, [0-9]+ tests? failed out of|Total Test time' "$log" || true
    not_run="$(grep -E '\*\*\*(Skipped|Not Run)|\((Skipped|Disabled|Not Run)\)' "$log" || true)"
    failed="$(grep -E '\*\*\*(Failed|Timeout|Exception)|\(Failed\)|\(Timeout\)' "$log" || true)"
    finish_step
    printf '\n== Tempos\n'
    printf '%s\n' "${timings[@]}"
    if ((status != 0)) || [[ -n "$failed" ]]; then
        [[ -z "$failed" ]] || printf '%s\n' "$failed" >&2
        tail -40 "$log" >&2
        die "o comando de testes falhou (código $status)."
    fi
    [[ -z "$not_run" ]] || {
        printf '%s\n' "$not_run" >&2
        die "há testes pulados, não rodados ou desligados."
    }
    # The normal run and the sanitized one at least; the CI run may add others after them.
    (($(grep -c . <<<"$summaries") >= 2)) ||
        die "esperava ao menos dois resumos do CTest (normal e com os sanitizers), achei $(grep -c . <<<"$summaries")."
    ! grep -qv ' 0 tests failed' <<<"$summaries" || die "algum teste falhou."
else
    step "$command (saída em $log)"
    # The program takes the command's process id: chroot, env and bash exec one another, and
    # tools/run.sh execs the program once it is built.
    "${in_root_command[@]}" QT_QPA_PLATFORM=offscreen bash -c "cd /root/retaguarda && exec $command" \
        > >(stamp >"$log") 2>&1 &
    pid=$!
    program="$root/root/retaguarda/build/bin/retaguarda"
    until [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$program" ]]; do
        kill -0 "$pid" 2>/dev/null || {
            wait "$pid" || true
            tail -40 "$log" >&2
            die "o comando terminou antes de abrir o programa."
        }
        sleep 1
    done
    finish_step
    step "O programa no ar por 5 s (processo $pid)"
    sleep 5
    kill -0 "$pid" 2>/dev/null || {
        tail -40 "$log" >&2
        die "o programa terminou sozinho."
    }
    database="$root/root/.local/share/retaguarda/retaguarda.db"
    [[ -s "$database" ]] || die "o banco de demonstração não foi criado em ${database#"$root"}."
    echo "banco de demonstração: ${database#"$root"} ($(stat -c %s "$database") bytes)"
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    finish_step
    echo "SIGTERM: código de saída $status"
    tail -5 "$log"
    printf '\n== Tempos\n'
    printf '%s\n' "${timings[@]}"
    ((status == 143)) || die "esperava o código 143 (128 + SIGTERM), veio $status."
fi
echo "Tudo certo"
