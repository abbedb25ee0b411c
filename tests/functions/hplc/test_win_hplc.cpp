/*
 * Tests the HPLC function window, its chromatogram windows and the digest window's hand-off to
 * HPLC, by driving them through widget object names, menu actions and simulated clicks and keys.
 * The fixture sets QUILLON_PUBLISH_ALL before the base fixture builds the main window. OpenHPLC
 * opens the window and caches its input widgets. The other helpers read back peptide grid rows,
 * list entries, chromatogram subwindows, peak table rows and the message boxes that the base
 * fixture records in FBoxes. Tests clear FBoxes between steps, so each later expectation sees only
 * the boxes raised since the last clear. A last test checks that a build without the variable
 * shows no HPLC trace.
 */
#include "data/AEDB.h"
#include "functions/digest/Win_Digest.h"
#include "functions/hplc/Win_HPLC.h"
#include "functions/hplc/Win_HPLCOut.h"
#include "shell/StringGrid.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/FunctionWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

/** The main window of a build that offers the hidden functions (set before the window and its database). */
class WinHPLCTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        qputenv("QUILLON_PUBLISH_ALL", "1");
        FunctionWindowFixture::SetUp();
    }
    // The variable is removed only after the base teardown has closed the window, so the window is
    // torn down under the same setting it was built with, and later tests in the process do not
    // see it.
    void TearDown() override
    {
        FunctionWindowFixture::TearDown();
        qunsetenv("QUILLON_PUBLISH_ALL");
    }

    // Looks up each input widget by object name once, so tests can use the fields directly. They
    // stay null if the window did not open, so callers must assert the returned window before
    // touching them.
    TmWin_HPLC* OpenHPLC()
    {
        auto* window = OpenFunction<TmWin_HPLC>(TnFuncIndex::FNC_HPLC);
        if (window) {
            FName = window->findChild<QLineEdit*>(QStringLiteral("edtPeptideName"));
            FGrid = window->findChild<TmStringGrid*>(QStringLiteral("grdAminoAcids"));
            FList = window->findChild<QListWidget*>(QStringLiteral("lstPeptide"));
            FNTerm = window->findChild<QComboBox*>(QStringLiteral("cboNTerminal"));
            FCTerm = window->findChild<QComboBox*>(QStringLiteral("cboCTerminal"));
            FExec = window->findChild<QPushButton*>(QStringLiteral("btnExec"));
        }
        return window;
    }

    // A failed ASSERT_NE in a void helper returns only from this helper. The calling test goes on
    // without the action having been triggered.
    void Menu(TmWin_HPLC* window, const char* name)
    {
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // Row 0 is the header. Each data row gives column 1 (the residue name) and column 2 (its
    // count), e.g. "Gly 2". Reading stops at the first row with an empty name, so blank trailing
    // rows are not reported.
    QStringList Residues() const
    {
        QStringList rows;
        for (int row = 1; row < FGrid->RowCount() && !FGrid->Cells(1, row).isEmpty(); ++row)
            rows << FGrid->Cells(1, row) + u' ' + FGrid->Cells(2, row);
        return rows;
    }

    QStringList Listed() const
    {
        QStringList names;
        for (int i = 0; i < FList->count(); ++i)
            names << FList->item(i)->text();
        return names;
    }

    // Scans every MDI subwindow and keeps only those whose widget is an HPLC output window, in
    // subWindowList order. Other function windows, such as the HPLC input window, are skipped.
    QList<TmWin_HPLCOut*> Chromatograms() const
    {
        QList<TmWin_HPLCOut*> found;
        for (QMdiSubWindow* sub : FMain->MdiArea()->subWindowList())
            if (auto* out = qobject_cast<TmWin_HPLCOut*>(sub->widget()))
                found.append(out);
        return found;
    }

    // Skips header row 0 and joins the first four columns with '|'. Column 1 is the mark column,
    // so an unmarked peak reads "GG||-8.1|-8.1".
    static QStringList PeakRows(TmWin_HPLCOut* out)
    {
        auto* table = out->findChild<TmStringGrid*>(QStringLiteral("grdPeaks"));
        QStringList rows;
        for (int row = 1; row < table->RowCount(); ++row)
            rows << QStringList { table->Cells(0, row), table->Cells(1, row), table->Cells(2, row),
                table->Cells(3, row) }
                        .join(u'|');
        return rows;
    }

    // Each recorded message box is rendered as "Caption:Text", so a whole box can be compared in
    // one string.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u':' + box.Text;
        return texts;
    }

    // All null until OpenHPLC finds the window.
    QLineEdit* FName = nullptr;
    TmStringGrid* FGrid = nullptr;
    QListWidget* FList = nullptr;
    QComboBox* FNTerm = nullptr;
    QComboBox* FCTerm = nullptr;
    QPushButton* FExec = nullptr;
};

} // namespace

