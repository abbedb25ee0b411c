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
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A stick spectrum 34 x 22 with the mode's sign at its top left; drawn at twice the size for sharp edges.
QPixmap msMode(bool positive)
{
    QPixmap pixmap(68, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 20.5), QPointF(32, 20.5));
    const QColor stick = positive ? QColor(0x00, 0x00, 0xC0) : QColor(0xC0, 0x00, 0x00);
    p.setPen(QPen(stick, 2, Qt::SolidLine, Qt::FlatCap));
    const qreal heights[] = { 9, 17, 12, 5 };
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(14 + 5 * i, 20), QPointF(14 + 5 * i, 20 - heights[i]));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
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

} // namespace Quillon::Presentation
