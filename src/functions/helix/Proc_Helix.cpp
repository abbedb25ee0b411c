/*
 * Collects a residue stretch and lays out the helix wheel and net as plain numbers. The layout is
 * kept separate from any canvas, so HelixPainter and HelixPictureSvg can both draw it.
 * TmHelixData::CollectInput resets, reads the stretch, copies its residue names and validates.
 * TmHelixProcessor then reads that data by reference and builds a TmHelixPicture of lines and
 * spots. Text sizes come from a TmHelixStyle supplied by the caller. Every residue's angle comes
 * from ResidueDegrees, so the wheel and the net agree.
 */
#include "Proc_Helix.h"

#include "MathHelper.h"

#include <QLine>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillon::Logic {

namespace {

// Ties round to even: 2.5 gives 2 and 3.5 gives 4.
int roundInt(double value)
{
    return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(value));
}

int truncInt(double value)
{
    return static_cast<int>(std::trunc(value));
}

double radians(long long degrees)
{
    return static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

/** The centre of a label of the given size, shifted as little as needed to keep it whole in the picture. */
QPoint insidePicture(QPoint centre, int width, int height, const TmHelixPicture& picture)
{
    // For a 30-pixel label in 300 pixels, the centre stays within 15 to 285; a label larger than
    // the picture is centred at room / 2.
    const auto clampAxis = [](int value, int size, int room) {
        const int low = size / 2;
        const int high = room - (size - size / 2);
        return low > high ? room / 2 : std::clamp(value, low, high);
    };
    return { clampAxis(centre.x(), width, picture.Width), clampAxis(centre.y(), height, picture.Height) };
}

} // namespace

QString HelixMarkText(TnHelixMark nMark)
{
    switch (nMark) {
    case TnHelixMark::hmNone:
        return QStringLiteral("(None)");
    case TnHelixMark::hmName:
        return QStringLiteral("Name");
    case TnHelixMark::hmNumber:
        return QStringLiteral("Number");
    case TnHelixMark::hmBoth:
        return QStringLiteral("Both");
    }
    return {};
}

std::optional<TnHelixMark> HelixMarkFromText(const QString& sText)
{
    // The match is exact, so case or spaces that differ give nothing.
    for (TnHelixMark mark : { TnHelixMark::hmNone, TnHelixMark::hmName, TnHelixMark::hmNumber, TnHelixMark::hmBoth })
        if (HelixMarkText(mark) == sText)
            return mark;
    return std::nullopt;
}

TmHelixData::TmHelixData()
{
    Reset();
}

bool TmHelixData::CollectInput(const TmHelixInput& aInput, bool bShowErrors)
{
    // Resetting first keeps names from an earlier run out of lstName.
    Reset();
    CollectOptions(aInput.From.trimmed(), aInput.To.trimmed(), static_cast<int>(aInput.Residues.size()));
    CollectResidues(aInput.Residues);
    return Validate(bShowErrors);
}

void TmHelixData::CollectResidues(const QStringList& lstResidues)
{
    const qsizetype last = std::min<qsizetype>(AvgEnd, lstResidues.size());
    // The start is raised to at least 1 and the end cut to the list size. With AvgStart 3, AvgEnd
    // 10 and six residues, positions 3 to 6 are copied.
    for (qsizetype p = std::max(AvgStart, 1); p <= last; ++p)
        lstName.append(lstResidues[p - 1]);
}

TmHelixProcessor::TmHelixProcessor(const TmHelixData& seqData)
    : FData(seqData)
{
}

long long TmHelixProcessor::ResidueDegrees(int p)
{
    // Position 1 gives 10 and position 5 gives 410; the value is left unreduced so the net can
    // count turns.
    return 10 + (static_cast<long long>(p) - 1) * 100;
}

TnHelixMark TmHelixProcessor::EffectiveMark(TnHelixMark nChosen) const
{
    // A stretch from 1 to 52 spans 51, which is over 50, so it is labelled by number whatever was
    // chosen.
    return FData.AvgEnd - FData.AvgStart > NamedStretch ? TnHelixMark::hmNumber : nChosen;
}

QString TmHelixProcessor::Label(int i, TnHelixMark nMark) const
{
    // The number is the residue's position in the whole sequence, not its index in the stretch.
    const QString number = QString::number(static_cast<long long>(i) + FData.AvgStart);
    switch (nMark) {
    case TnHelixMark::hmNone:
        return {};
    case TnHelixMark::hmName:
        // value() gives an empty string for an index past the list, so the label is then empty.
        return FData.lstName.value(i);
    case TnHelixMark::hmNumber:
        return number;
    case TnHelixMark::hmBoth:
        // "Both" is the number, a colon, then the name.
        return number + u':' + FData.lstName.value(i);
    }
    return {};
}