TEST_F(WinHPLCTest, PeptideListIsEditedFromSequencesAndByHand)
{
    TmWin_HPLC* window = OpenHPLC();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("HPLC Separation"));
    EXPECT_TRUE(window->mSeqMultipleSelect);
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("rbPH2"))->isChecked());
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("rbWave220"))->isChecked());
    auto* gradient = window->findChild<QGroupBox*>(QStringLiteral("grpGradient"));
    EXPECT_FALSE(gradient->isChecked());
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("edtGradientX"))->isEnabled());

    // Sequences from the loader are loaded and added under their names.
    window->SeqDnLoad(QStringLiteral("GG"), QStringLiteral("H-Gly-Gly-OH"));
    window->SeqDnLoad(QStringLiteral("capped"), QStringLiteral("Ac-Gly-Phe-NH2"));
    EXPECT_EQ(Listed(), (QStringList { "GG", "capped" }));
    // Only the last loaded peptide fills the grid. Ac and NH2 fill no residue rows, so "capped"
    // leaves just Gly and Phe, each once, and both terminal boxes show "other".
    EXPECT_EQ(Residues(), (QStringList { "Gly 1", "Phe 1" })) << "Ac and NH2 are not residues";
    EXPECT_EQ(FNTerm->currentText(), QStringLiteral("other"));
    EXPECT_EQ(FCTerm->currentText(), QStringLiteral("other"));

    // A type chosen by hand goes back to the first item.
    FNTerm->setFocus();
    QTest::keyClick(FNTerm, Qt::Key_Up);
    EXPECT_EQ(FNTerm->currentIndex(), 0);

    // Double-clicking a listed peptide loads it.
    const QRect first = FList->visualItemRect(FList->item(0));
    // The first click selects the item; the double-click then loads the selected peptide into the
    // name, grid and terminal boxes.
    QTest::mouseClick(FList->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(FList->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(FName->text(), QStringLiteral("GG"));
    EXPECT_EQ(Residues(), (QStringList { "Gly 2" }));
    // The free H- end of "H-Gly-Gly-OH" is shown as this N-terminal type.
    EXPECT_EQ(FNTerm->currentText(), QStringLiteral("a-amino(not from Arg)"));

    // Adding the same name again is refused.
    Menu(window, "mnuAdd");
    EXPECT_EQ(BoxTexts(), (QStringList { "Information:GG: This peptide is already in the list." }));
    (*FBoxes)->Boxes.clear();

    // A peptide typed by hand: New, a name and two residue rows.
    Menu(window, "mnuNew");
    EXPECT_TRUE(FName->text().isEmpty());
    EXPECT_TRUE(Residues().isEmpty());
    // New moves the focus to the name edit, which is why the following key clicks land in it.
    EXPECT_EQ(FName, QApplication::focusWidget());
    QTest::keyClicks(FName, QStringLiteral("FF"));
    // Type(grid, column, row, text): column 1 takes the residue name and column 2 its count.
    Type(FGrid, 1, 1, QStringLiteral("Phe"));
    Type(FGrid, 2, 1, QStringLiteral("2"));
    Menu(window, "mnuAdd");
    EXPECT_EQ(Listed(), (QStringList { "GG", "capped", "FF" }));

    // A residue without coefficients is refused with the input errors; the list is untouched.
    Type(FGrid, 1, 2, QStringLiteral("Xyz"));
    Type(FGrid, 2, 2, QStringLiteral("1"));
    Menu(window, "mnuChange");
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Amino Acid Xyz Is Not In HPLC Para Database.")));
    // Index 2 is "FF", the third peptide added. The refused Change leaves its single residue row
    // in place.
    EXPECT_EQ(window->HPLCData().PepHPLCInfoList[2].NameCountList.Count(), 1);
    (*FBoxes)->Boxes.clear();

    // Change with a good row, then delete another peptide.
    Type(FGrid, 1, 2, QStringLiteral("Gly"));
    Menu(window, "mnuChange");
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
    EXPECT_EQ(window->HPLCData().PepHPLCInfoList[2].NameCountList.Count(), 2);
    // Delete picks the peptide by the name in the edit, not by the list selection.
    FName->setText(QStringLiteral("capped"));
    Menu(window, "mnuDelete");
    EXPECT_EQ(Listed(), (QStringList { "GG", "FF" }));
    FName->setText(QStringLiteral("nothing"));
    Menu(window, "mnuDelete");
    EXPECT_EQ(BoxTexts(), (QStringList { "Information:This peptide is not in the list." }));

    // Branched sequences are refused.
    (*FBoxes)->Boxes.clear();
    // Lys(Boc) carries a side-chain group, so the sequence is refused and the list keeps its two
    // peptides.
    window->SeqDnLoad(QStringLiteral("K"), QStringLiteral("H-Lys(Boc)-OH"));
    EXPECT_EQ(BoxTexts(),
        (QStringList { "Information:Currently the program can only predict retention time for linear "
                       "peptide with no side chain" }));
    EXPECT_EQ(Listed().size(), 2);
    Quillon::Test::SaveScreenshot(*window, QStringLiteral("hplc-window"), FDir);
}

TEST_F(WinHPLCTest, ExecOpensAChromatogramPerRun)
{
    TmWin_HPLC* window = OpenHPLC();
    ASSERT_NE(window, nullptr);
    // Exec on an empty list only reports, and no chromatogram window is opened.
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), (QStringList { "Information:No peptide has been added to the list" }));
    EXPECT_TRUE(Chromatograms().isEmpty());
    (*FBoxes)->Boxes.clear();

    window->SeqDnLoad(QStringLiteral("FF"), QStringLiteral("H-Phe-Phe-OH"));
    window->SeqDnLoad(QStringLiteral("GG"), QStringLiteral("H-Gly-Gly-OH"));
    // A one-letter sequence is accepted as well; "RGG" adds a third peptide of three residues.
    window->SeqDnLoad(QStringLiteral("R"), QStringLiteral("RGG"));

    // A zero gradient is refused: no window, no division by zero.
    auto* gradient = window->findChild<QGroupBox*>(QStringLiteral("grpGradient"));
    gradient->setChecked(true);
    auto* gradientX = window->findChild<QLineEdit*>(QStringLiteral("edtGradientX"));
    EXPECT_TRUE(gradientX->isEnabled());
    gradientX->selectAll();
    // selectAll followed by typing replaces the field's text with "0".
    QTest::keyClicks(gradientX, QStringLiteral("0"));
    // The two elapsed times are one.
    auto* elapsed = window->findChild<QLineEdit*>(QStringLiteral("edtGradientTg"));
    elapsed->selectAll();
    QTest::keyClicks(elapsed, QStringLiteral("5"));
    // Typing the gradient's elapsed time also sets the flow-rate elapsed time to the same value.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("edtFlowRateTg"))->text(), QStringLiteral("5"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Gradient Should Be Positive.")));
    EXPECT_TRUE(Chromatograms().isEmpty());
    (*FBoxes)->Boxes.clear();
    // With the gradient group unchecked, its zero value no longer blocks the run, as the empty
    // FBoxes check below shows.
    gradient->setChecked(false);

    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << BoxTexts().join(u'\n').toStdString();
    ASSERT_EQ(Chromatograms().size(), 1);
    TmWin_HPLCOut* out = Chromatograms().front();
    EXPECT_EQ(out->windowTitle(), QStringLiteral("Predicted HPLC Elution Pattern 1"));
    EXPECT_EQ(out->mCreatorFuncIndex, TnFuncIndex::FNC_HPLC);
    // Earliest first: GG -8.1, R -4.8, FF 8.5; the window from -13.1 to 13.5.
    EXPECT_EQ(PeakRows(out), (QStringList { "GG||-8.1|-8.1", "R||-4.8|-4.8", "FF|| 8.5| 8.5" }));
    EXPECT_EQ(out->findChild<QLineEdit*>(QStringLiteral("edtFrom"))->text(), QStringLiteral("-13.1"));
    EXPECT_EQ(out->findChild<QLineEdit*>(QStringLiteral("edtTo"))->text(), QStringLiteral("13.5"));
    // RGG has three residues and FF and GG have two each, so the largest residue count sets the y
    // range to 3.
    EXPECT_EQ(out->YMax(), 3) << "RGG has the most residues";
    EXPECT_FALSE(out->Picture().isNull());

    // Every run opens another window; pH 7 changes the times.
    QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("rbPH7")), Qt::LeftButton);
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Chromatograms().size(), 2);
    // The title's run number counts up with each Exec.
    EXPECT_EQ(window->LastChromatogram()->windowTitle(), QStringLiteral("Predicted HPLC Elution Pattern 2"));
    // At pH 7, GG moves from -8.1 to -8.0.
    EXPECT_EQ(PeakRows(window->LastChromatogram()).front(), QStringLiteral("GG||-8.0|-8.0"));

    // Clear puts every option back.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_EQ(FList->count(), 0);
    EXPECT_EQ(window->HPLCData().PepHPLCInfoList.Count(), 0);
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("rbPH2"))->isChecked());
    // Clear resets the gradient value to 1 and the elapsed time to 0, even though they were edited
    // in the earlier run.
    EXPECT_EQ(gradientX->text(), QStringLiteral("1"));
    EXPECT_EQ(elapsed->text(), QStringLiteral("0"));
}

