/*
 * Turns two relative candidates for each kind of file into absolute, cleaned paths of folders that
 * exist at the moment of the call. Nothing is cached, and the application object must exist first,
 * because the paths start from its folder.
 */
#include "ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QStringList existing(const QString& besideProgram, const QString& installed) {
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const QString& relative : {besideProgram, installed}) {
        const QString folder = QDir::cleanPath(program.filePath(relative));
        // With ".." already resolved, plain text comparison catches two candidates that name one
        // folder.
        if (QFileInfo(folder).isDir() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}
} // namespace

namespace ProgramFolders {

QStringList Packages() {
    return existing(QStringLiteral("packages"), QStringLiteral("../lib/retaguarda/packages"));
}

QStringList Help() {
    return existing(QStringLiteral("help"), QStringLiteral("../share/retaguarda/help"));
}

QStringList Reports() {
    return existing(QStringLiteral("reports"), QStringLiteral("../share/retaguarda/reports"));
}

} // namespace ProgramFolders
