/*
 * Pins down how the access-log screen looks and behaves for its user: frame, geometry, captions,
 * fonts, lookup buttons, date edits, tab order and help. The tests share the `screen` and `host`
 * members of the LogScreen fixture, and most walk a table or list of controls, naming the control
 * in each failure message. Weight is checked twice, first as a font property and then as pixels: a
 * control is grabbed to an image, its caption's rectangle is asked of the style, and the dark
 * pixels inside are measured against a regular-weight copy. The pixel measurements need the MS
 * Sans Serif face and a style set before anything is grabbed or measured.
 */
#include "LogScreenFixture.h"
#include "TestSupport.h"

#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TDateEditPlus.h"
#include "_vcl/SuiteFonts.h"
#include "_vcl/THelpSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOption>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <climits>
#include <memory>

namespace {

using ScreenLayout = LogScreen;

const QColor olive(128, 128, 0);

// What a control shows as its caption, whatever its kind.
QString CaptionOf(const QWidget* control) {
    // The casts give null for a control of another kind, so the first match decides. Radio buttons
    // are read through their QAbstractButton base and need no branch of their own.
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    // Any other kind gives a null string, which QString compares as equal to an empty one.
    return QString();
}

// The position is read before the frame is resized and tiled below, because tiling moves it. The
// size checks come after, so they show what is left once both have been tried.
TEST_F(ScreenLayout, IsAFixedChildOfTheFrameWithItsCaptionPlaceAndHelp) {
    EXPECT_EQ(screen->objectName(), "frmLogCtrlAces");
    EXPECT_EQ(screen->Caption(), "Log Controle de Acesso");
    EXPECT_EQ(screen->HelpFile(), "DirEDAV.hlp");
    EXPECT_EQ(screen->HelpContext(), 13005600);
    QMdiSubWindow* frame = screen->SubWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mdiArea(), host.area);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(294, 262));
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Neither the user's frame nor the MDI frame's arrangements change the client area.
    frame->resize(600, 500);
    // Tiling gives each subwindow a share of the area. Equal minimum and maximum sizes, on the
    // screen as on its frame, are what hold the client area at 319 by 214.
    host.area->tileSubWindows();
    EXPECT_EQ(screen->size(), QSize(319, 214));
    EXPECT_EQ(screen->minimumSize(), screen->maximumSize());
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
}

// Geometry is relative to the parent, so the parent is checked along with the rectangle: {6, 18,
// 60, 17} is used in three group boxes and says nothing without knowing which one.
TEST_F(ScreenLayout, ControlsStandWhereTheDefinitionPutsThem) {
    const struct {
        QWidget* control;
        const char* name;
        QWidget* parent;
        QRect geometry;
        QString caption;
        bool enabled;
        // Read for radio buttons only; rows for other kinds carry false and it is not compared.
        bool checked;
    } controls[] = {
        {screen->grbFilial, "grbFilial", screen->grbDadosRel, {6, 45, 152, 68}, "Filial", true, false},
        {screen->rbtTodasFilial, "rbtTodasFilial", screen->grbFilial, {6, 18, 60, 17}, "Todas", true, true},
        {screen->rbtListaFilial, "rbtListaFilial", screen->grbFilial, {6, 43, 60, 17}, "Lista", true, false},
        {screen->btnFilial, "btnFilial", screen->grbFilial, {66, 40, 21, 21}, "", false, false},
        {screen->grbCaixa, "grbCaixa", screen->grbDadosRel, {161, 45, 152, 68}, "Caixa", true, false},
        {screen->rbtTodosCaixa, "rbtTodosCaixa", screen->grbCaixa, {6, 18, 60, 17}, "Todos", true, true},
        {screen->rbtListaCaixa, "rbtListaCaixa", screen->grbCaixa, {6, 43, 60, 17}, "Lista", true, false},
        {screen->btnCaixa, "btnCaixa", screen->grbCaixa, {66, 40, 21, 21}, "", false, false},
        {screen->grbPeriodo, "grbPeriodo", screen->grbDadosRel, {6, 114, 152, 68}, "Período", true, false},
        {screen->lblDeVenda, "lblDeVenda", screen->grbPeriodo, {6, 18, 35, 13}, "de", true, false},
        {screen->lblAteVenda, "lblAteVenda", screen->grbPeriodo, {5, 42, 35, 13}, "até", true, false},
        {screen->depDePeriodo, "depDePeriodo", screen->grbPeriodo, {40, 15, 100, 21}, "", true, false},
        {screen->depAtePeriodo, "depAtePeriodo", screen->grbPeriodo, {40, 39, 100, 21}, "", true, false},
        {screen->grbPermissao,
         "grbPermissao",
         screen->grbDadosRel,
         {161, 114, 152, 68},
         "Função",
         true,
         false},
        {screen->rbtTodasPermissao,
         "rbtTodasPermissao",
         screen->grbPermissao,
         {6, 18, 60, 17},
         "Todas",
         true,
         true},
        {screen->rbtListaPermissao,
         "rbtListaPermissao",
         screen->grbPermissao,
         {6, 43, 60, 17},
         "Lista",
         true,
         false},
        {screen->btnPermissao, "btnPermissao", screen->grbPermissao, {66, 40, 21, 21}, "", false, false},
    };
    for (const auto& expected : controls) {
        QWidget* control = expected.control;
        // Stops the test on a null control, since the next lines dereference it.
        ASSERT_NE(control, nullptr) << expected.name;
        EXPECT_EQ(control->objectName(), expected.name);
        // findChild searches the whole tree below the screen by name, so this also shows that the
        // name leads to this very control and not to another one that bears it.
        EXPECT_EQ(screen->findChild<QWidget*>(expected.name), control) << expected.name;
        EXPECT_EQ(control->parentWidget(), expected.parent) << expected.name;
        EXPECT_EQ(control->geometry(), expected.geometry) << expected.name;
        EXPECT_EQ(CaptionOf(control), expected.caption) << expected.name;
        // A widget counts as visible only when its ancestors are too, so a hidden group box fails
        // its children as well as itself.
        EXPECT_TRUE(control->isVisible()) << expected.name;
        EXPECT_EQ(control->isEnabled(), expected.enabled) << expected.name;
        if (auto* choice = qobject_cast<QRadioButton*>(control)) {
            EXPECT_EQ(choice->isChecked(), expected.checked) << expected.name;
        }
    }
    for (TDateEditPlus* date : {screen->depDePeriodo, screen->depAtePeriodo})
        EXPECT_TRUE(date->Text().isEmpty()) << date->objectName();
}

