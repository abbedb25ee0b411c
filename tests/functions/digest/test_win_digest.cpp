/*
 * Drives the digest MDI window through its real widgets. The fixture opens the window with
 * OpenFunction and finds its children by object name. Run types a sequence, picks a method with
 * the keyboard and clicks Exec, as a user would. Results are read back from the string grid, the
 * selected-row memo, the clipboard and the fixture's list of shown message boxes. The tests cover
 * the starting state, a method copying its pattern, rereading the rules on activation, errors that
 * keep what was typed, and the monoisotopic column.
 */
#include "data/AEDB.h"
#include "functions/digest/Win_Digest.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

class WinDigestTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_Digest>(TnFuncIndex::FNC_Digest);
        // ASSERT inside SetUp ends the test early, so the lookups below never run on a null
        // window.
        ASSERT_NE(FWindow, nullptr);
        FSequence = FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memSequence"));
        FMethod = FWindow->findChild<QComboBox*>(QStringLiteral("cboMethod"));
        FPattern = FWindow->findChild<QLineEdit*>(QStringLiteral("edtPattern"));
        FGrid = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdMWSeq"));
        FSelected = FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memSelected"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        FChromatogram = FWindow->findChild<QPushButton*>(QStringLiteral("btnChromatogram"));
        // Every lookup must succeed. A renamed object name fails here and not later as a null
        // dereference.
        for (QWidget* w :
            std::initializer_list<QWidget*> { FSequence, FMethod, FPattern, FGrid, FSelected, FExec, FChromatogram })
            ASSERT_NE(w, nullptr);
    }

    /** Types a sequence into the emptied memo, picks the method with the keyboard and presses Exec. */
    void Run(const QString& sequence, const QString& method)
    {
        FSequence->setFocus();
        // Selecting all and deleting empties the memo, so the typed text replaces the old sequence
        // instead of being appended.
        FSequence->selectAll();
        QTest::keyClick(FSequence, Qt::Key_Delete);
        QTest::keyClicks(FSequence, sequence);
        FMethod->setFocus();
        // Typing into the combo box picks the matching item, and that choice copies its pattern
        // into edtPattern.
        QTest::keyClicks(FMethod, method);
        QTest::mouseClick(FExec, Qt::LeftButton);
    }

    QStringList GridRows() const
    {
        QStringList rows;
        // Row 0 is the header. Columns 0 (weight) and 1 (sequence) are joined with a space.
        for (int row = 1; row < FGrid->RowCount(); ++row)
            rows << FGrid->Cells(0, row) + u' ' + FGrid->Cells(1, row);
        return rows;
    }

    TmWin_Digest* FWindow = nullptr;
    QPlainTextEdit* FSequence = nullptr;
    QComboBox* FMethod = nullptr;
    QLineEdit* FPattern = nullptr;
    TmStringGrid* FGrid = nullptr;
    QPlainTextEdit* FSelected = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FChromatogram = nullptr;
};

} // namespace

