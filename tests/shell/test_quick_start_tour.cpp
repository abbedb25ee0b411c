#include "functions/motif/Win_Motif.h"
#include "functions/motif/Win_MotifResult.h"
#include "functions/mw/Win_MW.h"
#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/EntryLine.h"
#include "shell/QuickStartTour.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Quillon::Presentation;
using Corvane::TmMsgDlgBtn;

namespace {

// Every left press the tour synthesizes: the control that took it, where, and with which keys held.
struct PressRecord
{
    QString Name;
    QPoint Global;
    QPoint Centre;
    QPoint Pointer;
    bool RowOfAList = false;
    Qt::KeyboardModifiers Modifiers;
};

class PressRecorder : public QObject
{
public:
    explicit PressRecorder(Quillon::Test::TmTestUiServices* aUi)
        : FUi(aUi)
    {
        qApp->installEventFilter(this);
    }
    ~PressRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::MouseButtonPress || !widget)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A grid's rows are clicked on its viewport: the grid's name says which one.
        const bool row = widget->objectName() == QLatin1String("qt_scrollarea_viewport");
        const QString name = row ? widget->parentWidget()->objectName() : widget->objectName();
        Presses.append({ name, mouse->globalPosition().toPoint(), widget->mapToGlobal(widget->rect().center()),
            FUi->Pointer, row, mouse->modifiers() });
        return false;
    }

    QStringList Names() const
    {
        QStringList names;
        for (const PressRecord& press : Presses)
            names << press.Name;
        return names;
    }

    QList<PressRecord> Presses;

private:
    Quillon::Test::TmTestUiServices* FUi;
};

