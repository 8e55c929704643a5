#pragma once

#include <QString>

// The user's own settings, apart from the installation's: what the program remembers for the
// user from one run to the next, such as the folder and the type of the last report saved. An
// INI file in the user's configuration folder, made when something is first remembered. What
// cannot be read or written there counts as never remembered: the program goes on without it.
class TUserSettings {
public:
    // ~/.config/retaguarda/usuario.ini, beside the installation's default settings file.
    static QString DefaultPath();
    static QString Path();
    // Another file in place of the default one; an empty path gives the default back.
    static void SetPath(const QString& path);

    // The text remembered under "section/key"; empty when there is none.
    static QString Text(const QString& key);
    static void SetText(const QString& key, const QString& value);
};
