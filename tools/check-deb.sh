#!/usr/bin/env bash
# check-deb.sh: builds the Debian package and tries it as an administrator would, on a fresh
# minimal Debian 12 root made with debootstrap (from Debian's mirror): installs it there with
# apt-get, shows what it brought along, runs `retaguarda --packages` and writes a
# demonstration database on the offscreen platform, runs a batch report with no display at
# all, then purges it and checks that no file of the package is left. Needs root (debootstrap, chroot) and the network to Debian's mirror.
#
# DEB_BUILD_DIR   where the package is built (default: build-deb/ under the repository root)
# DEBIAN_MIRROR   the mirror (default: http://deb.debian.org/debian)
# KEEP_ROOT=1     keeps the Debian root afterwards (its path is printed)
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

((EUID == 0)) || die "rode como root: debootstrap e chroot precisam."
deb_build="${DEB_BUILD_DIR:-$RETAGUARDA_ROOT/build-deb}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
bash "$RETAGUARDA_TOOLS/install-deps.sh" --testes >/dev/null

step() { printf '\n== %s\n' "$*"; }

step "Compilando o pacote (sem testes nem medições) em $deb_build"
configure=(-S "$RETAGUARDA_ROOT" -B "$deb_build" -DCMAKE_BUILD_TYPE=Release
    -DRETAGUARDA_BUILD_TESTS=OFF -DRETAGUARDA_BUILD_BENCHMARKS=OFF)
[[ -f "$deb_build/CMakeCache.txt" ]] || configure+=(-G Ninja)
cmake "${configure[@]}" >/dev/null
cmake --build "$deb_build" --parallel "$(nproc)" >/dev/null
(cd "$deb_build" && cpack -G DEB >/dev/null)
deb="$(ls "$deb_build"/retaguarda_*_amd64.deb)"
echo "$deb"

step "Dependências do pacote"
dpkg-deb -f "$deb" Depends Recommends
forbidden='(^|[ ,])(build-essential|gcc(-[0-9]+)?|g\+\+(-[0-9]+)?|cmake|ninja-build|libgtest-dev|libgmock-dev|googletest|mariadb-server|firebird3\.0-server)([ ,(]|$)'
if dpkg-deb -f "$deb" Depends Recommends | grep -Eq "$forbidden"; then
    die "o pacote depende de um compilador, do GoogleTest ou de um servidor de banco de dados."
fi

root="$(mktemp -d "${TMPDIR:-/tmp}/retaguarda-debian.XXXXXX")"
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    if [[ "${KEEP_ROOT:-}" == 1 ]]; then
        echo "check-deb: raiz do Debian mantida em $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

step "Debian 12 mínimo (debootstrap --variant=minbase bookworm) em $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; die "o debootstrap falhou."; }
rm -f "$root.debootstrap.log"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
before="$(in_root dpkg-query -W -f='${Package}\n' | sort)"

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
# apt's download user cannot read a root made by another user's debootstrap.
apt=(apt-get -o APT::Sandbox::User=root -o Dpkg::Use-Pty=0)
in_root "${apt[@]}" update -qq
in_root env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "/tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 ||
    { tail -30 "$root/tmp/apt.log" >&2; die "a instalação falhou."; }
added="$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f='${Package}\n' | sort))"
echo "instalados junto ($(wc -l <<<"$added") pacotes): $(tr '\n' ' ' <<<"$added")"
unwanted='^(gcc|g\+\+|cpp|cc|c\+\+|clang)(-[0-9]+)?$|^(cmake|ninja-build|libgtest-dev|libgmock-dev|googletest)$|^(mariadb-server|mariadb-server-core|mysql-server|firebird3\.0-server)$'
if grep -Eq "$unwanted" <<<"$added"; then
    die "veio junto um compilador, o GoogleTest ou um servidor: $(grep -E "$unwanted" <<<"$added" | tr '\n' ' ')"
fi
echo "nenhum compilador, GoogleTest ou servidor de banco de dados entre eles."

step "retaguarda --packages (plataforma offscreen, sem arquivo de configuração)"
in_root env QT_QPA_PLATFORM=offscreen retaguarda --packages

step "retaguarda --demo-db /root/demo.db"
in_root env QT_QPA_PLATFORM=offscreen retaguarda --demo-db /root/demo.db
[[ -s "$root/root/demo.db" ]] || die "o banco de demonstração não foi gravado."

step "retaguarda --relatorio Acl471 --layout 2 (sem tela) --saida /root/log.pdf"
last_day="$(date -d yesterday +%d/%m/%Y)"
first_day="$(date -d '8 days ago' +%d/%m/%Y)"
in_root retaguarda --relatorio Acl471 --layout 2 --de "$first_day" --ate "$last_day" --saida /root/log.pdf
[[ -s "$root/root/log.pdf" ]] || die "o relatório não foi gravado."
echo "/root/log.pdf: $(stat -c %s "$root/root/log.pdf") bytes, $(head -c 8 "$root/root/log.pdf" | tr -dc '[:print:]')"

step "Manual e entrada do menu"
in_root test -f /usr/share/man/man1/retaguarda.1.gz && echo "/usr/share/man/man1/retaguarda.1.gz"
in_root test -f /usr/share/applications/retaguarda.desktop && echo "/usr/share/applications/retaguarda.desktop"

step "apt-get purge retaguarda"
files="$(in_root dpkg-query -L retaguarda)"
in_root env DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge -y -qq retaguarda >/dev/null
left=()
while read -r path; do
    [[ -n "$path" ]] || continue
    # Folders that other packages share (/usr/share/man/man1 ...) stay; ours must go.
    if [[ -f "$root$path" || -L "$root$path" ]] || [[ -d "$root$path" && "$path" == *retaguarda* ]]; then
        left+=("$path")
    fi
done <<<"$files"
((${#left[@]} == 0)) || die "ficaram arquivos do pacote: ${left[*]}"
echo "nenhum arquivo do pacote ficou; ficam só os do usuário: $(cd "$root" && ls -d root/demo.db root/log.pdf root/.local/share/retaguarda/retaguarda.db)"

step "Tudo certo"
