#pragma once

#include <QString>

namespace Corvane {

/**
 * @brief The arithmetic of the status-bar progress display: the caption shown in its panel and a bar with
 * an integer minimum, maximum and position that is hidden while no calculation reports. The status-bar
 * widget keeps one of these and draws what it holds. A new state is a hidden bar from 0 to 100.
 *
 * Positions outside the range never raise: beyond the maximum they wrap around to the start, at or
 * below the minimum they stay at the minimum.
 */
class TmProgressState
{
public:
    /** @brief Sets the caption, shows the bar and makes it run from iMin to iMax (at least one step wide). */
    void Init(const QString& sCaption, int iMin, int iMax);
    /** @brief Moves the bar; the position −1 clears the caption and hides the bar. */
    void BarTo(int iPosition);
    /** @brief Moves the bar to value × 100 / maximum percent (a maximum of 0 counts as 10 000), clamped to 0 … 100. */
    void BarToPercent(double fMax, double fValue);
    /** @brief Shows the result text in the panel and hides the bar. */
    void End_(const QString& sResult);
    /** @brief Does nothing; kept for the display's callers. */
    void Start() { }

    [[nodiscard]] const QString& Caption() const { return FCaption; }
    [[nodiscard]] int Minimum() const { return FMinimum; }
    [[nodiscard]] int Maximum() const { return FMaximum; }
    [[nodiscard]] int Position() const { return FPosition; }
    [[nodiscard]] bool Visible() const { return FVisible; }

private:
    QString FCaption;
    int FMinimum = 0;
    int FMaximum = 100;
    int FPosition = 0;
    bool FVisible = false;
};

} // namespace Corvane
