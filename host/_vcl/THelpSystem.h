#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QTextBrowser>

// One topic of a help file.
struct THelpTopic {
    int context = 0;
    QString title;
    QString body; // rich text
};

// The help files of the suite. A help file is a UTF-8 text file found by name in the help
// folders; each topic starts with a line "@topico <context number> <title>" and runs to the
// next such line; its body is rich text. Lines starting with "#" before the first topic are
// comments.
class THelpSystem {
public:
    THelpSystem();
    ~THelpSystem();

    void SetFolders(const QStringList& folders) { folders_ = folders; }
    QStringList Folders() const { return folders_; }

    // The topics of a help file; raises Exception when the file is not found or unreadable.
    QMap<int, THelpTopic> ReadFile(const QString& helpFile) const;
    // Shows a topic in the help window; raises Exception with a clear message when the file
    // or the context number is unknown.
    void ShowTopic(const QString& helpFile, int context);
    // The help window, once a topic has been shown.
    QTextBrowser* Window() const { return window_; }

private:
    QString Locate(const QString& helpFile) const;

    QStringList folders_;
    QPointer<QTextBrowser> window_;
};
