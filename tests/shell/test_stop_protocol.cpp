/*
 * Checks the calculation protocol that TmWin_FuncXChildTemplate gives a function window.
 * RunCalculation disables the entry and Exec, shows Stop and hides Clear for the length of the
 * run. A Stop click asks for confirmation, and only Yes ends the loop. Closing the main window
 * during a run is refused, an exception of either kind ends in an Error box, and the rest of the
 * main window is held except the Windows menu, then restored. TmLoopWindow is registered as the
 * class for FNC_Iso, so SwitchToFuncX builds it. Its loop calls the test's hooks from inside the
 * running calculation, and replies to message boxes come from the fixture's queued Answers.
 */
#include "Progress.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Corvane::TmMsgDlgBtn;
using Quillon::Logic::TnFuncIndex;

namespace {

// A function window whose calculation is a long loop with a Stop button, as the engines run.
class TmLoopWindow : public TmWin_FuncXChildTemplate
{
public:
    // Entry, Exec, Clear and Stop are children of this window; the tests read their enabled and
    // visible states directly.
    explicit TmLoopWindow(QWidget* parent)
        : TmWin_FuncXChildTemplate(parent)
        , Entry(new QLineEdit(this))
        , Exec(new QPushButton(QStringLiteral("&Exec"), this))
        , Clear(new QPushButton(QStringLiteral("&Clear"), this))
        , Stop(new QPushButton(QStringLiteral("&Stop"), this))
    {
        // Handing the three buttons to the template is what lets it show Stop and hide Clear
        // around a run, as BusyDuringRun records.
        SetCalculationButtons(Exec, Clear, Stop);
        // Every check placed right after a QTest click on Exec relies on the whole run, Stop
        // prompts included, finishing inside that click.
        connect(Exec, &QPushButton::clicked, this, [this] { RunCalculation([this] { Loop(); }); });
    }

    void Loop()
    {
        // The progress range matches the loop bound of one million steps.
        Corvane::LmProgress::InitProgress(QStringLiteral("Looping ..."), 0, 1000000);
        Corvane::TmProgressStepper stepper;
        // Steps counts completed iterations, and stepper.Step() returning false ends the loop
        // early. Example: Yes is answered at step 200, ++Steps makes it 201, then Step() returns
        // false, so the loop stops with Steps at 201.
        for (Steps = 0; Steps < 1000000 && stepper.Step(); ++Steps) {
            if (Steps == 100) {
                // The state is sampled at step 100 from inside the run: the entry and Exec are
                // disabled, Stop is visible and Clear is hidden.
                BusyDuringRun = !Entry->isEnabled() && !Exec->isEnabled() && Stop->isVisible() && Clear->isHidden();
                OnStep100();
            }
            if (Steps == 200)
                OnStep200();
        }
        Corvane::LmProgress::ShowProgress(-1);
        // The exception comes only after the loop, so a failing run still completes all million
        // steps, as the error test expects.
        if (Fail)
            throw Corvane::Exception(QStringLiteral("The loop failed."));
        // A standard-library exception, used to check that errors of other kinds reach the same
        // Error box and restore the window.
        if (FailOutsideOurErrors)
            throw std::out_of_range("index out of range");
    }

    // The hooks default to no-ops so each test sets only the ones it needs; they run while the
    // calculation is active.
    std::function<void()> OnStep100 = [] {};
    std::function<void()> OnStep200 = [] {};
    QLineEdit* Entry;
    QPushButton* Exec;
    QPushButton* Clear;
    QPushButton* Stop;
    // Public so tests can read how far the loop got; zero means Loop never ran.
    int Steps = 0;
    bool BusyDuringRun = false;
    bool Fail = false;
    bool FailOutsideOurErrors = false;
};

class StopProtocolTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        FMain = new TmWin_MDI;
        // The factory is registered before the window is shown and before SwitchToFuncX, so the
        // static_cast below sees a TmLoopWindow.
        FMain->FuncXItemList().SetFuncClass(
            TnFuncIndex::FNC_Iso, [](QWidget* parent) { return new TmLoopWindow(parent); });
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
        // SwitchToFuncX creates the FNC_Iso window through the factory registered above.
        FWindow = static_cast<TmLoopWindow*>(FMain->SwitchToFuncX(TnFuncIndex::FNC_Iso));
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    TmWin_MDI* FMain = nullptr;
    TmLoopWindow* FWindow = nullptr;
};

} // namespace

