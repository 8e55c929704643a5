#pragma once

#include <QSaveFile>
#include <QString>

// A report's output file. What is written goes to a temporary file beside it, which replaces
// the file only on Commit: a run that fails leaves neither a half-written file nor a changed
// one behind.
class TReportFile {
public:
    // Raises Exception, with the path and the reason, when the file cannot be written.
    explicit TReportFile(const QString& fileName);

    QIODevice& Device() { return file_; }
    // Raises Exception, with the path and the reason, when the file cannot be completed.
    void Commit();

private:
    [[noreturn]] void Refuse() const;

    QSaveFile file_;
};
