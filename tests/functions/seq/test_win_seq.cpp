/*
 * Drives the sequence-parameter window through its widgets in a build that publishes every
 * function. The fixture opens the window, looks up its grid, option fields, page list and Exec
 * button by object name, and its helpers type, click and send sequences the way a user would.
 * Sequences enter through the main window's entry line and download button; Exec then fills
 * SeqData and redraws the active page. Tests judge the drawing by the colours and non-white pixels
 * in the rendered images, and judge errors by the message boxes recorded in FBoxes. A last test
 * checks that a default build shows neither tab, menu item nor table.
 */
#include "data/AEDB.h"
#include "functions/seq/Win_Seq.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/FunctionWindowTestSupport.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;
using Quillon::Test::HasColour;

namespace {

// Plain RGB values without alpha for HasColour. Fuchsia appears on the aggregation page and the
// combined view, red and blue on the amphipathicity bars, and Aqua is absent from a
// difficult-sequence page that has no values.
constexpr QRgb Fuchsia = 0xFF00FF;
constexpr QRgb Aqua = 0x00FFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

// True if any pixel in the rectangle is not white, ignoring alpha through the 0xFFFFFF mask. The
// bounds are inclusive, because QRect::bottom and right are the last row and column inside the
// rectangle.
bool hasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

/** The sequence-parameter window in a build that publishes every function. */
class WinSeqTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp so everything the base fixture builds sees it; TearDown
        // removes it only after the base fixture is gone.
        qputenv("QUILLON_PUBLISH_ALL", "1");
        FunctionWindowFixture::SetUp();
        FWindow = OpenFunction<TmWin_Seq>(TnFuncIndex::FNC_Seq);
        ASSERT_NE(FWindow, nullptr);
        FResidues = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdResidues"));
        FFrom = FWindow->findChild<QLineEdit*>(QStringLiteral("edtAvgStart"));
        FTo = FWindow->findChild<QLineEdit*>(QStringLiteral("edtAvgEnd"));
        FAvgWindow = FWindow->findChild<QLineEdit*>(QStringLiteral("edtAvgThresh"));
        FPages = FWindow->findChild<QListWidget*>(QStringLiteral("lstPages"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may dereference
        // these pointers freely.
        ASSERT_TRUE(FResidues && FFrom && FTo && FAvgWindow && FPages && FExec);
    }

    void TearDown() override
    {
        FunctionWindowFixture::TearDown();
        qunsetenv("QUILLON_PUBLISH_ALL");
    }

    void SetEdit(QLineEdit* edit, const QString& text)
    {
        // Selecting first makes the typed keys replace the old text instead of appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    void Send(const QString& seq)
    {
        // The sequence reaches the window only through the main entry line and its download
        // button, which fill the residue grid.
        FMain->EntryLine()->SetText(seq);
        QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    }

    void Exec() { QTest::mouseClick(FExec, Qt::LeftButton); }

    void ClickMode(const char* name)
    {
        // Clicks at (6, 6), near the top-left corner of the button, rather than at its centre.
        QTest::mouseClick(FWindow->findChild<QRadioButton*>(QLatin1String(name)), Qt::LeftButton, {}, QPoint(6, 6));
    }

    /** Clicks a page's caption in the list. */
    void ClickPage(const QString& caption)
    {
        // Requires exactly one item with the caption, then clicks its centre in the viewport as a
        // user would, instead of setting the check state directly.
        const QList<QListWidgetItem*> found = FPages->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        const QRect rect = FPages->visualItemRect(found.first());
        QTest::mouseClick(FPages->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Captions in list order, limited to checked items on request.
    QStringList Listed(bool checkedOnly = false) const
    {
        QStringList list;
        for (int i = 0; i < FPages->count(); ++i)
            if (!checkedOnly || FPages->item(i)->checkState() == Qt::Checked)
                list << FPages->item(i)->text();
        return list;
    }

    TmWin_Seq* FWindow = nullptr;
    TmStringGrid* FResidues = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QLineEdit* FAvgWindow = nullptr;
    QListWidget* FPages = nullptr;
    QPushButton* FExec = nullptr;
};

// Both captions begin with U+00DF.
const QString Sheet = QStringLiteral("\u00DF - Sheet");
const QString Turn = QStringLiteral("\u00DF - Turn");

} // namespace

TEST_F(WinSeqTest, OpensFromItsTabWithTheSinglePagesSorted)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Sequence Parameters"));
    EXPECT_EQ(FMain->TabSet()->TabText(FMain->TabSet()->TabIndex()).trimmed(), QStringLiteral("Seq"));
    EXPECT_TRUE(FMain->ModuleAction(QStringLiteral("mnuFuncSeq"))->isVisible());
    EXPECT_EQ(FAvgWindow->text(), QStringLiteral("5"));
    // "a - Helix" comes before "Aggregation", so the sort is not by raw character code. The two
    // captions beginning with U+00DF sort last.
    EXPECT_EQ(Listed(),
        (QStringList { "a - Helix", "Aggregation", "Amphipathicity", "Difficult Seq", "Hydro Profile", "Random Coil",
            Sheet, Turn }));
    EXPECT_EQ(Listed(true), QStringList { "a - Helix" }) << "the first page checked";
    EXPECT_EQ(FWindow->ActivePage(), QStringLiteral("a - Helix"));
    EXPECT_EQ(FPages->item(0)->icon().availableSizes().value(0), QSize(16, 16));
    EXPECT_TRUE(FWindow->findChild<QRadioButton*>(QStringLiteral("rbSingle"))->isChecked());
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("seqpara_empty"), FDir);
}

TEST_F(WinSeqTest, ExecProfilesTheStretchAndCheckingAPageShowsIt)
{
    // Ten residues. From 8 and To 2 are swapped to 2 to 8, so seven residues remain, and window 3
    // gives five averages.
    Send(QStringLiteral("H-Ala-Gly-Lys-Arg-Ile-Val-Ala-Leu-Glu-Lys-OH"));
    SetEdit(FFrom, QStringLiteral("8"));
    SetEdit(FTo, QStringLiteral("2"));
    SetEdit(FAvgWindow, QStringLiteral("3"));
    Exec();
    ASSERT_TRUE((*FBoxes)->Boxes.isEmpty());
    EXPECT_EQ(FFrom->text(), QStringLiteral("2"));
    EXPECT_EQ(FTo->text(), QStringLiteral("8"));
    // Only positions 2 to 8 are kept, in the three-letter form they were entered in.
    EXPECT_EQ(FWindow->SeqData().lstName, (QStringList { "Gly", "Lys", "Arg", "Ile", "Val", "Ala", "Leu" }));
    EXPECT_EQ(FWindow->SeqData().lstAlphaAvg.size(), 5);
    EXPECT_TRUE(FExec->isEnabled());

    ClickPage(QStringLiteral("Aggregation"));
    EXPECT_EQ(Listed(true), QStringList { "Aggregation" }) << "one single page checked at a time";
    EXPECT_EQ(FWindow->ActivePage(), QStringLiteral("Aggregation"));
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Fuchsia));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("seqpara_aggregation"), FDir);
    const QDir pictures(qEnvironmentVariable("QUILLON_SCREENSHOT_DIR", FDir.path()));
    // Each picture is named by the first five characters of its caption.
    for (const char* page : { "Amphipathicity", "Difficult Seq", "Hydro Profile", "a - Helix" })
        EXPECT_TRUE(
            FWindow->DrawPage(QLatin1String(page), true)
                .save(pictures.filePath(QStringLiteral("seqpara_page_%1.png").arg(QLatin1String(page).left(5)))));

    // Unchecking the shown page leaves it checked.
    FPages->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Listed(true), QStringList { "Aggregation" });

    // Amphipathicity bars: blue for K, R averages below zero, red for I, V, A above.
    ClickPage(QStringLiteral("Amphipathicity"));
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Blue));
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Red));
    EXPECT_FALSE(HasColour(FWindow->ActiveImage(), Fuchsia));
}

