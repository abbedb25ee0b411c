/*
 * Forwards each progress call to the shared TmProgressState and then draws a label and a bar from
 * it. The constructor copies the state's starting range, position and visibility into the bar;
 * every later call updates the state first and then goes through Show, which compares each widget
 * with the state and repaints only after a change.
 */
#include "CTL_Progress.h"

#include <QLabel>
#include <QProgressBar>

namespace Quillon::Presentation {

TmCTL_Progress::TmCTL_Progress(QLabel* aPanel, QProgressBar* aProgressBar, QObject* parent)
    : QObject(parent)
    , FPanel(aPanel)
    , FProgressBar(aProgressBar)
{
    FProgressBar->setRange(FState.Minimum(), FState.Maximum());
    FProgressBar->setValue(FState.Position());
    FProgressBar->setVisible(FState.Visible());
}

void TmCTL_Progress::Show()
{
    bool changed = false;
    if (FPanel->text() != FState.Caption()) {
        FPanel->setText(FState.Caption());
        changed = true;
    }
    if (FProgressBar->minimum() != FState.Minimum() || FProgressBar->maximum() != FState.Maximum()) {
        FProgressBar->setRange(FState.Minimum(), FState.Maximum());
        changed = true;
    }
    if (FProgressBar->value() != FState.Position()) {
        FProgressBar->setValue(FState.Position());
        changed = true;
    }
    // isHidden equal to Visible means the bar shows the opposite of the state, so only then is its
    // visibility set.
    if (FProgressBar->isHidden() == FState.Visible()) {
        FProgressBar->setVisible(FState.Visible());
        changed = true;
    }
    if (changed) {
        // repaint draws at once instead of waiting for the event loop, so the display moves even
        // during a long loop that doesn't return to it.
        FPanel->repaint();
        FProgressBar->repaint();
    }
}

void TmCTL_Progress::Init(const QString& sCaption, int iMin, int iMax)
{
    FState.Init(sCaption, iMin, iMax);
    Show();
}

void TmCTL_Progress::BarTo(int iPosition)
{
    FState.BarTo(iPosition);
    Show();
}

void TmCTL_Progress::BarToPercent(double dMax, double dValue)
{
    FState.BarToPercent(dMax, dValue);
    Show();
}

void TmCTL_Progress::End_(const QString& sResult)
{
    FState.End_(sResult);
    Show();
}

} // namespace Quillon::Presentation
