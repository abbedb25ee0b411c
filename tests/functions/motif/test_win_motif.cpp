/*
 * Drives the motif window and its result window through their widgets as a user would. Tests load
 * sequences, choose scan or pattern mode, run the search, tick motifs and show them in colour,
 * then copy, print and reset. The fixture opens the motif window from the main window, looks up
 * its sequence grid, pattern grid and Exec button by object name, and collects result windows from
 * the MDI area. Message boxes are recorded in FBoxes, whose Answers list supplies replies; tests
 * read captions and texts from there and clear the list between steps.
 */
#include "functions/motif/Win_Motif.h"
#include "functions/motif/Win_MotifResult.h"
#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"

#include "MessageBox.h"
#include "Progress.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

class WinMotifTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    // Every test stops at once if either grid is missing, since the helpers below index into them.
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_Motif>(TnFuncIndex::FNC_Motif);
        ASSERT_NE(FWindow, nullptr);
        FSequences = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdSequences"));
        FPatterns = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdPatterns"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        ASSERT_NE(FSequences, nullptr);
        ASSERT_NE(FPatterns, nullptr);
    }

    // Result windows are found by their widget type among all MDI subwindows, so a window left
    // from an earlier run in the same test is counted too.
    QList<TmWin_MotifResult*> Results() const
    {
        QList<TmWin_MotifResult*> found;
        for (QMdiSubWindow* sub : FMain->MdiArea()->subWindowList())
            if (auto* result = qobject_cast<TmWin_MotifResult*>(sub->widget()))
                found.append(result);
        return found;
    }

    /** @return the filled rows of the sequence grid as "name|sequence". */
    QStringList SequenceRows() const
    {
        QStringList rows;
        // Row 0 holds the column titles, column 1 the name and column 2 the sequence. Rows whose
        // sequence cell is empty are skipped even when named.
        for (int row = 1; row < FSequences->RowCount(); ++row)
            if (!FSequences->Cells(2, row).isEmpty())
                rows << FSequences->Cells(1, row) + u'|' + FSequences->Cells(2, row);
        return rows;
    }

    /** @return the listed motifs as "motif frequency". */
    static QStringList Listed(TmWin_MotifResult* result)
    {
        auto* list = result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"));
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1);
        return rows;
    }

    /** @brief Ticks a listed motif as a user does: picks its row and presses space. */
    static void Tick(TmWin_MotifResult* result, const QString& motif)
    {
        auto* list = result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"));
        // The motif must be listed exactly once in column 0. A failed ASSERT here returns only
        // from this helper, not from the calling test.
        const QList<QTreeWidgetItem*> items = list->findItems(motif, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << motif.toStdString();
        // Focus and a current item let the space key act on that row, as from the keyboard.
        list->setFocus();
        list->setCurrentItem(items.front());
        QTest::keyClick(list->viewport(), Qt::Key_Space);
        EXPECT_EQ(items.front()->checkState(0), Qt::Checked) << motif.toStdString();
    }

    /** @return the colour of each character of a line of the highlights (k black, r red, f fuchsia, ...). */
    static QString LineColours(TmWin_MotifResult* result, int line)
    {
        auto* edit = result->findChild<QTextEdit*>(QStringLiteral("rdtHilights"));
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        QString colours;
        // length() counts the block's closing separator, hence the -1. The cursor goes after each
        // character because charFormat gives the format of the character before the cursor.
        for (int i = 0; i < block.length() - 1; ++i) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(block.position() + i + 1);
            const QColor color = cursor.charFormat().foreground().color();
            // Any colour other than red, fuchsia or black shows as ?, so an unexpected colour
            // stands out in the compared string.
            colours += color == QColor(0xFF0000) ? u'r'
                : color == QColor(0xFF00FF)      ? u'f'
                : color == Qt::black             ? u'k'
                                                 : u'?';
        }
        return colours;
    }

    /** @return the text of the last printout. */
    QString PrintedText() const
    {
        QProcess pdftotext;
        // Relies on the external pdftotext tool, run with -layout and with - to write to standard
        // output; FUi->PdfPath holds the last printout.
        pdftotext.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
        // Waits at most thirty seconds; on a timeout the check fails and whatever output was read
        // is returned.
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    static QString HilightText(TmWin_MotifResult* result)
    {
        return result->findChild<QTextEdit*>(QStringLiteral("rdtHilights"))->toPlainText();
    }

    TmWin_Motif* FWindow = nullptr;
    TmStringGrid* FSequences = nullptr;
    TmStringGrid* FPatterns = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinMotifTest, ScanOfLoadedSequencesShowsTheTickedMotifsInColour)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Motif"));
    EXPECT_TRUE(FWindow->mSeqMultipleSelect);
    EXPECT_EQ(FSequences->Cells(2, 0), QStringLiteral("Sequence"));
    // Column 0 numbers the rows, so row 3 reads 3.
    EXPECT_EQ(FSequences->Cells(0, 3), QStringLiteral("3"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboFragMinSize"))->currentText(), QStringLiteral("2"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboFragMaxSize"))->currentText(), QStringLiteral("3"));
    EXPECT_EQ(FWindow->findChild<QLineEdit*>(QStringLiteral("edtFreqThreshold"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optScan"))->isChecked());

    // Every loaded sequence goes at once; the same sequence under another name keeps its one row.
    TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
    EXPECT_TRUE(pane->SeqMultipleSelect());
    pane->AddSequence(QStringLiteral("first"), QStringLiteral("AGKAG"));
    pane->AddSequence(QStringLiteral("second"), QStringLiteral("GKAGA"));
    pane->AddSequence(QStringLiteral("again"), QStringLiteral("AGKAG"));
    pane->AddSequence(QStringLiteral("third"), QStringLiteral("PPGKA"));
    pane->ShowLoadedSequenceInfo();
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    EXPECT_EQ(SequenceRows(), (QStringList { "first|AGKAG", "second|GKAGA", "third|PPGKA" }));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    EXPECT_EQ(SequenceRows().size(), 3) << "sending them again adds nothing";

    // The defaults From 2, To 3 and threshold 2 apply. GK, KA and GKA occur in all three
    // sequences, AG and KAG only in first and second, and every other run in at most one sequence.
    QTest::mouseClick(FExec, Qt::LeftButton);
    // No message box is expected; if one appears, its text is printed.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    ASSERT_EQ(Results().size(), 1);
    TmWin_MotifResult* result = Results().front();
    EXPECT_EQ(result->windowTitle(), QStringLiteral("Motif Result 1"));
    EXPECT_EQ(result->mCreatorFuncIndex, TnFuncIndex::FNC_Motif);
    // The highest count comes first, and within a count the order is that in which the runs were
    // first met.
    EXPECT_EQ(Listed(result), (QStringList { "GK 3", "KA 3", "GKA 3", "AG 2", "KAG 2" }));

    // Nothing ticked: the user is told so.
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("btnShow")), Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Check one or more motifs first."));
    (*FBoxes)->Boxes.clear();

    // With Or, PPGKA qualifies through GKA alone, so all three sequences are shown. Each is shown
    // as a name line, a sequence line and an empty line.
    Tick(result, QStringLiteral("AG"));
    Tick(result, QStringLiteral("GKA"));
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("btnShow")), Qt::LeftButton);
    EXPECT_EQ(HilightText(result), QStringLiteral("first\nAGKAG\n\nsecond\nGKAGA\n\nthird\nPPGKA\n\n"))
        << "Or: either motif";

    QTest::mouseClick(result->findChild<QRadioButton*>(QStringLiteral("optAnd")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("btnShow")), Qt::LeftButton);
    EXPECT_EQ(HilightText(result), QStringLiteral("first\nAGKAG\n\nsecond\nGKAGA\n\n")) << "And: both motifs";
    // The longer GKA is painted first in red; AG follows in fuchsia and takes the overlap.
    EXPECT_EQ(LineColours(result, 1), QStringLiteral("ffrff"));
    // In GKAGA, GKA colours positions 0 to 2 red, and AG at positions 2 and 3 repaints position 2
    // fuchsia. The last A stays black.
    EXPECT_EQ(LineColours(result, 4), QStringLiteral("rrffk"));
    EXPECT_EQ(LineColours(result, 0), QStringLiteral("kkkkk"));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("motif-result"), FDir);
    Quillon::Test::SaveScreenshot(*result, QStringLiteral("motif-result-window"), FDir);

    // Copy gives the list when it has the focus, else the highlighted text.
    result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"))->setFocus();
    FMain->CopyResult();
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("Motifs\tFrequency\r\nGK\t3\r\nKA\t3\r\nGKA\t3\r\nAG\t2\r\nKAG\t2\r\n"));
    result->findChild<QTextEdit*>(QStringLiteral("rdtHilights"))->setFocus();
    FMain->CopyResult();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first\r\nAGKAG\r\n\r\nsecond\r\nGKAGA\r\n\r\n"));

    // Print likewise: the highlights now, the list when it has the focus.
    FMain->PrintResult();
    // The highlights printout has the sequences but not the list's header.
    QString printed = PrintedText();
    EXPECT_TRUE(printed.contains(QStringLiteral("GKAGA"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Frequency")));
    result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"))->setFocus();
    FMain->PrintResult();
    printed = PrintedText();
    EXPECT_TRUE(printed.contains(QStringLiteral("Frequency"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("KAG")));
    // The list printout holds the motif rows and none of the shown sequences.
    EXPECT_FALSE(printed.contains(QStringLiteral("second")));

    // Reset clears the highlighted text and unticks every motif.
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("btnReset")), Qt::LeftButton);
    EXPECT_TRUE(HilightText(result).isEmpty());
    auto* list = result->findChild<QTreeWidget*>(QStringLiteral("lstMotifFreq"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
}

TEST_F(WinMotifTest, PatternMatchReportsABadExpressionAndOpensNothing)
{
    // Type takes grid, column, row and text. Row 2 gets a sequence but no name.
    Type(FSequences, 1, 1, QStringLiteral("one"));
    Type(FSequences, 2, 1, QStringLiteral("AKG"));
    Type(FSequences, 2, 2, QStringLiteral("H-Ala-Lys-Gly-OH"));
    QTest::mouseClick(
        FWindow->findChild<QRadioButton*>(QStringLiteral("optPattern")), Qt::LeftButton, {}, QPoint(6, 6));
    // The pattern grid keeps its patterns in column 0, one per row from row 1.
    Type(FPatterns, 0, 1, QStringLiteral("AXG"));
    Type(FPatterns, 0, 2, QStringLiteral("A(G"));
    // The malformed A(G passes input checks and fails during the search, so its message comes in
    // an Error box, not an Input Error box.
    QTest::mouseClick(FExec, Qt::LeftButton);
    auto& boxes = (*FBoxes)->Boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("missing closing parenthesis"))) << boxes[0].Text.toStdString();
    EXPECT_TRUE(Results().isEmpty());
    // No output was counted for the failed run.
    EXPECT_EQ(FWindow->OutputCount(), 0);
    EXPECT_TRUE(FSequences->isEnabled()) << "the window is usable again";

    boxes.clear();
    Type(FPatterns, 0, 2, QStringLiteral("Ala-Xxx-Gly"));
    FWindow->findChild<QLineEdit*>(QStringLiteral("edtFreqThreshold"))->setText(QStringLiteral("1"));
    // With threshold 1, AXG matches only AKG and Ala-Xxx-Gly only the three-letter row, so each is
    // listed with 1.
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.front().Text.toStdString();
    ASSERT_EQ(Results().size(), 1);
    TmWin_MotifResult* result = Results().front();
    EXPECT_EQ(Listed(result), (QStringList { "AXG 1", "Ala-Xxx-Gly 1" }));
    // Show replaces X for each sequence's own code base, and colours with the motif's.
    Tick(result, QStringLiteral("Ala-Xxx-Gly"));
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("btnShow")), Qt::LeftButton);
    // The first row has no match and is left out. The second row has no name, so its name line is
    // empty.
    EXPECT_EQ(HilightText(result), QStringLiteral("\nH-Ala-Lys-Gly-OH\n\n"));
    // H- and -OH stay black, and the 11 characters of Ala-Lys-Gly take red, the first colour, as
    // the only ticked motif.
    EXPECT_EQ(LineColours(result, 1), QStringLiteral("kkrrrrrrrrrrrkkk"));

    // Too few sequences to scan: the input error box, and no window.
    boxes.clear();
    // btnClearClick empties both grids, so scan mode then has one sequence, below its minimum of
    // two.
    FWindow->btnClearClick();
    EXPECT_TRUE(SequenceRows().isEmpty());
    EXPECT_TRUE(FPatterns->Cells(0, 1).isEmpty());
    QTest::mouseClick(FWindow->findChild<QRadioButton*>(QStringLiteral("optScan")), Qt::LeftButton, {}, QPoint(6, 6));
    Type(FSequences, 2, 1, QStringLiteral("AKG"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE(boxes[0].Text.contains(
        QStringLiteral("At least 2 or more sequences must be loaded to perform Scan for motifs.")));
    // The result window from the earlier run is still open, and no new one was added.
    EXPECT_EQ(Results().size(), 1);
}

TEST_F(WinMotifTest, TheSequenceGridGrowsKeepsRowsUniqueAndConverts)
{
    // Each name and sequence is wrapped in blanks, which the grid trims, as row 1 shows.
    for (int i = 1; i <= 16; ++i)
        FWindow->SeqDnLoad(QStringLiteral(" s%1 ").arg(i), QStringLiteral("AG") + QString(i, u'K'));
    // After trimming, AGK repeats the sequence of s1, so the copy adds no row.
    FWindow->SeqDnLoad(QStringLiteral("copy"), QStringLiteral(" AGK "));
    const QStringList rows = SequenceRows();
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows.front(), QStringLiteral("s1|AGK"));
    EXPECT_EQ(FSequences->Cells(0, 16), QStringLiteral("16")) << "a full grid gets a numbered row";

    // Choosing a cell near the end adds five rows.
    const int before = FSequences->RowCount();
    FSequences->setFocus();
    // Moving to the third row from the end triggers the growth.
    FSequences->setCurrentCell(before - 3, 2);
    EXPECT_EQ(FSequences->RowCount(), before + 5);
    // The new last row, at before + 4, is numbered like the others.
    EXPECT_EQ(FSequences->Cells(0, before + 4), QString::number(before + 4));

    // Toggle123 turns one-letter sequences into three-letter ones with H- and -OH ends, and
    // Toggle321 turns them back.
    FWindow->Toggle123();
    EXPECT_EQ(FSequences->Cells(2, 1), QStringLiteral("H-Ala-Gly-Lys-OH"));
    FWindow->Toggle321();
    EXPECT_EQ(FSequences->Cells(2, 1), QStringLiteral("AGK"));
    // A row without a name is converted too.
    FWindow->SeqDnLoad(QString(), QStringLiteral("H-Trp-Gly-OH"));
    // The unnamed sequence lands in row 17, right after the sixteen.
    EXPECT_EQ(FSequences->Cells(2, 17), QStringLiteral("H-Trp-Gly-OH"));
    FWindow->Toggle321();
    EXPECT_EQ(FSequences->Cells(2, 17), QStringLiteral("WG"));

    FWindow->CopyResult();
    // The window's own CopyResult copies the grid with its title row and the row numbers in column
    // 0, tab separated with CR LF line ends.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        QStringLiteral("\tName\tSequence\r\n1\ts1\tAGK\r\n2\ts2\tAGKK\r\n")))
        << QApplication::clipboard()->text().left(80).toStdString();
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("motif-window"), FDir);
}