TEST_F(WinSeqTest, FewerThanFiveResiduesHaveNoDifficultSequence)
{
    // Four residues: window 9 exceeds the count and the field is rewritten to 1.
    Send(QStringLiteral("AGKR"));
    SetEdit(FAvgWindow, QStringLiteral("9"));
    Exec();
    EXPECT_EQ(FAvgWindow->text(), QStringLiteral("1")) << "a window above the residue count counts as 1";
    ClickPage(QStringLiteral("Difficult Seq"));
    const QImage page = FWindow->ActiveImage();
    // The notice occupies the strip near the top; with no difficult-sequence values nothing is
    // drawn below y = 60.
    EXPECT_TRUE(hasInk(page, QRect(10, 10, 100, 12))) << "the notice at the top left";
    EXPECT_FALSE(HasColour(page, Aqua));
    EXPECT_FALSE(hasInk(page, QRect(0, 60, page.width(), page.height() - 60))) << "no axes";

    // The Difficult Seq page stays active, so this Exec redraws it, now with one value.
    Send(QStringLiteral("AGKRI"));
    Exec();
    ASSERT_EQ(FWindow->SeqData().lstDifSeq.size(), 1);
    EXPECT_TRUE(hasInk(FWindow->ActiveImage(), QRect(0, 60, page.width(), page.height() - 60)));
}

