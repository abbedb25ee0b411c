/*
 * Supplies the shared behaviour of function child windows: panel placement, keyboard handling,
 * entry helpers and the guarded run of a calculation. SetScrollingPanel wraps a panel in a scroll
 * area around an inner client widget. CenterPanels keeps centred panels placed; it runs from
 * resizeEvent and from the application-wide event filter whenever the client or one of its panels
 * resizes. RunCalculation records the running window in a static pointer shared by all windows,
 * switches the buttons given to SetCalculationButtons, and restores everything through a scope
 * guard. HasStoppableProcess reads the run state from the Stop button's visibility, and closeEvent
 * relies on it to refuse closing mid-run.
 */
#include "Win_FuncXChildTemplate.h"

#include "Definition.h"
#include "MessageBox.h"
#include "Progress.h"
#include "StringGrid.h"
#include "data/AEDB.h"

#include <QHeaderView>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Quillon::Presentation {

TmWin_FuncXChildTemplate::TmWin_FuncXChildTemplate(QWidget* parent)
    : QWidget(parent)
{
    // The window is destroyed when it closes, so only the ignored close in closeEvent keeps it
    // alive while a calculation runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TmWin_FuncXChildTemplate"));
    setWindowTitle(QStringLiteral("Function"));
    setMinimumSize(200, 120);
    // Keys reach the window's controls first; the filter sees them on their way (cell editors included).
    qApp->installEventFilter(this);
}

bool TmWin_FuncXChildTemplate::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the client or of its direct children are handled here and never consumed. In
    // Centred mode the client has no layout, so its minimum size must follow the panel by hand, or
    // the scroll area would keep scrolling to the old size.
    if (event->type() == QEvent::Resize && FClient && (watched == FClient || watched->parent() == FClient)) {
        // A centred panel that changes its size takes the scroll area's room with it.
        auto* panel = qobject_cast<QWidget*>(watched);
        if (panel && watched != FClient && !FClient->layout())
            FClient->setMinimumSize(panel->size());
        CenterPanels();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of the whole application, so key presses outside this window pass
    // through untouched.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        // Esc goes on to its control: an open cell editor cancels its edit with it.
        FTourEscape = true;
        return QWidget::eventFilter(watched, event);
    }
    // A bare Space is swallowed and a synthetic Tab press goes to the same control instead. That
    // Tab passes through this filter again but is not Space, so it is not turned around a second
    // time. Space with any modifier passes unchanged.
    if (FSpaceActsAsTab && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(widget, &tab);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TmWin_FuncXChildTemplate::SetEntriesEnabled(bool bEnabled)
{
    // Check boxes and buttons are not in this list, so they stay usable. A combo box's inner line
    // edit is skipped because the combo box itself is switched.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (qobject_cast<QTableWidget*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            // A line edit inside a combo box follows its combo box.
            if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QComboBox*>(widget->parentWidget()))
                continue;
            widget->setEnabled(bEnabled);
        }
    }
}

void TmWin_FuncXChildTemplate::ClearEntries()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget()))
                edit->clear();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            memo->clear();
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            rich->clear();
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(false);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            list->clear();
        } else if (auto* grid = qobject_cast<TmStringGrid*>(widget)) {
            // Row 0 is left as the header. Only non-empty cells are rewritten, and the row heights
            // go back to the vertical header's default section size.
            for (int row = 1; row < grid->RowCount(); ++row) {
                for (int col = 0; col < grid->ColCount(); ++col)
                    if (!grid->Cells(col, row).isEmpty())
                        grid->SetCells(col, row, QString());
                grid->setRowHeight(row - 1, grid->verticalHeader()->defaultSectionSize());
            }
        }
    }
}

void TmWin_FuncXChildTemplate::TrimEntries()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        // An entry is written back only when trimming changes its text. A combo box's own edit is
        // left alone.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget()) && edit->text() != edit->text().trimmed())
                edit->setText(edit->text().trimmed());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            if (memo->toPlainText() != memo->toPlainText().trimmed())
                memo->setPlainText(memo->toPlainText().trimmed());
        } else if (auto* grid = qobject_cast<TmStringGrid*>(widget)) {
            for (int row = 1; row < grid->RowCount(); ++row) {
                for (int col = 0; col < grid->ColCount(); ++col) {
                    const QString text = grid->Cells(col, row);
                    if (text != text.trimmed())
                        grid->SetCells(col, row, text.trimmed());
                }
            }
        }
    }
}

