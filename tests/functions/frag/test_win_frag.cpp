/*
 * Exercises the fragmentation window through its widgets, the way a user would. SetUp opens a
 * fresh window and finds the sequence memo, result grid, selection memo and buttons by object
 * name. Run clears the memo, types a sequence, picks the cleavage option and presses Exec. Each
 * test then inspects the grid rows, the message-box list in FBoxes, the clipboard, a printed PDF,
 * or the spectrum subwindows in the main MDI area. Both GridRows and ListedRows start at row 1
 * because row 0 of each grid is the header.
 */
#include "Progress.h"
#include "charts/Win_MSSpectra.h"
#include "functions/frag/Win_Frag.h"
#include "shell/CTL_MSMode.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/FunctionWindowTestSupport.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Corvane::TmMsgDlgBtn;
using Quillon::Logic::TnFuncIndex;

namespace {

// The ions of AGK, one cleavage: b, a, c of A and AG; y, x, z of GK and K, by ascending m/Z.
const QStringList AGKRows { "   44.1 A(-CH/)", "   72.1 A(-CO/)", "   89.1 A(-NH/)", "  101.1 AG(-CH/)",
    "  129.1 AG(-CO/)", "  130.2 (/CH-)K", "  146.2 AG(-NH/)", "  147.2 (/NH-)K", "  173.2 (/CO-)K", "  187.2 (/CH-)GK",
    "  204.2 (/NH-)GK", "  230.2 (/CO-)GK" };

// Per-test fixture: every TEST_F below gets its own window and its own widget pointers from SetUp.
class WinFragTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the bodies may assume the
    // window, the two memos and the grid exist.
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        // Opens the window through the shared fixture by its function index; the cast to
        // TmWin_Frag is what lets the tests reach OutputCount, Input and SeqDnLoad.
        FWindow = OpenFunction<TmWin_Frag>(TnFuncIndex::FNC_Frag);
        ASSERT_NE(FWindow, nullptr);
        FSequence = FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memSequence"));
        FGrid = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdMWSeq"));
        FSelected = FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memSelected"));
        // Button reports a missing name as a non-fatal failure and still returns, so these two
        // pointers are not asserted here.
        FSpectra = Button("btnSpectra");
        FExec = Button("btnExec");
        ASSERT_NE(FSequence, nullptr);
        ASSERT_NE(FGrid, nullptr);
        ASSERT_NE(FSelected, nullptr);
    }

    // Looks a push button up by object name; when it is absent it records a failure naming it and
    // returns null.
    QPushButton* Button(const char* name) const
    {
        auto* button = FWindow->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    /** Types a sequence into the emptied memo and presses Exec. */
    void Run(const QString& sequence, bool all = false)
    {
        // Focus, select-all and Delete empty the memo first, so the typed text replaces the
        // previous sequence instead of being appended to it.
        FSequence->setFocus();
        FSequence->selectAll();
        QTest::keyClick(FSequence, Qt::Key_Delete);
        QTest::keyClicks(FSequence, sequence);
        // all chooses optClvAll, otherwise optClvPrimary; the radio button is clicked at (6, 6) in
        // its own coordinates rather than at the default centre.
        QTest::mouseClick(
            FWindow->findChild<QRadioButton*>(all ? QStringLiteral("optClvAll") : QStringLiteral("optClvPrimary")),
            Qt::LeftButton, {}, QPoint(6, 6));
        // The tests read the grid as soon as this click returns, so the whole run is expected to
        // be finished by then.
        QTest::mouseClick(FExec, Qt::LeftButton);
    }

    QStringList GridRows() const
    {
        QStringList rows;
        // Joins the m/Z and Fragment columns with one space, keeping their padding, e.g. "  129.1
        // AG(-CO/)"; the Ion column (2) is left out.
        for (int row = 1; row < FGrid->RowCount(); ++row)
            rows << FGrid->Cells(0, row) + u' ' + FGrid->Cells(1, row);
        return rows;
    }

    QList<TmWin_MSSpectra*> Spectra() const
    {
        QList<TmWin_MSSpectra*> found;
        // Walks every MDI subwindow of the main window and keeps those whose widget is a spectrum
        // window, in subWindowList order.
        for (QMdiSubWindow* sub : FMain->MdiArea()->subWindowList())
            if (auto* spectrum = qobject_cast<TmWin_MSSpectra*>(sub->widget()))
                found.append(spectrum);
        return found;
    }

    static QStringList ListedRows(TmWin_MSSpectra* spectrum)
    {
        // Reads the spectrum's peak list: it skips the header and any row with an empty first
        // cell, and pairs column 0 with column 2, e.g. "275.3 6".
        auto* list = spectrum->findChild<TmStringGrid*>(QStringLiteral("grdRatioMarkFreqIndex"));
        QStringList rows;
        for (int row = 1; row < list->RowCount(); ++row)
            if (!list->Cells(0, row).isEmpty())
                rows << list->Cells(0, row) + u' ' + list->Cells(2, row);
        return rows;
    }

    // Widgets owned by the window; all are set in SetUp.
    TmWin_Frag* FWindow = nullptr;
    QPlainTextEdit* FSequence = nullptr;
    TmStringGrid* FGrid = nullptr;
    QPlainTextEdit* FSelected = nullptr;
    QPushButton* FSpectra = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

// First checks the untouched window: headers, column widths, the default options and the hidden
// Spectra and Stop buttons. Then it runs AGK.
TEST_F(WinFragTest, PrimaryRunListsTheIonsAndOpensNumberedSpectra)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Fragmentation"));
    EXPECT_EQ(FGrid->Cells(0, 0), QStringLiteral("m/Z"));
    EXPECT_EQ(FGrid->Cells(1, 0), QStringLiteral("Fragment"));
    EXPECT_EQ(FGrid->ColWidths(0), 70);
    EXPECT_EQ(FGrid->ColWidths(1), 278);
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("optClvPrimary"))->isChecked());
    EXPECT_EQ(FWindow->findChild<QRadioButton*>(QStringLiteral("optClvAll"))->text(), QStringLiteral("All"));
    EXPECT_EQ(FWindow->findChild<QComboBox*>(QStringLiteral("cboResolution"))->currentText(), QStringLiteral("0.1"));
    EXPECT_EQ(FSpectra->text(), QStringLiteral("      Mass Spectra"));
    EXPECT_TRUE(FSpectra->isHidden()) << "no spectrum before a run";
    EXPECT_TRUE(Button("btnStopCalc")->isHidden());

    Run(QStringLiteral("AGK"));
    // gtest evaluates the streamed message only when the assertion fails, so front() is reached
    // only when the box list is not empty.
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << (*FBoxes)->Boxes.front().Text.toStdString();
    EXPECT_EQ(GridRows(), AGKRows);
    EXPECT_FALSE(FSpectra->isHidden());
    // A finished run only reveals the Spectra button; a spectrum window appears only when that
    // button is clicked.
    EXPECT_TRUE(Spectra().isEmpty()) << "the spectrum opens on request only";

    // A click on a row shows it below the grid.
    const QRect cell = FGrid->visualItemRect(FGrid->item(4, 1));
    // The selection memo shows the clicked row as its m/Z, a colon and the fragment text.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(FSelected->toPlainText(), QStringLiteral("  129.1: AG(-CO/)"));
    EXPECT_EQ(FGrid->selectedItems().size(), 2) << "the whole row is selected";
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("frag-window"), FDir);

    // Each click opens a separate spectrum; the two are titled with running numbers and counted by
    // OutputCount.
    QTest::mouseClick(FSpectra, Qt::LeftButton);
    QTest::mouseClick(FSpectra, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 2);
    QStringList titles;
    for (TmWin_MSSpectra* spectrum : Spectra())
        titles << spectrum->windowTitle();
    // Sorted so that the check does not depend on the order of the MDI subwindows.
    titles.sort();
    EXPECT_EQ(titles, (QStringList { "Fragmentation 1", "Fragmentation 2" }));
    EXPECT_EQ(FWindow->OutputCount(), 2);
    TmWin_MSSpectra* spectrum = Spectra().front();
    // Each spectrum records which function created it.
    EXPECT_EQ(spectrum->mCreatorFuncIndex, TnFuncIndex::FNC_Frag);
    const QStringList listed = ListedRows(spectrum);
    // The molecule, weight 6, is in the spectrum only: [M+H]+ of AGK at 275.3, [M+2H]2+ at 138.2.
    EXPECT_TRUE(listed.contains(QStringLiteral("275.3 6"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("138.2 6")));
    EXPECT_TRUE(listed.contains(QStringLiteral("129.1 1"))) << "b2 at charge 1";
    EXPECT_TRUE(listed.contains(QStringLiteral("44.1 2"))) << "a1 at charge 1 and z1 at charge 3";
    EXPECT_EQ(spectrum->findChild<QPlainTextEdit*>(QStringLiteral("memMSSummary"))->toPlainText(),
        QStringLiteral("    Actual 13 occurrences out of total 18 with weighted average formula weight 183.3"));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("frag-spectrum"), FDir);
}