TEST_F(WinSeqTest, StretchesOfMoreThanFiftyOneResiduesAreNumbered)
{
    auto* labelBy = FWindow->findChild<QComboBox*>(QStringLiteral("cboLabelBy"));
    ASSERT_NE(labelBy, nullptr);
    // 51 residues keep the chosen "Both"; 52 force numbers, matching the label thresholds of the
    // logic tests.
    Send(QString(51, u'A'));
    labelBy->setCurrentText(QStringLiteral("Both"));
    Exec();
    EXPECT_EQ(labelBy->currentText(), QStringLiteral("Both"));
    Send(QString(52, u'A'));
    Exec();
    EXPECT_EQ(labelBy->currentText(), QStringLiteral("Number"));
    // A blank To is filled with the sequence length.
    EXPECT_EQ(FTo->text(), QStringLiteral("52"));
}

TEST_F(WinSeqTest, InputErrorsAreShownAndNothingIsDrawn)
{
    Send(QStringLiteral("AGXK"));
    SetEdit(FAvgWindow, QStringLiteral("w"));
    Exec();
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    // Both sections arrive in one box, Options before Sequence.
    EXPECT_EQ((*FBoxes)->Boxes[0].Text,
        QStringLiteral("Section: Options\r\nAvg Window: \"w\" Is Not Integer.\r\n\r\n"
                       "Section: Sequence\r\nResidue 3: \"X\" Is Not In Sequence Parameter Database.\r\n\r\n"));
    // On an input error the page stays blank white.
    EXPECT_FALSE(hasInk(FWindow->ActiveImage(), FWindow->ActiveImage().rect()));
    EXPECT_TRUE(FExec->isEnabled());

    (*FBoxes)->Boxes.clear();
    // Clearing the grid leaves no residues, so the next Exec reports information instead of an
    // input error.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    Exec();
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("No residues have been entered."));
}

