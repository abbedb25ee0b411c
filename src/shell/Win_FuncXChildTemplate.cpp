#include "Win_FuncXChildTemplate.h"

#include "StringGrid.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace Quillon::Presentation {

TmWin_FuncXChildTemplate::TmWin_FuncXChildTemplate(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TmWin_FuncXChildTemplate"));
    setWindowTitle(QStringLiteral("Function"));
    setMinimumSize(200, 120);
}

void TmWin_FuncXChildTemplate::SeqDnLoad(const QString& /*AName*/, const QString& /*ASeq*/) {}
void TmWin_FuncXChildTemplate::Toggle321() {}
void TmWin_FuncXChildTemplate::Toggle123() {}
void TmWin_FuncXChildTemplate::CopyResult() {}
void TmWin_FuncXChildTemplate::PrintResult() {}

bool TmWin_FuncXChildTemplate::HasStoppableProcess() const
{
    return false;
}

void TmWin_FuncXChildTemplate::StopProcess() {}

void TmWin_FuncXChildTemplate::InitResultGrid(TmStringGrid* grid)
{
    grid->ClearCells();
    grid->SetRowCount(1);
}

bool TmWin_FuncXChildTemplate::IsResultGridFilled(const TmStringGrid* grid)
{
    if (grid->RowCount() <= 0)
        return false;
    if (grid->RowCount() == 1)
        return !grid->Cells(0, 0).trimmed().isEmpty();
    return true;
}

void TmWin_FuncXChildTemplate::CenterPanels()
{
    const int width = this->width();
    const int height = this->height();
    for (QObject* child : children()) {
        auto* panel = qobject_cast<QWidget*>(child);
        if (!panel || panel->isWindow() || !panel->objectName().startsWith(QLatin1String("pnl")))
            continue;
        // A panel laid out to fill the window stays where it is.
        if (panel->size() == size())
            continue;
        const int left = panel->width() > width ? 0 : (width - panel->width()) / 2;
        int top = panel->height() > height ? 0 : (height - panel->height()) / 2;
        // Before the reference is known a panel sits at most 50 pixels down, so windows open alike.
        const int reference = FReferenceHeight >= 0 ? std::max(0, (FReferenceHeight - panel->height()) / 2) : 50;
        top = std::min(top, reference);
        panel->move(left, top);
    }
}

void TmWin_FuncXChildTemplate::closeEvent(QCloseEvent* event)
{
    // The calculation runs inside this window's own handler; closing under it would pull the window away.
    if (HasStoppableProcess()) {
        StopProcess();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TmWin_FuncXChildTemplate::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CenterPanels();
}

} // namespace Quillon::Presentation