TEST_F(WinHPLCTest, ChromatogramMarksRedrawsAndCopies)
{
    TmWin_HPLC* window = OpenHPLC();
    ASSERT_NE(window, nullptr);
    window->SeqDnLoad(QStringLiteral("GG"), QStringLiteral("H-Gly-Gly-OH"));
    window->SeqDnLoad(QStringLiteral("LWF"), QStringLiteral("H-Leu-Trp-Phe-OH"));
    window->SeqDnLoad(QStringLiteral("YKR"), QStringLiteral("YKR"));
    window->SeqDnLoad(QStringLiteral("AVILM"), QStringLiteral("H-Ala-Val-Ile-Leu-Met-OH"));
    auto* gradient = window->findChild<QGroupBox*>(QStringLiteral("grpGradient"));
    gradient->setChecked(true);
    auto* gradientX = window->findChild<QLineEdit*>(QStringLiteral("edtGradientX"));
    gradientX->setText(QStringLiteral("2"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ(Chromatograms().size(), 1);
    TmWin_HPLCOut* out = Chromatograms().front();
    auto* table = out->findChild<TmStringGrid*>(QStringLiteral("grdPeaks"));

    // Double-click marks a peak; the mark survives a Re-Draw.
    const QRect cell = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table->Cells(1, 2), QStringLiteral("*"));
    out->ToggleMark(4);
    QTest::mouseClick(out->findChild<QPushButton*>(QStringLiteral("btnReDraw")), Qt::LeftButton);
    // Re-Draw rebuilds the peak table from the kept marks, so the star is still there afterwards.
    EXPECT_EQ(table->Cells(1, 2), QStringLiteral("*"));
    Quillon::Test::SaveScreenshot(*out, QStringLiteral("hplc-chromatogram"), FDir);
    out->Picture().save(FDir.filePath(QStringLiteral("hplc-chromatogram-picture.png")));

    // The table copy: its header and one row per listed peak.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy& dialog) {
        auto* choice = dialog.findChild<QRadioButton*>(QStringLiteral("rbTable"));
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        return dialog.result();
    });
    out->CopyResult();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Name\tTime\tCH3CN%\r\n"))) << copied.toStdString();
    // One header line plus one line for each of the four peptides gives five CRLF endings.
    EXPECT_EQ(copied.count(QStringLiteral("\r\n")), 5);

    // The picture in black and white; the window shows colour again after.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy& dialog) {
        auto* colour = dialog.findChild<QCheckBox*>(QStringLiteral("chkColored"));
        QTest::mouseClick(colour, Qt::LeftButton, {}, QPoint(8, colour->height() / 2));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        return dialog.result();
    });
    out->CopyResult();
    const QImage copiedImage = QApplication::clipboard()->image();
    ASSERT_FALSE(copiedImage.isNull());
    // Samples every second pixel in both directions and stops at the first pixel whose red, green
    // and blue values differ.
    bool coloured = false;
    for (int y = 0; y < copiedImage.height() && !coloured; y += 2)
        for (int x = 0; x < copiedImage.width() && !coloured; x += 2) {
            const QColor c = copiedImage.pixelColor(x, y);
            coloured = c.red() != c.green() || c.green() != c.blue();
        }
    EXPECT_FALSE(coloured) << "the black-and-white copy has no colour";
    // The black-and-white choice applies only to the copy; the window's own colour setting stays
    // on.
    EXPECT_TRUE(out->OutputInColor);

    // A window that is not numeric stops the drawing; one of no width is widened; one given backwards is read forwards.
    auto* from = out->findChild<QLineEdit*>(QStringLiteral("edtFrom"));
    auto* to = out->findChild<QLineEdit*>(QStringLiteral("edtTo"));
    (*FBoxes)->Boxes.clear();
    from->setText(QStringLiteral("abc"));
    out->btnReDrawClick();
    EXPECT_EQ(BoxTexts(), (QStringList { "Information:From Entry: Entry abc is not numeric." }));
    (*FBoxes)->Boxes.clear();
    // Equal bounds are widened by 0.5 on each side, e.g. 100..100 becomes 99.5..100.5. The table
    // is left with only its header, and YMax falls to 1.
    from->setText(QStringLiteral("100"));
    to->setText(QStringLiteral("100"));
    out->btnReDrawClick();
    EXPECT_EQ(out->XMin(), 99.5);
    EXPECT_EQ(out->XMax(), 100.5);
    EXPECT_EQ(table->RowCount(), 1) << "no peak in the window";
    EXPECT_EQ(out->YMax(), 1);
    // Bounds entered backwards are swapped, so XMin is -30 and all four peaks come back (header
    // plus four rows).
    from->setText(QStringLiteral("30"));
    to->setText(QStringLiteral("-30"));
    out->btnReDrawClick();
    EXPECT_EQ(out->XMin(), -30);
    EXPECT_EQ(table->RowCount(), 5);
    // A range reaching -1e9 is refused with a single "too wide" box instead of being drawn.
    from->setText(QStringLiteral("-1e9"));
    out->btnReDrawClick();
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("too wide")));
    EXPECT_TRUE((*FBoxes)->Boxes.size() == 1);
}

