/*
 * Drives the composition window through its widgets, found by object name. Tests type into the
 * target fields and the entry grid, press Exec and read the result grid. The fixture's FBoxes
 * records each message box and supplies preset answers, so input errors and the stop confirmation
 * are checked without a user. The tests cover defaults, copying and printing from the main
 * window's toolbar, wrapping of long cells, stopping a long Monte Carlo run, sequences sent in,
 * name toggling and the monoisotopic option.
 */
#include "Progress.h"
#include "functions/comp/Win_Comp.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

class WinCompTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        // Every later lookup depends on this window, so the test stops here if it did not open.
        FWindow = OpenFunction<TmWin_Comp>(TnFuncIndex::FNC_Comp);
        ASSERT_NE(FWindow, nullptr);
        // The grids and fields are found by object name, so renaming a widget breaks these tests.
        FEntry = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdEntry"));
        FResult = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdMatchList"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        FTarget = FWindow->findChild<QLineEdit*>(QStringLiteral("edtMW"));
        FThreshold = FWindow->findChild<QLineEdit*>(QStringLiteral("edtThreshold"));
        ASSERT_NE(FEntry, nullptr);
        ASSERT_NE(FResult, nullptr);
        ASSERT_NE(FExec, nullptr);
        ASSERT_NE(FTarget, nullptr);
        ASSERT_NE(FThreshold, nullptr);
    }

    /** Types the target and the block rows (name, min, max), then presses Exec. */
    void Run(const QString& target, const QString& threshold, const QList<QStringList>& blocks)
    {
        // clear and keyClicks type as a user would, so the field receives real key events.
        FTarget->clear();
        QTest::keyClicks(FTarget, target);
        FThreshold->clear();
        QTest::keyClicks(FThreshold, threshold);
        for (int i = 0; i < blocks.size(); ++i)
            for (int col = 0; col < 3; ++col)
                Type(FEntry, col + 1, i + 1, blocks[i][col]);
        QTest::mouseClick(FExec, Qt::LeftButton);
    }

    static QStringList RowOf(const TmStringGrid* grid, int row)
    {
        QStringList cells;
        for (int col = 0; col < grid->ColCount(); ++col)
            cells << grid->Cells(col, row);
        return cells;
    }

    // Skips the header row. Joins MW and composition with '|', in the same form as the logic
    // tests.
    QStringList ResultRows() const
    {
        QStringList rows;
        for (int row = 1; row < FResult->RowCount(); ++row)
            rows << FResult->Cells(0, row) + u'|' + FResult->Cells(1, row);
        return rows;
    }

    TmWin_Comp* FWindow = nullptr;
    TmStringGrid* FEntry = nullptr;
    TmStringGrid* FResult = nullptr;
    QPushButton* FExec = nullptr;
    QLineEdit* FTarget = nullptr;
    QLineEdit* FThreshold = nullptr;
};

} // namespace

