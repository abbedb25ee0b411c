#pragma once

namespace Corvane {

/** @brief Rounding as the system uses it everywhere: Round is half to even, Trunc toward zero. */
class LmMathHelper
{
public:
    LmMathHelper() = delete;

    /** @brief Rounds to the nearest integer, a tie to the even one (2.5 → 2, 3.5 → 4, −2.5 → −2). */
    [[nodiscard]] static double RoundHalfEven(double value);
    /** @brief Rounds to iDecimals decimals, a decimal tie to the even digit (1.125 → 1.12 for 2). */
    [[nodiscard]] static double RoundHalfEven(double value, int iDecimals);
    [[nodiscard]] static double Trunc(double value);
};

} // namespace Corvane
