#pragma once

#include <QString>
#include <QTemporaryFile>

// A report's output file for a writer that wants a file name of its own rather than a device
// (libxlsxwriter opens and writes its file itself). The writer writes to a temporary file
// beside the report, which takes the report's place only on Commit, with the permissions that
// the report had or that a new file gets: as with TReportFile, a run that fails leaves neither
// a half-written file nor a changed one behind.
class TReportStagedFile {
public:
    // Raises Exception, with the path and the reason, when the folder cannot take the file.
    explicit TReportStagedFile(const QString& fileName);

    QString FileName() const { return fileName_; }
    // Where the writer writes.
    QString StagingPath() const { return staging_.fileName(); }
    QString Folder() const;
    // Raises Exception, with the path and the reason, when the file cannot take its place.
    void Commit();

private:
    [[noreturn]] void Refuse(const QString& reason) const;

    QString fileName_;
    QTemporaryFile staging_;
};
