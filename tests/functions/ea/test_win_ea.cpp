/*
 * Drives the Elemental Analysis window through its widgets the way a user would. Tests type
 * element symbols and counts into the entry grid and measured percentages into the experimental
 * table, toggle the scan checkbox, and press Exec, Stop, Clear, Copy and Print. The fixture opens
 * a fresh window for each test and finds its child widgets by object name. Each test then checks
 * the memo text, the experimental grid, the scan caption colour and the message boxes the fixture
 * records. A scan needs named experimental columns, which a theoretical run fills in or the user
 * types by hand.
 */
#include "functions/ea/Win_EA.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include "Progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

// Expected memo text for glycine, C2H5N1O2: the formula with two decimals and as integers, the FW
// padded to a fixed width, and each element's weight percent. The four percentages add up to
// 100.001. The match is exact, so the spacing and the trailing "; " matter.
const QString glycineBlock = QStringLiteral("C2.00H5.00N1.00O2.00 Or C2H5N1O2\nFW:      75.07\n"
                                            "Percent: C32.001%; H6.714%; N18.659%; O42.627%; ");

// Opens a fresh Elemental Analysis window for each test and caches pointers to the widgets the
// tests drive, each looked up by object name.
class WinEATest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_EA>(TnFuncIndex::FNC_EA);
        ASSERT_NE(FWindow, nullptr);
        FElements = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdEntry_Elements"));
        FExp = FWindow->findChild<QTableWidget*>(QStringLiteral("grdExpComposition"));
        FScanMode = FWindow->findChild<QCheckBox*>(QStringLiteral("chkScanMode"));
        FResult = FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memResult"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        // A widget renamed in the window makes this assertion fail before any test body runs.
        ASSERT_TRUE(FElements && FExp && FScanMode && FResult && FExec);
    }

    void TypeFormula(const QList<std::pair<const char*, const char*>>& elements)
    {
        // Row 0 of the entry grid holds the headers (column 1 reads "Symbol"), so elements start
        // at row 1, and Type takes the column first. For { "C", "2" }, the symbol goes to column 1
        // of row 1 and the count to column 2.
        int row = 1;
        for (const auto& [symbol, count] : elements) {
            Type(FElements, 1, row, QLatin1String(symbol));
            Type(FElements, 2, row++, QLatin1String(count));
        }
    }

    /** Types into the experimental grid: row 0 the names, row 1 the percentages, column 1 the first. */
    void TypeExp(int col, int row, const QString& text)
    {
        FExp->setFocus();
        // Callers count columns from 1, as in the entry grid, while QTableWidget counts from 0, so
        // column 1 is table column 0.
        FExp->setCurrentCell(row, col - 1);
        // Each key goes to whichever widget has focus at that moment rather than to the table, so
        // once a cell editor takes focus, the remaining characters land in it.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        // Return commits the edit, and processEvents lets the commit reach the item before the
        // next call reads or types.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    QString ExpCell(int col, int row) const
    {
        // A cell that was never written has no item and reads as an empty string.
        const QTableWidgetItem* item = FExp->item(row, col - 1);
        return item ? item->text() : QString();
    }

    void SetEdit(const char* name, const QString& text)
    {
        auto* edit = FWindow->findChild<QLineEdit*>(QLatin1String(name));
        edit->setFocus();
        // Selecting first makes the typed text replace the old value, so edtAggregate's "2"
        // becomes "1000" and not "21000".
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QColor CaptionColour() const { return FScanMode->palette().color(QPalette::WindowText); }

    TmWin_EA* FWindow = nullptr;
    TmStringGrid* FElements = nullptr;
    QTableWidget* FExp = nullptr;
    QCheckBox* FScanMode = nullptr;
    QPlainTextEdit* FResult = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinEATest, TheoreticalModePreparesTheExperimentalGridThenTheScanFindsTheFormula)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Elemental Analysis"));
    EXPECT_EQ(FElements->Cells(1, 0), QStringLiteral("Symbol"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboThreshold"))->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtAggregate"))->text(), QStringLiteral("2"));
    EXPECT_EQ(CaptionColour(), QColor(0x80, 0x80, 0x00)) << "olive while the scan is off";

    TypeFormula({ { "C", "2" }, { "H", "5" }, { "N", "1" }, { "O", "2" } });
    QTest::mouseClick(FExec, Qt::LeftButton);
    // The streamed message is evaluated only when the assertion fails, so front() is reached only
    // on a non-empty list.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    EXPECT_EQ(FResult->toPlainText(), glycineBlock + u'\n');
    QStringList names;
    // The theoretical run copies the element symbols into row 0 of the experimental grid and
    // appends an Ash column whose percentage starts at 0.
    for (int col = 1; col <= 5; ++col)
        names << ExpCell(col, 0);
    EXPECT_EQ(names, (QStringList { "C", "H", "N", "O", "Ash" }));
    EXPECT_EQ(ExpCell(5, 1), QStringLiteral("0"));

    // The user types the measured percentages beside the names and turns the scan on.
    const char* measured[] = { "32.00", "6.71", "18.66", "42.63" };
    for (int col = 1; col <= 4; ++col)
        TypeExp(col, 1, QLatin1String(measured[col - 1]));
    // Clicked at x = 6, near the left edge, rather than at the widget's centre, where QTest clicks
    // by default.
    QTest::mouseClick(FScanMode, Qt::LeftButton, {}, QPoint(6, FScanMode->height() / 2));
    ASSERT_TRUE(FScanMode->isChecked());
    EXPECT_EQ(CaptionColour(), QColor(0x00, 0x80, 0x80)) << "teal while scanning";
    SetCombo("cboThreshold", QStringLiteral("0.3"));
    SetEdit("edtFormulaWeight", QStringLiteral("75"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    // Each Dif is the theoretical percentage minus the measured one: C 32.001 − 32.00 = 0.001, H
    // 6.714 − 6.71 = 0.004, N 18.659 − 18.66 = −0.001, O 42.627 − 42.63 = −0.003.
    EXPECT_EQ(FResult->toPlainText(), glycineBlock + QStringLiteral("\nDif: C0.001%; H0.004%; N-0.001%; O-0.003%; \n"));
    EXPECT_EQ(FResult->textCursor().position(), 0) << "the caret is put at the start";
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("ea-scan"), FDir);

    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    // Copy puts the memo on the clipboard with each newline turned into CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(), FResult->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    // The -layout option keeps the page's line structure, and "-" sends the text to standard
    // output, which is read below.
    pdftotext.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
    // waitForFinished also returns false when pdftotext cannot be started, so a missing tool fails
    // here.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Each line of the memo stays a line on paper.
    EXPECT_TRUE(printed.contains(QStringLiteral("C2.00H5.00N1.00O2.00 Or C2H5N1O2\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Dif: C0.001%;"))) << printed.toStdString();

    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_FALSE(FScanMode->isChecked());
    EXPECT_TRUE(FResult->toPlainText().isEmpty());
    EXPECT_TRUE(FElements->Cells(1, 1).isEmpty());
    EXPECT_EQ(FElements->Cells(0, 1), QStringLiteral("1")) << "row numbers stay";
    EXPECT_TRUE(ExpCell(1, 0).isEmpty());
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtFormulaWeight"))->text(), QStringLiteral("0"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboThreshold"))->currentText(), QStringLiteral("0.3"));
}

