#include "MathHelper.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Corvane {

double LmMathHelper::RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; the default is to nearest, ties to even.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double result = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return result;
}

double LmMathHelper::RoundHalfEven(double value, int iDecimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // Round the shortest decimal text of the value digit by digit, so 2.675 and 1.125 are seen as the
    // decimal ties they are written as, not as their binary neighbours.
    // to_chars gives the shortest text that reads back as the same double, whatever the locale.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific);
    *written.ptr = '\0';
    const bool negative = text[0] == '-';
    std::string digits;
    const char* p = text + (negative ? 1 : 0);
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exponent = std::atoi(p + 1);
    // Value is 0.d1d2... × 10^(exponent + 1); keep the digits up to iDecimals after the point.
    const int keep = exponent + 1 + iDecimals;
    if (keep >= static_cast<int>(digits.size()))
        return value;
    if (keep < 0)
        return negative ? -0.0 : 0.0;
    const char next = digits[keep];
    const bool restNonZero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool previousOdd = keep > 0 && ((digits[keep - 1] - '0') % 2 == 1);
    const bool up = next > '5' || (next == '5' && (restNonZero || previousOdd));
    std::string kept = "0" + digits.substr(0, keep);
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        ++kept[i];
    }
    const std::string result = (negative ? "-" : "") + kept + "e" + std::to_string(exponent + 1 - keep);
    double parsed = 0.0;
    std::from_chars(result.data(), result.data() + result.size(), parsed);
    return parsed;
}

double LmMathHelper::Trunc(double value)
{
    return std::trunc(value);
}

} // namespace Corvane
