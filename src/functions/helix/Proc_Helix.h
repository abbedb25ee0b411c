#pragma once

#include "functions/StretchData.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Quillon::Logic {

/** @brief How the residues of the helix pictures are labelled. */
enum class TnHelixMark { hmNone, hmName, hmNumber, hmBoth };

/** @return the text the "Mark By" list shows for a mark mode: "(None)", "Name", "Number", "Both". */
[[nodiscard]] QString HelixMarkText(TnHelixMark nMark);
/** @return the mark mode of a "Mark By" text (exact), or nothing for another text. */
[[nodiscard]] std::optional<TnHelixMark> HelixMarkFromText(const QString& sText);

/** @brief The inputs of the helix function as its window holds them: the residue row and the stretch as typed. */
struct TmHelixInput : TmStretchInput
{
};

/** @brief The collector of the helix function: the drawn stretch and its residue names. */
class TmHelixData : public TmStretchData
{
public:
    TmHelixData();
    /**
     * @brief Collects and validates as "&Exec" does: the stretch from the trimmed From and To texts, then
     * the residues in it.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmHelixInput& aInput, bool bShowErrors);

private:
    /** @brief Appends the residues from AvgStart to AvgEnd (1-based, inclusive) of the list to lstName. */
    void CollectResidues(const QStringList& lstResidues);
};

/** @brief Sizes the drawing works with; text sizes come from whatever canvas the picture is drawn on. */
struct TmHelixStyle
{
    double ExpanCoeff = 1.0;
    /** @brief The graph line width in pixels. */
    int PenWidth = 1;
    /** @brief The marker size in pixels; the dot radius grows from half of it. */
    int MarkerSize = 4;
    /** @brief The width in pixels of a label text in the graph font. */
    std::function<int(const QString&)> TextWidth;
    /** @brief The height in pixels of "A" in the graph font. */
    int TextHeight = 0;
};

/** @brief One residue as drawn: its dot, and its label centred on LabelCentre (empty when unlabelled). */
struct TmHelixSpot
{
    int Position = 0;
    QString Name;
    QString Label;
    /** @brief The residue's angle on the wheel in whole degrees, 0 to 359, clockwise from the right. */
    int AngleDegrees = 0;
    QPoint Dot;
    QPoint LabelCentre;
    int LabelWidth = 0;
    int LabelHeight = 0;
};

/** @brief A picture as plain numbers: the lines first, then a dot and a label for each residue. */
struct TmHelixPicture
{
    int Width = 0;
    int Height = 0;
    int PenWidth = 1;
    /** @brief The radius of the residue dots. */
    int DotRadius = 1;
    QList<QLine> Lines;
    QList<TmHelixSpot> Spots;
};

/**
 * @brief The helix wheel and net. The residue at position p (1-based in the whole sequence) stands at
 * 10° + (p − 1) × 100°, angles growing clockwise on the screen.
 */
class TmHelixProcessor
{
public:
    /** @brief The largest number of residues the wheel shows: the first ones of the stretch. */
    static constexpr int WheelResidues = 18;
    /** @brief A longer stretch (last minus first) is labelled by number. */
    static constexpr int NamedStretch = 50;
    /** @brief The size of each picture in pixels, in the window and on the command line alike. */
    static constexpr int PictureWidth = 300;
    static constexpr int PictureHeight = 300;

    explicit TmHelixProcessor(const TmHelixData& seqData);

    /** @brief Nothing to calculate: the result is the pictures. */
    void Calculate() { }

    /** @return the angle of position p in whole degrees, not reduced (residue 5: 410). */
    [[nodiscard]] static long long ResidueDegrees(int p);
    /** @return the mark mode a stretch is drawn with: "Number" when it is longer than NamedStretch. */
    [[nodiscard]] TnHelixMark EffectiveMark(TnHelixMark nChosen) const;
    /** @return the label of the residue at index i of the stretch. */
    [[nodiscard]] QString Label(int i, TnHelixMark nMark) const;

    /** @brief The wheel: the first residues of the stretch around a circle, joined in order. */
    [[nodiscard]] TmHelixPicture Wheel(TnHelixMark nMark, const TmHelixStyle& aStyle, int iWidth, int iHeight) const;
    /** @brief The net: the helix surface unrolled, a diagonal row for each turn, bottom row first. */
    [[nodiscard]] TmHelixPicture Net(TnHelixMark nMark, const TmHelixStyle& aStyle, int iWidth, int iHeight) const;

private:
    [[nodiscard]] int DotRadius(const TmHelixStyle& aStyle) const;
    [[nodiscard]] TmHelixSpot Spot(int i, TnHelixMark nMark, const TmHelixStyle& aStyle) const;

    const TmHelixData& FData;
};

/**
 * @return the picture as an SVG document: white ground, lines in aqua and dots in lime in colour (all black
 * otherwise), labels on white in the given font.
 */
[[nodiscard]] QString HelixPictureSvg(
    const TmHelixPicture& aPicture, bool bInColor, const QString& sFontFamily, int iFontPointSize);

} // namespace Quillon::Logic
