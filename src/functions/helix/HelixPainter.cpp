/*
 * Turns a helix picture, already laid out in plain numbers, into a white QImage. It draws the
 * lines first, the dots over them and the labels last. HelixStyle measures text on an image of the
 * same format, so the label sizes used for layout match what is drawn.
 */
#include "HelixPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace Quillon::Presentation {

namespace {

/** An image of the kind the pictures are drawn on, so that measuring and drawing agree on the resolution. */
QImage blankImage(int width, int height)
{
    // A zero or negative size still gives a one-pixel image rather than a null one.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

Logic::TmHelixStyle HelixStyle(const QFont& aFont, int iPenWidth, int iMarkerSize)
{
    const QImage probe = blankImage(1, 1);
    // Measuring against an image of the drawing format makes widths and heights use that image's
    // resolution, not the screen's.
    const QFontMetrics metrics(aFont, &probe);
    Logic::TmHelixStyle style;
    style.PenWidth = std::max(iPenWidth, 1);
    style.MarkerSize = iMarkerSize;
    // The lambda holds its own copy of the metrics, so the style stays usable after this function
    // returns.
    style.TextWidth = [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    style.TextHeight = metrics.height();
    return style;
}

QImage HelixImage(const Logic::TmHelixPicture& aPicture, const QFont& aFont, bool bInColor)
{
    QImage image = blankImage(aPicture.Width, aPicture.Height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lineColour = bInColor ? QColor(Qt::cyan) : QColor(Qt::black);
    const QColor dotColour = bInColor ? QColor(0x00, 0xFF, 0x00) : QColor(Qt::black);
    painter.setPen(QPen(lineColour, aPicture.PenWidth, Qt::SolidLine, Qt::RoundCap));
    for (const QLine& line : aPicture.Lines)
        painter.drawLine(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour);
    for (const Logic::TmHelixSpot& spot : aPicture.Spots)
        painter.drawEllipse(QPointF(spot.Dot), aPicture.DotRadius, aPicture.DotRadius);
    painter.setFont(aFont);
    painter.setPen(Qt::black);
    for (const Logic::TmHelixSpot& spot : aPicture.Spots) {
        if (spot.Label.isEmpty())
            continue;
        // The white box is one pixel wider on each side than the text, which keeps lines from
        // touching the letters.
        const QRect box(spot.LabelCentre.x() - spot.LabelWidth / 2 - 1, spot.LabelCentre.y() - spot.LabelHeight / 2,
            spot.LabelWidth + 2, spot.LabelHeight);
        painter.fillRect(box, Qt::white);
        painter.drawText(box, Qt::AlignCenter, spot.Label);
    }
    painter.end();
    return image;
}

} // namespace Quillon::Presentation
