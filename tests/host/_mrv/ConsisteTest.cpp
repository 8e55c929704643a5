/*
 * Tests the blank check, the error report in a message box and the switching of a group's
 * children. For the report, a click runs a handler that calls MensErro; the recorder notes the box
 * and closes it, which lets MensErro go on, and the test then compares the recorded boxes and the
 * steps the handler reached.
 */
#include "TestSupport.h"

#include "_mrv/Consiste.h"
#include "_rtl/Exceptions.h"
#include "_vcl/Events.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(EmptyString, BlanksAloneAreEmpty) {
    // A tab counts as blank, while a single other character, as in " 0 ", makes the text not
    // empty.
    for (const char* blank : {"", " ", "   ", "\t "})
        EXPECT_TRUE(Consiste::EmptyString(blank)) << '"' << blank << '"';
    for (const char* text : {"T", " 0 ", "//", "1,2"})
        EXPECT_FALSE(Consiste::EmptyString(text)) << '"' << text << '"';
}

// Every message box that opens, closed as soon as it shows.
class MessageBoxRecorder : public QObject {
public:
    // Values copied at the time of showing; parent is only compared, never followed.
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QWidget* parent;
    };
    QList<Box> boxes;

    // A filter on the application object sees events bound for other objects, so the recorder
    // finds boxes that the tested code creates itself.
    MessageBoxRecorder() { qApp->installEventFilter(this); }
    ~MessageBoxRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxes.append({box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
            // A modal box shows before its event loop starts, so closing it at once would come too
            // early; the zero timer waits for the loop, and is dropped if the box goes first.
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }
};

struct ErrorReport : ::testing::Test {
    // Declared before the recorder, so it is built first and destroyed last.
    TApplication application;
    MessageBoxRecorder recorder;
    TForm* form = nullptr;
    QPushButton* failing = nullptr;
    QPushButton* other = nullptr;
    QStringList steps;

    void SetUp() override {
        form = application.CreateForm<TForm>();
        form->SetCaption("Log Controle de Acesso");
        failing = new QPushButton("Imprimir", form);
        other = new QPushButton("Outro", form);
        other->move(0, 40);
        form->activateWindow();
        // MensErro takes title and parent from the active form, so the form has to be active
        // before the first click.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
};

TEST_F(ErrorReport, StopEndsTheHandlerAfterOneBoxTitledWithTheScreenAndTheHostGoesOn) {
    Events::BindClick(failing, [this](QObject*) {
        steps << "antes";
        Consiste::MensErro("Filial deve ser informada.");
        steps << "depois";
    });
    Events::BindClick(other, [this](QObject*) { steps << "outro"; });

    QTest::mouseClick(failing, Qt::LeftButton);
    // The missing second step shows that MensErro left the handler by an exception.
    EXPECT_EQ(steps, QStringList{"antes"});
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0].title, "Log Controle de Acesso");
    EXPECT_EQ(recorder.boxes[0].text, "Filial deve ser informada.");
    EXPECT_EQ(recorder.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(recorder.boxes[0].parent, form);

    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(steps, QStringList({"antes", "outro"}));
    EXPECT_EQ(recorder.boxes.size(), 1);
}

TEST_F(ErrorReport, WithoutStopItReturnsAndWithoutAScreenTheApplicationNamesTheBox) {
    Events::BindClick(failing, [this](QObject*) {
        Consiste::MensErro("Caixa deve ser informado.", false);
        steps << "depois";
    });
    QTest::mouseClick(failing, Qt::LeftButton);
    EXPECT_EQ(steps, QStringList{"depois"});
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0].title, "Log Controle de Acesso");

    form->hide();
    ASSERT_EQ(Application->ActiveForm(), nullptr);
    // Called directly, since a bound handler would keep the EAbort from reaching the test.
    EXPECT_THROW(Consiste::MensErro("Sem tela."), EAbort);
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes[1].title, ApplicationTitle());
    EXPECT_EQ(recorder.boxes[1].parent, nullptr);
}

TEST(SetChildEnabled, GivesTheDirectChildrenTheirOwnSettingAndLeavesDeeperOnesAlone) {
    QGroupBox group("Filial");
    auto* todas = new QRadioButton("Todas", &group);
    auto* lista = new QRadioButton("Lista", &group);
    lista->move(0, 25);
    auto* panel = new QWidget(&group);
    auto* nested = new QPushButton("Dentro", panel);
    todas->setChecked(true);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    Consiste::SetChildEnabled(&group, false);
    EXPECT_TRUE(group.isEnabled());
    for (QWidget* child : {static_cast<QWidget*>(todas), static_cast<QWidget*>(lista), panel})
        EXPECT_FALSE(Events::OwnEnabled(child));
    // nested keeps its own setting but is disabled through its parent panel.
    EXPECT_TRUE(Events::OwnEnabled(nested));
    EXPECT_FALSE(nested->isEnabled());
    QTest::mouseClick(lista, Qt::LeftButton);
    EXPECT_FALSE(lista->isChecked());

    // The children's setting is their own: the group's going off and on again keeps it.
    group.setEnabled(false);
    // Qt enables children again with their parent unless they were disabled explicitly, as lista
    // was.
    group.setEnabled(true);
    EXPECT_FALSE(lista->isEnabled());

    Consiste::SetChildEnabled(&group, true);
    QTest::mouseClick(lista, Qt::LeftButton);
    EXPECT_TRUE(lista->isChecked());
    EXPECT_TRUE(nested->isEnabled());
}

} // namespace