int TmHelixProcessor::DotRadius(const TmHelixStyle& aStyle) const
{
    // MarkerSize 4 with pen 1 gives 2 + 1 + 1 = 4. The max keeps a marker of 0 or 1 at half-size
    // 1.
    return std::max(1, aStyle.MarkerSize / 2) + aStyle.PenWidth + 1;
}

TmHelixSpot TmHelixProcessor::Spot(int i, TnHelixMark nMark, const TmHelixStyle& aStyle) const
{
    TmHelixSpot spot;
    spot.Position = FData.AvgStart + i;
    spot.Name = FData.lstName.value(i);
    spot.Label = Label(i, nMark);
    spot.AngleDegrees = static_cast<int>(ResidueDegrees(spot.Position) % 360);
    if (!spot.Label.isEmpty()) {
        // Without a TextWidth measurer the label keeps width 0, yet it is still drawn.
        spot.LabelWidth = aStyle.TextWidth ? aStyle.TextWidth(spot.Label) : 0;
        spot.LabelHeight = aStyle.TextHeight;
    }
    return spot;
}

TmHelixPicture TmHelixProcessor::Wheel(TnHelixMark nMark, const TmHelixStyle& aStyle, int iWidth, int iHeight) const
{
    const double k = aStyle.ExpanCoeff;
    const int w1 = truncInt(1 * k);
    const int w4 = truncInt(4 * k);
    const int w5 = truncInt(5 * k);
    const int pen = aStyle.PenWidth;
    const int rr = DotRadius(aStyle);
    TmHelixPicture picture;
    picture.Width = roundInt(iWidth * k);
    picture.Height = roundInt(iHeight * k);
    picture.PenWidth = pen;
    picture.DotRadius = rr;
    const int count = std::min<int>(WheelResidues, static_cast<int>(FData.lstName.size()));
    if (count == 0)
        return picture;

    // The room a label needs beyond its dot. It is reckoned from the last name (or "18"), and at least
    // from the widest label drawn, so that a longer name or a number past 99 does not run over its dot.
    const auto width = [&aStyle](const QString& text) { return aStyle.TextWidth ? aStyle.TextWidth(text) : 0; };
    const QString lastName = FData.lstName.last();
    double e = 0;
    double w = 0;
    switch (nMark) {
    case TnHelixMark::hmNone:
        break;
    case TnHelixMark::hmName:
        w = width(lastName);
        for (int i = 0; i < count; ++i)
            w = std::max<double>(w, width(FData.lstName[i]));
        // This is w / √2, half the diagonal of a w-by-w square; for w = 20 the allowance is 14.
        e = std::sqrt(2 * (w / 2) * (w / 2));
        break;
    case TnHelixMark::hmNumber:
        w = width(QStringLiteral("18"));
        for (int i = 0; i < count; ++i)
            w = std::max<double>(w, width(Label(i, nMark)));
        // For w = 20 this is √(100 + 400), about 22.4, so the allowance is 22.
        e = std::sqrt((w / 2) * (w / 2) + w * w);
        break;
    case TnHelixMark::hmBoth:
        w = width(QStringLiteral("18") + lastName);
        for (int i = 0; i < count; ++i)
            w = std::max<double>(w, width(QString::number(FData.AvgStart + i) + FData.lstName[i]));
        e = std::sqrt(2 * (w / 2) * (w / 2));
        break;
    }
    const int allowance = roundInt(e);

    const int cx = picture.Width / 2 + w1;
    const int cy = picture.Height / 2 + w1;
    // With k = 1 and a dot radius of 4, dots sit 85 + 4 − 4 = 85 pixels from the centre.
    const int dotRadius = roundInt(85 * k) + w4 - rr;
    // Labels sit farther out than dots by the allowance, the pen and 5 pixels at k = 1; an
    // allowance of 14 with pen 1 gives 105.
    const int labelRadius = allowance + pen + roundInt(85 * k) + w4 + w5 - rr;
    for (int i = 0; i < count; ++i) {
        TmHelixSpot spot = Spot(i, nMark, aStyle);
        // The unreduced angle is fine here because cosine and sine repeat every 360°. Screen y
        // grows downward, so larger angles run clockwise.
        const double theta = radians(ResidueDegrees(spot.Position));
        spot.Dot = QPoint(cx + roundInt(dotRadius * std::cos(theta)), cy + roundInt(dotRadius * std::sin(theta)));
        const QPoint label(cx + roundInt(labelRadius * std::cos(theta)), cy + roundInt(labelRadius * std::sin(theta)));
        spot.LabelCentre = insidePicture(label, spot.LabelWidth, spot.LabelHeight, picture);
        // Each dot is joined to the one before, so n dots give n − 1 lines.
        if (i > 0)
            picture.Lines.append(QLine(picture.Spots.last().Dot, spot.Dot));
        picture.Spots.append(spot);
    }
    return picture;
}