// These are empty defaults; a window that takes sequences, converts code or has a result to copy
// or print overrides the ones it needs.
void TmWin_FuncXChildTemplate::SeqDnLoad(const QString& /*AName*/, const QString& /*ASeq*/)
{
}
void TmWin_FuncXChildTemplate::Toggle321()
{
}
void TmWin_FuncXChildTemplate::Toggle123()
{
}
void TmWin_FuncXChildTemplate::CopyResult()
{
}
void TmWin_FuncXChildTemplate::PrintResult()
{
}

bool TmWin_FuncXChildTemplate::HasStoppableProcess() const
{
    // Stop is visible only between setBusy(true) and setBusy(false) in RunCalculation, so this is
    // true only during a run. The QPointer turns a deleted button into false.
    return FStopButton && !FStopButton->isHidden();
}

void TmWin_FuncXChildTemplate::StopProcess()
{
    if (HasStoppableProcess())
        AskStop();
}

void TmWin_FuncXChildTemplate::SetCalculationButtons(
    QAbstractButton* aExec, QAbstractButton* aClear, QAbstractButton* aStop)
{
    FExecButton = aExec;
    FClearButton = aClear;
    FStopButton = aStop;
    if (FStopButton) {
        // Stop starts hidden and appears only while a calculation runs; its click goes to the
        // confirmation in AskStop.
        FStopButton->hide();
        connect(FStopButton, &QAbstractButton::clicked, this, &TmWin_FuncXChildTemplate::AskStop);
    }
}

void TmWin_FuncXChildTemplate::AskStop()
{
    // No is the default answer; only an explicit Yes sets the global stop flag, which the
    // calculation's loops are expected to check.
    const Corvane::TmMsgDlgBtn answer = Corvane::MessageBox::Show(QStringLiteral("Confirmation"),
        QStringLiteral("Terminate calculation?"), Corvane::TmMsgDlgType::mtConfirmation,
        { Corvane::TmMsgDlgBtn::mbYes, Corvane::TmMsgDlgBtn::mbNo }, Corvane::TmMsgDlgBtn::mbNo);
    if (answer == Corvane::TmMsgDlgBtn::mbYes)
        Corvane::LmStopFlag::Set();
}

