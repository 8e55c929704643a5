#include "Glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

namespace Glyphs {
namespace {
const QColor olive(128, 128, 0);

// One 16 × 16 image of the hand and the marks, in colour or in the disabled greys.
void drawLookup(QPainter& p, int left, bool enabled) {
    const QColor hand = enabled ? QColor(255, 255, 0) : QColor(255, 255, 255);
    const QColor cuff = enabled ? QColor(0, 255, 255) : QColor(192, 192, 192);
    const QColor outline = enabled ? QColor(0, 0, 0) : QColor(128, 128, 128);
    const QColor mark = enabled ? QColor(0, 0, 0) : QColor(128, 128, 128);
    const QColor redMark = enabled ? QColor(255, 0, 0) : QColor(255, 255, 255);

    // The column of marks on the right; the third one is red.
    for (int i = 0; i < 5; ++i)
        p.fillRect(left + 12, 2 + i * 3, 3, 2, i == 2 ? redMark : mark);

    // The cuff, then the hand pointing right with its index finger.
    p.setPen(outline);
    p.setBrush(cuff);
    p.drawRect(left + 1, 6, 2, 5);
    p.setBrush(hand);
    p.drawPolygon(
        QPolygon({QPoint(left + 3, 6), QPoint(left + 6, 5), QPoint(left + 10, 7), QPoint(left + 11, 8),
                  QPoint(left + 7, 8), QPoint(left + 8, 11), QPoint(left + 3, 11)}));
}
} // namespace

QPixmap Lookup() {
    QPixmap picture(32, 16);
    picture.fill(olive);
    QPainter p(&picture);
    drawLookup(p, 0, true);
    drawLookup(p, 16, false);
    p.end();
    return picture;
}

QPixmap Calendar() {
    QPixmap picture(16, 16);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    // The leaf, with its binding at the top.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 11, 13);
    p.fillRect(5, 2, 10, 2, QColor(128, 0, 0));
    QFont digits;
    digits.setPixelSize(8);
    digits.setBold(true);
    p.setFont(digits);
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRect(5, 5, 10, 8), Qt::AlignCenter, QStringLiteral("12"));
    // The arrow pointing down at the lower left.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(0, 11), QPoint(6, 11), QPoint(3, 15)}));
    p.end();
    return picture;
}

} // namespace Glyphs
