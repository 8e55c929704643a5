# The Debian package of the program: cpack -G DEB in a build folder makes
# retaguarda_<version>_amd64.deb with what `cmake --install` installs, under /usr. It depends on
# run-time libraries only: those the program and its packages link (found by dpkg-shlibdeps),
# the Qt SQL drivers that the settings can choose, the platform plug-ins, Qt's translations and
# the fonts; never a compiler, GoogleTest or a database server.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME retaguarda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retaguarda do sistema de frente de caixa para lojas e restaurantes")
# Debian's long description: lines under 80 characters (cpack indents each one).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "O programa retaguarda carrega os pacotes da suíte e os módulos que"
    "acrescentam telas à sua janela principal; o primeiro módulo é a tela de"
    "filtros do relatório Log Controle de Acesso, impresso, visualizado ou salvo"
    "em PDF ou CSV. Trabalha com bancos SQLite, Firebird 3 (embutido ou num"
    "servidor), MariaDB e ODBC.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Equipe da Retaguarda <retaguarda@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_FILE_NAME "retaguarda_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages link each other from their own folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${RETAGUARDA_INSTALL_PACKAGES_DIR}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-ibase, libqt6sql6-mysql, qt6-qpa-plugins, qt6-translations-l10n, fonts-wine, fonts-dejavu-core, fontconfig")
# Firebird's engine, for a database opened without a server (engine=firebird with no host), and
# the ODBC driver for engine=odbc.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server-core, libqt6sql6-odbc")
set(CPACK_STRIP_FILES ON)
include(CPack)
