#include "ProgressState.h"

#include <cmath>
#include <cstdint>

namespace Corvane {

void TmProgressState::Init(const QString& sCaption, int iMin, int iMax)
{
    FCaption = sCaption;
    FVisible = true;
    // Raise the maximum first so that the new minimum can be set below it.
    if (FMaximum < iMin)
        FMaximum = iMin + 1;
    FMinimum = iMin;
    if (iMax != FMaximum) {
        if (FMinimum == iMax)
            FMaximum = iMax + 1;
        else if (FMinimum < iMax)
            FMaximum = iMax;
        else
            FMaximum = FMinimum + 1;
    }
    FPosition = FMinimum;
}

void TmProgressState::BarTo(int iPosition)
{
    if (iPosition == -1) {
        FCaption.clear();
        FVisible = false;
        return;
    }
    FVisible = true;
    if (iPosition == FPosition)
        return;
    std::int64_t position = iPosition;
    const std::int64_t span = static_cast<std::int64_t>(FMaximum) - FMinimum;
    if (position > FMaximum) {
        // Progress beyond the end starts again from the beginning, one span at a time; computed at once
        // rather than in a loop so that a huge position costs nothing.
        if (span > 0)
            position -= ((position - FMaximum + span - 1) / span) * span;
        else
            position = FMaximum;
    }
    FPosition = position <= FMinimum ? FMinimum : static_cast<int>(position);
}

void TmProgressState::BarToPercent(double fMax, double fValue)
{
    if (fMax == 0)
        fMax = 10000;
    const double percent = std::trunc(fValue * 100 / fMax);
    // NaN compares false both ways and ends at 0.
    const int clamped = percent >= 100 ? 100 : (percent > 0 ? static_cast<int>(percent) : 0);
    BarTo(clamped);
}

void TmProgressState::End_(const QString& sResult)
{
    FCaption = sResult;
    FVisible = false;
}

} // namespace Corvane