TEST_F(StopProtocolTest, StopAsksFirstAndOnlyYesStops)
{
    (*FBoxes)->Answers = { TmMsgDlgBtn::mbNo, TmMsgDlgBtn::mbYes };
    // Both hooks click Stop. The first prompt is answered No, so the loop goes on; the second is
    // answered Yes.
    FWindow->OnStep100 = [this] { QTest::mouseClick(FWindow->Stop, Qt::LeftButton); };
    FWindow->OnStep200 = [this] { QTest::mouseClick(FWindow->Stop, Qt::LeftButton); };
    QTest::mouseClick(FWindow->Exec, Qt::LeftButton);

    ASSERT_EQ((*FBoxes)->Boxes.size(), 2);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Confirmation"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    // 201 means the first Stop (No) did not end the run and the second (Yes) ended it right after
    // step 200.
    EXPECT_EQ(FWindow->Steps, 201) << "No lets it run on; Yes ends it at the next step";
    EXPECT_TRUE(FWindow->BusyDuringRun);
    EXPECT_TRUE(FWindow->Entry->isEnabled());
    EXPECT_TRUE(FWindow->Exec->isEnabled());
    EXPECT_TRUE(FWindow->Stop->isHidden());
    EXPECT_FALSE(FWindow->Clear->isHidden());
    // The stop flag is cleared once the run ends, so it does not outlive the run.
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
    EXPECT_FALSE(FMain->findChild<QProgressBar*>(QStringLiteral("pbrProgress"))->isVisible());
}

TEST_F(StopProtocolTest, ClosingWhileItRunsAsksItToStopAndStaysOpen)
{
    (*FBoxes)->Answers = { TmMsgDlgBtn::mbYes };
    bool closed = true;
    // close() is tried from inside the run at step 100, and its return value records whether the
    // window accepted it.
    FWindow->OnStep100 = [&] { closed = FMain->close(); };
    QTest::mouseClick(FWindow->Exec, Qt::LeftButton);
    EXPECT_FALSE(closed);
    EXPECT_EQ((*FBoxes)->Boxes.size(), 1);
    // One confirmation box was answered Yes, and the loop ended right after step 100.
    EXPECT_EQ(FWindow->Steps, 101);
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_TRUE(FMain->close()) << "once the calculation has ended the window closes";
}

TEST_F(StopProtocolTest, AnErrorIsShownAndTheWindowComesBack)
{
    // With Fail set, the loop runs to the end and then throws.
    FWindow->Fail = true;
    QTest::mouseClick(FWindow->Exec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("The loop failed."));
    EXPECT_TRUE(FWindow->Exec->isEnabled());
    EXPECT_EQ(FWindow->Steps, 1000000);
}

