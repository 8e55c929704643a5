#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The installation's settings file (INI). The host names the file once at start; every
// package reads it through here, so that all of them see the same installation.
//
// Keys:
//   [database]      engine, host, port, database, user, password_env, password_file
//   [installation]  one_branch (true/false), branch (the current branch's code)
//   [packages]      folder (a further folder to look for packages in)
//   [help]          folder (a further folder to look for help files in)
//   [reports]       folder (a further folder to look for report layouts in, by report code)
class THostSettings {
public:
    // Where the file is looked for when nothing else names it: ~/.config/retaguarda/retaguarda.ini.
    static QString DefaultPath();
    // The file in use: the one named by SetPath, else $RETAGUARDA_CONFIG, else DefaultPath().
    static QString Path();
    static void SetPath(const QString& path);

    static std::unique_ptr<QSettings> Open();

    static QString Value(const QString& key, const QString& fallback = QString());
    static bool OneBranchInstallation();
    static QString CurrentBranch();
    static QString PackagesFolder();
    static QString HelpFolder();
};