TEST_F(WinHPLCTest, DigestChromatogramButtonSendsTheFragments)
{
    auto* digest = OpenFunction<TmWin_Digest>(TnFuncIndex::FNC_Digest);
    ASSERT_NE(digest, nullptr);
    digest->findChild<QPlainTextEdit*>(QStringLiteral("memSequence"))
        ->setPlainText(QStringLiteral("H-Gly-Arg-Phe-Lys-Gly-OH"));
    auto* method = digest->findChild<QComboBox*>(QStringLiteral("cboMethod"));
    // Trypsin cuts after Arg and Lys, so this sequence gives three fragments: Gly-Arg, Phe-Lys and
    // Gly.
    method->setCurrentIndex(method->findText(QStringLiteral("Trypsin")));
    auto* button = digest->findChild<QPushButton*>(QStringLiteral("btnChromatogram"));
    // The chromatogram button stays hidden until a digest has been run.
    EXPECT_TRUE(button->isHidden());
    QTest::mouseClick(digest->findChild<QPushButton*>(QStringLiteral("btnExec")), Qt::LeftButton);
    ASSERT_TRUE(button->isVisible()) << "shown once HPLC is offered";

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty()) << BoxTexts().join(u'\n').toStdString();
    TmWin_HPLC* hplc = nullptr;
    // The digest opens its own HPLC window, which is found among the function windows rather than
    // through OpenHPLC.
    for (TmWin_FuncXChildTemplate* window : FMain->FunctionWindows())
        if (auto* found = qobject_cast<TmWin_HPLC*>(window))
            hplc = found;
    ASSERT_NE(hplc, nullptr);
    EXPECT_EQ(hplc->mFuncIndex, TnFuncIndex::FNC_HPLC);
    // FList is set by hand because OpenHPLC did not run, and Listed depends on it.
    FList = hplc->findChild<QListWidget*>(QStringLiteral("lstPeptide"));
    // The fragments named by their rows: Gly, Phe-Lys, Gly-Arg by weight.
    EXPECT_EQ(Listed(), (QStringList { "1", "2", "3" }));
    ASSERT_EQ(Chromatograms().size(), 1);
    EXPECT_EQ(PeakRows(Chromatograms().front()).size(), 3);
    EXPECT_TRUE(FMain->FunctionWindows().contains(digest)) << "the digest window stays open";

    // A second click reuses the HPLC window, cleared first.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Listed(), (QStringList { "1", "2", "3" }));
    int count = 0;
    for (TmWin_FuncXChildTemplate* window : FMain->FunctionWindows())
        count += qobject_cast<TmWin_HPLC*>(window) ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Chromatograms().size(), 2);
}

