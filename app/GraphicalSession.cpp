/*
 * Swaps Qt's message handler for one that queues what arrives, then puts the former handler back
 * and replays the queue through it in order of arrival. A fatal message takes the other path: it
 * prints the explanation and ends the process with 1. The queue and the saved handler are shared
 * by the whole file, so one guard must end before another begins.
 */
#include "GraphicalSession.h"

#include <QList>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {
struct THeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<THeldMessage>& heldMessages() {
    static QList<THeldMessage> messages;
    return messages;
}

void holdOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt gives up only when no platform plug-in could start: without a display, that is.
        QTextStream(stderr) << "retaguarda: " << TGraphicalSessionGuard::NoSessionMessage() << '\n';
        std::fflush(stderr);
        // Ends at once, running no destructors and flushing no C streams; hence the flush just
        // before. Messages still held are dropped.
        std::_Exit(1);
    }
    heldMessages().append({type, QString::fromUtf8(context.category ? context.category : ""), text});
}
} // namespace

TGraphicalSessionGuard::TGraphicalSessionGuard() {
    heldMessages().clear();
    previousHandler = qInstallMessageHandler(holdOrRefuse);
}

TGraphicalSessionGuard::~TGraphicalSessionGuard() {
    // Goes back before the replay, so that a message raised meanwhile reaches the former handler
    // and not the queue.
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage& message : std::exchange(heldMessages(), {})) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         category.isEmpty() ? nullptr : category.constData());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            QTextStream(stderr) << message.text << '\n';
    }
}

QString TGraphicalSessionGuard::NoSessionMessage() {
    const QString display = qEnvironmentVariable("DISPLAY");
    return QStringLiteral("o Retaguarda precisa de uma sessão gráfica para abrir suas janelas, e %1. "
                          "Entre numa sessão gráfica e tente outra vez; o relatório em lote "
                          "(retaguarda --relatorio) roda sem ela.")
        .arg(display.isEmpty() ? QStringLiteral("não há tela (a variável DISPLAY está vazia)")
                               : QStringLiteral("não foi possível abrir a tela \"%1\"").arg(display));
}