TEST_F(WinMotifTest, AStoppedScanStillOpensItsCountsSoFar)
{
    // Many rows, so that the scan lets events through before it ends.
    constexpr int count = 4000;
    // One extra row makes room for the title row. Each of the 4000 rows holds the same 30-residue
    // sequence.
    FSequences->SetRowCount(count + 1);
    for (int row = 1; row <= count; ++row)
        FSequences->SetCells(2, row, QStringLiteral("ACDEFGHIKLMNPQRSTVWYACDEFGHIKL"));
    // Runs of lengths 1 to 18 make the scan long enough to be stopped partway.
    FWindow->findChild<QComboBox*>(QStringLiteral("cboFragMinSize"))->setCurrentText(QStringLiteral("1"));
    FWindow->findChild<QComboBox*>(QStringLiteral("cboFragMaxSize"))->setCurrentText(QStringLiteral("18"));
    auto* stop = FWindow->findChild<QPushButton*>(QStringLiteral("btnStopCalc"));
    (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbYes };
    // Stop is pressed once the scan has let events through a few hundred times: partway, however busy the machine.
    int pumped = 0;
    {
        // The pump is active only inside this block. Its callback counts each time the scan lets
        // events through and clicks Stop on the 300th. Answers, set above, replies Yes to the one
        // box expected during the run.
        const Quillon::Test::ScopedEventPump pump([&pumped, stop] {
            if (++pumped == 300)
                stop->click();
        });
        // The search runs within this click, so the pump stays in place for all of it.
        QTest::mouseClick(FExec, Qt::LeftButton);
    }
    ASSERT_EQ(Results().size(), 1);
    const QStringList listed = Listed(Results().front());
    ASSERT_FALSE(listed.isEmpty());
    // This reads the count after the space in the top row. Every sequence is identical, so a full
    // scan would give each run the count 4000.
    const int top = listed.front().section(u' ', 1).toInt();
    EXPECT_GT(top, 1);
    EXPECT_LT(top, count) << "the counts stop where the scan was stopped";
    // The stop flag is clear again after the stopped run, so the next search does not stop at
    // once.
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
}