// Load runs before the families are read, so that a face it registers is counted. The tests that
// ask this depend on the real face, because a substitute would have other stems and another family
// name.
bool SuiteFaceInstalled() {
    SuiteFonts::Load();
    return QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"));
}
const char* const suiteFaceMissing = "the MS Sans Serif replica (Debian's fonts-wine)";

TEST_F(ScreenLayout, GroupsAreBoldAndTheirCaptionsTakeItWhileTheDatesStayRegular) {
    REQUIRE_OR_SKIP(SuiteFaceInstalled(), suiteFaceMissing);
    for (QGroupBox* group : {screen->grbFilial, screen->grbCaixa, screen->grbPeriodo, screen->grbPermissao}) {
        EXPECT_TRUE(group->font().bold()) << group->objectName();
        EXPECT_EQ(group->font().pixelSize(), 11) << group->objectName();
        EXPECT_EQ(group->font().family(), QString("MS Sans Serif")) << group->objectName();
    }
    const QList<QWidget*> captions = {
        screen->rbtTodasFilial,    screen->rbtListaFilial,    screen->rbtTodosCaixa, screen->rbtListaCaixa,
        screen->rbtTodasPermissao, screen->rbtListaPermissao, screen->lblDeVenda,    screen->lblAteVenda};
    for (QWidget* caption : captions) {
        // Qt sets this attribute on a widget given a font directly. Its absence shows that the
        // bold weight comes down from the group box, so a change to the group's font reaches the
        // caption too.
        EXPECT_FALSE(caption->testAttribute(Qt::WA_SetFont))
            << caption->objectName() << " sets a font of its own";
        EXPECT_TRUE(caption->font().bold()) << caption->objectName();
        EXPECT_EQ(caption->font().pixelSize(), 11) << caption->objectName();
    }
    for (TDateEditPlus* date : {screen->depDePeriodo, screen->depAtePeriodo}) {
        // The date edits sit in the bold grbPeriodo, so their inner edit has to be kept from
        // taking its weight. Family and pixel size must still match the captions'.
        EXPECT_FALSE(date->LineEdit()->font().bold()) << date->objectName();
        EXPECT_EQ(date->LineEdit()->font().pixelSize(), 11) << date->objectName();
        EXPECT_EQ(date->LineEdit()->font().family(), QString("MS Sans Serif")) << date->objectName();
    }
}

