#pragma once

#include <QChar>
#include <QString>

namespace Corvane {

/** @brief Number texts in the system's formats. */
class LmStringHelper
{
public:
    LmStringHelper() = delete;

    /**
     * @brief The general format: the shortest text of at most 15 significant digits, trailing zeros
     * dropped, fixed point unless the exponent is 15 or more or the value is below 0.00001 ("1E20",
     * "1.5E-7"); no grouping. The decimal separator is given, "." by default.
     */
    [[nodiscard]] static QString FloatToStrGeneral(double value, QChar decimalSeparator = QLatin1Char('.'));
    /** @brief The general format with the running locale's decimal separator (display texts). */
    [[nodiscard]] static QString FloatToStrLocale(double value);
    /**
     * @brief Fixed point with iDecimals decimals and a "." whatever the locale, right-aligned in at least
     * iWidth characters ("%10.4f").
     */
    [[nodiscard]] static QString FormatFixed(double value, int iDecimals, int iWidth = 0);
};

} // namespace Corvane
