#pragma once

#include "Progress.h"
#include "ProgressState.h"

#include <QElapsedTimer>
#include <QString>

namespace Quillon::Cli {

/**
 * @brief Shows the progress of long loops as one line on standard error that rewrites itself:
 * "\r37% Sampling ...". It redraws when the percent changes, at most every 100 ms, and clears the line when
 * the loop ends.
 */
class TmTerminalProgress : public Corvane::IProgressSink
{
public:
    /**
     * @return whether progress is shown: when standard error is a terminal, unless QUILLON_CLI_PROGRESS says
     * "always" or "never" (scripts and tests choose).
     */
    [[nodiscard]] static bool Wanted();

    void InitProgress(const QString& sCaption, int iMin, int iMax) override;
    void ShowProgress(int iPosition) override;
    /** @brief Removes a line still shown, as when the loop was left by an error. */
    void Clear();

private:
    void Draw(int iPercent);

    Corvane::TmProgressState FState;
    QElapsedTimer FSinceDraw;
    int FShownPercent = -1;
    qsizetype FShownWidth = 0;
};

} // namespace Quillon::Cli
