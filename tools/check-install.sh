#!/usr/bin/env bash
# check-install.sh: installs the build (cmake --install) under a new prefix, as a package would,
# and checks the installation: the program in bin/ finds every package in
# lib/retaguarda/packages and its help in share/retaguarda/help, with no packages/ beside it;
# the menu entry is valid, with its icon; the manual page is there, in Portuguese.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix="$(mktemp -d "${TMPDIR:-/tmp}/retaguarda-prefix.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null

for file in bin/retaguarda share/retaguarda/help/DirEDAV.hlp share/applications/retaguarda.desktop \
    share/icons/hicolor/scalable/apps/retaguarda.svg share/man/man1/retaguarda.1.gz; do
    [[ -f "$prefix/$file" ]] || die "a instalação não tem $file."
done
[[ ! -e "$prefix/bin/packages" ]] || die "a instalação pôs pacotes ao lado do programa."

built="$(cd "$BUILD_DIR/bin/packages" && ls -- *.so | sed 's/\.so$//' | sort)"
installed="$(cd "$prefix/lib/retaguarda/packages" && ls -- *.so | sed 's/\.so$//' | sort)"
[[ "$built" == "$installed" ]] || die "pacotes instalados ($installed) diferem dos compilados ($built)."

home="$prefix/home"
mkdir -p "$home"
run() { env -u RETAGUARDA_CONFIG HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    QT_QPA_PLATFORM=offscreen "$prefix/bin/retaguarda" "$@"; }
listing="$(run --packages)"
listed="$(grep -E '^[^ ]' <<<"$listing" | sort)"
[[ "$listed" == "$built" ]] || die "--packages listou ($listed) em vez de ($built)."
help="$(run --help)"
grep -qxF "Pastas de pacotes: $prefix/lib/retaguarda/packages" <<<"$help" || die "pastas de pacotes: $help"
grep -qxF "Pastas de ajuda: $prefix/share/retaguarda/help" <<<"$help" || die "pastas de ajuda: $help"

desktop-file-validate "$prefix/share/applications/retaguarda.desktop"
gzip -dc "$prefix/share/man/man1/retaguarda.1.gz" | grep -q '^\.SH OPÇÕES' || die "o manual não está em português."
for option in --packages --abrir --demo-db --config --help --relatorio --layout --saida; do
    gzip -dc "$prefix/share/man/man1/retaguarda.1.gz" | grep -qF -- "${option//-/\\-}" || die "o manual não cita $option."
done
for key in engine host port database user password_env password_file one_branch branch folder; do
    gzip -dc "$prefix/share/man/man1/retaguarda.1.gz" | grep -qF "$key" || die "o manual não cita a chave $key."
done
echo "check-install: instalação em $prefix conferida: $(wc -l <<<"$installed") pacotes, ajuda, menu, ícone e manual."