// Three-letter input keeps its end groups in the ion texts; the All protocol adds internal
// fragments; long names widen column 1.
TEST_F(WinFragTest, ThreeLetterCodeAndTheAllProtocol)
{
    // In three-letter code the N-terminal ions keep "H-" and the C-terminal ones "-OH".
    Run(QStringLiteral("H-Ala-Gly-OH"));
    EXPECT_EQ(GridRows(),
        (QStringList { "   44.1 H-Ala(-CH/)", "   59.0 (/CH-)Gly-OH", "   72.1 H-Ala(-CO/)", "   76.1 (/NH-)Gly-OH",
            "   89.1 H-Ala(-NH/)", "  102.1 (/CO-)Gly-OH" }));

    // An internal fragment has two cuts, so two charges: its m/Z is half its mass (59.0676 / 2).
    Run(QStringLiteral("AGK"), true);
    const QStringList rows = GridRows();
    // Fragments that fall on the same rounded m/Z share one row, their texts joined by "; ".
    EXPECT_TRUE(rows.contains(QStringLiteral("   29.5 (/NH-)G(-CO/); (/CH-)G(-NH/)"))) << rows.join(u'|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("   72.1 A(-CO/)"))) << "end pieces stay at charge 1";
    EXPECT_FALSE(FSpectra->isHidden());

    // Long three-letter fragments widen their column rather than being cut.
    Run(QStringLiteral("H-Ala-Gly-Lys-Phe-Leu-Val-Ser-Trp-Tyr-Glu-Asp-OH"));
    // Measured with the grid's own font, so the check holds whatever font the platform supplies.
    const QFontMetrics metrics(FGrid->font());
    EXPECT_GT(FGrid->ColWidths(1),
        metrics.horizontalAdvance(QStringLiteral("H-Ala-Gly-Lys-Phe-Leu-Val-Ser-Trp-Tyr-Glu(-NH/)")));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("frag-three-letter"), FDir);
}

