#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace Quillon::Presentation {

/**
 * @brief Fonts, line widths and marker size of charts, read from the options table for the screen or for
 * the printer. Sizes are in points (fonts) and pixels (lines, markers).
 */
class TmGraphicOption
{
public:
    /** @brief Where the chart is drawn. */
    enum class TmTarget { Screen, Printer };

    /**
     * @brief Reads the options. On the screen every size is scaled by dCoefficient and rounded half to even
     * (a missing row falls back to "MS Sans Serif" 8 and widths 3, 2, 1, marker 4); for the printer the
     * printer sizes stand as they are and a missing row leaves a default font or a size of 0.
     */
    TmGraphicOption(TmTarget nTarget, double dCoefficient);
    /** @brief Target by name: "Screen" or "Printer". */
    TmGraphicOption(const QString& sTarget, double dCoefficient);

    /** @return "Screen" when a canvas has fewer than (screen pixels per inch + 10) pixels per inch, else "Printer". */
    [[nodiscard]] static TmTarget TargetFor(double dCanvasPixelsPerInch, double dScreenPixelsPerInch);

    QFont FontXAxis;
    QFont FontYAxis;
    QFont FontGraph;
    QColor FontColor = Qt::black;
    int LineXAxisWidth = 0;
    int LineYAxisWidth = 0;
    int LineGraphWidth = 0;
    int MarkerSize = 0;
};

} // namespace Quillon::Presentation
