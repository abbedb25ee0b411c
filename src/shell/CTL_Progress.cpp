#include "CTL_Progress.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>

namespace Quillon::Presentation {

TmCTL_Progress::TmCTL_Progress(QLabel* aPanel, QProgressBar* aProgressBar, QObject* parent)
    : QObject(parent)
    , FPanel(aPanel)
    , FProgressBar(aProgressBar)
{
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
}

void TmCTL_Progress::Repaint()
{
    FPanel->repaint();
    FProgressBar->repaint();
}

void TmCTL_Progress::Init(const QString& sCaption, int iMin, int iMax)
{
    if (FPanel->text() != sCaption) {
        FPanel->setText(sCaption);
        FPanel->repaint();
    }
    if (FProgressBar->isHidden())
        FProgressBar->show();
    // Raise the maximum first when it is below the new minimum, so the minimum can be set.
    if (FProgressBar->maximum() < iMin)
        FProgressBar->setMaximum(iMin + 1);
    if (FProgressBar->minimum() != iMin)
        FProgressBar->setMinimum(iMin);
    if (FProgressBar->maximum() != iMax) {
        const int minimum = FProgressBar->minimum();
        FProgressBar->setMaximum(minimum == iMax ? iMax + 1 : (minimum < iMax ? iMax : minimum + 1));
    }
    FProgressBar->setValue(FProgressBar->minimum());
}

void TmCTL_Progress::BarTo(int iPosition)
{
    if (iPosition == -1) {
        FPanel->clear();
        FProgressBar->hide();
        Repaint();
        return;
    }
    if (FProgressBar->isHidden()) {
        FProgressBar->show();
        Repaint();
    }
    if (iPosition == FProgressBar->value())
        return;
    const int minimum = FProgressBar->minimum();
    const int maximum = FProgressBar->maximum();
    qint64 position = iPosition;
    // Progress beyond the end starts again from the beginning.
    if (maximum > minimum && position > maximum)
        position -= ((position - maximum + (maximum - minimum) - 1) / (maximum - minimum)) * (maximum - minimum);
    if (position <= minimum) {
        if (FProgressBar->value() != minimum)
            FProgressBar->setValue(minimum);
    } else {
        FProgressBar->setValue(static_cast<int>(position));
    }
    Repaint();
}

void TmCTL_Progress::BarToPercent(double dMax, double dValue)
{
    const double maximum = dMax == 0 ? 10000.0 : dMax;
    const double percent = std::trunc(dValue * 100.0 / maximum);
    BarTo(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}

void TmCTL_Progress::End_(const QString& sResult)
{
    if (FPanel->text() != sResult) {
        FPanel->setText(sResult);
        FPanel->repaint();
    }
    FProgressBar->hide();
}

} // namespace Quillon::Presentation
