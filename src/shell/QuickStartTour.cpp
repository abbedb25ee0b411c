#include "QuickStartTour.h"

#include "CTL_SequenceLoaderPane.h"
#include "MessageBox.h"
#include "UiServices.h"
#include "Win_FuncXChildTemplate.h"
#include "Win_MDI.h"
#include "data/AESeq.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quillon::Presentation {

using Logic::TnFuncIndex;

namespace {

bool tourRunning = false;

// How many rows after the first one the tour adds to the selection of the group's grid.
constexpr int FurtherRows = 3;

// Puts the main window's key preview back however the tour ends.
class KeyPreviewOn
{
public:
    explicit KeyPreviewOn(TmWin_MDI& window)
        : FWindow(&window)
        , FWasOn(window.KeyPreview())
    {
        window.SetKeyPreview(true);
    }
    ~KeyPreviewOn()
    {
        if (FWindow)
            FWindow->SetKeyPreview(FWasOn);
    }
    KeyPreviewOn(const KeyPreviewOn&) = delete;
    KeyPreviewOn& operator=(const KeyPreviewOn&) = delete;

private:
    QPointer<TmWin_MDI> FWindow;
    bool FWasOn;
};

// The tour's pauses let the window system go on, so the user sees each step and can press Esc.
void pause(int iMilliseconds)
{
    UiServices::Get().Pause(iMilliseconds);
    QCoreApplication::processEvents();
}

template <class T> T* control(QWidget* aRoot, const char* name)
{
    return aRoot ? aRoot->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Clicks a row of a grid or list in the middle of its first visible column.
bool clickRow(QAbstractItemView* aView, int iRow, Qt::KeyboardModifiers nModifiers = Qt::NoModifier)
{
    if (!aView || !aView->model() || iRow < 0 || iRow >= aView->model()->rowCount())
        return false;
    int column = 0;
    if (auto* table = qobject_cast<QTableView*>(aView))
        while (column < aView->model()->columnCount() && table->isColumnHidden(column))
            ++column;
    const QModelIndex index = aView->model()->index(iRow, column);
    aView->scrollTo(index);
    const QRect cell = aView->visualRect(index);
    if (cell.isEmpty())
        return false;
    return TmQuickStartTour::ClickAt(aView->viewport(), cell.center(), nModifiers);
}

TmWin_FuncXChildTemplate* functionWindow(TmWin_MDI& aMain, TnFuncIndex nIndex)
{
    TmWin_FuncXChildTemplate* active = aMain.ActiveFunctionWindow();
    return active && active->mFuncIndex == nIndex ? active : nullptr;
}

void typeText(QWidget* aWidget, const QString& sText)
{
    for (const QChar c : sText) {
        const int key = c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aWidget, &release);
    }
}

/** @brief The steps of one run; each answers whether the tour goes on. */
class TourRun
{
public:
    explicit TourRun(TmWin_MDI& aMain)
        : FMain(&aMain)
    {
    }

    void Run()
    {
        Corvane::MessageBox::Show(
            QStringLiteral("Introduction"), TmQuickStartTour::IntroductionText(), Corvane::TmMsgDlgType::mtInformation);
        if (!FMain)
            return;
        KeyPreviewOn keyPreview(*FMain);
        TmWin_FuncXChildTemplate::SetTourEscape(false);
        pause(300);

        const bool completed = Proceed() && OpenMW() && Proceed() && LoadFromGroup() && Proceed() && SendAndCalculate()
            && Proceed() && CheckFirstAndCalculate() && Proceed() && RunMotif() && Proceed();
        if (completed)
            Corvane::MessageBox::Information(TmQuickStartTour::CongratulationText());
    }

private:
    // Esc ends the tour before its next step; so does the main window going away under it.
    [[nodiscard]] bool Proceed() const
    {
        return FMain && FMain->isVisible() && !TmWin_FuncXChildTemplate::TourEscape();
    }

