/*
 * Paints each command's icon with QPainter on a small transparent pixmap. The public functions
 * supply only the strokes, and drawn() owns the pixmap and the painter. Shapes painted later cover
 * earlier ones, so their order matters.
 */
#include "CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace CommandIcons {
namespace {
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter);
    // Painting has to end before the pixmap is copied into the icon, while no painter is active on
    // it.
    painter.end();
    return QIcon(picture);
}
} // namespace

QIcon Print() {
    return drawn([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);            // paper going in
        p.setBrush(QColor(192, 192, 192)); // the printer's body
        // Painted after the upper sheet, whose bottom outline falls on y = 6 and is covered by
        // this top edge.
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5); // paper coming out
        p.fillRect(12, 8, 2, 1, QColor(0, 128, 0));
    });
}

QIcon Preview() {
    return drawn([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 10, 13); // the page
        p.setPen(QColor(128, 128, 128));
        // Four lines of text, at y = 4, 6, 8 and 10.
        for (int y = 4; y <= 10; y += 2)
            p.drawLine(3, y, 8, y);
        // The thicker pen serves both the lens and its handle.
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(180, 220, 255));
        p.drawEllipse(6, 5, 6, 6); // the lens
        p.drawLine(11, 11, 14, 14);
    });
}

QIcon Save() {
    return drawn([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 0, 128)); // the disk
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5); // its label
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 9, 7, 5); // its shutter
    });
}

} // namespace CommandIcons