TEST_F(WinEATest, ASequenceFillsTheElementRows)
{
    // Two glycines of C2H5NO2 each give C4H10N2O4, and the one bond removes H2O, leaving C4H8N2O3
    // in rows 1 to 4.
    FWindow->SeqDnLoad(QString(), QStringLiteral("GG"));
    QStringList rows;
    for (int row = 1; row <= 4; ++row)
        rows << FElements->Cells(1, row) + FElements->Cells(2, row);
    EXPECT_EQ(rows, (QStringList { "C4", "H8", "N2", "O3" })) << "the peptide bond takes one water";
    // Loading a sequence also writes the parse summary to the main window's status panels 0 and 1.
    EXPECT_EQ(FMain->StatusText(0), QStringLiteral("Parsing Info"));
    EXPECT_EQ(FMain->StatusText(1), QStringLiteral("Amide Bridge Count = 0, Disulfide Bridge Count = 0"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // 4 × 12.011 + 8 × 1.00794 + 2 × 14.00674 + 3 × 15.9994 = 132.11940
    EXPECT_TRUE(FResult->toPlainText().startsWith(QStringLiteral("C4.00H8.00N2.00O3.00 Or C4H8N2O3\nFW:     132.12")))
        << FResult->toPlainText().toStdString();
}

TEST_F(WinEATest, ALongFormulaAddsExperimentalColumns)
{
    TypeFormula({ { "C", "10" }, { "H", "12" }, { "N", "2" }, { "O", "3" }, { "S", "1" }, { "P", "1" }, { "Na", "1" },
        { "K", "1" }, { "Cl", "1" } });
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    // Exec gives the experimental grid one column per element in entry order plus Ash, so Cl, the
    // ninth element, lands in column 9.
    EXPECT_EQ(FExp->columnCount(), 10) << "nine elements and the ash";
    EXPECT_EQ(ExpCell(9, 0), QStringLiteral("Cl"));
    EXPECT_EQ(ExpCell(10, 0), QStringLiteral("Ash"));
    EXPECT_EQ(ExpCell(10, 1), QStringLiteral("0"));
}

TEST_F(WinEATest, BadInputIsReportedAndTheWindowStaysUsable)
{
    TypeFormula({ { "Xx", "1" }, { "C", "2" } });
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Row 1 Name: Xx is not in Element database.")));
    // A refused input writes nothing to the memo and leaves the entry grid enabled for another
    // try.
    EXPECT_TRUE(FResult->toPlainText().isEmpty());
    EXPECT_TRUE(FElements->isEnabled());

    // Scan mode without a named experimental column is turned off.
    (*FBoxes)->Boxes.clear();
    // Replacing Xx with H makes the formula valid. The next failure therefore comes from scan
    // mode: no experimental percentage was ever typed, so their sum is 0.
    Type(FElements, 1, 1, QStringLiteral("H"));
    FScanMode->setChecked(true);
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_FALSE(FScanMode->isChecked());
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Sum of element percentages must be larger than 0.")));
}

TEST_F(WinEATest, AStoppedScanShowsWhatItFound)
{
    TypeFormula({ { "C", "2" }, { "H", "5" }, { "N", "1" }, { "O", "2" } });
    const char* measured[][2] = { { "C", "32.00" }, { "H", "6.71" }, { "N", "18.66" }, { "O", "42.63" } };
    for (int col = 1; col <= 4; ++col) {
        // No theoretical run has filled row 0 here, so the names are typed by hand.
        TypeExp(col, 0, QLatin1String(measured[col - 1][0]));
        TypeExp(col, 1, QLatin1String(measured[col - 1][1]));
    }
    FScanMode->setChecked(true);
    SetEdit("edtAggregate", QStringLiteral("1000"));
    SetCombo("cboThreshold", QStringLiteral("0.3"));
    auto* stop = FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"));
    // busy records, from inside the running scan, that Stop is shown, Exec is disabled and the
    // window reports a stoppable process. The queued answer Yes confirms the box that Stop raises.
    bool busy = false;
    (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbYes };
    // Stop is pressed once glycine's double (x = 2) has been passed.
    QTimer::singleShot(300, [&] {
        busy = !stop->isHidden() && !FExec->isEnabled() && FWindow->HasStoppableProcess();
        stop->click();
    });
    // mouseClick returns only after the scan ends. The 300 ms timer fires during the scan, so Stop
    // is clicked only if the scan keeps processing events.
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_TRUE(busy);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    // The memo keeps the glycine block found before Stop. The stop flag is cleared afterwards, so
    // a later run does not start stopped.
    EXPECT_TRUE(FResult->toPlainText().startsWith(glycineBlock)) << FResult->toPlainText().toStdString();
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_TRUE(stop->isHidden());
}
