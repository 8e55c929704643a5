/*
 * Finds a help file by name in the help folders, splits it into topics and shows one of them in a
 * browser window. ShowTopic drives the path: ReadFile gets the file's place from Locate and parses
 * it afresh on each call, so nothing is cached between topics. Failures leave as Exception before
 * the window is touched, so a help page already open keeps its topic.
 */
#include "THelpSystem.h"

#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>

THelpSystem::THelpSystem() = default;

THelpSystem::~THelpSystem() {
    // The window has no parent, so it is deleted here; once it has been closed the pointer is null
    // and the delete does nothing.
    delete window_.data();
}

QString THelpSystem::Locate(const QString& helpFile) const {
    // A help file is named, never a path: the name must not lead out of the help folders.
    if (helpFile.isEmpty() || QFileInfo(helpFile).fileName() != helpFile)
        return QString();
    // The folders are tried in order and the first one that holds the file wins.
    for (const QString& folder : folders_) {
        if (folder.isEmpty())
            continue;
        const QFileInfo candidate(QDir(folder).filePath(helpFile));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QMap<int, THelpTopic> THelpSystem::ReadFile(const QString& helpFile) const {
    if (helpFile.isEmpty())
        throw Exception(QStringLiteral("Esta tela não tem arquivo de ajuda."));
    const QString path = Locate(helpFile);
    if (path.isEmpty())
        throw Exception(QStringLiteral("O arquivo de ajuda \"%1\" não foi encontrado (pastas de ajuda: %2).")
                            .arg(helpFile, folders_.join(QStringLiteral(", "))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("O arquivo de ajuda \"%1\" não pôde ser lido: %2")
                            .arg(path, SystemReason::Described(file.errorString())));

    // "@topico 12 Filtros" gives the captures "12" and "Filtros"; the title may be empty.
    static const QRegularExpression topicLine(QStringLiteral("^@topico\\s+(\\d+)\\s*(.*)$"));
    QMap<int, THelpTopic> topics;
    THelpTopic* current = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = topicLine.match(line.trimmed());
        if (match.hasMatch()) {
            const int context = match.captured(1).toInt();
            // A repeated number returns to the same entry: its title is replaced and its body goes
            // on growing. QMap does not move its entries when others are added, so the pointer
            // holds until the next topic line.
            current = &topics[context];
            current->context = context;
            current->title = match.captured(2).trimmed();
        } else if (current) {
            current->body += line + '\n';
        }
    }
    return topics;
}

void THelpSystem::ShowTopic(const QString& helpFile, int context) {
    const QMap<int, THelpTopic> topics = ReadFile(helpFile);
    if (context <= 0)
        throw Exception(QStringLiteral("Esta tela não tem tópico de ajuda em \"%1\".").arg(helpFile));
    const auto topic = topics.constFind(context);
    if (topic == topics.cend())
        throw Exception(
            QStringLiteral("O arquivo de ajuda \"%1\" não tem o tópico %2.").arg(helpFile).arg(context));

    // Closing the window deletes it and so clears the QPointer; the next topic then builds a new
    // one.
    if (!window_) {
        window_ = new QTextBrowser;
        window_->setObjectName(QStringLiteral("helpWindow"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // The help belongs to the program's windows: it never keeps the program running on its own.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        window_->setOpenExternalLinks(false);
        window_->resize(560, 480);
    }
    window_->setWindowTitle(QStringLiteral("Ajuda - %1").arg(topic->title));
    // The title is plain text and has to be escaped; the body is already rich text and goes in as
    // it stands.
    window_->setHtml(QStringLiteral("<h2>%1</h2>%2").arg(topic->title.toHtmlEscaped(), topic->body));
    window_->show();
    window_->raise();
    window_->activateWindow();
}
