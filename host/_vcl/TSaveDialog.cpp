/*
 * Obtains the name of a file to save, from a waiting preset answer or else from a QFileDialog. The
 * preset answer is one value shared by all instances, and Execute consumes it before it considers
 * showing anything. Both paths add the extension of the chosen type to a name without one, and a
 * cancelled run leaves the stored name and type as they were.
 */
#include "TSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

TSaveDialog::TSaveDialog(QObject* owner)
    : QObject(owner) {}

namespace {
// A local static, created on first use. No value means that nothing is waiting, while an empty
// string is an answer in itself: Cancel.
std::optional<QString>& nextFileName() {
    static std::optional<QString> fileName;
    return fileName;
}

// "Arquivo PDF (*.pdf)" -> "pdf"
QString extensionOf(const QString& filter) {
    // Only the first pattern of a type counts: "Imagens (*.png *.jpg)" gives "png", and "*.*"
    // gives no extension.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

QString TSaveDialog::ValidFileName(const QString& text) {
    QString name = text;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    // Trimming comes after the replacement: " a/b. " becomes "a-b". A text of blanks and dots
    // alone ends up empty, which the caller must be ready for.
    static const QRegularExpression ends(QStringLiteral("^[ .]+|[ .]+$"));
    return name.remove(ends);
}

void TSaveDialog::SetNextFileName(const QString& fileName) {
    nextFileName() = fileName;
}

bool TSaveDialog::NextFileNamePending() {
    return nextFileName().has_value();
}

void TSaveDialog::ForgetNextFileName() {
    nextFileName().reset();
}

bool TSaveDialog::Execute(QWidget* parent) {
    // The exchange clears the answer as it is read, so it serves one Execute even when it means
    // Cancel.
    if (const std::optional<QString> answer = std::exchange(nextFileName(), std::nullopt)) {
        if (answer->isEmpty())
            return false;
        // With no type chosen yet the first one of the filter applies: "rel" under "Arquivo PDF
        // (*.pdf);;Planilha CSV (*.csv)" becomes "rel.pdf", while "rel.txt" stays as it is.
        const QString chosenFilter =
            selectedFilter_.isEmpty() ? filter_.section(QStringLiteral(";;"), 0, 0) : selectedFilter_;
        const QString extension = extensionOf(chosenFilter);
        fileName_ = QFileInfo(*answer).suffix().isEmpty() && !extension.isEmpty()
                        ? *answer + QLatin1Char('.') + extension
                        : *answer;
        return true;
    }
    QFileDialog dialog(parent, title_.isEmpty() ? QStringLiteral("Salvar como") : title_);
    dialog.setObjectName(QStringLiteral("svdSaveReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!filter_.isEmpty())
        dialog.setNameFilter(filter_);
    if (!selectedFilter_.isEmpty())
        dialog.selectNameFilter(selectedFilter_);
    if (!fileName_.isEmpty()) {
        const QFileInfo file(fileName_);
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
    }
    const QString extension = extensionOf(dialog.selectedNameFilter());
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    // The default suffix does not follow the type by itself; without this, a name typed after a
    // change of type would get the earlier type's extension.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(extensionOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    selectedFilter_ = dialog.selectedNameFilter();
    return true;
}