    bool ClickNamed(QWidget* aRoot, const char* name)
    {
        QWidget* widget = control<QWidget>(aRoot, name);
        if (!TmQuickStartTour::Click(widget))
            return false;
        pause(300);
        return FMain != nullptr;
    }

    bool ClickExec(TnFuncIndex nIndex)
    {
        TmWin_FuncXChildTemplate* window = functionWindow(*FMain, nIndex);
        return window && ClickNamed(window, "btnExec");
    }

    // Step 3: an empty work list, no tab function open, then "M W" through its tab.
    bool OpenMW()
    {
        FMain->SequenceLoaderPane()->ClearAll();
        const TmFuncIndexSet& tabSet = FMain->FuncXItemList().FuncTabSet();
        const QList<TmWin_FuncXChildTemplate*> windows = FMain->FunctionWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            TmWin_FuncXChildTemplate* window = *it;
            if (!tabSet.Contains(window->mFuncIndex) && !tabSet.Contains(window->mCreatorFuncIndex))
                continue;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        pause(300);
        return ClickNamed(FMain, "tabMW") && functionWindow(*FMain, TnFuncIndex::FNC_MW);
    }

    // Step 4: the loader pane in load mode on "Data", the sample group, its first rows selected and uploaded.
    bool LoadFromGroup()
    {
        TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
        if (!ClickNamed(FMain, "btnSeqLoader") || !ClickNamed(pane, "optBDRetrieve"))
            return false;
        // The drop-down is only pointed at: a click would open its list, which the tour does not need.
        QPointer<QComboBox> groups = control<QComboBox>(pane, "cboSeqGroups");
        if (!groups || !groups->isVisible())
            return false;
        TmQuickStartTour::GlidePointer(groups->mapToGlobal(groups->rect().center()));
        if (!groups || !groups->isVisible())
            return false;
        int group = groups->findText(Database::TmAESeq::SampleSeqGroupName);
        if (group < 0)
            group = std::min(1, groups->count() - 1);
        if (group >= 0) {
            groups->setCurrentIndex(group);
            emit groups->activated(group);
        }
        pause(500);
        if (!FMain)
            return false;

        // A group without rows leaves nothing to select: the upload then says what is missing.
        const QPointer<QTableView> grid = control<QTableView>(pane, "AllGrid");
        if (grid && clickRow(grid, 0)) {
            pause(300);
            for (int row = 1; row <= FurtherRows; ++row)
                if (clickRow(grid, row, Qt::ControlModifier))
                    pause(300);
        }
        if (!FMain || !ClickNamed(FMain, "btnSeqUpLoad"))
            return false;
        pause(500);
        return FMain && ClickNamed(pane, "btnCloseLoad");
    }

    // Step 5: the current sequence to the molecular-weight window, and its calculation.
    bool SendAndCalculate() { return ClickNamed(FMain, "btnSeqDnLoad") && ClickExec(TnFuncIndex::FNC_MW); }

    // Step 6: the first loaded sequence made the current one in the view, then sent and calculated.
    bool CheckFirstAndCalculate()
    {
        TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
        QToolButton* viewer = control<QToolButton>(FMain, "btnSeqViewer");
        // The entry line hides its drop-down button while it has the focus; the tour needs it.
        if (viewer)
            viewer->show();
        if (!TmQuickStartTour::Click(viewer))
            return false;
        pause(500);
        if (!FMain)
            return false;
        QTreeView* list = pane->WorkList();
        if (pane->LoadedSequenceCount() > 0) {
            clickRow(list, 0);
            const QModelIndex first = list->model()->index(0, 0);
            if (list->model()->data(first, Qt::CheckStateRole).toInt() != Qt::Checked) {
                list->model()->setData(first, Qt::Checked, Qt::CheckStateRole);
                pane->ShowLoadedSequenceInfo();
            }
            pause(500);
        }
        return FMain && ClickNamed(pane, "btnCloseView") && SendAndCalculate();
    }

