#include "TestSupport.h"

#include "_rtl/Exceptions.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/Events.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using TestSupport::MessageBoxWatch;

namespace {

struct FailureCase {
    const char* name;
    std::function<void()> raise;
    int boxes;
    QString text;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundaryFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BoundaryFailures, StopAtTheBoundaryAndTheProgramGoesOn) {
    QWidget window;
    auto* failing = new QPushButton("falha", &window);
    auto* working = new QPushButton("funciona", &window);
    working->move(0, 40);
    Events::BindClick(failing, [](QObject*) { GetParam().raise(); });
    int worked = 0;
    Events::BindClick(working, [&](QObject*) { ++worked; });
    window.show();

    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch, 300);
    QTest::mouseClick(failing, Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_EQ(watch.count, GetParam().boxes);
    EXPECT_EQ(watch.text, GetParam().text);

    QTest::mouseClick(working, Qt::LeftButton);
    EXPECT_EQ(worked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BoundaryFailures,
    ::testing::Values(FailureCase{"silent", [] { Abort(); }, 0, QString()},
                      FailureCase{"message", [] { throw Exception("Não foi possível gravar."); }, 1,
                                  QStringLiteral("Não foi possível gravar.")},
                      FailureCase{"foreign", [] { throw std::runtime_error("disk full"); }, 1,
                                  QStringLiteral("disk full")}),
    [](const auto& info) { return std::string(info.param.name); });

// A reaction that Qt runs from inside our own call fails as if we had called it directly:
// the failure comes back to the caller and nothing is shown on the way.
TEST(EventBoundary, FailureOfAReactionRunByQtGoesOnToTheCaller) {
    QWidget group;
    auto* first = new QRadioButton("Todas", &group);
    auto* second = new QRadioButton("Lista", &group);
    first->setChecked(true);
    Events::BindRadioClick(second, [](QObject*) { throw Exception("reação falhou"); });

    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch, 200);
    try {
        EventBoundary::Call([&] { second->setChecked(true); });
        FAIL() << "the reaction's failure did not reach the caller";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "reação falhou");
    }
    QTest::qWait(300);
    EXPECT_EQ(watch.count, 0);
    EXPECT_TRUE(second->isChecked());
}

// A handler that sets off a failing reaction without Call still ends with one message.
TEST(EventBoundary, NestedFailureIsShownOnceByTheOutermostHandler) {
    QWidget window;
    auto* button = new QPushButton("ok", &window);
    auto* first = new QRadioButton("Todas", &window);
    auto* second = new QRadioButton("Lista", &window);
    first->setChecked(true);
    Events::BindRadioClick(second, [](QObject*) { throw Exception("Caixa deve ser informado."); });
    bool ranToTheEnd = false;
    Events::BindClick(button, [&](QObject*) {
        second->setChecked(true);
        ranToTheEnd = true;
    });
    window.show();

    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch, 300);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_EQ(watch.count, 1);
    EXPECT_EQ(watch.text, "Caixa deve ser informado.");
    EXPECT_TRUE(ranToTheEnd);
}

// A widget's own event code that raises instead of going through a bound handler: the
// application is the last stop, and the program goes on. The stop is for code that is not the
// suite's: Qt's delivery of input events copies the event on its way to the widget and cannot
// give the copies back when a C++ exception passes through it, so every event code of the
// suite runs its work through the boundary itself (TForm, the lookup's filter, the bound
// handlers) and never reaches this stop.
const QEvent::Type raisingEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class RaisingWidget : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == raisingEvent)
            throw Exception("Falha no evento.");
        return QWidget::event(event);
    }
};

TEST(EventBoundary, UnguardedEventCodeStopsAtTheApplication) {
    RaisingWidget widget;
    widget.resize(50, 50);
    widget.show();
    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch);
    QCoreApplication::postEvent(&widget, new QEvent(raisingEvent));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return watch.count == 1; }));
    EXPECT_EQ(watch.text, "Falha no evento.");
}

// A dialog opened by a handler runs its own event loop: a failure in there is shown at once,
// while the dialog is still open, and not held for the handler that opened it.
TEST(EventBoundary, FailureInsideADialogOpenedByAHandlerIsShownWhileTheDialogIsOpen) {
    QWidget window;
    auto* open = new QPushButton("abrir", &window);
    window.show();
    int shownWhileOpen = -1;
    bool openerFailed = true;
    Events::BindClick(open, [&](QObject*) {
        QDialog dialog(&window);
        auto* failing = new QPushButton("falha", &dialog);
        Events::BindClick(failing, [](QObject*) { throw Exception("Falha no diálogo."); });
        QTimer::singleShot(0, &dialog, [&] {
            MessageBoxWatch watch;
            TestSupport::CloseNextMessageBox(watch);
            failing->click();
            shownWhileOpen = watch.count;
            dialog.accept();
        });
        dialog.exec();
        openerFailed = false;
    });
    QTest::mouseClick(open, Qt::LeftButton);
    // Nothing was held back for later either.
    MessageBoxWatch outer;
    TestSupport::CloseNextMessageBox(outer, 300);
    QTest::qWait(400);
    EXPECT_EQ(shownWhileOpen, 1);
    EXPECT_EQ(outer.count, 0);
    EXPECT_FALSE(openerFailed);
}

} // namespace
