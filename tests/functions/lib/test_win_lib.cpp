/*
 * GUI tests of the combinatorial library window, driven through the function-window fixture.
 * Inputs enter through the fixed-residue grid, the random-site grid whose column 0 holds each
 * row's repeat count, the bridge check boxes and the method controls. Execute validates them, runs
 * the calculation and opens one numbered spectrum window per accepted run. The tests read results
 * back from those windows' listed rows and summary. They also check that refused or stopped runs
 * open nothing, record their message boxes and leave the window usable. Sequences sent from the
 * entry line, and the letter-code toggles, rewrite the grids in place.
 */
#include "Random.h"
#include "charts/Win_MSSpectra.h"
#include "functions/lib/Win_Lib.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

// Masses of the free amino acids in the built-in database, and the water lost per peptide bond.
constexpr double Gly = 75.067;
constexpr double Ala = 89.0938;
constexpr double Water = 18.01528;

// Fixture that opens the library window before each test and finds its two grids and Execute
// button by object name. Its helpers type inputs and read spectra back.
class WinLibTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_Lib>(TnFuncIndex::FNC_Lib);
        ASSERT_NE(FWindow, nullptr);
        FFixed = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdFixEntry"));
        FRandom = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdRandomEntry"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        ASSERT_NE(FFixed, nullptr);
        ASSERT_NE(FRandom, nullptr);
        ASSERT_NE(FExec, nullptr);
    }

    /** Types a random row: its "Times" cell, then its variants from column 1. */
    void TypeRandomRow(int row, const QString& times, const QStringList& variants)
    {
        // Column 0 holds the repeat count and variants start at column 1, so variant i goes to
        // column i + 1.
        Type(FRandom, 0, row, times);
        for (int i = 0; i < variants.size(); ++i)
            Type(FRandom, i + 1, row, variants[i]);
    }

    void TickBridge(const char* check, const char* edit, const QString& count)
    {
        // The check box is clicked near its top-left corner, then the count is typed into the
        // paired line edit.
        QTest::mouseClick(FWindow->findChild<QCheckBox*>(QLatin1String(check)), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::keyClicks(FWindow->findChild<QLineEdit*>(QLatin1String(edit)), count);
    }

    /** The spectrum window opened last (the one with the highest number). */
    TmWin_MSSpectra* LastSpectrum() const
    {
        // Compares the number after the last space of each title, so "Combinatorial Library 2"
        // wins whatever order Spectra() returns. Returns null when no spectrum is open.
        TmWin_MSSpectra* last = nullptr;
        for (TmWin_MSSpectra* spectrum : Spectra())
            if (!last
                || spectrum->windowTitle().section(u' ', -1).toInt() > last->windowTitle().section(u' ', -1).toInt())
                last = spectrum;
        return last;
    }

    static QString Summary(TmWin_MSSpectra* spectrum)
    {
        return spectrum->findChild<QPlainTextEdit*>(QStringLiteral("memMSSummary"))->toPlainText();
    }

    /** The m/z of the three charge-1 peaks: the highest three of the ascending list. */
    static QList<double> ChargeOneMasses(TmWin_MSSpectra* spectrum)
    {
        QList<double> masses;
        const QStringList rows = ListedRows(spectrum);
        // With nine rows this reads indices 6 to 8. std::max keeps the start at 0 when fewer than
        // three rows exist. The m/z is the text before the first space.
        for (qsizetype i = std::max<qsizetype>(0, rows.size() - 3); i < rows.size(); ++i)
            masses << rows[i].section(u' ', 0, 0).toDouble();
        return masses;
    }

    QStringList FixedRows(int count) const
    {
        QStringList rows;
        // An empty row reads as a single space.
        for (int row = 1; row <= count; ++row)
            rows << FFixed->Cells(1, row) + u' ' + FFixed->Cells(2, row);
        return rows;
    }

    TmWin_Lib* FWindow = nullptr;
    TmStringGrid* FFixed = nullptr;
    TmStringGrid* FRandom = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinLibTest, OpensWithItsControlsAndDefaults)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Combinatorial Library"));
    // Both grids count a header row; the fixed grid numbers its entry rows in column 0, up to 99.
    EXPECT_EQ(FFixed->RowCount(), 100);
    EXPECT_EQ(FFixed->ColCount(), 3);
    EXPECT_EQ(FFixed->Cells(1, 0), QStringLiteral("Name"));
    EXPECT_EQ(FFixed->Cells(2, 0), QStringLiteral("Count"));
    EXPECT_EQ(FFixed->Cells(0, 99), QStringLiteral("99"));
    EXPECT_EQ(FRandom->ColCount(), 100);
    // The random grid has 99 site columns after the Times column and 100 entry rows below its
    // header.
    EXPECT_EQ(FRandom->RowCount(), 101);
    EXPECT_EQ(FRandom->Cells(0, 0), QStringLiteral("Times"));
    EXPECT_EQ(FRandom->Cells(1, 0), QStringLiteral("1"));
    EXPECT_EQ(FRandom->Cells(99, 0), QStringLiteral("99"));
    auto* samples = FWindow->findChild<QComboBox*>(QStringLiteral("cboRNDSampleCount"));
    EXPECT_EQ(samples->currentText(), QStringLiteral("10000"));
    EXPECT_EQ(samples->count(), 9);
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optCombinatorial"))->isChecked());
    EXPECT_TRUE(FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"))->isHidden());
    EXPECT_FALSE(FWindow->HasStoppableProcess());
    for (const char* name : { "chkAmideBridge", "edtAmideBridgeCount", "chkDisulfideBridge", "edtDisulfideBridgeCount",
             "cboResolution", "optPosMode", "optNegMode", "optMonteCarlo", "pnlMethods", "btnClear" })
        EXPECT_NE(FWindow->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The 100-column grid scrolls: its last site can be reached and is as wide as the others.
    EXPECT_EQ(FRandom->ColWidths(99), FRandom->ColWidths(1));
    // Ten columns take less than two viewport widths, so at least five columns are visible at
    // once.
    EXPECT_LT(FRandom->ColWidths(1) * 10, FRandom->viewport()->width() * 2) << "at least five sites show at once";
    EXPECT_GT(FRandom->horizontalScrollBar()->maximum(), 0);
    // Variants are typed one after the other: the space key moves on to the next site.
    FRandom->setFocus();
    // setCurrentCell takes the table's own (row, column). There, row 0 is the first entry row,
    // which Cells calls row 1.
    FRandom->setCurrentCell(0, 1);
    for (const char key : { 'G', ' ', 'A' }) {
        QTest::keyClick(QApplication::focusWidget(), key);
        // Events are processed after each key, so the focus widget looked up for the next key is
        // the current one.
        QApplication::processEvents();
    }
    // Return commits the last editor before the cells are read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(FRandom->Cells(1, 1) + u'|' + FRandom->Cells(2, 1), QStringLiteral("G|A"));
    // The far corner, column 99 of row 100, can still be typed into.
    Type(FRandom, 99, 100, QStringLiteral("Gly"));
    EXPECT_EQ(FRandom->Cells(99, 100), QStringLiteral("Gly"));
}

TEST_F(WinLibTest, ATwoSiteLibraryGivesItsThreeCompositionsWeighted121)
{
    TypeRandomRow(1, QStringLiteral("2"), { QStringLiteral("G"), QStringLiteral("A") });
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    ASSERT_EQ(Spectra().size(), 1);
    TmWin_MSSpectra* spectrum = Spectra().front();
    EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Combinatorial Library 1"));
    // 2G, 1A1G and 2A plus a proton, at the default resolution of 0.1.
    const QStringList rows = ListedRows(spectrum);
    // Each expected row is m/z and weight, for example 2G plus a proton at 133.1 with weight 1.
    for (const char* row : { "133.1 1", "147.2 2", "161.2 1" })
        EXPECT_TRUE(rows.contains(QLatin1String(row))) << row << " in " << rows.join(u'|').toStdString();
    EXPECT_EQ(rows.size(), 9) << "three compositions at charges 1, 2 and 3";
    // The weighted average is (1 x 132.11872 + 2 x 146.14552 + 1 x 160.17232) / 4.
    EXPECT_EQ(Summary(spectrum),
        QStringLiteral("    Actual 3 occurrences out of total 4 with weighted average formula weight 146.1"));

    // The compositions behind a peak are named with the variants in name order.
    auto* list = spectrum->findChild<TmStringGrid*>(QStringLiteral("grdRatioMarkFreqIndex"));
    // Cells counts the header as row 0 while item() does not, hence item(row - 1, 0) for the same
    // line. The row is scrolled into view before its centre is clicked.
    for (int row = 1; row < list->RowCount(); ++row)
        if (list->Cells(0, row) == QLatin1String("147.2")) {
            QTableWidgetItem* item = list->item(row - 1, 0);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        }
    // Clicking a peak puts its compositions, with their charge, into SeqEdit.
    EXPECT_TRUE(
        spectrum->findChild<QLineEdit*>(QStringLiteral("SeqEdit"))->text().contains(QStringLiteral("Z/1: 1A1G;")));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("lib-spectrum"), FDir);

    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 2) << "every run opens one more window";
    EXPECT_EQ(FWindow->OutputCount(), 2);
    // LastSpectrum is used because the order of the two windows is not relied on.
    EXPECT_EQ(LastSpectrum()->windowTitle(), QStringLiteral("Combinatorial Library 2"));
}

