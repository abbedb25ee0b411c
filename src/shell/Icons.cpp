/*
 * Draws the button-bar icons, the program icon and the two MS-mode pictures with QPainter rather
 * than loading images. Button icons go through drawn(), which paints on a transparent 40 × 40
 * pixmap scaled by two, so each lambda draws in 20 × 20 units. The MS-mode pixmaps use a device
 * pixel ratio of 2 instead. The program icon is painted once per size into one QIcon.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Quillon::Presentation {

namespace {

const QColor ink(0x30, 0x30, 0x30);
const QColor teal(0x00, 0x80, 0x80);

template <class Draw> QIcon drawn(Draw draw)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the scale, QRectF(2.5, 2.5, 10, 12) covers pixels 5 to 25 across.
    painter.scale(2, 2);
    draw(painter);
    return QIcon(pixmap);
}

void page(QPainter& p, QRectF r)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    // Rules a grey line every 2.5 units from 3 below the top to 1 above the bottom, inset 2 at
    // each side; a 12-high page at top 2.5 gets lines at 5.5, 8, 10.5 and 13.
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A stick spectrum 34 x 22 with the mode's sign at its top left; drawn at twice the size for sharp edges.
QPixmap msMode(bool positive)
{
    QPixmap pixmap(68, 44);
    // With this ratio the painter works in logical units, so the coordinates below run over 34 ×
    // 22.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 20.5), QPointF(32, 20.5));
    const QColor stick = positive ? QColor(0x00, 0x00, 0xC0) : QColor(0xC0, 0x00, 0x00);
    p.setPen(QPen(stick, 2, Qt::SolidLine, Qt::FlatCap));
    const qreal heights[] = { 9, 17, 12, 5 };
    // Sticks at x = 14, 19, 24 and 29 rise from y = 20 by their heights, so the tallest reaches y
    // = 3.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(14 + 5 * i, 20), QPointF(14 + 5 * i, 20 - heights[i]));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
    // A horizontal bar is the minus sign; the positive mode adds a vertical bar through its middle
    // to make a plus.
    p.drawLine(QPointF(2, 6), QPointF(10, 6));
    if (positive)
        p.drawLine(QPointF(6, 2), QPointF(6, 10));
    return pixmap;
}

} // namespace

QPixmap TmIcons::MSPositive()
{
    return msMode(true);
}

QPixmap TmIcons::MSNegative()
{
    return msMode(false);
}

QIcon TmIcons::Copy()
{
    return drawn([](QPainter& p) {
        page(p, QRectF(2.5, 2.5, 10, 12));
        page(p, QRectF(7.5, 5.5, 10, 12));
    });
}

QIcon TmIcons::Print()
{
    return drawn([](QPainter& p) {
        page(p, QRectF(5.5, 1.5, 9, 7));
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(0xC8, 0xC8, 0xC8));
        p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 12.5, 9, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(teal);
        p.drawEllipse(QPointF(15.5, 10), 1, 1);
    });
}

QIcon TmIcons::Database()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(0xB0, 0xD8, 0xD8));
        p.drawRect(QRectF(3.5, 4, 13, 12));
        p.drawEllipse(QRectF(3.5, 13, 13, 5));
        p.setBrush(QColor(0xD8, 0xF0, 0xF0));
        p.drawEllipse(QRectF(3.5, 1.5, 13, 5));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: start 180 × 16 with span 180 × 16 draws the lower
        // half of each ellipse, the seams between the cylinder's bands.
        p.drawArc(QRectF(3.5, 6.5, 13, 5), 180 * 16, 180 * 16);
        p.drawArc(QRectF(3.5, 10, 13, 5), 180 * 16, 180 * 16);
    });
}

QIcon TmIcons::Sequence()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(ink, 1.2));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(i == 1 ? teal : QColor(0xB0, 0xD8, 0xD8));
            p.drawEllipse(QRectF(1.5 + i * 6, 7, 5, 5));
        }
        p.drawLine(QPointF(6.5, 9.5), QPointF(7.5, 9.5));
        p.drawLine(QPointF(12.5, 9.5), QPointF(13.5, 9.5));
    });
}

QIcon TmIcons::Program()
{
    // The desktop entry's picture (a teal tile with a rising chain of four residues), drawn at each size.
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Each size uses the same 128-unit design; at 16 pixels the scale is 0.125, so the tile's
        // 116-unit side becomes 14.5 pixels.
        p.scale(size / 128.0, size / 128.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0F, 0x6E, 0x73));
        p.drawRoundedRect(QRectF(6, 6, 116, 116), 22, 22);
        const QColor light(0xE8, 0xF6, 0xF4);
        p.setPen(QPen(light, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF chain[] = { { 30, 96 }, { 52, 62 }, { 76, 74 }, { 98, 36 } };
        p.drawPolyline(chain, 4);
        p.setPen(QPen(light, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(52, 62), QPointF(44, 44));
        p.setPen(Qt::NoPen);
        const QColor colours[] = { QColor(0xFF, 0xD1, 0x66), QColor(0xEF, 0x47, 0x6F), QColor(0xFF, 0xD1, 0x66),
            QColor(0x06, 0xD6, 0xA0) };
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawEllipse(chain[i], 11, 11);
        }
        p.setBrush(light);
        p.drawEllipse(QPointF(44, 44), 6, 6);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace Quillon::Presentation
