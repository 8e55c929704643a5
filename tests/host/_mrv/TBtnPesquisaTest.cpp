/*
 * Tests a small picture button that sits between two edits in a group box. The glyph is drawn in
 * code with known colours, so that single pixels of the grabbed button tell which image is shown.
 * Mouse and key events are sent to a shown, active window, since the focus checks depend on it.
 */
#include "TestSupport.h"

#include "_mrv/TBtnPesquisa.h"
#include "_vcl/Events.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor olive(128, 128, 0);
const QColor enabledMark(255, 0, 0);
const QColor disabledMark(160, 160, 160);

// Two 16 x 16 images side by side on an olive ground, each with a square mark in its middle.
QPixmap twoGlyphs() {
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(olive);
    QPainter painter(&picture);
    painter.fillRect(4, 4, 8, 8, enabledMark);
    // The second image starts at x = 16, so its mark at 20 lies 4 pixels in, just like the first
    // one.
    painter.fillRect(20, 4, 8, 8, disabledMark);
    return QPixmap::fromImage(picture);
}

struct LookupButton : ::testing::Test {
    // The group owns the three children and deletes them. They are created in the order edit,
    // button, edit, which is also Qt's default tab order.
    QGroupBox group{"Filial"};
    QLineEdit* first = new QLineEdit(&group);
    TBtnPesquisa* button = new TBtnPesquisa(&group);
    QLineEdit* second = new QLineEdit(&group);

    void SetUp() override {
        group.resize(200, 120);
        first->setGeometry(6, 18, 60, 21);
        button->move(66, 40);
        second->setGeometry(6, 70, 60, 21);
        button->SetGlyph(twoGlyphs());
        button->SetNumGlyphs(2);
        group.show();
        group.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    }

    // A 16-pixel image centred in the 21-pixel button starts at about 2, so point (10, 10) falls
    // near 8 in the image, inside the mark that covers 4 to 11.
    QColor faceAt(int x, int y) { return button->grab().toImage().pixelColor(x, y); }
    bool showsOlive() {
        const QImage face = button->grab().toImage();
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (face.pixelColor(x, y) == olive)
                    return true;
        return false;
    }
};

TEST_F(LookupButton, ClicksWithoutTakingTheFocusFromTheEdit) {
    EXPECT_EQ(button->size(), QSize(21, 21));
    EXPECT_TRUE(button->text().isEmpty());
    int clicks = 0;
    Events::BindClick(button, [&](QObject*) { ++clicks; });

    first->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(first->hasFocus());

    // One Tab goes from the first edit to the second, so the button between them is no tab stop.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(LookupButton, ShowsTheImageOfItsEffectiveStateWithTheBottomLeftColourSeeThrough) {
    EXPECT_EQ(faceAt(10, 10), enabledMark);
    EXPECT_FALSE(showsOlive());

    // Disabled through its group, as the screens do it.
    group.setEnabled(false);
    EXPECT_EQ(faceAt(10, 10), disabledMark);
    EXPECT_FALSE(showsOlive());

    group.setEnabled(true);
    EXPECT_EQ(faceAt(10, 10), enabledMark);
}

} // namespace