TmHelixPicture TmHelixProcessor::Net(TnHelixMark nMark, const TmHelixStyle& aStyle, int iWidth, int iHeight) const
{
    const double k = aStyle.ExpanCoeff;
    const int w5 = truncInt(5 * k);
    const int spike = truncInt(5 * k);
    const int pen = aStyle.PenWidth;
    const int rr = DotRadius(aStyle);
    TmHelixPicture picture;
    picture.Width = roundInt(iWidth * k);
    picture.Height = roundInt(iHeight * k);
    picture.PenWidth = pen;
    picture.DotRadius = rr;
    if (FData.lstName.isEmpty())
        return picture;

    const int margin = roundInt(20 * k);
    const int plotWidth = picture.Width - 2 * margin;
    // A text height of 13, pen 1, dot radius 4 and spike 5 make a row 13 + 2 + 8 + 10 = 33 pixels
    // high.
    const int rowHeight = aStyle.TextHeight + 2 * pen + 2 * rr + 2 * spike;
    // A row is drawn only when the labels above its highest dots fit in the picture.
    const int headroom = nMark == TnHelixMark::hmNone ? rr : rr + spike + aStyle.TextHeight;
    // In a 300-pixel picture at k = 1 with those sizes, the bottom row starts at y = 300 − 4 − 1 −
    // 5 = 290.
    int base = picture.Height - rr - pen - w5;
    // Each row's diagonal climbs one row height from the left margin to the right margin.
    const auto diagonal = [&](int y) { picture.Lines.append(QLine(margin, y, picture.Width - margin, y - rowHeight)); };
    diagonal(base);

    // Whole degrees keep the rows exact however long the stretch is.
    long long angle = ResidueDegrees(FData.AvgStart) % 360;
    for (int i = 0; i < FData.lstName.size(); ++i) {
        // From position 1 the angles are 10, 110, 210, 310, then 410. That last value becomes 50
        // on the next row up, before its dot is placed.
        if (angle >= 360) {
            angle %= 360;
            base -= rowHeight;
            // Once the next row and its label room would pass the top, the remaining residues are
            // left off.
            if (base - rowHeight - headroom < 0)
                break;
            diagonal(base);
        }
        TmHelixSpot spot = Spot(i, nMark, aStyle);
        const double share = static_cast<double>(angle) / 360.0;
        // x and y share one fraction of the turn, so each dot lies on its row's diagonal.
        spot.Dot = QPoint(margin + roundInt(plotWidth * share), base - roundInt(rowHeight * share));
        // The label's bottom edge sits one spike above the top of the dot.
        const int labelBottom = spot.Dot.y() - rr - spike;
        const QPoint label(spot.Dot.x(), labelBottom - spot.LabelHeight / 2);
        spot.LabelCentre = insidePicture(label, spot.LabelWidth, spot.LabelHeight, picture);
        picture.Spots.append(spot);
        angle += 100;
    }
    return picture;
}

// Layers come in the same order as HelixImage: white ground, lines, dots, then labels on white
// boxes. Aqua and lime are the SVG names for the cyan and 00FF00 colours HelixImage uses.
QString HelixPictureSvg(const TmHelixPicture& aPicture, bool bInColor, const QString& sFontFamily, int iFontPointSize)
{
    const QString lineColour = bInColor ? QStringLiteral("aqua") : QStringLiteral("black");
    const QString dotColour = bInColor ? QStringLiteral("lime") : QStringLiteral("black");
    QString svg
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                         "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"white\"/>\n")
              .arg(aPicture.Width)
              .arg(aPicture.Height);
    svg += QStringLiteral("<g stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\">\n")
               .arg(lineColour)
               .arg(aPicture.PenWidth);
    for (const QLine& line : aPicture.Lines)
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                   .arg(line.x1())
                   .arg(line.y1())
                   .arg(line.x2())
                   .arg(line.y2());
    svg += QStringLiteral("</g>\n<g fill=\"%1\">\n").arg(dotColour);
    for (const TmHelixSpot& spot : aPicture.Spots)
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>\n")
                   .arg(spot.Dot.x())
                   .arg(spot.Dot.y())
                   .arg(aPicture.DotRadius);
    svg += QStringLiteral(
        "</g>\n<g font-family=\"%1\" font-size=\"%2pt\" text-anchor=\"middle\" dominant-baseline=\"central\">\n")
               .arg(sFontFamily.toHtmlEscaped())
               .arg(iFontPointSize);
    for (const TmHelixSpot& spot : aPicture.Spots) {
        if (spot.Label.isEmpty())
            continue;
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"white\"/>")
                   .arg(spot.LabelCentre.x() - spot.LabelWidth / 2 - 1)
                   .arg(spot.LabelCentre.y() - spot.LabelHeight / 2)
                   .arg(spot.LabelWidth + 2)
                   .arg(spot.LabelHeight);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                   .arg(spot.LabelCentre.x())
                   .arg(spot.LabelCentre.y())
                   .arg(spot.Label.toHtmlEscaped());
    }
    svg += QStringLiteral("</g>\n</svg>\n");
    return svg;
}

} // namespace Quillon::Logic