TEST_F(WinLibTest, FixedResiduesAndBridgesShiftEveryMass)
{
    // A resolution of 0.0001 keeps the masses precise enough for the 2e-4 comparisons below.
    SetCombo("cboResolution", QStringLiteral("0.0001"));
    TypeRandomRow(1, QStringLiteral("2"), { QStringLiteral("G"), QStringLiteral("A") });
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 1);
    const QList<double> plain = ChargeOneMasses(LastSpectrum());
    ASSERT_EQ(plain.size(), 3);
    // Worked: 132.11872 + 1.00794 = 133.12666 for 2G plus a proton.
    EXPECT_NEAR(plain[0], 2 * Gly - Water + 1.00794, 1e-4);

    struct Case
    {
        const char* name;
        std::function<void()> enter;
        double shift;
    };
    // Each case enters one extra input and gives the shift expected on all three charge-1 masses.
    const Case cases[] = {
        { "a fixed G adds a residue and a peptide bond",
            [this] {
                Type(FFixed, 1, 1, QStringLiteral("G"));
                Type(FFixed, 2, 1, QStringLiteral("1"));
            },
            Gly - Water },
        { "an amide bridge loses a water", [this] { TickBridge("chkAmideBridge", "edtAmideBridgeCount", "1"); },
            -Water },
        { "a disulfide bridge loses two hydrogens",
            [this] { TickBridge("chkDisulfideBridge", "edtDisulfideBridgeCount", "1"); }, -2.0159 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Clear, so the inputs of earlier cases do not add up.
        QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
        EXPECT_TRUE(FRandom->Cells(0, 1).isEmpty()) << "Clear empties the random rows";
        TypeRandomRow(1, QStringLiteral("2"), { QStringLiteral("G"), QStringLiteral("A") });
        c.enter();
        QTest::mouseClick(FExec, Qt::LeftButton);
        ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
        const QList<double> shifted = ChargeOneMasses(LastSpectrum());
        ASSERT_EQ(shifted.size(), 3);
        // Shifts are compared peak by peak, lowest with lowest, against the plain run.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(shifted[i] - plain[i], c.shift, 2e-4);
    }
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("lib-window"), FDir);
}