TEST_F(StopProtocolTest, WhileItRunsNothingElseCanStartSwitchOrEditAndStopStillWorks)
{
    // Opening the database function gives line edits whose enabled state is checked during the
    // run.
    FMain->SwitchToFuncX(TnFuncIndex::FNC_DB);
    QWidget* db = FMain->findChild<QWidget*>(QStringLiteral("TmWin_DB"));
    ASSERT_NE(db, nullptr);
    // A second loop window is shown as a result window created by FNC_Iso. Showing FWindow again
    // afterwards makes FWindow the active window.
    auto* result = new TmLoopWindow(nullptr);
    result->mCreatorFuncIndex = TnFuncIndex::FNC_Iso;
    FMain->ShowResultWindow(result);
    FMain->ShowResultWindow(FWindow);
    ASSERT_EQ(FMain->ActiveFunctionWindow(), FWindow);

    // Collects the name of everything that can still be used; an empty list means the run holds
    // all of it. The Windows menu is left out because it is expected to stay enabled.
    const auto everythingElseHeld = [&] {
        QStringList live;
        if (FMain->TabSet()->isEnabled())
            live << "tabs";
        if (FMain->ModuleAction(QStringLiteral("mnuFuncMW"))->isEnabled())
            live << "Modules item";
        for (QAction* menu : FMain->menuBar()->actions())
            if (menu->isEnabled() && menu->isVisible() && menu->text() != QStringLiteral("&Windows"))
                live << menu->text();
        for (const char* button : { "btnDatabase", "btnCopy", "btn123", "btnSeqLoader" })
            if (FMain->findChild<QToolButton*>(QLatin1String(button))->isEnabled())
                live << button;
        for (QLineEdit* edit : db->findChildren<QLineEdit*>())
            if (edit->isEnabled())
                live << "database entry " + edit->objectName();
        if (result->Exec->isEnabled())
            live << "the other window's Exec";
        return live;
    };

    QStringList liveDuringRun;
    bool secondRan = false;
    bool secondAccepted = true;
    bool windowsMenuLive = false;
    (*FBoxes)->Answers = { TmMsgDlgBtn::mbYes };
    FWindow->OnStep100 = [&] {
        liveDuringRun = everythingElseHeld();
        // A run started through the events the loop lets in is refused, in the other window as in this one.
        QTest::mouseClick(result->Exec, Qt::LeftButton);
        secondAccepted
            = result->RunCalculation([&] { secondRan = true; }) || FWindow->RunCalculation([&] { secondRan = true; });
        for (QAction* menu : FMain->menuBar()->actions())
            if (menu->text() == QStringLiteral("&Windows"))
                windowsMenuLive = menu->isEnabled();
        // Stop is answered Yes, ending the run after step 100.
        QTest::mouseClick(FWindow->Stop, Qt::LeftButton);
    };
    // A menu item that is off before the run must stay off after it.
    QAction* quickStart = FMain->findChild<QAction*>(QStringLiteral("mnuQuickStart"));
    ASSERT_NE(quickStart, nullptr);
    // Disabled before the run, so the test can tell restoring each item's previous state apart
    // from enabling everything.
    quickStart->setEnabled(false);
    QTest::mouseClick(FWindow->Exec, Qt::LeftButton);

    EXPECT_EQ(liveDuringRun, QStringList()) << "still usable while the calculation ran";
    EXPECT_FALSE(secondAccepted);
    EXPECT_FALSE(secondRan);
    // The refused click on the other window's Exec never reached its Loop.
    EXPECT_EQ(result->Steps, 0);
    EXPECT_TRUE(windowsMenuLive) << "arranging windows stays possible";
    EXPECT_EQ(FWindow->Steps, 101) << "Stop still ends the run";
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());

    // Everything comes back.
    EXPECT_TRUE(FMain->TabSet()->isEnabled());
    EXPECT_TRUE(FMain->ModuleAction(QStringLiteral("mnuFuncMW"))->isEnabled());
    EXPECT_TRUE(FMain->findChild<QToolButton*>(QStringLiteral("btnDatabase"))->isEnabled());
    EXPECT_TRUE(result->Exec->isEnabled());
    for (QLineEdit* edit : db->findChildren<QLineEdit*>())
        EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
    EXPECT_FALSE(quickStart->isEnabled()) << "what was disabled before stays disabled";
}

TEST_F(StopProtocolTest, AnyErrorOfTheCalculationIsShownAndTheWindowComesBack)
{
    FWindow->FailOutsideOurErrors = true;
    QTest::mouseClick(FWindow->Exec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("index out of range"));
    EXPECT_TRUE(FWindow->Exec->isEnabled());
    EXPECT_TRUE(FWindow->Entry->isEnabled());
    // After the exception, no calculation counts as running.
    EXPECT_FALSE(TmWin_FuncXChildTemplate::IsCalculationRunning());
    EXPECT_TRUE(FMain->TabSet()->isEnabled());
}
