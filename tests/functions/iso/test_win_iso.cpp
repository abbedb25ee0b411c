/*
 * GUI tests of the isotopic profile window, driven through the function-window fixture. Each test
 * fills the element and isotope grids, or loads a sequence, and clicks Execute. It then checks
 * three things: the spectrum windows the run opened, the message boxes the fixture recorded, and
 * the window's own output counter. An accepted run adds one numbered spectrum window. A refused,
 * empty or stopped run adds none and leaves the inputs editable. Screenshots are saved into the
 * fixture's folder along the way.
 */
#include "charts/Win_MSSpectra.h"
#include "functions/iso/Win_Iso.h"
#include "shell/CTL_MSMode.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include "Progress.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

// Fixture that opens the isotope function window before each test and finds its element grid,
// isotope grid and Execute button by object name.
class WinIsoTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_Iso>(TnFuncIndex::FNC_Iso);
        // An ASSERT in SetUp ends the test before its body runs, so the bodies use the two grids
        // without null checks.
        ASSERT_NE(FWindow, nullptr);
        FElements = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdEntry_Elements"));
        FIsotopes = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdEntry_Isotopes"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        ASSERT_NE(FElements, nullptr);
        ASSERT_NE(FIsotopes, nullptr);
    }

    TmWin_Iso* FWindow = nullptr;
    TmStringGrid* FElements = nullptr;
    TmStringGrid* FIsotopes = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinIsoTest, CarbonOpensANumberedSpectrumWindowPerRun)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Isotopic Profile"));
    EXPECT_EQ(FElements->Cells(1, 0), QStringLiteral("Symbol"));
    EXPECT_EQ(FIsotopes->Cells(2, 0), QStringLiteral("Definition"));
    EXPECT_EQ(
        FWindow->findChild<QComboBox*>(QStringLiteral("cboPercentFreqThresh"))->currentText(), QStringLiteral("0.001"));
    // While no calculation runs, the Stop button stays hidden.
    EXPECT_TRUE(FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"))->isHidden());
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("iso-main"), FDir);

    // One carbon, no frequency cut-off and a fine resolution, so both peaks of each cluster
    // survive and print with four decimals.
    Type(FElements, 1, 1, QStringLiteral("C"));
    Type(FElements, 2, 1, QStringLiteral("1"));
    SetCombo("cboPercentFreqThresh", QStringLiteral("0"));
    SetCombo("cboResolution", QStringLiteral("0.0001"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // The streamed message is built only when the assertion fails, so front() is reached only when
    // the list holds a box.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    ASSERT_EQ(Spectra().size(), 1);
    TmWin_MSSpectra* first = Spectra().front();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Isotopic Profile 1"));
    // The six rows are three pairs, each split 98.89 to 1.11, matching the two occurrences the
    // summary reports.
    EXPECT_EQ(ListedRows(first),
        (QStringList {
            "5.0079 98.89", "5.3424 1.11", "7.0079 98.89", "7.5096 1.11", "13.0079 98.89", "14.0113 1.11" }));
    EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("XMinEdit"))->text(), QStringLiteral("-5"));
    EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("XMaxEdit"))->text(), QStringLiteral("24"));
    EXPECT_EQ(first->findChild<QPlainTextEdit*>(QStringLiteral("memMSSummary"))->toPlainText(),
        QStringLiteral("    2 occurrences with weighted average formula weight 12.0111"));

    // Running again with unchanged inputs must open a second window, not reuse the first.
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 2) << "every run opens one more window";
    EXPECT_EQ(FWindow->OutputCount(), 2);
    QStringList titles;
    for (TmWin_MSSpectra* spectrum : Spectra())
        titles << spectrum->windowTitle();
    // The title is searched for rather than taken by position, because the order of Spectra() is
    // not relied on.
    EXPECT_TRUE(titles.contains(QStringLiteral("Isotopic Profile 2")));
}

