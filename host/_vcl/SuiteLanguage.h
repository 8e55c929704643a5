#pragma once

#include <QLocale>
#include <QString>

// The suite speaks Portuguese: its own texts are Portuguese, and so must be what Qt itself
// shows (the print and preview dialogs, the file dialog, the buttons of a message box, "already
// exists, replace?"), whatever the user's locale.
namespace SuiteLanguage {

// The user's locale when it is a Portuguese one, else Brazilian Portuguese.
QLocale Locale();

// Loads Qt's own translations (Debian's qt6-translations-l10n) for Locale() into the
// application and makes Locale() the default for dates and numbers that Qt's dialogs show.
// Returns an empty text when done, else what is missing, in the user's words. Call once, after
// the application object exists.
QString Install();

} // namespace SuiteLanguage
