/*
 * Drives the Molecular Weight child window (TmWin_MW) through widgets looked up by object name,
 * after the fixture opens it inside the main window FMain. Typing into the residue and element
 * grids, the "=" and "CE" buttons, sequences sent from the main window's entry line, and toolbar
 * buttons for copy, print and code conversion are checked against the output label. Message boxes
 * are captured in FBoxes, and the clipboard is read back too. Printing writes a PDF to
 * FUi->PdfPath, which the tests read back with the pdftotext program.
 */
#include "functions/mw/Win_MW.h"
#include "shell/CTL_CyclicBridge.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

class WinMWTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        // The path is set before the window opens, so every print goes to a file in the fixture's
        // directory.
        FUi->PdfPath = FDir.filePath(QStringLiteral("mw.pdf"));
        FWindow = OpenFunction<TmWin_MW>(TnFuncIndex::FNC_MW, QSize());
        ASSERT_NE(FWindow, nullptr);
        // Widgets are found by object name; if one is renamed, the lookup returns null and the
        // tests that use it fail.
        FResidues = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdResidues"));
        FElements = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdElements"));
        FOutput = FWindow->findChild<QLabel*>(QStringLiteral("pnlOutput"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        FClear = FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"));
    }

    void Calculate() { QTest::mouseClick(FExec, Qt::LeftButton); }

    // Row 0 holds the headers, so data starts at row 1. An empty row reads as a single space.
    QStringList Rows(TmStringGrid* grid, int count)
    {
        QStringList rows;
        for (int row = 1; row <= count; ++row)
            rows << grid->Cells(0, row) + u' ' + grid->Cells(1, row);
        return rows;
    }

    TmWin_MW* FWindow = nullptr;
    TmStringGrid* FResidues = nullptr;
    TmStringGrid* FElements = nullptr;
    QLabel* FOutput = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
};

} // namespace

