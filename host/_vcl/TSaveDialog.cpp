#include "TSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

TSaveDialog::TSaveDialog(QObject* owner) : QObject(owner) {}

namespace {
// "Arquivo PDF (*.pdf)" -> "pdf"
QString extensionOf(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, title_.isEmpty() ? QStringLiteral("Salvar como") : title_);
    dialog.setObjectName(QStringLiteral("svdSaveReportDialog"));
    // Qt's own dialog, the same on every desktop (and one that a test can fill in).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(extensionOf(filter)); });
    QTimer::singleShot(0, &dialog, [this, &dialog] { emit Shown(&dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    selectedFilter_ = dialog.selectedNameFilter();
    return true;
}
