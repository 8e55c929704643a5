/*
 * Reserves a hidden temporary file next to the report, to be filled by name and then renamed over
 * the report. The writer must be done with StagingPath before Commit; every failure goes through
 * Refuse, which throws, and without a Commit the temporary file goes away with the object.
 */
#include "ReportStagedFile.h"

#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {
// What a file created now gets, as the user's umask leaves it.
QFile::Permissions NewFilePermissions() {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives 0666
    // & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions permissions;
    const struct {
        mode_t bit;
        QFile::Permissions permission;
    } bits[] = {{S_IRUSR, QFile::ReadOwner | QFile::ReadUser},
                {S_IWUSR, QFile::WriteOwner | QFile::WriteUser},
                {S_IRGRP, QFile::ReadGroup},
                {S_IWGRP, QFile::WriteGroup},
                {S_IROTH, QFile::ReadOther},
                {S_IWOTH, QFile::WriteOther}};
    for (const auto& bit : bits)
        if (mode & bit.bit)
            permissions |= bit.permission;
    return permissions;
}
} // namespace

TReportStagedFile::TReportStagedFile(const QString& fileName)
    : fileName_(QFileInfo(fileName).absoluteFilePath()) {
    const QFileInfo target(fileName_);
    if (target.isDir())
        Refuse(QStringLiteral("é uma pasta"));
    // The same folder keeps the later rename within one file system, where it replaces the target
    // in one step.
    staging_.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!staging_.open())
        Refuse(staging_.errorString());
    staging_.close();
}

QString TReportStagedFile::Folder() const {
    return QFileInfo(fileName_).absolutePath();
}

void TReportStagedFile::Commit() {
    const QFileInfo target(fileName_);
    // QTemporaryFile creates its file for the owner alone and a rename carries permissions along,
    // so they are set before it.
    const QFile::Permissions permissions = target.exists() ? target.permissions() : NewFilePermissions();
    if (!staging_.setPermissions(permissions))
        Refuse(staging_.errorString());
    if (std::rename(QFile::encodeName(staging_.fileName()).constData(),
                    QFile::encodeName(fileName_).constData()) != 0)
        Refuse(SystemReason::SystemText(errno));
    staging_.setAutoRemove(false);
}

void TReportStagedFile::Refuse(const QString& reason) const {
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                        .arg(fileName_, SystemReason::Described(reason)));
}