// A control that keeps Esc to itself: only the main window's key preview sees it go by.
class EscEater : public QWidget
{
public:
    explicit EscEater(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("escEater"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

class QuickStartTourTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A first start of the program writes the sample group "Default".
        const QString groups = DataDir() + QStringLiteral("/SeqGroups");
        QDir().mkpath(groups);
        Quillon::Database::TmAESeq::CreateSampleSeqGroup(groups);
        NewMainWindow();
        TmWin_FuncXChildTemplate::SetTourEscape(false);
    }

    /** @brief A fresh main window at the program's full size, the one before it gone, no box recorded yet. */
    void NewMainWindow()
    {
        FPresses.reset();
        delete FMain;
        (*FBoxes)->Boxes.clear();
        FMain = new TmWin_MDI;
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
        FMain->InitMDIHeight();
        FPresses = std::make_unique<PressRecorder>(FUi);
    }

    void TearDown() override
    {
        FPresses.reset();
        delete FMain;
        TmWin_FuncXChildTemplate::SetTourEscape(false);
        UiFixture::TearDown();
    }

    void StartTour()
    {
        QAction* item = FMain->findChild<QAction*>(QStringLiteral("mnuQuickStart"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u'/' + box.Text;
        return texts;
    }

    template <class T> T* Active() const { return qobject_cast<T*>(FMain->ActiveFunctionWindow()); }

    TmWin_MDI* FMain = nullptr;
    std::unique_ptr<PressRecorder> FPresses;
};

const QString introduction = QStringLiteral("The Quick Start Will Demonstrate: \r\n"
                                            "    1. Loading sequences into workspace.\r\n"
                                            "    2. Study loaded seqeuence in single-entry module.\r\n"
                                            "    3. Switch loaded sequences.\r\n"
                                            "    4. Study loaded sequences in multi-entry module.\r\n"
                                            "\r\n"
                                            "Click Esc key to exit demo.");
const QString congratulations
    = QStringLiteral("Information/Congratulations! You have completed the Quick Start course.");

// The controls the whole tour clicks, in order: the "M W" tab; the loader pane, "Data", the first row of
// the group and three more with Ctrl, upload, close; send and calculate; the view, its first sequence,
// close, send and calculate; the "Motif" tab, send, the threshold, calculate.
const QStringList wholeTour { "tabMW", "btnSeqLoader", "optBDRetrieve", "AllGrid", "AllGrid", "AllGrid", "AllGrid",
    "btnSeqUpLoad", "btnCloseLoad", "btnSeqDnLoad", "btnExec", "btnSeqViewer", "lstNameSequences", "btnCloseView",
    "btnSeqDnLoad", "btnExec", "tabMotif", "btnSeqDnLoad", "edtFreqThreshold", "btnExec" };

} // namespace

TEST_F(QuickStartTourTest, RunsToCongratulationsLoadingTheDefaultGroupIntoBothWindows)
{
    // What the molecular-weight window shows while the tour goes on (the motif tab closes it at the end).
    QStringList mwResults;
    int nestedStarts = 0;
    bool previewOff = false;
    FUi->OnPointerMove = [&](const QPoint&) {
        previewOff = previewOff || !FMain->KeyPreview();
        // The menu item chosen again while the tour runs starts no second tour.
        if (nestedStarts++ == 0)
            FMain->QuickStart();
        if (auto* mw = Active<TmWin_MW>())
            if (!mw->ResultText().isEmpty() && (mwResults.isEmpty() || mwResults.last() != mw->ResultText()))
                mwResults << mw->ResultText();
    };
    ASSERT_FALSE(FMain->KeyPreview());
    StartTour();

    const QStringList boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("Introduction/") + introduction);
    EXPECT_EQ(boxes[1], congratulations);
    EXPECT_FALSE(previewOff) << "key preview is on while the tour runs";
    EXPECT_FALSE(FMain->KeyPreview()) << "key preview is put back";
    EXPECT_FALSE(TmWin_FuncXChildTemplate::TourEscape());

    EXPECT_EQ(FPresses->Names(), wholeTour);
    for (int i = 0; i < FPresses->Presses.size(); ++i) {
        const PressRecord& press = FPresses->Presses[i];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(i).arg(press.Name).toStdString());
        EXPECT_EQ(press.Global, press.Pointer) << "the click lands where the pointer rests";
        if (!press.RowOfAList) {
            EXPECT_EQ(press.Global, press.Centre) << "buttons are clicked in their centre";
        }
        // The first row of the group is clicked alone; the three after it join the selection with Ctrl.
        const bool ctrl = i > 0 && press.Name == QLatin1String("AllGrid")
            && FPresses->Presses[i - 1].Name == QLatin1String("AllGrid");
        EXPECT_EQ(press.Modifiers, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    QPoint previous(0, 0);
    for (const QPoint& move : FUi->PointerMoves) {
        ASSERT_LE(std::abs(move.x() - previous.x()), TmQuickStartTour::GlideStep);
        ASSERT_LE(std::abs(move.y() - previous.y()), TmQuickStartTour::GlideStep);
        previous = move;
    }
    EXPECT_TRUE(FUi->Pauses.contains(TmQuickStartTour::GlideInterval));

    // The first four rows of the group as its grid lists them (by name) were loaded; the molecular-weight
    // window calculated the last one (Leu-Enkephalin, C28H37N5O7, 555.62) and then the first
    // (Angiotensin II, C50H71N13O12, 1046.19).
    TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
    ASSERT_EQ(pane->LoadedSequenceCount(), 4);
    QStringList loaded;
    for (int i = 1; i <= 4; ++i)
        loaded << pane->GetSequence(i).Name;
    EXPECT_EQ(loaded, (QStringList { "Angiotensin II", "Boc-Lys(Z)-OH", "Bradykinin", "Leu-Enkephalin" }));
    ASSERT_EQ(mwResults.size(), 2) << mwResults.join(u'|').toStdString();
    EXPECT_NEAR(mwResults[0].trimmed().toDouble(), 555.62, 0.05);
    EXPECT_NEAR(mwResults[1].trimmed().toDouble(), 1046.19, 0.05);
    EXPECT_FALSE(FMain->IsSeqLoaderOn());

    // The motif window got all four and threshold 2, and its one run opened a result window with motifs.
    TmWin_Motif* motif = nullptr;
    for (TmWin_FuncXChildTemplate* window : FMain->FunctionWindows())
        if (auto* m = qobject_cast<TmWin_Motif*>(window))
            motif = m;
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->OutputCount(), 1);
    EXPECT_EQ(motif->findChild<QLineEdit*>(QStringLiteral("edtFreqThreshold"))->text(), QStringLiteral("2"));
    auto* result = Active<TmWin_MotifResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_GT(result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"))->topLevelItemCount(), 0);
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("Total :4 Sequence(s) Loaded."));
    for (TmWin_FuncXChildTemplate* window : FMain->FunctionWindows())
        EXPECT_EQ(qobject_cast<TmWin_MW*>(window), nullptr) << "the motif tab closed M W";

    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("quick_start_tour_end"), FDir);
}

