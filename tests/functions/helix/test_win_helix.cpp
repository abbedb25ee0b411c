/*
 * Drives the helix wheel/net window through its real widgets. SetUp opens the window through the
 * fixture and finds the residue grid, the From/To edits, the mark-by combo and the Exec/Clear
 * buttons by object name. Each test then types into cells, sends sequences from the main window's
 * entry line, or clicks buttons, and checks grid cells, the drawn pictures and the message boxes
 * that the fixture records in FBoxes. Typing goes to whichever widget has focus, so the grid must
 * have focus and a current cell before any keys are sent. Colour checks look for Lime pixels in
 * the rendered images.
 */
#include "functions/helix/Win_Helix.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/FunctionWindowTestSupport.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;
using Quillon::Test::HasColour;

namespace {

// SetUp runs before each test, so the widget pointers always refer to the window opened for that
// test.
class WinHelixTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        // The size is large enough for the whole window; the first test checks that the net
        // picture is not cut off.
        FWindow = OpenFunction<TmWin_Helix>(TnFuncIndex::FNC_Helix, QSize(1100, 800));
        // A fatal assertion in SetUp skips the test body, so no lookup runs on a null window.
        ASSERT_NE(FWindow, nullptr);
        // Widgets are found by object name, so renaming one in the window breaks every test here.
        FResidues = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdResidues"));
        FFrom = FWindow->findChild<QLineEdit*>(QStringLiteral("edtAvgStart"));
        FTo = FWindow->findChild<QLineEdit*>(QStringLiteral("edtAvgEnd"));
        FMarkBy = FWindow->findChild<QComboBox*>(QStringLiteral("cboMarkBy"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        FClear = FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"));
        ASSERT_TRUE(FResidues && FFrom && FTo && FMarkBy && FExec && FClear);
    }

    // Enters text into residue column col the way a user would. It gives the grid focus and a
    // current cell first so that key clicks reach it, and sends each character to the focused
    // widget, which becomes the in-place editor once typing starts. Return then commits the cell,
    // and processEvents lets the commit be handled before the caller reads any cells.
    void Type(int col, const QString& text)
    {
        FResidues->setFocus();
        FResidues->setCurrentCell(0, col);
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // Selecting all first makes the typed keys replace the old text instead of appending to it.
    void SetEdit(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Loads a sequence as a user sends one: it is put on the main entry line, then the download
    // button is clicked; the tests expect this to fill the residue row and empty From and To.
    void Send(const QString& seq)
    {
        FMain->EntryLine()->SetText(seq);
        QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    }

    // Column 0 holds the row caption, so the residues start at column 1; Row(3) reads columns 1, 2
    // and 3 of row 1.
    QStringList Row(int count) const
    {
        QStringList row;
        for (int col = 1; col <= count; ++col)
            row << FResidues->Cells(col, 1);
        return row;
    }

    TmWin_Helix* FWindow = nullptr;
    TmStringGrid* FResidues = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QComboBox* FMarkBy = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
};

// The colour the tests use to tell a coloured drawing from a blank or black-and-white one: Lime
// pixels appear only once residues are drawn in colour.
constexpr QRgb Lime = 0x00FF00;

} // namespace

// Checks the opening state: 1000 columns headed 1 to 999, with the captions in column 0, Name as
// the default marking, the wheel chosen, and no Lime in the still blank wheel.
TEST_F(WinHelixTest, OpensWithItsRowOptionsAndBlankPictures)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Helix Wheel/Net"));
    EXPECT_EQ(FResidues->ColCount(), 1000);
    EXPECT_EQ(FResidues->RowCount(), 2);
    EXPECT_EQ(FResidues->Cells(0, 0), QStringLiteral(" Residue No.:"));
    EXPECT_EQ(FResidues->Cells(0, 1), QStringLiteral(" H --  "));
    EXPECT_EQ(FResidues->Cells(1, 0), QStringLiteral("1"));
    EXPECT_EQ(FResidues->Cells(999, 0), QStringLiteral("999"));
    EXPECT_GE(FResidues->ColWidths(0), 76);
    EXPECT_EQ(FResidues->ColWidths(1), 30);
    EXPECT_EQ(FMarkBy->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(FResidues->Col(), 1) << "typing starts in the first residue cell";
    QStringList items;
    for (int i = 0; i < FMarkBy->count(); ++i)
        items << FMarkBy->itemText(i);
    EXPECT_EQ(items, (QStringList { "(None)", "Name", "Number", "Both" }));
    auto* wheel = FWindow->findChild<QRadioButton*>(QStringLiteral("rbWheel"));
    auto* net = FWindow->findChild<QRadioButton*>(QStringLiteral("rbNet"));
    ASSERT_TRUE(wheel && net);
    EXPECT_TRUE(wheel->isChecked());
    EXPECT_EQ(wheel->toolTip(), QStringLiteral("Copy/Print Helix Wheel"));
    EXPECT_EQ(net->toolTip(), QStringLiteral("Copy/Print Helix Net"));
    EXPECT_FALSE(HasColour(FWindow->WheelImage(), Lime));
    // The whole window is in view: the pictures are not cut by the main window's default size.
    EXPECT_TRUE(FWindow->findChild<QLabel*>(QStringLiteral("imgNet"))->visibleRegion().boundingRect().width() > 300);
    // The screenshot goes to the fixture's folder FDir.
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("helix_empty"), FDir);
}

// Residues typed with gaps (columns 1, 3, 4, 7, 9 and 10) are expected to be closed up into
// columns 1 to 6 once Exec runs, with From and To filled as 1 and 6.
TEST_F(WinHelixTest, TypedResiduesAreCloseUpAndDrawn)
{
    Type(1, QStringLiteral("Ala"));
    Type(3, QStringLiteral("Leu"));
    Type(4, QStringLiteral("Lys"));
    Type(7, QStringLiteral("Glu"));
    // Space ends a cell and moves on to the next, as Tab does.
    FResidues->setCurrentCell(0, 9);
    // Keys go one at a time to the focused widget; the space after Ser is expected to commit Ser
    // and move on to column 10 for Thr.
    for (const char* key : { "S", "e", "r", " ", "T", "h", "r" })
        QTest::keyClick(QApplication::focusWidget(), key[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(FExec, Qt::LeftButton);
    // The empty seventh column shows that no residue is left behind after closing up.
    EXPECT_EQ(Row(7), (QStringList { "Ala", "Leu", "Lys", "Glu", "Ser", "Thr", "" }));
    EXPECT_EQ(FFrom->text(), QStringLiteral("1"));
    EXPECT_EQ(FTo->text(), QStringLiteral("6"));
    // The assertion guards the Spots[3] index; the fourth spot is Glu because the gaps have been
    // closed.
    ASSERT_EQ(FWindow->WheelPicture().Spots.size(), 6);
    EXPECT_EQ(FWindow->WheelPicture().Spots[3].Label, QStringLiteral("Glu"));
    EXPECT_EQ(FWindow->NetPicture().Spots.size(), 6);
    EXPECT_TRUE(HasColour(FWindow->WheelImage(), Lime));
    EXPECT_TRUE(FExec->isEnabled());
    EXPECT_TRUE(FResidues->isEnabled());
    // An empty box list means no message was shown during the run.
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}

TEST_F(WinHelixTest, OptionsAreCorrectedOrReported)
{
    Send(QStringLiteral("AELKAKLAELKAKL"));
    SetEdit(FFrom, QStringLiteral("10"));
    SetEdit(FTo, QStringLiteral("3"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // From 10 and To 3 are swapped into 3 and 10, so 10 - 3 + 1 = 8 spots are drawn.
    EXPECT_EQ(FFrom->text(), QStringLiteral("3"));
    EXPECT_EQ(FTo->text(), QStringLiteral("10"));
    EXPECT_EQ(FWindow->WheelPicture().Spots.size(), 8);

    SetEdit(FFrom, QStringLiteral("0"));
    SetEdit(FTo, QStringLiteral("99"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // Out-of-range ends are clamped to 1 and to the sequence length, which is 14 for
    // AELKAKLAELKAKL.
    EXPECT_EQ(FFrom->text(), QStringLiteral("1"));
    EXPECT_EQ(FTo->text(), QStringLiteral("14"));

    SetEdit(FFrom, QStringLiteral("x1"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // A non-integer From gives one Input Error box naming the section and the field, and the
    // pictures are emptied instead of keeping the previous drawing.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Section: Options\r\nFrom: \"x1\" Is Not Integer.\r\n\r\n"));
    EXPECT_TRUE(FWindow->WheelPicture().Spots.isEmpty()) << "nothing is drawn";
    EXPECT_FALSE(HasColour(FWindow->NetImage(), Lime));
    EXPECT_TRUE(FExec->isEnabled());

    (*FBoxes)->Boxes.clear();
    // Clear empties the residues but not the options; Exec then reports the missing residues, not
    // the bad From, so that check comes first.
    QTest::mouseClick(FClear, Qt::LeftButton);
    EXPECT_EQ(FFrom->text(), QStringLiteral("x1")) << "Clear leaves the options";
    EXPECT_TRUE(FResidues->Cells(1, 1).isEmpty());
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("No residues have been entered."));
}

TEST_F(WinHelixTest, SentSequencesFillTheRowAndLongStretchesAreNumbered)
{
    SetEdit(FFrom, QStringLiteral("4"));
    // The H- and -OH ends are dropped, and D-Leu stays in one cell.
    Send(QStringLiteral("H-Ala-D-Leu-Gly-OH"));
    EXPECT_EQ(Row(4), (QStringList { "Ala", "D-Leu", "Gly", "" }));
    EXPECT_TRUE(FFrom->text().isEmpty()) << "loading empties From and To";

    Send(QString(60, u'A'));
    FMarkBy->setCurrentText(QStringLiteral("Both"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    // With 60 residues, Both is expected to fall back to Number, so the spots are labelled 1
    // onwards and the wheel holds 18 spots.
    EXPECT_EQ(FMarkBy->currentText(), QStringLiteral("Number"));
    EXPECT_EQ(FWindow->WheelPicture().Spots[0].Label, QStringLiteral("1"));
    EXPECT_EQ(FWindow->WheelPicture().Spots.size(), 18);

    // A sequence longer than the row adds columns, numbered.
    Send(QString(1200, u'G'));
    // Column 1200 is needed for residue 1200, so with column 0 there must be at least 1201
    // columns.
    EXPECT_GE(FResidues->ColCount(), 1201);
    EXPECT_EQ(FResidues->Cells(1200, 0), QStringLiteral("1200"));
    EXPECT_EQ(FResidues->Cells(1200, 1), QStringLiteral("G"));
}

// Selecting column 990 is expected to grow the grid to 1005 numbered columns; a later selection
// further left does not shrink it.
TEST_F(WinHelixTest, SelectingACellNearTheEndAddsColumns)
{
    FResidues->setCurrentCell(0, 990);
    EXPECT_EQ(FResidues->ColCount(), 1005);
    EXPECT_EQ(FResidues->Cells(1004, 0), QStringLiteral("1004"));
    FResidues->setCurrentCell(0, 500);
    EXPECT_EQ(FResidues->ColCount(), 1005);
}

TEST_F(WinHelixTest, CodeTogglesConvertTheResidueCells)
{
    Send(QStringLiteral("AGK"));
    // Toggle123 is expected to turn one-letter codes into three-letter codes, and Toggle321 to
    // turn them back.
    FWindow->Toggle123();
    EXPECT_EQ(Row(3), (QStringList { "Ala", "Gly", "Lys" }));
    FWindow->Toggle321();
    EXPECT_EQ(Row(3), (QStringList { "A", "G", "K" }));
}

TEST_F(WinHelixTest, CopyAndPrintThePictureChosenInBlackAndWhite)
{
    Send(
        QStringLiteral("H-Ala-Glu-Leu-Lys-Ala-Lys-Leu-Ala-Glu-Leu-Lys-Ala-Lys-Leu-Ala-Glu-Leu-Lys-Ala-Lys-Leu-Ala-OH"));
    FMarkBy->setCurrentText(QStringLiteral("Both"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("helix_drawn"), FDir);
    // Images are saved to the folder named in QUILLON_SCREENSHOT_DIR, or to FDir when that
    // variable is unset.
    const QDir pictures(qEnvironmentVariable("QUILLON_SCREENSHOT_DIR", FDir.path()));
    EXPECT_TRUE(FWindow->WheelImage().save(pictures.filePath(QStringLiteral("helix_wheel.png"))));
    EXPECT_TRUE(FWindow->NetImage().save(pictures.filePath(QStringLiteral("helix_net.png"))));

    // This starts as true, so the later check fails if the scripted dialog never runs.
    bool tableOffered = true;
    // The script answers the next print/copy options dialog. It records whether the Table choice
    // is enabled, clicks inside the Colored box at (6, 6), after which the copy is expected to be
    // black and white, and then accepts the dialog.
    FUi->Script<TmWin_OptPrintCopy>([&tableOffered](TmWin_OptPrintCopy& dialog) {
        tableOffered = dialog.findChild<QRadioButton*>(QStringLiteral("rbTable"))->isEnabled();
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("chkColored")), Qt::LeftButton, {}, QPoint(6, 6));
        return static_cast<int>(QDialog::Accepted);
    });
    // Choosing Net makes the copy take the net picture.
    QTest::mouseClick(FWindow->findChild<QRadioButton*>(QStringLiteral("rbNet")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_FALSE(tableOffered);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_FALSE(HasColour(copied, Lime)) << "black and white";
    // The net's first dot, low at the left, lies outside the wheel's ring.
    const QPoint firstDot = FWindow->NetPicture().Spots[0].Dot;
    // The mask drops alpha. This pixel is black in the copy and white in the wheel image, which
    // shows that the copy is the net and not the wheel.
    EXPECT_EQ(copied.pixel(firstDot) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(FWindow->WheelImage().pixel(firstDot) & 0xFFFFFF, 0xFFFFFFu);
    // After copying, the window is expected to draw in colour again, so the black-and-white choice
    // applies only to that copy.
    EXPECT_TRUE(HasColour(FWindow->NetImage(), Lime)) << "the window shows colour again";
    EXPECT_TRUE(FWindow->OutputInColor);

    // The print is accepted with the dialog's defaults, and a non-empty PDF is expected at the
    // path the fixture records.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy&) { return static_cast<int>(QDialog::Accepted); });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    EXPECT_GT(QFileInfo(FUi->PdfPath).size(), 0);

    // Cancel gives nothing and changes nothing.
    QApplication::clipboard()->clear();
    // The clipboard was cleared first, so a null image here shows that the cancelled copy put
    // nothing there.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy&) { return static_cast<int>(QDialog::Rejected); });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}