    // Step 7: "Motif" through its tab, every loaded sequence sent, threshold 2, and its calculation.
    bool RunMotif()
    {
        if (!ClickNamed(FMain, "tabMotif") || !ClickNamed(FMain, "btnSeqDnLoad"))
            return false;
        TmWin_FuncXChildTemplate* motif = functionWindow(*FMain, TnFuncIndex::FNC_Motif);
        auto* threshold = control<QLineEdit>(motif, "edtFreqThreshold");
        if (!TmQuickStartTour::Click(threshold))
            return false;
        threshold->setFocus();
        threshold->selectAll();
        typeText(threshold, QStringLiteral("2"));
        pause(300);
        return FMain && ClickExec(TnFuncIndex::FNC_Motif);
    }

    QPointer<TmWin_MDI> FMain;
};

} // namespace

void TmQuickStartTour::Run(TmWin_MDI& aMainWindow)
{
    // The tour lets events in while it waits; the menu item must not start a second one inside it.
    if (tourRunning)
        return;
    tourRunning = true;
    struct Done
    {
        ~Done() { tourRunning = false; }
    } done;
    TourRun(aMainWindow).Run();
}

QString TmQuickStartTour::IntroductionText()
{
    const QString indent = QStringLiteral("    ");
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("The Quick Start Will Demonstrate: ") + crlf + indent
        + QStringLiteral("1. Loading sequences into workspace.") + crlf + indent
        + QStringLiteral("2. Study loaded seqeuence in single-entry module.") + crlf + indent
        + QStringLiteral("3. Switch loaded sequences.") + crlf + indent
        + QStringLiteral("4. Study loaded sequences in multi-entry module.") + crlf + crlf
        + QStringLiteral("Click Esc key to exit demo.");
}

QString TmQuickStartTour::CongratulationText()
{
    return QStringLiteral("Congratulations! You have completed the Quick Start course.");
}

void TmQuickStartTour::GlidePointer(const QPoint& aTarget)
{
    IUiServices& ui = UiServices::Get();
    QPoint position = ui.PointerPosition();
    for (;;) {
        const int dx = aTarget.x() - position.x();
        const int dy = aTarget.y() - position.y();
        const int farther = std::max(std::abs(dx), std::abs(dy));
        if (farther <= GlideStep)
            break;
        // The farther axis moves a whole step, the other its share: a straight line to the target.
        const double scale = static_cast<double>(GlideStep) / farther;
        position += QPoint(static_cast<int>(std::lround(dx * scale)), static_cast<int>(std::lround(dy * scale)));
        ui.MovePointer(position);
        ui.Pause(GlideInterval);
    }
    if (position != aTarget)
        ui.MovePointer(aTarget);
}

bool TmQuickStartTour::ClickAt(QWidget* aWidget, const QPoint& aLocal, Qt::KeyboardModifiers nModifiers)
{
    QPointer<QWidget> widget(aWidget);
    if (!widget || !widget->isVisible())
        return false;
    GlidePointer(widget->mapToGlobal(aLocal));
    // The glide lets events in: the control may have gone meanwhile.
    if (!widget || !widget->isVisible())
        return false;
    QPointer<QWidget> receiver(widget->childAt(aLocal));
    if (!receiver)
        receiver = widget;
    const QPointF local(receiver->mapFrom(widget, aLocal));
    const QPointF global(widget->mapToGlobal(aLocal));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, nModifiers);
    QApplication::sendEvent(receiver, &press);
    if (receiver) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, nModifiers);
        QApplication::sendEvent(receiver, &release);
    }
    return true;
}

bool TmQuickStartTour::Click(QWidget* aWidget)
{
    return aWidget && ClickAt(aWidget, aWidget->rect().center());
}

} // namespace Quillon::Presentation