TEST_F(WinLibTest, ASequenceFillsTheFixedRowsAndTicksItsBridge)
{
    // The test expects the residues to land in the fixed grid with their counts, and the bracketed
    // Cys pair to tick the disulfide bridge with count 1.
    FMain->EntryLine()->SetText(QStringLiteral("[Cys-Gly-Cys]-Ala-Val"));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    // Cys occurs twice, so it takes one row with count 2; row 5 stays empty.
    EXPECT_EQ(FixedRows(5), (QStringList { "Cys 2", "Gly 1", "Ala 1", "Val 1", " " }));
    EXPECT_TRUE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkDisulfideBridge"))->isChecked());
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtDisulfideBridgeCount"))->text(), QStringLiteral("1"));
    EXPECT_FALSE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge"))->isChecked());
    EXPECT_EQ(FFixed->Cells(0, 3), QStringLiteral("3")) << "row numbers survive the clearing";
    EXPECT_TRUE(Spectra().isEmpty()) << "sending does not calculate";

    // A second sequence replaces the first, bridges included.
    TypeRandomRow(1, QStringLiteral("1"), { QStringLiteral("G") });
    // Sending again clears the fixed rows, the bridge and the random rows before filling.
    FWindow->SeqDnLoad(QString(), QStringLiteral("Ala-Gly"));
    EXPECT_EQ(FixedRows(3), (QStringList { "Ala 1", "Gly 1", " " }));
    EXPECT_FALSE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkDisulfideBridge"))->isChecked());
    EXPECT_TRUE(FRandom->Cells(0, 1).isEmpty());

    // More distinct residues than the grid has rows (names the table need not know): it grows and
    // numbers its new rows.
    QStringList tokens;
    // Five first letters times 24 second letters give 120 distinct names, more than the 99 entry
    // rows.
    for (char first = 'a'; first <= 'e'; ++first)
        for (char second = 'a'; second <= 'x'; ++second)
            tokens << QStringLiteral("X") + QLatin1Char(first) + QLatin1Char(second);
    ASSERT_GT(tokens.size(), 110);
    FWindow->SeqDnLoad(QString(), tokens.join(u'-'));
    // One row per token, plus the header.
    EXPECT_EQ(FFixed->RowCount(), tokens.size() + 1);
    const int last = static_cast<int>(tokens.size());
    EXPECT_EQ(FFixed->Cells(0, last) + u' ' + FFixed->Cells(1, last) + u' ' + FFixed->Cells(2, last),
        QString::number(last) + u' ' + tokens.last() + QStringLiteral(" 1"));
}