TEST_F(WinMWTest, OpensWithItsCaptionsAndHeaders)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Molecular Weight"));
    EXPECT_EQ(FResidues->RowCount(), 1000);
    EXPECT_EQ(FElements->RowCount(), 100);
    EXPECT_EQ(FResidues->Cells(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(FResidues->Cells(1, 0), QStringLiteral("Count"));
    EXPECT_EQ(FElements->Cells(0, 0), QStringLiteral("Element"));
    EXPECT_EQ(FExec->text(), QStringLiteral("="));
    EXPECT_EQ(FClear->text(), QStringLiteral("CE"));
    EXPECT_TRUE(FOutput->text().isEmpty());
    EXPECT_EQ(FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge"))->text(), QStringLiteral("Amide"));
    EXPECT_EQ(
        FWindow->findChild<QCheckBox*>(QStringLiteral("chkDisulfideBridge"))->text(), QStringLiteral("Disulfide"));
    // Saves a screenshot of the main window into the fixture's directory.
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("mw-window"), FDir);
}

TEST_F(WinMWTest, TypedRowsGiveTheWeightAndSpaceMovesOn)
{
    // Space after the name ends the edit and moves to the count column, as Tab would.
    Type(FResidues, 0, 1, QStringLiteral("Ala"), Qt::Key_Space);
    EXPECT_EQ(FResidues->currentColumn(), 1) << "space moves to the count as Tab would";
    // The focus is now in the count cell, so '1' goes there and Return commits it.
    QTest::keyClick(QApplication::focusWidget(), '1');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Type(FResidues, 0, 2, QStringLiteral("Gly"));
    Type(FResidues, 1, 2, QStringLiteral("1"));
    EXPECT_EQ(Rows(FResidues, 2), (QStringList { "Ala 1", "Gly 1" }));
    Calculate();
    EXPECT_EQ(FOutput->text(), QStringLiteral("  146.1455"));
    // After a calculation the grid and the button stay enabled.
    EXPECT_TRUE(FResidues->isEnabled());
    EXPECT_TRUE(FExec->isEnabled());

    // CE empties both the result label and the grid rows.
    QTest::mouseClick(FClear, Qt::LeftButton);
    EXPECT_TRUE(FOutput->text().isEmpty());
    EXPECT_TRUE(FResidues->Cells(0, 1).isEmpty());
    Type(FElements, 0, 1, QStringLiteral("Na"));
    Type(FElements, 1, 1, QStringLiteral("1"));
    Calculate();
    EXPECT_EQ(FOutput->text(), QStringLiteral("   22.9898"));
}

// Every function window watches the keys of the whole application for the tour's Esc; it used to
// swallow the key, so Esc no longer cancelled an edit in a cell.
TEST_F(WinMWTest, EscCancelsACellEditAndStillEndsTheTour)
{
    FResidues->SetCells(0, 1, QStringLiteral("Ala"));
    // The tour flag is static and shared by every function window, so it is reset here and again
    // at the end.
    TmWin_FuncXChildTemplate::SetTourEscape(false);
    FResidues->setFocus();
    FResidues->setCurrentCell(0, 0);
    // Typing a letter on the selected cell opens its editor with that letter.
    QTest::keyClick(FResidues, 'g');
    // QPointer becomes null if the editor is deleted when it closes.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the key opens the cell's editor";
    QTest::keyClicks(editor, QStringLiteral("ly"));
    EXPECT_EQ(editor->text(), QStringLiteral("gly"));

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(TmWin_FuncXChildTemplate::TourEscape());
    // Waits up to two seconds for the editor to be deleted or hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }, 2000)) << "the editor closes";
    // Moving on would write what an open editor still holds.
    FResidues->setCurrentCell(0, 1);
    EXPECT_EQ(FResidues->Cells(0, 1), QStringLiteral("Ala"));
    TmWin_FuncXChildTemplate::SetTourEscape(false);
}

TEST_F(WinMWTest, InputErrorsComeInOneBoxAndNothingIsComputed)
{
    Type(FResidues, 0, 1, QStringLiteral("Xyz"));
    Type(FResidues, 1, 1, QStringLiteral("99999999999"));
    Type(FElements, 0, 2, QStringLiteral("Qq"));
    Type(FElements, 1, 2, QStringLiteral("1"));
    // Clicking at (6, 6) hits the check box indicator. Checking Amide with no count adds the
    // Bridge section.
    QTest::mouseClick(
        FWindow->findChild<QCheckBox*>(QStringLiteral("chkAmideBridge")), Qt::LeftButton, {}, QPoint(6, 6));
    Calculate();
    // All sections come in one box with CRLF line ends, and each section ends with a blank line.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text,
        QStringLiteral("Section: Residues\r\nRow 1: \"Xyz\" is not in Amino Acid or Fragment database.\r\n"
                       "Row 1 Count: \"99999999999\" Is Not Integer.\r\n\r\n"
                       "Section: Bridge\r\nAmide Bridge Count: \"\" Is Not Integer.\r\n\r\n"
                       "Section: Exceptions\r\nRow 2 Element \"Qq\" is not in Element database.\r\n\r\n"));
    EXPECT_TRUE(FOutput->text().isEmpty());
    EXPECT_TRUE(FResidues->isEnabled()) << "the window stays usable";

    // A space cannot be typed into a name (it moves on), but a pasted name may hold blanks and control
    // characters: the user is told about the name as it stands.
    (*FBoxes)->Boxes.clear();
    QTest::mouseClick(FClear, Qt::LeftButton);
    // SetCells bypasses the editor, so the space and the tab reach the cell; the message keeps the
    // inner blank and drops the trailing tab.
    FResidues->SetCells(0, 1, QStringLiteral("A la\t"));
    FResidues->SetCells(1, 1, QStringLiteral("1"));
    Calculate();
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(
        QStringLiteral("Row 1: \"A la\" is not in Amino Acid or Fragment database.")));
}

