/*
 * Drives the AAA window through the function-window fixture. SetUp opens the window and finds the
 * two input grids, the result grid and the Exec button by object name. Tests type into cells,
 * click controls and read the grids back. The toolbar buttons for copy, print and the 3/1-letter
 * code switch are found on FMain. Message boxes are collected in FBoxes, and printing writes a PDF
 * to FUi->PdfPath.
 */
#include "functions/aaa/Win_AAA.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

class WinAAATest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_AAA>(TnFuncIndex::FNC_AAA);
        ASSERT_NE(FWindow, nullptr);
        FOptimized = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdToBeOptimized"));
        FNotOptimized = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdNotToBeOptimized"));
        FResult = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdResult"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        ASSERT_TRUE(FOptimized && FNotOptimized && FResult && FExec);
    }

    // Columns 1–3 hold name, count and peak; column 0 holds the row number, as the empty grid's
    // "1|||" shows.
    void TypeRow(TmStringGrid* grid, int row, const char* name, const char* count, const char* peak)
    {
        Type(grid, 1, row, QLatin1String(name));
        Type(grid, 2, row, QLatin1String(count));
        Type(grid, 3, row, QLatin1String(peak));
    }

    // Stops at RowCount, so asking for rows past the end returns fewer strings instead of reading
    // out of range.
    static QStringList Rows(const TmStringGrid* grid, int iFrom, int iCount)
    {
        QStringList rows;
        for (int row = iFrom; row < iFrom + iCount && row < grid->RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid->ColCount(); ++col)
                cells << grid->Cells(col, row);
            rows << cells.join(u'|');
        }
        return rows;
    }

    TmWin_AAA* FWindow = nullptr;
    TmStringGrid* FOptimized = nullptr;
    TmStringGrid* FNotOptimized = nullptr;
    TmStringGrid* FResult = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinAAATest, FittedAndReportedRowsFillTheResultGrid)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Amino Acid Analysis"));
    EXPECT_EQ(Rows(FOptimized, 0, 2), (QStringList { "|Name|Count|Peak HT/Area", "1|||" }));
    EXPECT_EQ(Rows(FResult, 0, 1), QStringList { "Name|Calc.|Exp.|Error%" });
    // Least difference is the default method.
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optMinimalDifferenceCount"))->isChecked());

    TypeRow(FOptimized, 1, "A", "2", "4");
    TypeRow(FOptimized, 2, "G", "3", "6");
    TypeRow(FNotOptimized, 1, "W", "1", "10");
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optLeastSquare")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // An empty box list means the run passed validation; otherwise the first box's text is
    // printed.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    // Two fitted rows, one excluded row and the header make four.
    EXPECT_EQ(FResult->RowCount(), 4) << "one row per residue and the header";
    EXPECT_EQ(Rows(FResult, 1, 3),
        (QStringList { "A|2|    2.00|      0.00", "G|3|    3.00|      0.00", "W*|1|    5.00|    400.00" }));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("aaa-result"), FDir);

    // The copied text matches the grid, with tab-separated cells and CRLF line ends.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("Name\tCalc.\tExp.\tError%\r\nA\t2\t    2.00\t      0.00\r\nG\t3\t    3.00\t      0.00\r\n"
                       "W*\t1\t    5.00\t    400.00\r\n"));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    // Needs pdftotext on the path; the PDF text is awaited for up to 30 seconds.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* text : { "Error%", "W*", "400.00" })
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();

    // Clear empties both input grids and the result but leaves the chosen method.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_EQ(Rows(FOptimized, 1, 1), QStringList { "1|||" });
    EXPECT_EQ(Rows(FNotOptimized, 1, 1), QStringList { "1|||" });
    EXPECT_TRUE(FResult->Cells(0, 1).isEmpty());
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optLeastSquare"))->isChecked()) << "the method stays";
}

// A first good run fills the result, so the test can check that a failed run removes it.
TEST_F(WinAAATest, BadInputEmptiesTheResultAndIsReported)
{
    TypeRow(FOptimized, 1, "A", "2", "4");
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(FResult->Cells(0, 1), QStringLiteral("A"));

    // Blanking the only name leaves no residue to optimise, while the excluded grid still has a
    // row.
    FOptimized->SetCells(1, 1, QString());
    TypeRow(FNotOptimized, 1, "G", "1", "3");
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text,
        QStringLiteral("Section: General\r\nAt least one residue (To Be Optimized) should be entered.\r\n\r\n"));
    // After the error the result grid is sized to 101 + 101 − 1 = 201 rows, one header and one row
    // per input row, with every cell empty.
    EXPECT_EQ(FResult->RowCount(), FOptimized->RowCount() + FNotOptimized->RowCount() - 1);
    EXPECT_TRUE(FResult->Cells(0, 1).isEmpty()) << "the last result is gone";
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_TRUE(FOptimized->isEnabled());
}

// Both grids start with 101 rows, a header and 100 numbered rows. Selecting near the bottom adds
// numbered rows, and the numbers continue the sequence.
TEST_F(WinAAATest, SelectingALowRowAddsRows)
{
    ASSERT_EQ(FNotOptimized->RowCount(), 101);
    FNotOptimized->setCurrentCell(89, 1); // row 90 of the grid
    EXPECT_EQ(FNotOptimized->RowCount(), 106);
    EXPECT_EQ(FNotOptimized->Cells(0, 105), QStringLiteral("105"));
    FNotOptimized->setCurrentCell(80, 1);
    EXPECT_EQ(FNotOptimized->RowCount(), 106) << "15 empty rows are already below";
    EXPECT_EQ(FOptimized->RowCount(), 101) << "only the selected grid grows";
}

// SeqDnLoad counts each residue of the sequence once per occurrence and lists them in order of
// first appearance, with the peak left empty. btn321 switches the names to one-letter codes and
// btn123 switches them back.
TEST_F(WinAAATest, ASequenceFillsTheResiduesAndTheCodeToggles)
{
    FWindow->SeqDnLoad(QString(), QStringLiteral("H-Ala-Gly-Gly-Lys-NH2"));
    EXPECT_EQ(Rows(FOptimized, 1, 4), (QStringList { "1|Ala|1|", "2|Gly|2|", "3|Lys|1|", "4|||" }))
        << "groups are left out";
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn321")), Qt::LeftButton);
    EXPECT_EQ(Rows(FOptimized, 1, 3), (QStringList { "1|A|1|", "2|G|2|", "3|K|1|" }));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn123")), Qt::LeftButton);
    EXPECT_EQ(Rows(FOptimized, 1, 3), (QStringList { "1|Ala|1|", "2|Gly|2|", "3|Lys|1|" }));
}