TEST_F(WinCompTest, OpensWithItsControlsAndDefaults)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Building Block Composition"));
    EXPECT_TRUE(FTarget->text().isEmpty());
    EXPECT_TRUE(FThreshold->text().isEmpty());
    EXPECT_EQ(FEntry->ColCount(), 4);
    // The header plus 100 numbered block rows.
    EXPECT_EQ(FEntry->RowCount(), 101);
    EXPECT_EQ(RowOf(FEntry, 0), QStringList({ "", "Name", "Min.", "Max." }));
    EXPECT_EQ(FEntry->Cells(0, 100), QStringLiteral("100"));
    EXPECT_TRUE(FEntry->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(FResult->ColCount(), 2);
    EXPECT_EQ(FResult->Cells(0, 0) + u'|' + FResult->Cells(1, 0), QStringLiteral("MW|Composition"));
    EXPECT_TRUE(FResult->wordWrap());
    auto* precision = FWindow->findChild<QComboBox*>(QStringLiteral("cboPrecision"));
    ASSERT_NE(precision, nullptr);
    EXPECT_EQ(precision->currentText(), QStringLiteral("0.1"));
    EXPECT_EQ(precision->count(), 5);
    auto* samples = FWindow->findChild<QComboBox*>(QStringLiteral("cboRNDSampleCount"));
    EXPECT_EQ(samples->currentText(), QStringLiteral("10000"));
    EXPECT_EQ(samples->count(), 13);
    // The sample-count list begins at 1000000, while 10000 is selected.
    EXPECT_EQ(samples->itemText(0), QStringLiteral("1000000"));
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optCombinatorial"))->isChecked());
    EXPECT_TRUE(FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"))->isHidden());
    for (const char* name : { "chkAmideBridge", "edtAmideBridgeCount", "chkDisulfideBridge", "edtDisulfideBridgeCount",
             "optMonteCarlo", "pnlMethods", "btnClear" })
        EXPECT_NE(FWindow->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Block rows are typed one cell after the other: the space key moves on.
    FEntry->setFocus();
    FEntry->setCurrentCell(0, 1);
    for (const char key : { 'G', ' ', '0', ' ', '2' }) {
        // Each key goes to whichever widget holds focus, which may be a cell editor rather than
        // the grid. Events are processed after each key so the editor can move on.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    // Return commits the last cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(RowOf(FEntry, 1).mid(1), QStringList({ "G", "0", "2" }));
}

TEST_F(WinCompTest, ExecListsTheCompositionsAndCopiesAndPrintsThem)
{
    Run(QStringLiteral("160"), QStringLiteral("30"), { { "L", "0", "1" }, { "I", "0", "1" }, { "G", "0", "1" } });
    // No message box may appear; if one did, the failure shows the first box's text.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    EXPECT_EQ(ResultRows(), QStringList({ "131.2|1I; 1L", "188.2|1G1I; 1G1L" }));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("comp-result"), FDir);

    // Copy and Print live on the main window's toolbar, not on the function window.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(
        QApplication::clipboard()->text(), QStringLiteral("MW\tComposition\r\n131.2\t1I; 1L\r\n188.2\t1G1I; 1G1L\r\n"));

    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    // The printout goes to FUi->PdfPath. pdftotext, which must be installed, writes its text with
    // layout kept to standard output ("-").
    pdftotext.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* text : { "MW", "Composition", "131.2", "1G1I; 1G1L" })
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();

    // Three decimals, and nothing to find: the grid says so in one row.
    SetCombo("cboPrecision", QStringLiteral("0.001"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_EQ(ResultRows(), QStringList({ "131.174|1I; 1L", "188.226|1G1I; 1G1L" }));
    // Retyping the same rows over the old ones with target 0 leaves only the empty composition,
    // which is not listed.
    Run(QStringLiteral("0"), QStringLiteral("0.5"), { { "L", "0", "1" }, { "I", "0", "1" }, { "G", "0", "1" } });
    EXPECT_EQ(ResultRows(), QStringList({ "|No match has been found." }));
}

TEST_F(WinCompTest, LongCompositionListsWrapInTheirCell)
{
    QList<QStringList> blocks;
    for (const char* name : { "G", "A", "S", "P", "V", "T" })
        blocks.append({ QLatin1String(name), "0", "4" });
    // Whole masses: every row holds the many compositions that round to it.
    SetCombo("cboPrecision", QStringLiteral("1"));
    Run(QStringLiteral("600"), QStringLiteral("3"), blocks);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    ASSERT_GT(FResult->RowCount(), 2);
    // Finds the data row with the longest composition text, starting from row 1.
    int longest = 1;
    for (int row = 2; row < FResult->RowCount(); ++row)
        if (FResult->Cells(1, row).size() > FResult->Cells(1, longest).size())
            longest = row;
    // The text must be wider than its column, or the row-height check below would prove nothing.
    ASSERT_GT(FResult->fontMetrics().horizontalAdvance(FResult->Cells(1, longest)), FResult->columnWidth(1))
        << "a row that needs wrapping";
    const int single = FResult->verticalHeader()->defaultSectionSize();
    // Row heights settle only after layout, so this waits up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FResult->rowHeight(longest - 1) > single; }, 5000))
        << "its row grows to show every composition";
    // Both columns fit inside the viewport, so the text wraps instead of the grid scrolling
    // sideways.
    EXPECT_LE(FResult->columnWidth(0) + FResult->columnWidth(1), FResult->viewport()->width());
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("comp-wrapped"), FDir);
}

TEST_F(WinCompTest, InputErrorsShowInOneBoxAndLeaveTheWindowUsable)
{
    // An empty target and two faulty block rows give errors in two sections, shown in a single
    // box.
    Run(QString(), QStringLiteral("1"), { { "Xyz", "0", "1" }, { "G", "5", "x" } });
    auto& boxes = (*FBoxes)->Boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Input Error"));
    // Sections appear in the order Target, then Building Blocks, and each ends with an empty CRLF
    // line.
    EXPECT_EQ(boxes[0].Text,
        QStringLiteral("Section: Target\r\nMW: Entry  is not numeric.\r\n\r\n"
                       "Section: Building Blocks\r\nXyz is not in Amino Acid or Fragment database.\r\n"
                       "Row 2 Max: \"x\" Is Not Integer.\r\n\r\n"));
    // The run ends without touching the result grid and leaves every control usable.
    EXPECT_TRUE(ResultRows().isEmpty()) << "no result row";
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_TRUE(FEntry->isEnabled());
    EXPECT_TRUE(FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"))->isHidden());
}

TEST_F(WinCompTest, StopEndsALongScanWithoutAResult)
{
    // A million samples run long enough to be stopped from the Stop button they show meanwhile.
    FTarget->setText(QStringLiteral("1000"));
    FThreshold->setText(QStringLiteral("0.5"));
    for (int i = 0; i < 6; ++i) {
        // Picks one letter of "GASPVT" per row.
        Type(FEntry, 1, i + 1, QString(QLatin1Char("GASPVT"[i])));
        Type(FEntry, 2, i + 1, QStringLiteral("0"));
        Type(FEntry, 3, i + 1, QStringLiteral("9"));
    }
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optMonteCarlo")), Qt::LeftButton, {}, QPoint(6, 6));
    // 100000000 samples keep the run going well past the 50 ms timer below.
    SetCombo("cboRNDSampleCount", QStringLiteral("100000000"));
    auto* stop = FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"));
    auto* clear = FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"));
    bool sawRunning = false;
    // The timer fires while the Exec click is still running, so it sees the running state: Stop
    // shown, Clear hidden, and Exec and the grid disabled. It then presses Stop.
    QTimer::singleShot(50, FWindow, [&] {
        sawRunning = FWindow->HasStoppableProcess() && !stop->isHidden() && clear->isHidden() && !FExec->isEnabled()
            && !FEntry->isEnabled();
        Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("comp-running"), FDir);
        (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbYes };
        stop->click();
    });
    // mouseClick returns only after the run has ended.
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_TRUE(sawRunning);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    EXPECT_TRUE(ResultRows().isEmpty()) << "a stopped scan shows nothing";
    EXPECT_TRUE(stop->isHidden());
    EXPECT_FALSE(clear->isHidden());
    EXPECT_TRUE(FExec->isEnabled());
    // The stop flag is cleared afterwards, so a later run does not start stopped.
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
}

TEST_F(WinCompTest, SentSequencesBecomeBlocksAndTheCodeToggles)
{
    FTarget->setText(QStringLiteral("500"));
    // The sequence [KAE]GG sent as "cyclic" becomes one row per distinct residue, with min 0 and
    // max its count (G twice). It also sets an amide bridge count of 1.
    FWindow->SeqDnLoad(QStringLiteral("cyclic"), QStringLiteral("[KAE]GG"));
    QStringList rows;
    for (int row = 1; row <= 5; ++row)
        rows << RowOf(FEntry, row).join(u' ');
    EXPECT_EQ(rows, QStringList({ "1 K 0 1", "2 A 0 1", "3 E 0 1", "4 G 0 2", "5   " }));
    // Sending a sequence first clears the window's entries, the target included.
    EXPECT_TRUE(FTarget->text().isEmpty()) << "the entries are cleared first";
    EXPECT_TRUE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge"))->isChecked());
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtAmideBridgeCount"))->text(), QStringLiteral("1"));
    EXPECT_FALSE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkDisulfideBridge"))->isChecked());
    EXPECT_EQ(FMain->StatusText(0), QStringLiteral("Parsing Info"));
    EXPECT_EQ(FMain->StatusText(1), QStringLiteral("Amide Bridge Count = 1, Disulfide Bridge Count = 0"));

    // Toggle123 shows the names in three letters, and Toggle321 turns them back into one letter.
    FWindow->Toggle123();
    EXPECT_EQ(FEntry->Cells(1, 1) + u' ' + FEntry->Cells(1, 4), QStringLiteral("Lys Gly"));
    FWindow->Toggle321();
    EXPECT_EQ(FEntry->Cells(1, 1) + u' ' + FEntry->Cells(1, 4), QStringLiteral("K G"));

    // Clear empties the names but keeps the row numbers, and it unchecks the amide bridge.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_TRUE(FEntry->Cells(1, 1).isEmpty());
    EXPECT_EQ(FEntry->Cells(0, 1), QStringLiteral("1"));
    EXPECT_FALSE(FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge"))->isChecked());
}

TEST_F(WinCompTest, MonoisotopicIsAnOptionOffByDefault)
{
    auto* mono = FWindow->findChild<QCheckBox*>(QStringLiteral("chkMono"));
    ASSERT_NE(mono, nullptr);
    EXPECT_FALSE(mono->isChecked());
    // Input() reads the checkbox at the moment it is called, so the change shows at once.
    EXPECT_FALSE(FWindow->Input().Mono);
    mono->setChecked(true);
    EXPECT_TRUE(FWindow->Input().Mono);
}
