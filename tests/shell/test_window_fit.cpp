#include "StringGridCells.h"
#include "functions/hplc/HPLCElution.h"
#include "functions/hplc/Win_HPLCOut.h"
#include "shell/Splash.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

/** @brief Sets an environment variable for the life of the object and takes it away again. */
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, bool bSet)
        : FName(name)
    {
        if (bSet)
            qputenv(FName, "1");
    }
    ~ScopedEnvironment() { qunsetenv(FName); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* FName;
};

/** @brief Scales the application font for the life of the object; windows made meanwhile use it. */
class ScopedFontScale
{
public:
    explicit ScopedFontScale(double dScale)
        : FOld(QApplication::font())
    {
        QFont font = FOld;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * dScale);
        else
            font.setPixelSize(qRound(font.pixelSize() * dScale));
        QApplication::setFont(font);
    }
    ~ScopedFontScale() { QApplication::setFont(FOld); }
    ScopedFontScale(const ScopedFontScale&) = delete;
    ScopedFontScale& operator=(const ScopedFontScale&) = delete;

private:
    QFont FOld;
};

bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

/** @return whether the widget is a working part of another control (a grid's cell editor, a combo box's edit). */
bool IsPartOfAControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QPlainTextEdit*>(up)
            || qobject_cast<const QTextEdit*>(up))
            return true;
    return false;
}

QString NameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

/**
 * @return why the control cannot be seen in the workspace: a parent (or the workspace) cuts part of it off, or
 * a scroll area holds it without letting the user scroll to it; empty when it can be seen.
 */
QString WhyNotReachable(const QWidget* control, const QWidget* workspace)
{
    QRect rect = control->rect();
    const QWidget* current = control;
    for (;;) {
        if (!current->rect().contains(rect))
            return QStringLiteral("cut off by %1 (%2,%3 %4x%5 outside 0,0 %6x%7)")
                .arg(NameOf(current))
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height())
                .arg(current->width())
                .arg(current->height());
        if (current == workspace)
            return QString();
        const QWidget* parent = current->parentWidget();
        if (!parent)
            return QStringLiteral("not inside the workspace");
        const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
        if (area && area->widget() == current) {
            // Inside the scrolled widget the control is reachable when the bars reach the widget's far edges.
            const QSize overflow = current->size() - area->viewport()->size();
            if (overflow.width() > 0 && area->horizontalScrollBar()->maximum() < overflow.width())
                return QStringLiteral("%1 cannot scroll %2 pixels across").arg(NameOf(area)).arg(overflow.width());
            if (overflow.height() > 0 && area->verticalScrollBar()->maximum() < overflow.height())
                return QStringLiteral("%1 cannot scroll %2 pixels down").arg(NameOf(area)).arg(overflow.height());
            current = area;
            rect = area->rect();
            continue;
        }
        rect.translate(current->pos());
        current = parent;
    }
}

/** @return one line per control of the window that the user cannot see, naming the control. */
QStringList Unreachable(QWidget* window, const QWidget* workspace)
{
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!IsControl(widget) || !widget->isVisible() || IsPartOfAControl(widget, window))
            continue;
        const QString why = WhyNotReachable(widget, workspace);
        if (!why.isEmpty())
            found << NameOf(widget) + QStringLiteral(": ") + why;
    }
    return found;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

class WindowFitTest : public Quillon::Test::UiFixture
{
protected:
    void TearDown() override
    {
        delete FMain;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiFixture::TearDown();
    }

    /** @brief Starts the program as a user does; by default on a screen of 1600 × 1200 with a task bar at the foot. */
    TmWin_MDI* Start(const QRect& aWorkArea = QRect(0, 0, 1600, 1160))
    {
        FUi->WorkArea = aWorkArea;
        FMain = RunStartup();
        FMain->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FMain));
        Settle();
        return FMain;
    }

    TmWin_MDI* FMain = nullptr;
};

struct FitCase
{
    const char* Name;
    TnFuncIndex Index;
    bool Hidden;
    /** @brief Opens a result window from the function's window; none for the function window itself. */
    std::function<void(TmWin_MDI&, TmWin_FuncXChildTemplate&)> OpenResult;
};