TEST_F(WinLibTest, ToggleCodeBaseConvertsFixedNamesAndVariantCells)
{
    Type(FFixed, 1, 1, QStringLiteral("Ala"));
    Type(FFixed, 1, 2, QStringLiteral("Boc"));
    TypeRandomRow(1, QStringLiteral("1"), { QStringLiteral("Gly"), QStringLiteral("Lys") });
    TypeRandomRow(3, QStringLiteral("2"), { QStringLiteral("Hyp"), QStringLiteral("W") });
    // The 3-to-1 button shortens Ala, Gly and Lys, leaves Boc and Hyp as typed, and leaves the
    // one-letter W alone.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn321")), Qt::LeftButton);
    EXPECT_EQ(FFixed->Cells(1, 1), QStringLiteral("A"));
    EXPECT_EQ(FFixed->Cells(1, 2), QStringLiteral("Boc"));
    EXPECT_EQ(FRandom->Cells(1, 1) + FRandom->Cells(2, 1), QStringLiteral("GK"));
    EXPECT_EQ(FRandom->Cells(1, 3) + u'|' + FRandom->Cells(2, 3), QStringLiteral("Hyp|W"));
    EXPECT_EQ(FRandom->Cells(0, 3), QStringLiteral("2")) << "the repeat counts are not names";

    // The 1-to-3 button expands one-letter names back, turning W, which was typed as one letter,
    // into Trp.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn123")), Qt::LeftButton);
    EXPECT_EQ(FFixed->Cells(1, 1), QStringLiteral("Ala"));
    EXPECT_EQ(FRandom->Cells(1, 1) + FRandom->Cells(2, 1), QStringLiteral("GlyLys"));
    EXPECT_EQ(FRandom->Cells(1, 3) + u'|' + FRandom->Cells(2, 3), QStringLiteral("Hyp|Trp"));
    EXPECT_EQ(FRandom->Cells(0, 1), QStringLiteral("1"));
    // Empty cells stay empty through both conversions.
    EXPECT_TRUE(FRandom->Cells(3, 1).isEmpty());
}