bool TmWin_FuncXChildTemplate::RunCalculation(const std::function<void()>& work)
{
    // A second run, started through the events a running loop lets in, would clear the stop flag the
    // user has just set and share the progress display: it is refused.
    if (IsCalculationRunning())
        return false;

    // busy=true disables the entries and Exec, then either swaps Clear for Stop or, without a Stop
    // button, disables Clear; busy=false reverses each step.
    const auto setBusy = [this](bool busy) {
        SetEntriesEnabled(!busy);
        if (FExecButton)
            FExecButton->setEnabled(!busy);
        if (FClearButton) {
            if (FStopButton)
                FClearButton->setVisible(!busy);
            else
                FClearButton->setEnabled(!busy);
        }
        if (FStopButton)
            FStopButton->setVisible(busy);
    };

    // The window comes back, and the flag is cleared, however the calculation ends.
    class IdleAgain
    {
    public:
        // The guard keeps a reference to setBusy. The lambda is declared before the guard, so it
        // is destroyed after it and is still alive when the destructor calls it.
        explicit IdleAgain(TmWin_FuncXChildTemplate* window, decltype(setBusy)& busy)
            : FWindow(window)
            , FSetBusy(busy)
        {
        }
        // Runs on normal return and on stack unwinding alike, so an exception of an uncaught type
        // still frees the running slot, restores the buttons and signals the end.
        ~IdleAgain()
        {
            FRunningCalculation = nullptr;
            FSetBusy(false);
            Corvane::LmStopFlag::Clear();
            emit FWindow->CalculationRunning(false);
        }
        IdleAgain(const IdleAgain&) = delete;
        IdleAgain& operator=(const IdleAgain&) = delete;

    private:
        TmWin_FuncXChildTemplate* FWindow;
        decltype(setBusy)& FSetBusy;
    };

    // The flag is cleared first so that a Stop left over from an earlier run cannot end this one.
    // The guard is built before setBusy(true), so everything done after it is undone.
    Corvane::LmStopFlag::Clear();
    FRunningCalculation = this;
    IdleAgain idle(this, setBusy);
    setBusy(true);
    emit CalculationRunning(true);
    try {
        work();
    } catch (const Corvane::Exception& e) {
        Corvane::MessageBox::Error(e.Message());
    } catch (const std::bad_alloc&) {
        Corvane::MessageBox::Error(QStringLiteral("Out of memory: the calculation is too large."));
    } catch (const std::exception& e) {
        Corvane::MessageBox::Error(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

const Database::TmAEDB& TmWin_FuncXChildTemplate::ReferenceDatabase()
{
    return Database::AEDB();
}

void TmWin_FuncXChildTemplate::InitResultGrid(TmStringGrid* grid)
{
    grid->ClearCells();
    grid->SetRowCount(1);
}

bool TmWin_FuncXChildTemplate::IsResultGridFilled(const TmStringGrid* grid)
{
    // Zero rows gives false; one row whose first cell holds only blanks gives false; two or more
    // rows give true whatever they hold.
    if (grid->RowCount() <= 0)
        return false;
    if (grid->RowCount() == 1)
        return !grid->Cells(0, 0).trimmed().isEmpty();
    return true;
}

void TmWin_FuncXChildTemplate::SetScrollingPanel(QWidget* aPanel, TnPanelFit nFit)
{
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrClient"));
    area->setFrameShape(QFrame::NoFrame);
    // With a resizable widget, the client fills the visible area and shrinks only down to its
    // minimum size; below that, scroll bars appear.
    area->setWidgetResizable(true);
    // The area shows the window's own background, as the panel did when it sat on the window.
    area->setBackgroundRole(QPalette::Window);
    FClient = new QWidget;
    FClient->setObjectName(QStringLiteral("wgtClient"));
    aPanel->setParent(FClient);
    aPanel->show();
    // Filling puts the panel in a margin-free layout, so it stretches and the layout's minimum
    // bounds scrolling. Centred leaves the client without a layout and copies the panel's size as
    // its minimum; the event filter keeps that minimum current.
    if (nFit == TnPanelFit::Filling) {
        auto* fill = new QVBoxLayout(FClient);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(aPanel);
    } else {
        FClient->setMinimumSize(aPanel->size());
    }
    area->setWidget(FClient);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
}

QSize TmWin_FuncXChildTemplate::PanelSize() const
{
    if (!FClient)
        return {};
    // Controls that change their minimum before the window is first shown leave the layouts' caches behind.
    for (QLayout* layout : FClient->findChildren<QLayout*>())
        layout->invalidate();
    // A Filling client answers with its layout's minimum; a Centred client answers with the
    // minimum copied from its panel.
    return FClient->layout() ? FClient->layout()->minimumSize() : FClient->minimumSize();
}

void TmWin_FuncXChildTemplate::CenterPanels()
{
    // Panels placed on the window itself and panels inside the scroll area's client are both
    // handled; a null client is skipped.
    for (QWidget* container : { static_cast<QWidget*>(this), FClient }) {
        if (!container)
            continue;
        const int width = container->width();
        const int height = container->height();
        for (QObject* child : container->children()) {
            auto* panel = qobject_cast<QWidget*>(child);
            if (!panel || panel->isWindow() || !panel->objectName().startsWith(QLatin1String("pnl")))
                continue;
            // A panel laid out to fill the window stays where it is.
            if (panel->size() == container->size() || (container->layout() && container->layout()->indexOf(panel) >= 0))
                continue;
            // Example: container 800 high, panel 400, reference 600. The centred top is 200, the
            // cap is (600-400)/2 = 100, so the panel sits at 100. With no reference yet it sits at
            // 50, and a panel taller than its container starts at 0.
            const int left = panel->width() > width ? 0 : (width - panel->width()) / 2;
            int top = panel->height() > height ? 0 : (height - panel->height()) / 2;
            // Before the reference is known a panel sits at most 50 pixels down, so windows open alike.
            const int reference = FReferenceHeight >= 0 ? std::max(0, (FReferenceHeight - panel->height()) / 2) : 50;
            top = std::min(top, reference);
            panel->move(left, top);
        }
    }
}

void TmWin_FuncXChildTemplate::closeEvent(QCloseEvent* event)
{
    // The calculation runs inside this window's own handler; closing under it would pull the window away.
    if (HasStoppableProcess()) {
        // The close is ignored whatever the user answers, so the window stays open until the run
        // ends and it is closed again.
        StopProcess();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TmWin_FuncXChildTemplate::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first; then the panels are centred in the new size.
    QWidget::resizeEvent(event);
    CenterPanels();
}

} // namespace Quillon::Presentation