TEST_F(QuickStartTourTest, StartsAfreshClosingTabWindowsAndClearingTheWorkList)
{
    FMain->SequenceLoaderPane()->AddSequence(QStringLiteral("left over"), QStringLiteral("AGK"));
    const QPointer<TmWin_FuncXChildTemplate> oldMotif = FMain->SwitchToFuncX(Quillon::Logic::TnFuncIndex::FNC_Motif);
    // The tour starts with the loader pane open: the "M W" tab closes it.
    FMain->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View);
    StartTour();
    EXPECT_EQ(BoxTexts().last(), congratulations);
    EXPECT_EQ(FPresses->Names(), wholeTour);
    TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
    ASSERT_EQ(pane->LoadedSequenceCount(), 4);
    EXPECT_EQ(pane->GetSequence(1).Name, QStringLiteral("Angiotensin II"));
    EXPECT_TRUE(oldMotif.isNull()) << "the motif window open before the tour was closed";
    EXPECT_NE(Active<TmWin_MotifResult>(), nullptr);
}

TEST_F(QuickStartTourTest, WithoutTheDefaultGroupTheSecondGroupIsTakenAndAOneRowGroupStillRunsThrough)
{
    FPresses.reset();
    delete FMain;
    FMain = nullptr;
    {
        Quillon::Database::TmAESeq store(DataDir() + QStringLiteral("/SeqGroups"));
        ASSERT_TRUE(QFile::remove(store.SeqGroupFilePathName(QStringLiteral("Default"))));
        store.NewSeqGroup(QStringLiteral("Alpha"));
        store.NewSeqGroup(QStringLiteral("Beta"));
        store.LoadSeqGroup(QStringLiteral("Beta"));
        const int row = store.tblSequence.AppendRow();
        store.tblSequence.SetText(row, 0, QStringLiteral("only"));
        store.tblSequence.SetText(row, 1, QStringLiteral("H-Ala-Gly-OH"));
        store.tblSequence.SetChangeMark(1);
        store.SaveSeqGroup();
    }
    NewMainWindow();
    StartTour();

    // One row: it goes up through the entry pad; the motif scan then wants a second sequence.
    TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
    ASSERT_EQ(pane->LoadedSequenceCount(), 1);
    EXPECT_EQ(pane->GetSequence(1).Name, QStringLiteral("only"));
    const QStringList boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 3) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Input Error/"))) << boxes[1].toStdString();
    EXPECT_EQ(boxes[2], congratulations);
    EXPECT_EQ(FPresses->Names().count(QStringLiteral("AllGrid")), 1);
}