// The text of a caption as drawn: how many pixels are dark enough to be its ink, and the
// narrowest horizontal run of ink, the width of its thinnest stem.
struct TInk {
    int pixels = 0;
    int narrowestStem = 0;
};

// Scans row by row and counts a pixel as ink when its grey value is below 96. In a row with ink at
// x = 3, 4 and 7 the runs are 2 and 1 wide, which adds 3 to the pixels and brings the narrowest
// stem to 1.
TInk InkIn(const QImage& image, const QRect& area) {
    TInk ink;
    int narrowest = INT_MAX;
    // Clipped to the image, because a caption's rectangle may reach past the grabbed control and
    // pixel() must not be asked for a point outside.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        // Goes one step past the right edge so that a run touching the edge is closed and measured
        // there. The bounds test comes first in the condition below, so no pixel is read at that
        // extra step.
        for (int x = inside.left(); x <= inside.right() + 1; ++x) {
            if (x <= inside.right() && qGray(image.pixel(x, y)) < 96) {
                ++run;
                ++ink.pixels;
            } else if (run > 0) {
                narrowest = std::min(narrowest, run);
                run = 0;
            }
        }
    }
    // Without ink the starting INT_MAX would pass for a very wide stem; 0 makes a check for at
    // least 2 fail instead.
    ink.narrowestStem = ink.pixels > 0 ? narrowest : 0;
    return ink;
}

// Where a control draws its caption's text.
QRect CaptionArea(QWidget* control) {
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        // The style works out the label's rectangle from this text, the alignment and the font
        // metrics that initFrom copied. The label alone is measured because the frame's lines
        // would count as ink.
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    }
    if (auto* choice = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(choice);
        option.text = choice->text();
        // The contents leave out the round indicator, whose outline is dark and thin and would
        // spoil the stem width.
        return choice->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, choice);
    }
    return control->contentsRect();
}

TInk InkOfCaption(QWidget* control) {
    return InkIn(control->grab().toImage(), CaptionArea(control));
}

// The same control with the same caption and size, drawn in the regular weight of its face.
std::unique_ptr<QWidget> RegularTwin(QWidget* control) {
    std::unique_ptr<QWidget> twin;
    if (auto* group = qobject_cast<QGroupBox*>(control))
        twin = std::make_unique<QGroupBox>(group->title());
    else if (auto* choice = qobject_cast<QRadioButton*>(control))
        twin = std::make_unique<QRadioButton>(choice->text());
    else
        twin = std::make_unique<QLabel>(qobject_cast<QLabel*>(control)->text());
    // Starts from the font the control ended up with, inherited parts included, so that weight is
    // the only difference between the two drawings.
    QFont regular = control->font();
    regular.setBold(false);
    twin->setFont(regular);
    twin->setPalette(control->palette());
    // At the same size the style places the caption in the same way, and the two ink counts can be
    // compared.
    twin->resize(control->size());
    return twin;
}

// A bold font property does not prove bold drawing, so the pixels are measured as well. The
// regular twin must show stems of 1 pixel, which proves that the measure can tell the weights
// apart, before the bold caption is held to 2.
TEST_F(ScreenLayout, BoldCaptionsAreDrawnWithStemsTwoPixelsWideAndTheDatesWithOne) {
    REQUIRE_OR_SKIP(SuiteFaceInstalled(), suiteFaceMissing);
    // As the host draws its screens.
    const QString testStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Windows"));
    // Puts the style back however the test ends, including when an ASSERT returns early, so that
    // later tests run under the style they expect.
    const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(testStyle); });

    const QList<QWidget*> captions = {
        screen->grbFilial,         screen->grbCaixa,          screen->grbPeriodo,    screen->grbPermissao,
        screen->rbtTodasFilial,    screen->rbtListaFilial,    screen->rbtTodosCaixa, screen->rbtListaCaixa,
        screen->rbtTodasPermissao, screen->rbtListaPermissao, screen->lblDeVenda,    screen->lblAteVenda};
    for (QWidget* caption : captions) {
        const TInk bold = InkOfCaption(caption);
        // The temporary twin lives until the end of this statement, long enough to be grabbed.
        const TInk regular = InkOfCaption(RegularTwin(caption).get());
        // A twin without ink would meet the ratio below with any caption, so the comparison stops
        // here.
        ASSERT_GT(regular.pixels, 0) << caption->objectName();
        EXPECT_EQ(regular.narrowestStem, 1) << caption->objectName();
        EXPECT_GE(bold.narrowestStem, 2) << caption->objectName() << ": a stem of the bold caption is thin";
        // Bold needs at least 1.4 times the ink, written in whole numbers: against 100 regular
        // pixels, 140 pass (1400 against 1400) and 139 do not.
        EXPECT_GE(bold.pixels * 10, regular.pixels * 14)
            << caption->objectName() << ": " << bold.pixels << " pixels of ink against " << regular.pixels;
    }

    for (TDateEditPlus* date : {screen->depDePeriodo, screen->depAtePeriodo}) {
        date->LineEdit()->setText(QStringLiteral("01/02/2026"));
        // Focus is moved away from the date edit, because a caret would be drawn in it and counted
        // as ink.
        screen->rbtTodasFilial->setFocus();
        // Two pixels are cut from each side to keep the edit's border out of the count.
        const TInk ink =
            InkIn(date->LineEdit()->grab().toImage(), date->LineEdit()->rect().adjusted(2, 2, -2, -2));
        ASSERT_GT(ink.pixels, 0) << date->objectName();
        EXPECT_EQ(ink.narrowestStem, 1) << date->objectName() << " is drawn bold";
    }
}