TEST_F(WinMWTest, SequenceSentFromTheEntryLineFillsTheRowsAndBridges)
{
    FMain->EntryLine()->SetText(QStringLiteral("[Cys-Ala-Cys]"));
    // The main window's download button sends the entry line text to the active function window.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    EXPECT_EQ(Rows(FResidues, 3), (QStringList { "Cys 2", "Ala 1", " " }));
    auto* disulfide = FWindow->findChild<QCheckBox*>(QStringLiteral("chkDisulfideBridge"));
    EXPECT_TRUE(disulfide->isChecked());
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtDisulfideBridgeCount"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(FOutput->text().isEmpty()) << "sending does not calculate";
    Calculate();
    // 2 x 121.1538 + 89.0938 - 2 x 18.01528 - 2.0159
    EXPECT_EQ(FOutput->text(), QStringLiteral("  293.3549"));

    // Unchecking a bridge clears its count.
    QTest::mouseClick(disulfide, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(FWindow->findChild<QLineEdit*>(QStringLiteral("edtDisulfideBridgeCount"))->text().isEmpty());
}

TEST_F(WinMWTest, UnbalancedSequenceIsReportedAndTheWindowStaysUsable)
{
    // Loads "Ala-Gly" first, so the test can see that a rejected sequence leaves the rows
    // untouched.
    FWindow->SeqDnLoad(QString(), QStringLiteral("Ala-Gly"));
    FMain->EntryLine()->SetText(QStringLiteral("Lys(Boc"));
    // "Lys(Boc" has more opening than closing parentheses and is stopped before sending, with a
    // "Validation Error" box.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Validation Error"));
    EXPECT_EQ(FResidues->Cells(0, 1), QStringLiteral("Ala")) << "nothing was sent";

    // Counts that balance but brackets out of order pass the check and fail in the window.
    (*FBoxes)->Boxes.clear();
    FMain->EntryLine()->SetText(QStringLiteral("Ala)-(Gly"));
    // The counts match, so the sequence is sent, and parsing it in the window raises a plain
    // "Error" box.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Unbalanced enclosing character count: Ala)-(Gly"));
    Type(FResidues, 0, 1, QStringLiteral("Gly"));
    Type(FResidues, 1, 1, QStringLiteral("1"));
    Calculate();
    // A lone Gly gives 75.0670, so the window still calculates after the error.
    EXPECT_EQ(FOutput->text(), QStringLiteral("   75.0670"));
}

TEST_F(WinMWTest, CodeTogglesConvertTheResidueNames)
{
    // The first argument is an empty string; the sequence alone fills the rows.
    FWindow->SeqDnLoad(QString(), QStringLiteral("H-Ala-D-Lys-Hyp-OH"));
    EXPECT_EQ(Rows(FResidues, 3), (QStringList { "Ala 1", "D-Lys 1", "Hyp 1" }));
    // Converting to one-letter code turns Ala into A and D-Lys into K, but leaves Hyp as it is.
    // Converting back gives Lys, not D-Lys.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn321")), Qt::LeftButton);
    EXPECT_EQ(Rows(FResidues, 3), (QStringList { "A 1", "K 1", "Hyp 1" }));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn123")), Qt::LeftButton);
    EXPECT_EQ(Rows(FResidues, 3), (QStringList { "Ala 1", "Lys 1", "Hyp 1" }));
}

TEST_F(WinMWTest, CopyAndPrintTheResult)
{
    FWindow->SeqDnLoad(QString(), QStringLiteral("H-Ala-Gly-OH"));
    Calculate();
    // Copy puts the result label's text on the clipboard.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("  146.1455"));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    // The "-" argument makes pdftotext write the extracted text to its standard output; up to 30
    // seconds are allowed.
    pdftotext.start(QStringLiteral("pdftotext"), { FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_TRUE(pdftotext.readAllStandardOutput().contains("The molecular weight is 146.1455"));
}

TEST_F(WinMWTest, LongSequencesAddRows)
{
    QString seq;
    QStringList names;
    // 1 200 distinct tokens: pseudo residues named P0 … P1199 in one-letter code.
    for (int i = 0; i < 1200; ++i) {
        names << QStringLiteral("P%1").arg(i);
        seq += QStringLiteral("<P%1>").arg(i);
    }
    // 1202 tokens need more than the 1000 rows the grid starts with. Row 1200 holds the last
    // bracketed name and row 1201 holds the leading A.
    FWindow->SeqDnLoad(QString(), QStringLiteral("A") + seq);
    EXPECT_GE(FResidues->RowCount(), 1202);
    EXPECT_EQ(FResidues->Cells(0, 1200), QStringLiteral("P1199"));
    EXPECT_EQ(FResidues->Cells(0, 1201), QStringLiteral("A"));
}

TEST_F(WinMWTest, MonoisotopicMassAndChargeStatesOnRequest)
{
    auto* mono = FWindow->findChild<QCheckBox*>(QStringLiteral("chkMono"));
    auto* field = FWindow->findChild<QLineEdit*>(QStringLiteral("edtMono"));
    auto* count = FWindow->findChild<QSpinBox*>(QStringLiteral("spnCharges"));
    auto* negative = FWindow->findChild<QCheckBox*>(QStringLiteral("chkNegative"));
    auto* charges = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdCharges"));
    ASSERT_TRUE(mono && field && count && negative && charges);
    // Four charge states are listed by default.
    EXPECT_EQ(count->value(), 4);

    // Off by default: the result and its copy are the average mass alone.
    FWindow->SeqDnLoad(QString(), QStringLiteral("DRVYIHPF"));
    Calculate();
    EXPECT_TRUE(field->text().isEmpty());
    // With the box unchecked, CopyText is just the average mass shown in the label.
    EXPECT_EQ(FWindow->CopyText(), FOutput->text());

    // Checking the box fills the field and the charge grid right away, without pressing "=". The
    // grid has 5 rows, a header and z = 1 to 4.
    mono->setChecked(true);
    EXPECT_EQ(field->text(), QStringLiteral("1045.5344"));
    EXPECT_EQ(charges->Cells(1, 0), QStringLiteral("[M+zH]z+"));
    EXPECT_EQ(charges->RowCount(), 5);
    EXPECT_EQ(charges->Cells(1, 1), QStringLiteral("1046.5417"));
    EXPECT_EQ(charges->Cells(1, 3), QStringLiteral("349.5187"));

    count->setValue(2);
    negative->setChecked(true);
    // The negative header uses the Unicode minus sign (U+2212). The copied text adds CRLF lines
    // for the monoisotopic mass, the header and each charge, for example 1045.5344 − 1.0073 =
    // 1044.5271 for z = 1.
    EXPECT_EQ(charges->Cells(1, 0), QString::fromUtf8("[M\u2212zH]z\u2212"));
    EXPECT_EQ(FWindow->CopyText(),
        FOutput->text()
            + QString::fromUtf8("\r\nMonoisotopic\t1045.5344\r\nz\t[M\u2212zH]z\u2212\r\n1\t1044.5271\r\n2\t521.7599"));

    // A new sequence keeps the choices; "=" fills the field again.
    FWindow->SeqDnLoad(QString(), QStringLiteral("YGGFL"));
    EXPECT_TRUE(mono->isChecked());
    EXPECT_EQ(count->value(), 2);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    // Sending a new sequence empties the field but keeps the check box, the charge count and the
    // spin box text.
    EXPECT_TRUE(field->text().isEmpty());
    Calculate();
    EXPECT_EQ(field->text(), QStringLiteral("555.2692"));

    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The printed page states the monoisotopic mass when the box is checked.
    EXPECT_TRUE(printed.contains(QStringLiteral("The monoisotopic mass is 555.2692"))) << printed.toStdString();
}