TEST_F(WinDigestTest, TrypsinRunFillsTheSortedGridAndTheRowMemo)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Digest"));
    // When the window opens, the first rule of the table is chosen and its pattern shown,
    // precision is 0.1, the grid has only its header, and the chromatogram button is hidden.
    EXPECT_EQ(FMethod->currentText(), QStringLiteral("Ancrod")) << "the first rule of the table";
    EXPECT_EQ(FPattern->text(), QStringLiteral("Arg/"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboPrecision"))->currentText(), QStringLiteral("0.1"));
    EXPECT_EQ(FGrid->Cells(0, 0), QStringLiteral("MW"));
    EXPECT_EQ(FGrid->Cells(1, 0), QStringLiteral("Sequence"));
    EXPECT_TRUE(FChromatogram->isHidden());

    // The cyclic notation is opened when the sequence comes from the main window.
    FWindow->SeqDnLoad(QString(), QStringLiteral("H-Gly-[Arg-Ala-Lys]-Gly-OH"));
    // Each bracket of the cyclic notation becomes a hyphen, which leaves the double hyphens.
    EXPECT_EQ(FSequence->toPlainText(), QStringLiteral("H-Gly--Arg-Ala-Lys--Gly-OH"));

    Run(QStringLiteral("H-Gly-Arg-Ala-Lys-Gly-OH"), QStringLiteral("Trypsin"));
    // Any message box means Exec reported an error, and the assertion prints its text.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    EXPECT_EQ(FMethod->currentText(), QStringLiteral("Trypsin"));
    EXPECT_EQ(FPattern->text(), QStringLiteral("Lys/, Arg/")) << "choosing a method copies its pattern";
    // Gly 75.067; Ala-Lys 217.26732; Gly-Arg 231.25392, lightest first.
    EXPECT_EQ(GridRows(), (QStringList { "75.1 H-Gly-OH", "217.3 H-Ala-Lys-OH", "231.3 H-Gly-Arg-OH" }));
    EXPECT_TRUE(FChromatogram->isHidden()) << "HPLC is not offered";
    EXPECT_TRUE(FExec->isEnabled());

    const QRect cell = FGrid->visualItemRect(FGrid->item(1, 1));
    // Clicking the sequence cell of row 1 selects both cells of that row and fills the memo with
    // the weight, four spaces and the sequence.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(FSelected->toPlainText(), QStringLiteral("217.3    H-Ala-Lys-OH"));
    EXPECT_EQ(FGrid->selectedItems().size(), 2) << "the whole row is selected";

    // The copied text is tab-separated with CRLF line ends and includes the header row.
    FWindow->CopyResult();
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("MW\tSequence\r\n75.1\tH-Gly-OH\r\n217.3\tH-Ala-Lys-OH\r\n231.3\tH-Gly-Arg-OH\r\n"));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("digest-window"), FDir);

    // A typed pattern and a coarser precision are used as given.
    FPattern->setText(QStringLiteral("Xxx/Ala"));
    SetCombo("cboPrecision", QStringLiteral("1"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // Xxx/Ala cuts before Ala, giving Gly-Arg and Ala-Lys-Gly. The latter is 89.0938 + 146.1888 +
    // 75.067 − 2 × 18.01528 = 274.32, so precision 1 shows "274".
    EXPECT_EQ(GridRows(), (QStringList { "231 H-Gly-Arg-OH", "274 H-Ala-Lys-Gly-OH" }));

    // Clear empties the sequence and the memo and leaves the grid with only its header row.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_TRUE(FSequence->toPlainText().isEmpty());
    EXPECT_EQ(FGrid->RowCount(), 1);
    EXPECT_TRUE(FSelected->toPlainText().isEmpty());
}

TEST_F(WinDigestTest, ActivationReadsTheRulesAgainAndKeepsTheChoice)
{
    FMethod->setFocus();
    QTest::keyClicks(FMethod, QStringLiteral("Trypsin"));
    // Picking Trypsin copies its pattern before the table is changed below.
    ASSERT_EQ(FPattern->text(), QStringLiteral("Lys/, Arg/"));

    // A rule added in the database shows up the next time the window is activated.
    Quillon::Database::TmMemoryData& table
        = const_cast<Quillon::Database::TmAEDB&>(TmWin_FuncXChildTemplate::ReferenceDatabase()).tblDigest;
    const int row = table.RecordCount();
    table.InsertRow(row);
    table.SetText(row, 0, QStringLiteral("Test Rule"));
    table.SetText(row, 1, QStringLiteral("Gly/"));
    // Another window comes to the front, then this one again.
    QMdiSubWindow* frame = FMain->MdiArea()->activeSubWindow();
    ASSERT_EQ(frame->widget(), FWindow);
    // Opening the database function takes the front, and setting the old frame active again
    // triggers the reread.
    ASSERT_NE(FMain->SwitchToFuncX(TnFuncIndex::FNC_DB), nullptr);
    ASSERT_NE(FMain->MdiArea()->activeSubWindow(), frame);
    FMain->MdiArea()->setActiveSubWindow(frame);
    EXPECT_GE(FMethod->findText(QStringLiteral("Test Rule")), 0);
    EXPECT_EQ(FMethod->currentText(), QStringLiteral("Trypsin")) << "switching windows keeps the rule chosen";
    EXPECT_EQ(FPattern->text(), QStringLiteral("Lys/, Arg/"));

    FPattern->setText(QStringLiteral("Lys/"));
    // A direct refresh also leaves a pattern typed by hand as it is.
    FWindow->RefreshMethods();
    EXPECT_EQ(FPattern->text(), QStringLiteral("Lys/")) << "a typed pattern is kept";
}

TEST_F(WinDigestTest, BadInputShowsTheErrorsAndKeepsTheEntries)
{
    Run(QStringLiteral("H-Ala-Lys-Gly-OH"), QStringLiteral("Trypsin"));
    // A successful run first puts a header and two fragments in the grid, so the later check shows
    // that an error clears them.
    ASSERT_EQ(FGrid->RowCount(), 3);

    struct Case
    {
        const char* Sequence;
        const char* Pattern;
        const char* Line;
    };
    const Case cases[] = {
        { "AG(K", "Lys/", "Count Of \"(\" Is Not Equal To \")\"." },
        { "AGK", "Lys", "Cleavage Pattern is not valid." },
        { "AGKA", "/Lys", "Term 1 (\"/Lys\") needs a residue before its first \"/\"." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sequence);
        (*FBoxes)->Boxes.clear();
        FSequence->setPlainText(QLatin1String(c.Sequence));
        FPattern->setText(QLatin1String(c.Pattern));
        QTest::mouseClick(FExec, Qt::LeftButton);
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
        EXPECT_EQ((*FBoxes)->Boxes.front().Caption, QStringLiteral("Input Error"));
        EXPECT_TRUE((*FBoxes)->Boxes.front().Text.contains(QLatin1String(c.Line)))
            << (*FBoxes)->Boxes.front().Text.toStdString();
        EXPECT_EQ(FSequence->toPlainText(), QLatin1String(c.Sequence)) << "nothing typed is lost";
        EXPECT_EQ(FPattern->text(), QLatin1String(c.Pattern));
        // After a refused input the grid holds only its header again.
        EXPECT_EQ(FGrid->RowCount(), 1) << "no stale result";
        EXPECT_TRUE(FExec->isEnabled());
    }

    (*FBoxes)->Boxes.clear();
    FPattern->setText(QStringLiteral("Lys/"));
    // The precision combo takes text that is not a number, and Exec reports it in the same message
    // box.
    SetCombo("cboPrecision", QStringLiteral("abc"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_TRUE(
        (*FBoxes)->Boxes.front().Text.contains(QStringLiteral("Precision \"abc\" is not a number such as 0.1.")));
}

TEST_F(WinDigestTest, MonoisotopicColumnOnRequest)
{
    auto* mono = FWindow->findChild<QCheckBox*>(QStringLiteral("chkMono"));
    ASSERT_NE(mono, nullptr);
    // The column is off by default, and the grid is filled by the Exec that Run clicks.
    EXPECT_FALSE(mono->isChecked());
    mono->setChecked(true);
    Run(QStringLiteral("GASPVTLNDKAGR"), QStringLiteral("Trypsin"));
    ASSERT_EQ(FGrid->ColCount(), 3);
    EXPECT_EQ(FGrid->Cells(2, 0), QStringLiteral("Monoisotopic"));
    // AGR: 71.03711 + 57.02146 + 156.10111 + 18.01056; GASPVTLNDK: its residues and a water.
    EXPECT_EQ(FGrid->Cells(1, 1), QStringLiteral("AGR"));
    EXPECT_EQ(FGrid->Cells(2, 1), QStringLiteral("302.1702"));
    EXPECT_EQ(FGrid->Cells(1, 2), QStringLiteral("GASPVTLNDK"));
    EXPECT_EQ(FGrid->Cells(2, 2), QStringLiteral("1000.5188"));
}
