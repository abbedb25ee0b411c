/*
 * Builds number texts by hand from Qt's C-locale formatting. FloatToStrGeneral takes a
 * 15-significant-digit exponent form, strips it to its digits and exponent, and lays these out in
 * fixed or scientific notation with the given separator. FloatToStrLocale passes it the running
 * locale's decimal point, and FormatFixed right-pads nothing but left-pads a fixed-point text to a
 * width.
 */
#include "StringHelper.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace Corvane {

QString LmStringHelper::FloatToStrGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    // QString::number formats in the C locale whatever the process locale is.
    QString text = QString::number(value, 'e', 14);
    // With 14 decimals the mantissa carries 15 significant digits: 1234.5 gives
    // "1.23450000000000e+03", so the exponent is 3.
    const qsizetype ePos = text.indexOf(u'e');
    QString mantissa = text.left(ePos);
    const int exponent = text.mid(ePos + 1).toInt();

    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    QString digits = mantissa;
    digits.remove(u'.');
    // Trailing zeros go, so the example keeps the digits "12345"; at least one digit always stays.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString result;
    if (exponent >= 15 || exponent < -5) {
        result = digits.left(1);
        if (digits.size() > 1)
            result += decimalSeparator + digits.mid(1);
        result += QLatin1Char('E') + (exponent < 0 ? QStringLiteral("-") : QString())
            + QString::number(std::abs(exponent));
    } else if (exponent >= 0) {
        // Exponent 3 means four integer digits: "1234" + separator + "5". With fewer digits than
        // that, zeros fill: 1500 gives digits "15" and then "1500".
        const qsizetype intDigits = exponent + 1;
        if (digits.size() <= intDigits)
            result = digits + QString(intDigits - digits.size(), u'0');
        else
            result = digits.left(intDigits) + decimalSeparator + digits.mid(intDigits);
    } else {
        // Covers exponents −1 to −5: 0.00012 has exponent −4 and digits "12", giving "0" +
        // separator + "000" + "12".
        result = QLatin1Char('0') + QString(decimalSeparator) + QString(-exponent - 1, u'0') + digits;
    }
    return negative ? QLatin1Char('-') + result : result;
}

QString LmStringHelper::FloatToStrLocale(double value)
{
    return FloatToStrGeneral(value, QLocale().decimalPoint().at(0));
}

QString LmStringHelper::FormatFixed(double value, int iDecimals, int iWidth)
{
    return QString::number(value, 'f', iDecimals).rightJustified(iWidth, u' ');
}

} // namespace Corvane