TEST_F(QuickStartTourTest, EscEndsTheTourBeforeItsNextStepWithoutTheFinalBox)
{
    struct Case
    {
        const char* Name;
        // When Esc is pressed (checked at every move of the pointer), and on which control.
        std::function<QWidget*(TmWin_MDI&)> EscTarget;
        // How many of the tour's clicks ran: all of the step Esc was pressed in, none after it.
        qsizetype Clicks;
    };
    const Case cases[] = {
        { "main window, during the loading",
            [](TmWin_MDI& main) -> QWidget* {
                return main.IsSeqLoaderOn() ? main.findChild<QWidget*>(QStringLiteral("escEater")) : nullptr;
            },
            9 },
        { "loader pane, during the loading",
            [](TmWin_MDI& main) -> QWidget* {
                return main.IsSeqLoaderOn()
                    ? main.SequenceLoaderPane()->findChild<QTableView*>(QStringLiteral("AllGrid"))
                    : nullptr;
            },
            9 },
        { "molecular-weight window, after its first result",
            [](TmWin_MDI& main) -> QWidget* {
                auto* mw = qobject_cast<TmWin_MW*>(main.ActiveFunctionWindow());
                return mw && !mw->ResultText().isEmpty() ? mw->findChild<QWidget*>(QStringLiteral("grdResidues"))
                                                         : nullptr;
            },
            16 },
        // The motif step runs to its end; only the closing box is left out.
        { "motif window, before its run",
            [](TmWin_MDI& main) -> QWidget* {
                auto* motif = qobject_cast<TmWin_Motif*>(main.ActiveFunctionWindow());
                return motif ? motif->findChild<QLineEdit*>(QStringLiteral("edtFreqThreshold")) : nullptr;
            },
            20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NewMainWindow();
        new EscEater(FMain->statusBar());
        // Esc pressed in the introduction box is not yet the tour's: the flag is cleared after it.
        TmWin_FuncXChildTemplate::SetTourEscape(true);

        bool pressed = false;
        FUi->OnPointerMove = [&](const QPoint&) {
            if (pressed)
                return;
            if (QWidget* target = c.EscTarget(*FMain)) {
                pressed = true;
                QTest::keyClick(target, Qt::Key_Escape);
                EXPECT_TRUE(TmWin_FuncXChildTemplate::TourEscape());
            }
        };
        StartTour();
        FUi->OnPointerMove = nullptr;

        EXPECT_TRUE(pressed);
        EXPECT_FALSE(BoxTexts().contains(congratulations)) << BoxTexts().join(u'\n').toStdString();
        EXPECT_EQ(BoxTexts().first(), QStringLiteral("Introduction/") + introduction);
        EXPECT_FALSE(FMain->KeyPreview()) << "key preview is put back when the tour ends early too";
        EXPECT_EQ(FPresses->Names(), wholeTour.mid(0, c.Clicks));
        TmWin_FuncXChildTemplate::SetTourEscape(false);
    }
}

TEST_F(QuickStartTourTest, ThePointerGlidesInAStraightLineAndRestsOnTheTarget)
{
    struct Case
    {
        const char* Name;
        QPoint From;
        QPoint To;
        int Moves;
    };
    const Case cases[] = {
        { "already there", { 40, 40 }, { 40, 40 }, 0 },
        { "close: one hop", { 40, 40 }, { 45, 36 }, 1 },
        { "just beyond a step", { 0, 0 }, { 6, 0 }, 2 },
        { "diagonal, backwards", { 200, 300 }, { 100, 250 }, 20 },
        { "one axis only", { 10, 500 }, { 10, 12 }, 98 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FUi->Pointer = c.From;
        FUi->PointerMoves.clear();
        FUi->Pauses.clear();
        TmQuickStartTour::GlidePointer(c.To);
        EXPECT_EQ(FUi->PointerMoves.size(), c.Moves);
        EXPECT_EQ(FUi->Pointer, c.To);
        QPoint previous = c.From;
        for (const QPoint& move : FUi->PointerMoves) {
            EXPECT_LE(std::abs(move.x() - previous.x()), TmQuickStartTour::GlideStep);
            EXPECT_LE(std::abs(move.y() - previous.y()), TmQuickStartTour::GlideStep);
            // Never past the target on either axis.
            EXPECT_LE(std::abs(c.To.x() - move.x()), std::abs(c.To.x() - previous.x()));
            EXPECT_LE(std::abs(c.To.y() - move.y()), std::abs(c.To.y() - previous.y()));
            previous = move;
        }
        // A pause of 10 ms between two steps, none after the final rest.
        EXPECT_EQ(FUi->Pauses.size(), std::max(0, c.Moves - 1));
    }
}
