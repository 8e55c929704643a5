#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The installation's settings file (INI). The host names the file once at start; every
// package reads it through here, so that all of them see the same installation.
//
// Sections and keys, written exactly so, in lower case:
//   [database]      engine, host, port, database, user, password_env, password_file, lock_wait
//   [installation]  one_branch (true/false), branch (the current branch's code)
//   [packages]      folder (a further folder to look for packages in)
//   [help]          folder (a further folder to look for help files in)
//   [reports]       folder (a further folder to look for report layouts in, by report code)
//
// With no settings file at all (none named, and none at the default path) the program works
// on the demonstration database. A file that is named but missing, or that is there but cannot
// be used, is refused: the program never starts on another database in its place.
class THostSettings {
public:
    // How the file in use was named.
    enum class TSource { CommandLine, Environment, Default };

    // Where the file is looked for when nothing else names it: ~/.config/retaguarda/retaguarda.ini.
    static QString DefaultPath();
    // The file in use: the one named by SetPath, else $RETAGUARDA_CONFIG, else DefaultPath().
    static QString Path();
    static TSource Source();
    // SetPath is the command line's --config; an empty path gives the choice back to the
    // environment and the default.
    static void SetPath(const QString& path);

    // False when the program runs with no settings file at all: nothing names one and there is
    // none at the default path.
    static bool FileInUse();

    // Raises Exception, with one message naming the file, the section, the key and what is
    // expected, when the file in use is named but missing, cannot be read, has no [database]
    // section, has a line, section or key that the program does not know (the names are
    // case-sensitive), or a value of [installation], [packages], [help] or [reports] that cannot
    // be used. The values of [database] are the data module's to check. Nothing with no file.
    static void Check();

    // Raises Exception naming the file in use, the section and the key, with `problem` telling
    // what is wrong and what is expected.
    [[noreturn]] static void Refuse(const QString& section, const QString& key, const QString& problem);

    static std::unique_ptr<QSettings> Open();
    // The value of "section/key" as one text, without blanks at its ends.
    static QString Text(const QSettings& settings, const QString& key);

    static QString Value(const QString& key, const QString& fallback = QString());
    static bool OneBranchInstallation();
    static QString CurrentBranch();
    static QString PackagesFolder();
    static QString HelpFolder();
};