void RunMotif(TmWin_MDI&, TmWin_FuncXChildTemplate& window)
{
    window.SeqDnLoad(QStringLiteral("one"), QStringLiteral("AGKAGKLLW"));
    window.SeqDnLoad(QStringLiteral("two"), QStringLiteral("AGKWWLAGK"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnExec")), Qt::LeftButton);
}

void OpenChromatogram(TmWin_MDI&, TmWin_FuncXChildTemplate&)
{
    Corvane::TmStringGridCells elution(5, 3);
    elution.SetRows(1, { "GG", "", "-8.1", "20.0", "1" });
    elution.SetRows(2, { "FF", "", "8.5", "30.0", "1" });
    OpenChromatogramWindow(QStringLiteral("Predicted HPLC Elution Pattern 1"), elution, QStringLiteral("-13.1"),
        QStringLiteral("13.5"), 1.0);
}

const FitCase FitCases[] = {
    { "Amino Acid Analysis", TnFuncIndex::FNC_AAA, false, {} },
    { "Building Block Composition", TnFuncIndex::FNC_Comp, false, {} },
    { "Digest", TnFuncIndex::FNC_Digest, false, {} },
    { "Elemental Analysis", TnFuncIndex::FNC_EA, false, {} },
    { "Fragmentation", TnFuncIndex::FNC_Frag, false, {} },
    { "Helix Wheel/Net", TnFuncIndex::FNC_Helix, false, {} },
    { "Isotopic Profile", TnFuncIndex::FNC_Iso, false, {} },
    { "Combinatorial Library", TnFuncIndex::FNC_Lib, false, {} },
    { "Motif", TnFuncIndex::FNC_Motif, false, {} },
    { "Motif Result", TnFuncIndex::FNC_Motif, false, RunMotif },
    { "Molecular Weight", TnFuncIndex::FNC_MW, false, {} },
    { "HPLC Separation", TnFuncIndex::FNC_HPLC, true, {} },
    { "HPLC Elution Pattern", TnFuncIndex::FNC_HPLC, true, OpenChromatogram },
    { "Sequence Parameters", TnFuncIndex::FNC_Seq, true, {} },
    { "Z - pH Profile", TnFuncIndex::FNC_ZpH, true, {} },
};

} // namespace

// Every control of every function window can be seen in the main window at the size the program starts with,
// or scrolled to: the windows used to be set out for other fonts and lost their Exec and Clear buttons below
// the workspace's edge (Fragmentation, Amino Acid Analysis, Z - pH Profile) or a whole column (Elemental
// Analysis, Motif).
TEST_F(WindowFitTest, EveryControlOfEveryFunctionWindowCanBeReachedAtTheDefaultSize)
{
    // The screen of the report, at the usual font and a larger one; and a small screen, where windows scroll.
    const struct
    {
        QRect WorkArea;
        double Scale;
    } screens[] = { { { 0, 0, 1600, 1160 }, 1.0 }, { { 0, 0, 1600, 1160 }, 1.5 }, { { 0, 0, 1024, 738 }, 1.5 } };
    for (const auto& [workArea, scale] : screens) {
        for (const bool hidden : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1x%2 screen, font x%3, %4 functions")
                             .arg(workArea.width())
                             .arg(workArea.height())
                             .arg(scale)
                             .arg(hidden ? QStringLiteral("hidden") : QStringLiteral("published"))
                             .toStdString());
            const ScopedFontScale font(scale);
            const ScopedEnvironment publishAll("QUILLON_PUBLISH_ALL", hidden);
            TmWin_MDI& main = *Start(workArea);
            // With all fourteen tabs at a large font the tab bar alone is wider than a small screen.
            if (!hidden)
                EXPECT_TRUE(workArea.contains(main.frameGeometry())) << "the main window stays on the screen";
            QWidget* workspace = main.MdiArea()->viewport();
            for (const FitCase& c : FitCases) {
                if (c.Hidden != hidden)
                    continue;
                SCOPED_TRACE(c.Name);
                TmWin_FuncXChildTemplate* window = main.SwitchToFuncX(c.Index);
                ASSERT_NE(window, nullptr);
                Settle();
                if (c.OpenResult) {
                    c.OpenResult(main, *window);
                    Settle();
                    window = main.ActiveFunctionWindow();
                    ASSERT_NE(window, nullptr);
                    ASSERT_EQ(window->mCreatorFuncIndex, c.Index) << "the result window opened";
                }
                Quillon::Test::SaveScreenshot(main,
                    QStringLiteral("fit-%1-x%2-%3")
                        .arg(QString::fromLatin1(c.Name).remove(u' ').remove(u'/'))
                        .arg(scale)
                        .arg(workArea.width()),
                    FDir);
                const QStringList unreachable = Unreachable(window, workspace);
                EXPECT_TRUE(unreachable.isEmpty()) << c.Name << " at font x" << scale << " in a workspace of "
                                                   << workspace->width() << 'x' << workspace->height() << ":\n"
                                                   << unreachable.join(u'\n').toStdString();
                // Where the screen has the room, the main window opens large enough for every function window.
                const auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("scrClient"));
                if (!hidden && workArea.width() >= 1600 && scroll && !c.OpenResult) {
                    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible())
                        << c.Name << " scrolls at font x" << scale << ": it needs " << window->PanelSize().width()
                        << 'x' << window->PanelSize().height() << ", the workspace is " << workspace->width() << 'x'
                        << workspace->height();
                }
            }
            delete FMain;
            FMain = nullptr;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Tile, Cascade and Arrange All set the windows out inside the workspace; tiling used to widen the main window
// past the screen's right edge.
TEST_F(WindowFitTest, TilingThreeWindowsKeepsTheMainWindowAsItIs)
{
    TmWin_MDI& main = *Start();
    main.SwitchToFuncX(TnFuncIndex::FNC_DB);
    main.SwitchToFuncX(TnFuncIndex::FNC_Help);
    main.SwitchToFuncX(TnFuncIndex::FNC_Frag);
    Settle();
    ASSERT_EQ(main.FunctionWindows().size(), 3);
    const QRect before = main.geometry();
    for (const char* command : { "mnuTile", "mnuCascade", "mnuArrangeAll" }) {
        SCOPED_TRACE(command);
        auto* action = main.findChild<QAction*>(QLatin1String(command));
        ASSERT_NE(action, nullptr);
        action->trigger();
        Settle();
        EXPECT_EQ(main.geometry(), before);
    }
    Quillon::Test::SaveScreenshot(main, QStringLiteral("fit-tiled"), FDir);
}
