#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// A screen's message catalogue: lines of the form key, "|", text. Screens ask it for their
// titles and messages by key.
class TMessages : public QObject {
    Q_OBJECT

public:
    explicit TMessages(QObject* owner = nullptr);

    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines) { lines_ = lines; }

    // The catalogue's lines from Windows-1252 text, one line per entry (CR/LF or LF ends a
    // line). A file that cannot be read raises Exception naming it.
    void LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);

    // The text of the first line whose key is the asked key, letter case of A to Z ignored;
    // exactly as stored. Empty when no line holds the key.
    QString Msg(const QString& key) const;

private:
    QStringList lines_;
};