TEST_F(WinSeqTest, CombinedModeOverlaysTheCheckedSeries)
{
    Send(QStringLiteral("AGKRIVALEKAGKRIVALEK"));
    ClickMode("rbCombined");
    // Combined mode checks every page except Hydro Profile and shows a "Combined" page.
    EXPECT_EQ(Listed(true),
        (QStringList { "a - Helix", "Aggregation", "Amphipathicity", "Difficult Seq", "Random Coil", Sheet, Turn }));
    EXPECT_EQ(FWindow->ActivePage(), QStringLiteral("Combined"));
    // Switching runs the calculation again with the first residue entered.
    ASSERT_EQ(FWindow->SeqData().lstName.size(), 20);
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Fuchsia));
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Red));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("seqpara_combined"), FDir);

    // Without amphipathicity the scale no longer reaches its negative averages.
    FPages->findItems(QStringLiteral("Amphipathicity"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    FPages->findItems(QStringLiteral("Aggregation"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    Exec();
    const auto& data = FWindow->SeqData();
    EXPECT_FALSE(data.CombinedInclude.Amphi);
    EXPECT_FALSE(data.CombinedInclude.Aggreg);
    EXPECT_TRUE(data.CombinedInclude.Alpha);
    // Without aggregation and amphipathicity, every remaining series here averages above zero, so
    // the scale starts above zero.
    EXPECT_GT(data.PCombinedMin, 0.0);
    EXPECT_FALSE(HasColour(FWindow->ActiveImage(), Fuchsia));

    ClickMode("rbSingle");
    // Returning to single mode lists all eight pages again and shows the first.
    EXPECT_EQ(Listed().size(), 8);
    EXPECT_EQ(FWindow->ActivePage(), QStringLiteral("a - Helix"));
}

TEST_F(WinSeqTest, CopyAndPrintThePageShownInBlackAndWhite)
{
    Send(QStringLiteral("AGKRIVALEK"));
    Exec();
    ClickPage(QStringLiteral("Aggregation"));
    bool tableOffered = true;
    // The scripted dialog records whether the table option is enabled, then clicks the colour box,
    // which turns colour output off for this copy.
    FUi->Script<TmWin_OptPrintCopy>([&tableOffered](TmWin_OptPrintCopy& dialog) {
        tableOffered = dialog.findChild<QRadioButton*>(QStringLiteral("rbTable"))->isEnabled();
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("chkColored")), Qt::LeftButton, {}, QPoint(6, 6));
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_FALSE(tableOffered);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The copy is rendered at the fixed page size, not at the window's size.
    EXPECT_EQ(copied.size(), QSize(TmWin_Seq::PageWidth, TmWin_Seq::PageHeight));
    EXPECT_FALSE(HasColour(copied, Fuchsia)) << "black and white";
    EXPECT_TRUE(hasInk(copied, copied.rect()));
    EXPECT_TRUE(copied.save(QDir(qEnvironmentVariable("QUILLON_SCREENSHOT_DIR", FDir.path()))
                                .filePath(QStringLiteral("seqpara_copy_bw.png"))));
    EXPECT_TRUE(HasColour(FWindow->ActiveImage(), Fuchsia)) << "the window shows colour again";

    // Accepting the print dialog unchanged writes the PDF to FUi->PdfPath.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy&) { return static_cast<int>(QDialog::Accepted); });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    EXPECT_GT(QFileInfo(FUi->PdfPath).size(), 0);
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}

TEST_F(WinSeqTest, CodeTogglesConvertTheResidueCells)
{
    Send(QStringLiteral("AGK"));
    FWindow->Toggle123();
    // Row 1 holds the residues with column n holding residue n, so column 2 is G and column 3 is
    // K.
    EXPECT_EQ(FResidues->Cells(2, 1), QStringLiteral("Gly"));
    FWindow->Toggle321();
    EXPECT_EQ(FResidues->Cells(3, 1), QStringLiteral("K"));
}

using WinSeqHiddenTest = Quillon::Test::UiFixture;

// The default build offers no tab, no menu item and leaves the table out of the database.
TEST_F(WinSeqHiddenTest, TheDefaultBuildShowsNoTraceOfSequenceParameters)
{
    // The check only makes sense when publishing is off, whether through the environment or the
    // build.
    if (Quillon::Logic::PublishesAll())
        GTEST_SKIP() << "this build publishes every function";
    {
        // The database file is read only after this main window is destroyed at the closing brace.
        TmWin_MDI main;
        for (int i = 0; i < main.TabSet()->TabCount(); ++i)
            EXPECT_NE(main.TabSet()->TabText(i).trimmed(), QStringLiteral("Seq"));
        EXPECT_FALSE(main.ModuleAction(QStringLiteral("mnuFuncSeq"))->isVisible());
        // The table was never changed and holds no records.
        EXPECT_EQ(Quillon::Database::AEDB().tblSeqPara.ChangeMark(), -1);
        EXPECT_EQ(Quillon::Database::AEDB().tblSeqPara.RecordCount(), 0);
    }
    EXPECT_FALSE(Quillon::Test::ReadBytes(DatabasePath()).contains("tblSeqPara"));
}