// Only what this screen sets on the inherited parts is compared. A row with height -1 checks the
// width alone, as for lblCodTela with 49, while grbDadosRel is held to both 319 and 187.
TEST_F(ScreenLayout, InheritedPartsTakeTheScreensSettings) {
    EXPECT_EQ(screen->lblCodTela->geometry().topLeft(), QPoint(212, 202));
    EXPECT_EQ(screen->lblCodTela->parentWidget(), screen);
    EXPECT_TRUE(screen->lblCodTela->isVisible());
    const struct {
        QWidget* part;
        QSize size; // a height of -1: the base's
        QString caption;
    } parts[] = {
        {screen->lblCodTela, {49, -1}, "Acl47100"}, {screen->lblCodRel, {37, -1}, "Acl471"},
        {screen->grbDadosRel, {319, 187}, ""},      {screen->bvlSeparator, {315, -1}, ""},
        {screen->panRelat, {315, -1}, ""},          {screen->cbbReportNames, {249, -1}, ""},
        {screen->panMenu, {319, -1}, ""},
    };
    for (const auto& expected : parts) {
        EXPECT_EQ(expected.part->width(), expected.size.width()) << expected.part->objectName();
        if (expected.size.height() >= 0) {
            EXPECT_EQ(expected.part->height(), expected.size.height()) << expected.part->objectName();
        }
        // An empty caption in the table means that the part's caption is not compared, not that it
        // must be empty.
        if (!expected.caption.isEmpty()) {
            EXPECT_EQ(CaptionOf(expected.part), expected.caption) << expected.part->objectName();
        }
    }
    EXPECT_EQ(screen->lblCodRel->parentWidget(), screen->panMenu);
}

TEST_F(ScreenLayout, LookupButtonsCarryTheirPictureHintAndStoredSettings) {
    const struct {
        TBtnPesquisa* button;
        QRadioButton* associate;
        QString title;
        TDataSource* dataSource;
        QString emptyError;
    } buttons[] = {
        {screen->btnFilial, screen->rbtListaFilial, "Filial", screen->dtsFilial, ""},
        {screen->btnCaixa, screen->rbtListaCaixa, "Consumidor", screen->dtsCaixa,
         "Não há caixa com movimentação para o período informado."},
        {screen->btnPermissao, screen->rbtListaPermissao, "Filial", screen->dtsFilial, ""},
    };
    // The picture the others are compared with; for btnFilial itself the comparison holds
    // trivially, and its size and corner pixel are checked on their own.
    const QImage firstPicture = screen->btnFilial->Glyph().toImage();
    for (const auto& expected : buttons) {
        TBtnPesquisa* button = expected.button;
        const QString name = button->objectName();
        EXPECT_EQ(button->Hint(), "Pesquisar") << name;
        EXPECT_FALSE(button->ParentShowHint()) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(button->NumGlyphs(), 2) << name;
        const QImage picture = button->Glyph().toImage();
        // Two glyphs in a picture of 32 by 16 leave 16 by 16 for each.
        EXPECT_EQ(picture.size(), QSize(32, 16)) << name;
        // Row 15 is the last of 16, so this is the bottom left corner. The comparison includes
        // alpha, so the corner must be opaque olive and not made transparent.
        EXPECT_EQ(picture.pixelColor(0, 15), olive) << name;
        EXPECT_EQ(picture, firstPicture) << name << " draws another picture";
        EXPECT_EQ(button->Associate(), expected.associate) << name;
        EXPECT_EQ(button->Title(), expected.title) << name;
        EXPECT_EQ(button->DataSource(), expected.dataSource) << name;
        EXPECT_EQ(button->EmptyError(), expected.emptyError) << name;
    }
}

