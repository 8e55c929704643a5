/*
 * Plays the user for the screen's tests: writes settings files, answers or inspects the next
 * lookup dialog, and clicks radio buttons. The two dialog helpers only register a handler and
 * return; it runs when a modal dialog opens. They must therefore be called before the click that
 * opens it, and the result pointers given to them must stay valid until then.
 */
#include "LogScreenTestSupport.h"

#include "TestSupport.h"

#include "_rtl/HostSettings.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace LogScreenTest {

namespace {
// A void function of its own because ASSERT_TRUE returns without a value. The file is closed on
// leaving, so the content is on disk before the path is used.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(content);
}
} // namespace

QString WriteSettings(const QString& folder, const QString& fileName, const QString& content) {
    const QString path = QDir(folder).filePath(fileName);
    WriteFile(path, content.toUtf8());
    return path;
}

void UseSettings(const QString& folder, const QString& fileName, const QString& content) {
    THostSettings::SetPath(WriteSettings(folder, fileName, content));
}

void AnswerNextLookup(QStringList* listed, std::function<bool(int row, const QString& code)> pick,
                      int columns) {
    // Captures by copy, since the arguments are gone by the time the dialog opens.
    TestSupport::OnNextModal([=](QWidget* modal) {
        auto* view = modal->findChild<QTableView*>();
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(view && ok);
        QAbstractItemModel* rows = view->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            QStringList shown;
            // Column 0 holds the check boxes, so the text starts at column 1. `columns` must be at
            // least 1, because the first text is handed to `pick`.
            for (int column = 1; column <= columns; ++column)
                shown << rows->index(row, column).data().toString();
            listed->append(shown.join(QLatin1Char(' ')));
            if (pick(row, shown.first()))
                rows->setData(rows->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

void LookAtNextLookup(TLookupColumns* seen) {
    TestSupport::OnNextModal([seen](QWidget* modal) {
        auto* view = modal->findChild<QTableView*>();
        auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        ASSERT_TRUE(view && cancel);
        const QHeaderView* header = view->horizontalHeader();
        const QAbstractItemModel* rows = view->model();
        for (int column = 0; column < header->count(); ++column) {
            // A column of zero width is as invisible to the user as a hidden one.
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            const QString title = rows->headerData(column, Qt::Horizontal).toString();
            seen->headers << title;
            bool blank = true;
            // Stops at the first filled cell. A list without rows leaves `blank` true, so each
            // shown column is then reported as blank.
            for (int row = 0; row < rows->rowCount() && blank; ++row) {
                const QModelIndex cell = rows->index(row, column);
                // A check state counts as content even when the box is unchecked.
                blank =
                    cell.data().toString().trimmed().isEmpty() && !cell.data(Qt::CheckStateRole).isValid();
            }
            if (blank)
                seen->blankColumns << title;
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
}

void Pick(QRadioButton* choice) {
    // Asks the style where the indicator lies, because the widget can be wider than the part that
    // reacts to a click, and its centre may miss that part.
    QStyleOptionButton option;
    option.initFrom(choice);
    const QRect indicator = choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
    QTest::mouseClick(choice, Qt::LeftButton, {}, indicator.center());
}

} // namespace LogScreenTest
