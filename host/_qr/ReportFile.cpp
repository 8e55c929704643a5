/*
 * Wraps a QSaveFile so that a failed open or commit becomes an Exception carrying the absolute
 * path, since a relative one would not show where it led.
 */
#include "ReportFile.h"

#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QFileInfo>

TReportFile::TReportFile(const QString& fileName)
    : file_(fileName) {
    if (!file_.open(QIODevice::WriteOnly))
        Refuse();
}

void TReportFile::Commit() {
    if (!file_.commit())
        Refuse();
}

void TReportFile::Refuse() const {
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                        .arg(QFileInfo(file_.fileName()).absoluteFilePath(),
                             SystemReason::Described(file_.errorString())));
}