TEST_F(ScreenLayout, DateEditsCarryTheirColoursWeekdaysAndButtonPicture) {
    const QStringList weekdays = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    for (TDateEditPlus* date : {screen->depDePeriodo, screen->depAtePeriodo}) {
        const QString name = date->objectName();
        // Colours are compared by name, #rrggbb, which leaves out alpha and the way each QColor
        // stores its parts.
        EXPECT_EQ(date->ValidDateColor().name(), QColor(Qt::blue).name()) << name;
        // The expected background is read from the tooltip palette of the running program, so the
        // test holds under any palette.
        EXPECT_EQ(date->Color().name(), QToolTip::palette().color(QPalette::ToolTipBase).name()) << name;
        EXPECT_FALSE(date->SaveTime()) << name;
        EXPECT_EQ(date->NomeSemana(), weekdays) << name;
        EXPECT_EQ(date->ButtonBitmap().size(), QSize(16, 16)) << name;
    }
}

// The name of the control that has the focus after each Tab, from the report list on; the
// report list again once every filter has had it. A date edit has it while its edit has it.
QStringList TabRound(TfrmLogCtrlAces* screen) {
    screen->cbbReportNames->setFocus(Qt::TabFocusReason);
    QStringList round;
    for (int step = 0; step < 6; ++step) {
        // The key goes to whatever has the focus now, so each step starts where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // The inner edit holds the focus and not the date control, so it is traded for its owner
        // to report a name the test knows.
        for (TDateEditPlus* date : {screen->depDePeriodo, screen->depAtePeriodo})
            if (focused == date->LineEdit())
                focused = date;
        round << (focused ? focused->objectName() : QStringLiteral("(nothing)"));
    }
    return round;
}

// The order is not the one seen on screen: after the branch at the top left it goes to the bottom
// right group, then the bottom left, and ends at the top right.
TEST_F(ScreenLayout, TabGoesThroughBranchOperationPeriodAndCashRegisterOnTheirCheckedChoices) {
    // Qt gives keyboard focus only within the active window; without it the round would say
    // nothing about the tab order.
    ASSERT_TRUE(screen->isActiveWindow());
    EXPECT_EQ(TabRound(screen), QStringList({"rbtTodasFilial", "rbtTodasPermissao", "depDePeriodo",
                                             "depAtePeriodo", "rbtTodosCaixa", "cbbReportNames"}));

    // The list choices take the place of the all choices; the buttons they enable take no focus.
    for (QRadioButton* choice : {screen->rbtListaFilial, screen->rbtListaCaixa, screen->rbtListaPermissao})
        LogScreenTest::Pick(choice);
    // Disabled buttons are passed over by Tab anyway, so the second round shows that they refuse
    // the focus only once they are enabled.
    ASSERT_TRUE(screen->btnFilial->isEnabled() && screen->btnCaixa->isEnabled());
    EXPECT_EQ(TabRound(screen), QStringList({"rbtListaFilial", "rbtListaPermissao", "depDePeriodo",
                                             "depAtePeriodo", "rbtListaCaixa", "cbbReportNames"}));
}

// The key is pressed in the report list and not on the screen itself, so the request has to find
// its way from a child control to the screen's topic. The folders are set first, as the topic is
// looked up when the key arrives.
TEST_F(ScreenLayout, F1ShowsTheScreensHelpTopic) {
    Application->SetHelpFolders({HELP_FOLDER});
    screen->cbbReportNames->setFocus();
    QTest::keyClick(screen->cbbReportNames, Qt::Key_F1);
    // The pointer is tested before the visibility, since there may be no help window yet while
    // waiting. Once this passes, Window() can be used below without another check.
    ASSERT_TRUE(TestSupport::WaitFor([] {
        return Application->Help().Window() && Application->Help().Window()->isVisible();
    })) << "no help window opened";

    QTextBrowser* help = Application->Help().Window();
    EXPECT_EQ(help->windowTitle(), "Ajuda - Log Controle de Acesso");
    const QString text = help->toPlainText();
    for (const char* topic : {"Filial", "Caixa", "Função", "Todas", "Lista", "Período", "dd/mm/aaaa",
                              "Imprimir", "Visualizar", "Salvar como", "PDF", "CSV"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic << " is missing from the help";
}

} // namespace