// Each bad input must raise exactly one "Input Error" box, wipe the previous result and leave the
// controls usable.
TEST_F(WinFragTest, BadInputIsReportedAndNothingElseHappens)
{
    struct Case
    {
        const char* Sequence;
        const char* Error;
    };
    const Case cases[] = {
        { "H-Ala-Xyz-Gly-OH", "\"Xyz\" is not in Amino Acid or Fragment database." },
        { "   ", "No sequence is entered." },
    };
    // A good run first puts 12 rows in the grid, so that each error case can show those rows being
    // cleared.
    Run(QStringLiteral("AGK"));
    ASSERT_EQ(GridRows().size(), 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sequence);
        (*FBoxes)->Boxes.clear();
        Run(QLatin1String(c.Sequence));
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
        EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
        EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QLatin1String(c.Error)))
            << (*FBoxes)->Boxes[0].Text.toStdString();
        EXPECT_TRUE(GridRows().isEmpty()) << "the last result is gone";
        EXPECT_TRUE(FSpectra->isHidden());
        // After the error the memo and Exec are enabled again, so the user can correct the
        // sequence and retry.
        EXPECT_TRUE(FSequence->isEnabled());
        EXPECT_TRUE(FExec->isEnabled());
    }
    // No case, and not the good run either, may open a spectrum window on its own.
    EXPECT_TRUE(Spectra().isEmpty());
}

