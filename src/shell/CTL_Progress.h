#pragma once

#include "ProgressState.h"

#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;

namespace Quillon::Presentation {

/**
 * @brief The progress display of the status bar: a caption in one panel and a bar in the next, drawn from
 * the shared progress arithmetic. Positions beyond the end wrap around to the start; -1 ends the display.
 */
class TmCTL_Progress : public QObject
{
    Q_OBJECT

public:
    TmCTL_Progress(QLabel* aPanel, QProgressBar* aProgressBar, QObject* parent = nullptr);

    /** @brief Prepares and shows the bar: caption, minimum, maximum (a bar from 0 to 0 becomes 0 to 1). */
    void Init(const QString& sCaption, int iMin, int iMax);
    /** @brief Moves the bar; -1 clears the caption and hides the bar. */
    void BarTo(int iPosition);
    /** @brief Moves the bar to value × 100 / maximum percent (a maximum of 0 counts as 10 000), clamped to 0 … 100. */
    void BarToPercent(double dMax, double dValue);
    /** @brief Shows a result text in the panel and hides the bar. */
    void End_(const QString& sResult);
    void Start() { FState.Start(); }

    [[nodiscard]] QLabel* PPanel() const { return FPanel; }
    [[nodiscard]] QProgressBar* PProgressBar() const { return FProgressBar; }

private:
    /** @brief Draws the state; only what changed is touched, so frequent calls stay cheap. */
    void Show();

    Corvane::TmProgressState FState;
    QLabel* FPanel;
    QProgressBar* FProgressBar;
};

} // namespace Quillon::Presentation
