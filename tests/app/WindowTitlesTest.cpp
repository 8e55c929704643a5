// The titles that the windowing system shows, read back from the X server: every window
// carries the title its screen gives it, and only the main window carries the program's name.
#include "HostProgram.h"
#include "HostWithModule.h"
#include "TestSupport.h"

#include "_vcl/TForm.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window's title as the window manager reads it: _NET_WM_NAME, else WM_NAME.
QString TitleShown(QWidget* window) {
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return QStringLiteral("(xprop falhou: %1)").arg(QString::fromUtf8(xprop.readAllStandardError()));
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // _NET_WM_NAME = "Filial"
    return line.section(QLatin1Char('"'), 1, -2);
}

// The host as the program starts it, named as the program names itself, on a desktop.
struct WindowTitlesOnDesktop : HostWithModule {
    TForm* screen = nullptr;

    void SetUp() override {
        REQUIRE_OR_SKIP(TestSupport::OnDesktop(), "precisa de um servidor X (tools/desktop-session.sh)");
        REQUIRE_OR_SKIP(!QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty(),
                        "falta xprop: rode tools/install-deps.sh");
        NameProgram(application);
        HostWithModule::SetUp();
        window->OpenScreen(QStringLiteral("Pkg_acl47100"));
        ASSERT_EQ(application.Forms().size(), 1);
        screen = application.Forms().first();
    }

    void Pick(const char* choiceName) {
        auto* choice = screen->findChild<QRadioButton*>(QString::fromLatin1(choiceName));
        ASSERT_NE(choice, nullptr);
        QStyleOptionButton option;
        option.initFrom(choice);
        const QRect indicator =
            choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
        QTest::mouseClick(choice, Qt::LeftButton, {}, indicator.center());
    }

    // Clicks `control` and reads the title of the modal window it opens, then closes it.
    QString TitleOfTheWindowOpenedBy(const char* controlName) {
        auto* control = screen->findChild<QWidget*>(QString::fromLatin1(controlName));
        if (!control)
            return QStringLiteral("(sem %1)").arg(QLatin1String(controlName));
        QString title = QStringLiteral("(nenhuma janela)");
        TestSupport::OnNextModal([&](QWidget* modal) {
            TestSupport::WaitFor([&] { return modal->isActiveWindow(); });
            title = TitleShown(modal);
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->done(QMessageBox::Ok);
            else
                modal->close();
        });
        QTest::mouseClick(control, Qt::LeftButton);
        EXPECT_TRUE(TestSupport::Activate(window.get()));
        return title;
    }
};

TEST_F(WindowTitlesOnDesktop, LookupsAndMessagesCarryTheScreensTitlesAndTheMainWindowTheProgramsName) {
    EXPECT_EQ(TitleShown(window.get()), "Retaguarda");

    Pick("rbtListaCaixa");
    EXPECT_EQ(TitleOfTheWindowOpenedBy("btnCaixa"), "Caixa");
    Pick("rbtListaPermissao");
    EXPECT_EQ(TitleOfTheWindowOpenedBy("btnPermissao"), "Função");
    Pick("rbtListaFilial");
    EXPECT_EQ(TitleOfTheWindowOpenedBy("btnFilial"), "Filial");

    // Nothing was picked: the command refuses with the screen's message.
    EXPECT_EQ(TitleOfTheWindowOpenedBy("sbtPrint"), "Log Controle de Acesso");
}

} // namespace