// Copy puts the header and every row on the clipboard as tab-separated text with CRLF line ends,
// keeping the m/Z padding.
TEST_F(WinFragTest, CopyAndPrintTheGrid)
{
    Run(QStringLiteral("AG"));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("m/Z\tFragment\r\n   44.1\tA(-CH/)\r\n   59.0\t(/CH-)G\r\n   72.1\tA(-CO/)\r\n"
                       "   76.1\t(/NH-)G\r\n   89.1\tA(-NH/)\r\n  102.1\t(/CO-)G\r\n"));

    // Print writes a PDF to FUi->PdfPath. pdftotext with -layout and "-" turns it into text on
    // stdout, and the test waits up to 30000 ms for it.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Only a few tokens are looked for, so the check does not depend on page layout.
    for (const char* text : { "m/Z", "Fragment", "A(-CH/)", "(/CO-)G", "102.1" })
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();
}

// A sequence sent into the window is made linear: surrounding blanks, the parenthesised part and
// everything from '*' onwards are dropped.
TEST_F(WinFragTest, SentSequencesAreLinearAndTheCodeToggles)
{
    FWindow->SeqDnLoad(QStringLiteral("dipeptide"), QStringLiteral("  H-Cys(Acm)-Gly-OH*DCHA "));
    EXPECT_EQ(FSequence->toPlainText(), QStringLiteral("H-Cys-Gly-OH"));
    // btn321 converts to one-letter code, which loses the end groups; btn123 converts back and
    // restores H- and -OH.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn321")), Qt::LeftButton);
    EXPECT_EQ(FSequence->toPlainText(), QStringLiteral("CG"));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn123")), Qt::LeftButton);
    EXPECT_EQ(FSequence->toPlainText(), QStringLiteral("H-Cys-Gly-OH"));

    // Exec shows what it fragmented: the linear sequence.
    Run(QStringLiteral("H-Cys(Acm)-Gly-OH"));
    EXPECT_EQ(FSequence->toPlainText(), QStringLiteral("H-Cys-Gly-OH"));
    // a1 of Cys and y1 of Gly meet at one m/Z and share its row.
    EXPECT_EQ(GridRows(),
        (QStringList { "   59.0 (/CH-)Gly-OH", "   76.1 H-Cys(-CH/); (/NH-)Gly-OH", "  102.1 (/CO-)Gly-OH",
            "  104.1 H-Cys(-CO/)", "  121.2 H-Cys(-NH/)" }));

    // Clear empties the memo and the result rows and hides Spectra, but the header row stays.
    QTest::mouseClick(Button("btnClear"), Qt::LeftButton);
    EXPECT_TRUE(FSequence->toPlainText().isEmpty());
    EXPECT_TRUE(GridRows().isEmpty());
    EXPECT_TRUE(FSpectra->isHidden());
    EXPECT_EQ(FGrid->Cells(0, 0), QStringLiteral("m/Z")) << "the header stays";
}

// Presses Stop while a long run is in progress and checks both the busy state of the window and
// the state after the stop.
TEST_F(WinFragTest, StopEndsTheRunWithoutAResult)
{
    (*FBoxes)->Answers = { TmMsgDlgBtn::mbYes };
    bool busy = false;
    // A 200-residue sequence with All cleavage gives a run long enough to still be going when Stop
    // is pressed.
    FSequence->setPlainText(QString(200, u'G'));
    FWindow->findChild<QRadioButton*>(QStringLiteral("optClvAll"))->setChecked(true);
    // Once the run has started, Stop is pressed at the first events its loop lets through.
    QObject::connect(FWindow, &TmWin_FuncXChildTemplate::CalculationRunning, FWindow, [&](bool running) {
        if (!running)
            return;
        QTimer::singleShot(0, FWindow, [&] {
            // Records the busy layout: Stop shown, Clear hidden, Exec and the memo disabled, and
            // Spectra hidden.
            busy = !Button("btnStopCalc")->isHidden() && Button("btnClear")->isHidden() && !FExec->isEnabled()
                && !FSequence->isEnabled() && FSpectra->isHidden();
            QTest::mouseClick(Button("btnStopCalc"), Qt::LeftButton);
        });
    });
    // This click returns only after the run has been stopped, so everything below sees the
    // finished state.
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_TRUE(busy);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    EXPECT_TRUE(GridRows().isEmpty());
    EXPECT_TRUE(FSpectra->isHidden());
    EXPECT_TRUE(Button("btnStopCalc")->isHidden());
    EXPECT_FALSE(Button("btnClear")->isHidden());
    EXPECT_TRUE(FExec->isEnabled());
    // The shared stop flag must be cleared after the stop, or the next run would end at once.
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
}