TEST_F(WinIsoTest, ASequenceFillsTheElementRowsAndDrawsItsProfile)
{
    // Only the sequence text matters here; the empty first argument is passed as is.
    FWindow->SeqDnLoad(QString(), QStringLiteral("DRVYIHPF"));
    QStringList rows;
    // Rows 1 to 4 are read as symbol plus count, giving the composition the sequence produced, in
    // the order C, H, N, O.
    for (int row = 1; row <= 4; ++row)
        rows << FElements->Cells(1, row) + FElements->Cells(2, row);
    EXPECT_EQ(rows, (QStringList { "C50", "H71", "N13", "O12" }));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 1);
    TmWin_MSSpectra* spectrum = Spectra().front();
    const QStringList listed = ListedRows(spectrum);
    // The whole list is joined into the failure message, so a missing peak shows what was listed
    // instead.
    EXPECT_TRUE(listed.contains(QStringLiteral("1046.5 52.42"))) << listed.join(u'|').toStdString();
    // Zoom on the charge-1 cluster, as a chemist would look at it.
    spectrum->findChild<QLineEdit*>(QStringLiteral("XMinEdit"))->setText(QStringLiteral("1044"));
    spectrum->findChild<QLineEdit*>(QStringLiteral("XMaxEdit"))->setText(QStringLiteral("1054"));
    QTest::mouseClick(spectrum->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("iso-angiotensin"), FDir);

    // Ubiquitin, from its formula.
    FWindow->btnClearClick();
    // The grid was cleared just before, so the ubiquitin formula does not mix with rows the
    // sequence left behind; each pair is a symbol and its count, typed into rows 1 to 5.
    const char* ubiquitin[][2] = { { "C", "378" }, { "H", "630" }, { "N", "105" }, { "O", "118" }, { "S", "1" } };
    for (int i = 0; i < 5; ++i) {
        Type(FElements, 1, i + 1, QLatin1String(ubiquitin[i][0]));
        Type(FElements, 2, i + 1, QLatin1String(ubiquitin[i][1]));
    }
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 2);
    // Only the second run's window, whose title ends in 2, is zoomed and checked for at least 15
    // listed rows.
    for (TmWin_MSSpectra* s : Spectra())
        if (s->windowTitle().endsWith(u'2')) {
            s->findChild<QLineEdit*>(QStringLiteral("XMinEdit"))->setText(QStringLiteral("8558"));
            s->findChild<QLineEdit*>(QStringLiteral("XMaxEdit"))->setText(QStringLiteral("8580"));
            QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
            EXPECT_GE(ListedRows(s).size(), 15);
        }
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("iso-ubiquitin"), FDir);
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("iso-window"), FDir);
}

TEST_F(WinIsoTest, BadInputIsReportedAndOpensNothing)
{
    // Carbon with count 0, plus an isotope row for C whose definition the window refuses; one
    // Input Error box naming row 1 is expected.
    Type(FElements, 1, 1, QStringLiteral("C"));
    Type(FElements, 2, 1, QStringLiteral("0"));
    Type(FIsotopes, 0, 1, QStringLiteral("C"));
    Type(FIsotopes, 1, 1, QStringLiteral("1"));
    Type(FIsotopes, 2, 1, QStringLiteral("[C13]13,0:100%;"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    auto& boxes = (*FBoxes)->Boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("Row 1 Symbol C Definition is not valid")));
    EXPECT_TRUE(Spectra().isEmpty());
    // After the error the grids must stay enabled, so the user can correct the input.
    EXPECT_TRUE(FElements->isEnabled()) << "the window stays usable";

    // Sampling that keeps nothing warns and opens nothing.
    boxes.clear();
    // The recorded boxes were just emptied, so the checks below count only this run's boxes.
    FWindow->btnClearClick();
    Type(FElements, 1, 1, QStringLiteral("C"));
    Type(FElements, 2, 1, QStringLiteral("60"));
    // The radio button is clicked at (6, 6) inside it rather than at its centre.
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optMonteCarlo")), Qt::LeftButton, {}, QPoint(6, 6));
    SetCombo("cboRNDSampleCount", QStringLiteral("100"));
    // With 100 samples and a 90 percent threshold, the test expects no sampled composition to
    // pass, so a warning appears instead of a window.
    SetCombo("cboPercentFreqThresh", QStringLiteral("90"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(boxes[0].Text, QStringLiteral("No random samples collected fit pre-set freqency threshold."));
    EXPECT_TRUE(Spectra().isEmpty());
    EXPECT_EQ(FWindow->OutputCount(), 0);
}

TEST_F(WinIsoTest, AStoppedRunOpensNothingAndKeepsTheInputs)
{
    FWindow->SeqDnLoad(QString(), QStringLiteral("DRVYIHPF"));
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optMonteCarlo")), Qt::LeftButton, {}, QPoint(6, 6));
    // A million samples keep the run busy long enough for the timer below to fire during it.
    SetCombo("cboRNDSampleCount", QStringLiteral("1000000"));
    // "&Stop" is pressed while the sampling lets events through, and the question answered yes.
    auto* stop = FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"));
    bool stopShown = false;
    (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbYes };
    // The queued mbYes answers the confirmation question. The lambda runs only once events are
    // processed, which first happens inside the run started by the click below. It records whether
    // Stop was visible at that moment and then presses it.
    QTimer::singleShot(0, [stop, &stopShown] {
        stopShown = !stop->isHidden();
        stop->click();
    });
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(Spectra().isEmpty());
    EXPECT_EQ(FWindow->OutputCount(), 0);
    // One press must ask exactly one question; a second box would mean the stop path asked twice.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1) << "one press, one question";
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet()) << "the flag is cleared for the next run";
    // The sequence's C50 row is still in the grid after the stop, and the buttons below are usable
    // again.
    EXPECT_EQ(FElements->Cells(1, 1) + FElements->Cells(2, 1), QStringLiteral("C50"));
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_FALSE(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"))->isHidden());
}
