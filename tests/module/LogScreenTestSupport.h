#pragma once

#include "TestSupport.h"
#include "_vcl/TApplication.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <functional>

// What the tests of the access-control log screen share: the host's frame, the installation's
// settings and the user's hand on the screen's controls.
namespace LogScreenTest {

using TestSupport::TMdiHost;

// Writes an INI settings file under `folder`; returns its path.
QString WriteSettings(const QString& folder, const QString& fileName, const QString& content);
// Writes one and makes it the installation's settings file.
void UseSettings(const QString& folder, const QString& fileName, const QString& content);

// Answers the next lookup dialog as the user would: `listed` receives, for each row it lists,
// its first `columns` visible columns joined by a blank; the rows for which pick(row, first
// column) holds are checked; then OK.
void AnswerNextLookup(QStringList* listed, std::function<bool(int row, const QString& code)> pick,
                      int columns = 1);

// The columns that the next lookup dialog's list shows, as the user sees them: the header
// text of each shown column, and the headers of the columns whose every cell is blank. The
// dialog is then left with Cancel.
struct TLookupColumns {
    QStringList headers;
    QStringList blankColumns;
};
void LookAtNextLookup(TLookupColumns* seen);

// Picks a filter choice with the mouse, on its round indicator.
void Pick(QRadioButton* choice);

} // namespace LogScreenTest