TEST_F(WinLibTest, BadInputIsReportedAndOpensNothing)
{
    // Xyz is unknown, so one Input Error box appears and no window opens.
    TypeRandomRow(1, QStringLiteral("2"), { QStringLiteral("G"), QStringLiteral("Xyz") });
    QTest::mouseClick(FExec, Qt::LeftButton);
    auto& boxes = (*FBoxes)->Boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("Row 1 Xyz is not in Amino Acid or Fragment database.")))
        << boxes[0].Text.toStdString();
    EXPECT_TRUE(Spectra().isEmpty());
    EXPECT_EQ(FWindow->OutputCount(), 0);
    EXPECT_TRUE(FRandom->isEnabled()) << "the window stays usable";
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_FALSE(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"))->isHidden());

    // A row without a repeat count is ignored, so nothing random is left.
    boxes.clear();
    // Clear first. Then variants without a Times cell are typed: that row is skipped, so the box
    // reports that no random variants were entered, though the fixed count x is bad too.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    for (int col = 1; col <= 2; ++col)
        Type(FRandom, col, 1, QStringLiteral("G"));
    Type(FFixed, 1, 1, QStringLiteral("Gly"));
    Type(FFixed, 2, 1, QStringLiteral("x"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("No Random Variants are entered.")))
        << boxes[0].Text.toStdString();
    EXPECT_TRUE(Spectra().isEmpty());

    // A ticked bridge without its count, and a fixed count that is no number.
    boxes.clear();
    // Giving the row a repeat count makes it valid; the ticked amide bridge with an empty count
    // must then be reported.
    Type(FRandom, 0, 1, QStringLiteral("1"));
    QTest::mouseClick(
        FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("Amide Bridge Count"))) << boxes[0].Text.toStdString();
    EXPECT_TRUE(Spectra().isEmpty());
}

TEST_F(WinLibTest, MonteCarloDrawsAsManySamplesAsAsked)
{
    TypeRandomRow(1, QStringLiteral("3"), { QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("V") });
    TypeRandomRow(2, QStringLiteral("1"), { QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("L") });
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optMonteCarlo")), Qt::LeftButton, {}, QPoint(6, 6));
    // Typed, 2500 stays 2500: the list must not complete it to its item 25000.
    SetCombo("cboRNDSampleCount", QStringLiteral("2500"));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("lib-inputs"), FDir);
    // A fixed seed keeps the sampling reproducible.
    Corvane::LmRandom::SetSeed(20261213);
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    ASSERT_EQ(Spectra().size(), 1);
    const QString summary = Summary(Spectra().front());
    // Only the total is checked, which must equal the typed sample count.
    EXPECT_TRUE(
        summary.contains(QStringLiteral(" occurrences out of total 2500 with weighted average formula weight ")))
        << summary.toStdString();

    // A sample count that is no positive number is refused.
    SetCombo("cboRNDSampleCount", QStringLiteral("-5"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Sample Count")))
        << (*FBoxes)->Boxes[0].Text.toStdString();
    // The refused run leaves the number of spectrum windows at one.
    EXPECT_EQ(Spectra().size(), 1);
}

TEST_F(WinLibTest, StopEndsALongRunWithoutAResult)
{
    // A large sampled library runs long enough to be stopped from the Stop button it shows meanwhile.
    QStringList variants;
    for (const char* name : { "G", "A", "V", "L", "I", "S", "T", "F", "Y", "W" })
        variants << QLatin1String(name);
    // Sixty sites over ten variants, sampled 5000000 times, keep the run going long enough to be
    // interrupted.
    TypeRandomRow(1, QStringLiteral("60"), variants);
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optMonteCarlo")), Qt::LeftButton, {}, QPoint(6, 6));
    SetCombo("cboRNDSampleCount", QStringLiteral("5000000"));
    auto* stop = FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"));
    // Nothing runs before Execute, so there is no stoppable process yet.
    EXPECT_FALSE(FWindow->HasStoppableProcess());
    bool sawRunning = false;
    // The timer is owned by FWindow and fires during the run. It checks that a stoppable process
    // is reported while Execute and the grid are disabled. It then presses Stop twice, answering
    // No and then Yes.
    QTimer::singleShot(50, FWindow, [&] {
        sawRunning = FWindow->HasStoppableProcess() && !FExec->isEnabled() && !FRandom->isEnabled();
        (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbNo, Corvane::TmMsgDlgBtn::mbYes };
        stop->click();
        // After the No, the run goes on and only one question has been asked; the ASSERT leaves
        // only the lambda.
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1) << "one question per press";
        stop->click();
    });
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_TRUE(sawRunning);
    // Two presses, two questions: the second, answered Yes, ends the run.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 2);
    EXPECT_EQ((*FBoxes)->Boxes[1].Text, QStringLiteral("Terminate calculation?"));
    EXPECT_TRUE(Spectra().isEmpty());
    EXPECT_EQ(FWindow->OutputCount(), 0);
    // Afterwards Stop is hidden again and the inputs are re-enabled.
    EXPECT_TRUE(stop->isHidden());
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_TRUE(FRandom->isEnabled());
}
