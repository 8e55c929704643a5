/*
 * Drives Qt windows and dialogs from test code and reads back what they show. Modal widgets block
 * their caller, so their answers are armed beforehand: OnNextModal polls from a timer inside the
 * widget's own event loop, and the message box and save dialog helpers each hand it an action.
 * Activation rests on WaitFor, which keeps events flowing while a condition is polled. InkedLines
 * stands apart and works on a rendered image alone.
 */
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace TestSupport {

QList<int> InkedLines(const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    QList<int> bands;
    int top = -1;
    // The extra pass at y == height counts as blank, so a band that reaches the last row is closed
    // too.
    for (int y = 0; y <= grey.height(); ++y) {
        bool inked = false;
        if (y < grey.height()) {
            const uchar* pixel = grey.constScanLine(y);
            for (int x = 0; x < grey.width() && !inked; ++x)
                inked = pixel[x] < 128;
        }
        if (inked && top < 0)
            top = y;
        if (!inked && top >= 0) {
            // Bands of one or two rows are dropped. Ink on rows 10 to 14 gives top = 10 and y =
            // 15, so 5 > 2 and the middle is 25 / 2 = 12.
            if (y - top > 2)
                bands << (top + y) / 2;
            top = -1;
        }
    }
    return bands;
}

TMdiHost::TMdiHost()
    : area(new QMdiArea) {
    window.setCentralWidget(area);
    window.resize(900, 700);
    application.SetMdiArea(area);
    window.show();
    EXPECT_TRUE(Activate(&window));
}

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto deadline = QDeadlineTimer(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act), deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            // Stopped before `act` runs, since an event loop inside `act` would otherwise let the
            // timer fire again on the same widget. deleteLater keeps the timer, and the closure it
            // holds, alive until `act` has returned.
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

// `watch` is held by reference, so it must outlive the armed timer, which can wait for the whole
// of `timeoutMs`.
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

void AnswerNextSaveDialog(const QString& path, bool* answered) {
    OnNextModal([path, answered](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        // Written only once a modal widget has come; if none opens in time, the caller's initial
        // value stays.
        if (answered)
            *answered = name && buttons;
        if (!name || !buttons) {
            modal->close();
            return;
        }
        name->setText(path);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
}

QStringList TextsOf(QWidget* widget) {
    QStringList texts{widget->windowTitle()};
    for (auto* button : widget->findChildren<QAbstractButton*>())
        texts << button->text();
    for (auto* label : widget->findChildren<QLabel*>())
        texts << label->text();
    for (auto* action : widget->findChildren<QAction*>())
        texts << action->text();
    return texts;
}

void RequestActivation(QWidget* window, bool insist) {
    window->activateWindow();
    if (insist && OnDesktop())
        QProcess::startDetached(QStringLiteral("xdotool"),
                                {QStringLiteral("windowactivate"), QString::number(window->winId())});
}

bool Activate(QWidget* window, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The first request is the plain one and later ones insist. The deadline is checked between
    // attempts, so the last wait can overrun it by up to about 500 ms.
    for (bool insist = false; !window->isActiveWindow(); insist = true) {
        if (deadline.hasExpired())
            return false;
        RequestActivation(window, insist);
        WaitFor([window] { return window->isActiveWindow(); }, 500);
    }
    return true;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is tried at least once even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

bool RunningInCI() {
    // An unset variable reads as an empty string and gives false, as does CI=1.
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool OnDesktop() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace TestSupport