// One residue yields no fragment rows, yet the run still succeeds and offers a spectrum of the
// whole molecule.
TEST_F(WinFragTest, OneResidueHasOnlyTheMoleculeInItsSpectrum)
{
    Run(QStringLiteral("G"));
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty());
    EXPECT_TRUE(GridRows().isEmpty());
    ASSERT_FALSE(FSpectra->isHidden()) << "the molecule still makes a spectrum";
    QTest::mouseClick(FSpectra, Qt::LeftButton);
    ASSERT_EQ(Spectra().size(), 1);
    // Glycine, 75.067, at charges 1, 2 and 3, weight 6 each.
    EXPECT_EQ(ListedRows(Spectra().front()), (QStringList { "26.0 6", "38.5 6", "76.1 6" }));

    // The code toggles leave an empty memo empty.
    QTest::mouseClick(Button("btnClear"), Qt::LeftButton);
    // Both code toggles on an empty memo leave it empty and raise no message box.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn123")), Qt::LeftButton);
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btn321")), Qt::LeftButton);
    EXPECT_TRUE(FSequence->toPlainText().isEmpty());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}

// The Ion column names each row's ion type; switching to monoisotopic masses at a finer resolution
// changes the printed m/Z.
TEST_F(WinFragTest, IonNamesAndMonoisotopicMasses)
{
    auto* average = FWindow->findChild<QRadioButton*>(QStringLiteral("optMassAverage"));
    auto* mono = FWindow->findChild<QRadioButton*>(QStringLiteral("optMassMono"));
    ASSERT_TRUE(average && mono);
    EXPECT_TRUE(average->isChecked());
    EXPECT_EQ(FGrid->Cells(2, 0), QStringLiteral("Ion"));

    // Average masses, as specified, with the ions named in the last column.
    Run(QStringLiteral("AGK"));
    ASSERT_EQ(GridRows(), AGKRows);
    // Cells takes (column, row): row 5 is the fifth ion, AG(-CO/), named b2; row 8, (/NH-)K, is
    // y1.
    EXPECT_EQ(FGrid->Cells(1, 5), QStringLiteral("AG(-CO/)"));
    EXPECT_EQ(FGrid->Cells(2, 5), QStringLiteral("b2"));
    EXPECT_EQ(FGrid->Cells(2, 8), QStringLiteral("y1"));

    // Monoisotopic: b2 of AG is 71.03711 + 57.02146 + 1.007276, y1 of K 128.09496 + 18.010565 + 1.007276.
    QTest::mouseClick(mono, Qt::LeftButton, {}, QPoint(6, 6));
    // A resolution of 0.0001 prints four decimals, which the expected values below need.
    FWindow->findChild<QComboBox*>(QStringLiteral("cboResolution"))->setCurrentText(QStringLiteral("0.0001"));
    // The option read back from the window confirms that the click took effect before the run.
    EXPECT_TRUE(FWindow->Input().Mono);
    Run(QStringLiteral("AGK"));
    QStringList ions;
    for (int row = 1; row < FGrid->RowCount(); ++row)
        ions << FGrid->Cells(2, row) + u' ' + FGrid->Cells(0, row).trimmed();
    EXPECT_TRUE(ions.contains(QStringLiteral("b2 129.0658"))) << ions.join(u',').toStdString();
    EXPECT_TRUE(ions.contains(QStringLiteral("y1 147.1128"))) << ions.join(u',').toStdString();
}
