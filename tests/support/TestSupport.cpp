#include "TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace TestSupport {

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto deadline = QDeadlineTimer(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act), deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

void CloseNextMessageBox(MessageBoxWatch& watch, int timeoutMs) {
    OnNextModal(
        [&watch](QWidget* modal) {
            ++watch.count;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                watch.text = box->text();
                watch.title = box->windowTitle();
                box->done(QMessageBox::Ok);
            } else {
                modal->close();
            }
        },
        timeoutMs);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace TestSupport