TEST(WinHPLCHiddenTest, DefaultBuildShowsNoTrace)
{
#ifdef QUILLON_PUBLISH_ALL
    // A build compiled with this macro offers every function, so there is no hidden state to
    // check.
    GTEST_SKIP() << "this build offers every function";
#else
    // This nested fixture exists so SetUp and TearDown can be run by hand without the environment
    // variable. TestBody is empty only so that the class can be instantiated.
    class Fixture : public Quillon::Test::FunctionWindowFixture
    {
    public:
        void TestBody() override { }
        void Check()
        {
            SetUp();
            auto* digest = OpenFunction<TmWin_Digest>(TnFuncIndex::FNC_Digest);
            ASSERT_NE(digest, nullptr);
            for (int i = 0; i < FMain->TabSet()->TabCount(); ++i)
                EXPECT_NE(FMain->TabSet()->TabText(i).trimmed(), QStringLiteral("HPLC"));
            EXPECT_FALSE(FMain->ModuleAction(QStringLiteral("mnuFuncHPLC"))->isVisible());
            // Besides the hidden tab and menu item, the HPLC table reports a change mark of -1 and
            // no records.
            EXPECT_EQ(Quillon::Database::AEDB().tblHPLC.ChangeMark(), -1);
            EXPECT_EQ(Quillon::Database::AEDB().tblHPLC.RecordCount(), 0);
            // Clicking the digest's chromatogram button in this build must open no HPLC window.
            digest->btnChromatogramClick();
            for (TmWin_FuncXChildTemplate* window : FMain->FunctionWindows())
                EXPECT_EQ(qobject_cast<TmWin_HPLC*>(window), nullptr);
            TearDown();
        }
    } fixture;
    fixture.Check();
#endif
}
