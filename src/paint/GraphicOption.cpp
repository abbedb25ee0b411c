/*
 * Builds the fonts, line widths and marker size of charts from rows of the options table, taking
 * either the screen or the printer columns of each row. Every setting name is looked up on its own
 * through readRow, which returns an empty row instead of failing; the constructor then applies the
 * screen values scaled by the coefficient, or the printer values as stored. TargetFor picks the
 * target from the canvas resolution, and the string constructor maps a name to a target, so
 * callers can choose either way.
 */
#include "GraphicOption.h"

#include "MathHelper.h"
#include "data/AEDB.h"

namespace Quillon::Presentation {

namespace {

// Rounds half to even after scaling: 8 at a coefficient of 1.25 gives 10, 2 gives 2.5 and so 2,
// and 3 gives 3.75 and so 4.
int scaled(double value, double coefficient)
{
    return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(value * coefficient));
}

// One options row as read; when no row could be read, Exists stays false and the other fields keep
// their empty or zero defaults.
struct OptionRow
{
    bool Exists = false;
    QString ScrName;
    double ScrSize = 0;
    QString PrnName;
    double PrnSize = 0;
};

// Returns an empty row, not an error, when there is no database, the options table is not active,
// or Locate gives a negative index; callers then use their own fallbacks.
OptionRow readRow(const QString& paraName)
{
    OptionRow row;
    Database::TmAEDB* db = Database::AEDBOrNull();
    if (!db || !db->tblOpt.Active())
        return row;
    Database::TmMemoryData& table = db->tblOpt;
    const int index = table.Locate(paraName);
    if (index < 0)
        return row;
    row.Exists = true;
    row.ScrName = table.Text(index, table.FieldIndex(QStringLiteral("ScrName")));
    row.ScrSize = table.AsFloat(index, table.FieldIndex(QStringLiteral("ScrSize")));
    row.PrnName = table.Text(index, table.FieldIndex(QStringLiteral("PrnName")));
    row.PrnSize = table.AsFloat(index, table.FieldIndex(QStringLiteral("PrnSize")));
    return row;
}

} // namespace

// Only "Printer", in any letter case, selects the printer; every other text, the empty one
// included, selects the screen.
TmGraphicOption::TmGraphicOption(const QString& sTarget, double dCoefficient)
    : TmGraphicOption(
        sTarget.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0 ? TmTarget::Printer : TmTarget::Screen,
        dCoefficient)
{
}

TmGraphicOption::TmGraphicOption(TmTarget nTarget, double dCoefficient)
{
    // Pairs each options row name with the member it fills, so one loop reads all three fonts.
    struct FontSlot
    {
        const char* Row;
        QFont* Font;
    };
    const FontSlot fonts[] = { { "FontXAxis", &FontXAxis }, { "FontYAxis", &FontYAxis }, { "FontGraph", &FontGraph } };
    struct SizeSlot
    {
        const char* Row;
        int* Value;
        int Fallback;
    };
    // The third value is the screen fallback for a missing row; the printer target ignores it and
    // writes 0 instead.
    const SizeSlot sizes[] = { { "LineXAxisWidth", &LineXAxisWidth, 3 }, { "LineYAxisWidth", &LineYAxisWidth, 2 },
        { "LineGraphWidth", &LineGraphWidth, 1 }, { "MarkerSize", &MarkerSize, 4 } };

    for (const FontSlot& slot : fonts) {
        const OptionRow row = readRow(QLatin1String(slot.Row));
        if (nTarget == TmTarget::Screen) {
            slot.Font->setFamily(row.Exists ? row.ScrName : QStringLiteral("MS Sans Serif"));
            // std::max keeps the point size at least 1, because a small size times a small
            // coefficient can round to 0: 8 × 0.05 = 0.4 gives 0, then 1.
            slot.Font->setPointSize(std::max(1, scaled(row.Exists ? row.ScrSize : 8.0, dCoefficient)));
        } else if (row.Exists) {
            // The printer face is the one chosen for the printer; an empty choice falls back to the screen's.
            slot.Font->setFamily(row.PrnName.trimmed().isEmpty() ? row.ScrName : row.PrnName);
            // The printer size is truncated, not rounded: 9.7 becomes 9. A missing printer row
            // leaves the font as it was built.
            slot.Font->setPointSize(std::max(1, static_cast<int>(row.PrnSize)));
        }
    }
    for (const SizeSlot& slot : sizes) {
        const OptionRow row = readRow(QLatin1String(slot.Row));
        // Unlike the fonts, widths and the marker size are not clamped, so a scaled 0 stays 0.
        if (nTarget == TmTarget::Screen)
            *slot.Value = scaled(row.Exists ? row.ScrSize : slot.Fallback, dCoefficient);
        else
            *slot.Value = row.Exists ? static_cast<int>(row.PrnSize) : 0;
    }
}

// With a screen at 96 pixels per inch, a canvas at 105 still counts as the screen (105 < 106) and
// one at 106 as the printer.
TmGraphicOption::TmTarget TmGraphicOption::TargetFor(double dCanvasPixelsPerInch, double dScreenPixelsPerInch)
{
    return dCanvasPixelsPerInch < dScreenPixelsPerInch + 10 ? TmTarget::Screen : TmTarget::Printer;
}

} // namespace Quillon::Presentation
