/*
 * Drives the charge–pH window as a user would. The fixture opens it from its menu item in a build
 * that publishes every function. The tests then fill its three grids, either by typing or by
 * sending a sequence from the main entry line, and click Execute. They check the grids, the chart
 * image pixel by pixel through the chart layout's coordinate mapping, the mouse read-out, and
 * copying and printing. A layout test with no window checks the y-axis ticks for three ranges, and
 * a last fixture shows that the default build hides the function and never writes its pKa table.
 */
#include "functions/zph/Win_ZpH.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/FunctionWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

namespace {

// Plain RGB values compared against pixels with the alpha byte masked off. The curve is expected
// in red and the dashed zero line in blue.
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

// Scans every pixel, ignoring alpha, and returns at the first match; an empty image gives false.
bool hasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                return true;
    return false;
}

// Masks off alpha so a pixel compares with plain RGB constants, such as 0 for black.
QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

/** The main window of a build that publishes every function, with the charge-pH window opened from its menu item. */
class WinZpHTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    void SetUp() override
    {
        FunctionWindowFixture::SetUp();
        // Set before the menu item is looked up and cleared only after the base teardown, so it
        // stays set while the window lives.
        qputenv("QUILLON_PUBLISH_ALL", "1");
        // Opened as a user does, from its item in the Modules menu.
        ASSERT_NE(OpenFunction<TmWin_FuncXChildTemplate>(TnFuncIndex::FNC_MW), nullptr);
        QAction* item = FMain->ModuleAction(QStringLiteral("mnuFuncZpH"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        // Triggering the action and then processing events lets the new MDI child become active
        // before it is fetched. Any other active window fails the cast and the assert below.
        item->trigger();
        QApplication::processEvents();
        QMdiSubWindow* active = FMain->MdiArea()->activeSubWindow();
        FWindow = active ? qobject_cast<TmWin_ZpH*>(active->widget()) : nullptr;
        ASSERT_NE(FWindow, nullptr);
        // Children are found by object name, so renaming a widget breaks the setup at the combined
        // assert below.
        FNTerm = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdNTerm"));
        FMid = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdMid"));
        FCTerm = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdCTerm"));
        FChart = FWindow->findChild<QLabel*>(QStringLiteral("imgZpH"));
        FReadOut = FWindow->findChild<QLabel*>(QStringLiteral("lblReadOut"));
        FExec = FWindow->findChild<QPushButton*>(QStringLiteral("btnExec"));
        FClear = FWindow->findChild<QPushButton*>(QStringLiteral("btnClear"));
        ASSERT_TRUE(FNTerm && FMid && FCTerm && FChart && FReadOut && FExec && FClear);
    }

    void TearDown() override
    {
        FunctionWindowFixture::TearDown();
        qunsetenv("QUILLON_PUBLISH_ALL");
    }

    // Puts the sequence in the main window's entry line and clicks the download button, the same
    // route a user takes to load the grids.
    void Send(const QString& seq)
    {
        FMain->EntryLine()->SetText(seq);
        QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqDnLoad")), Qt::LeftButton);
    }

    // Starts at row 1 to skip the header row. Column 1 holds the name and column 2 the count, and
    // rows with an empty name are left out.
    static QStringList Rows(TmStringGrid* grid)
    {
        QStringList rows;
        for (int row = 1; row < grid->RowCount(); ++row)
            if (!grid->Cells(1, row).isEmpty())
                rows << grid->Cells(1, row) + u':' + grid->Cells(2, row);
        return rows;
    }

    TmWin_ZpH* FWindow = nullptr;
    TmStringGrid* FNTerm = nullptr;
    TmStringGrid* FMid = nullptr;
    TmStringGrid* FCTerm = nullptr;
    QLabel* FChart = nullptr;
    QLabel* FReadOut = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
};

TEST_F(WinZpHTest, PublishedItHasATabAndItsWindow)
{
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Z - pH Profile"));
    EXPECT_EQ(FWindow->mFuncIndex, TnFuncIndex::FNC_ZpH);
    TmTabSet* tabs = FMain->TabSet();
    ASSERT_GE(tabs->TabIndex(), 0);
    EXPECT_EQ(tabs->TabText(tabs->TabIndex()).trimmed(), QStringLiteral("Z-pH"));
    const std::pair<const char*, const char*> labels[] = { { "lblNTerm", "N - Terminal" },
        { "lblMid", "Mid Residues With Side Group" }, { "lblCTerm", "C - Terminal" } };
    for (const auto& [name, caption] : labels)
        EXPECT_EQ(FWindow->findChild<QLabel*>(QLatin1String(name))->text(), QLatin1String(caption));
    // Twenty data rows in each terminal grid and a hundred for mid residues, each grid plus its
    // header row.
    EXPECT_EQ(FNTerm->RowCount(), 21);
    EXPECT_EQ(FMid->RowCount(), 101);
    EXPECT_EQ(FCTerm->RowCount(), 21);
    EXPECT_EQ(FMid->Cells(1, 0), QStringLiteral("Name"));
    EXPECT_EQ(FMid->Cells(0, 7), QStringLiteral("7"));
    EXPECT_FALSE(FChart->isEnabled()) << "no chart before a run";
}

TEST_F(WinZpHTest, SequenceToChartWithReadOut)
{
    // The Gly at each end goes to its terminal grid. Mid residues are grouped by name in
    // first-seen order, so the two Lys become one row with count 2.
    Send(QStringLiteral("H-Gly-Asp-Lys-Glu-Lys-Gly-OH"));
    EXPECT_EQ(Rows(FNTerm), QStringList { "Gly:1" });
    EXPECT_EQ(Rows(FMid), (QStringList { "Asp:1", "Lys:2", "Glu:1" }));
    EXPECT_EQ(Rows(FCTerm), QStringList { "Gly:1" });

    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE(FChart->isEnabled());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("zph_window"), FDir);
    const QDir pictures(qEnvironmentVariable("QUILLON_SCREENSHOT_DIR", FDir.path()));
    const QImage& image = FWindow->ChartImage();
    EXPECT_TRUE(image.save(pictures.filePath(QStringLiteral("zph_chart.png"))));

    // Three basic groups above, three acidic below: the curve starts near +3 and ends near −3.
    const TmZpHChartLayout& layout = FWindow->ChartLayout();
    // The basic groups are the amino terminus and two Lys side chains; the acidic ones are the
    // carboxyl terminus and the Asp and Glu side chains.
    EXPECT_NEAR(layout.PosMax, 3.0, 0.01);
    EXPECT_NEAR(layout.NegMax, -3.0, 0.01);
    // PosMax maps onto the top margin, so the curve's highest charge touches the top of the plot
    // area.
    EXPECT_EQ(layout.Y(layout.PosMax), layout.TopSpace);
    EXPECT_EQ(pixel(image, layout.X(7), layout.Y(FWindow->ZpHData().pHToCharge(7))), Red);
    EXPECT_EQ(pixel(image, layout.LeftSpace + 1, layout.Y(0)), Blue) << "the dashed zero line starts drawn";
    EXPECT_EQ(pixel(image, layout.X(10), layout.XAxisY()), 0u) << "the x axis";
    EXPECT_EQ(pixel(image, layout.LeftSpace, layout.Y(2)), 0u) << "the y axis";
    // Ticks hang below the x axis; the last pixel row of a tick is XAxisY + Spike − 1.
    EXPECT_EQ(pixel(image, layout.X(3), layout.XAxisY() + layout.Spike - 1), 0u) << "a pH tick";

    // A pressed button shows pH and charge on the curve 15 pixels right of the mouse; release hides it.
    const QPoint start(layout.LeftSpace, layout.Y(0));
    // The press is on the zero line at pH 0, but the read-out gives the curve's charge at that x:
    // 3.00, not 0.
    QTest::mousePress(FChart, Qt::LeftButton, {}, start);
    EXPECT_TRUE(FReadOut->isVisible());
    // 3 basic groups less the carboxyl groups' small dissociation: 3 − 0.0046 − 0.0002 − 0.0001 = 2.995.
    EXPECT_EQ(FReadOut->text(), QStringLiteral("0.00 ,3.00"));
    EXPECT_EQ(FReadOut->x(), start.x() + 15);
    QTest::mouseMove(FChart, QPoint(layout.X(14), layout.Y(0)));
    // At pH 14 all three acidic groups are dissociated, so the charge rounds to −3.00.
    EXPECT_EQ(FReadOut->text(), QStringLiteral("14.00 ,-3.00"));
    EXPECT_EQ(FChart->cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(FChart, Qt::LeftButton, {}, QPoint(layout.X(14), layout.Y(0)));
    EXPECT_FALSE(FReadOut->isVisible());

    // Clear empties all three grids, disables the chart, removes the red curve from its image and
    // blanks the read-out.
    QTest::mouseClick(FClear, Qt::LeftButton);
    EXPECT_TRUE(Rows(FNTerm).isEmpty() && Rows(FMid).isEmpty() && Rows(FCTerm).isEmpty());
    EXPECT_FALSE(FChart->isEnabled());
    EXPECT_FALSE(hasColour(FWindow->ChartImage(), Red));
    EXPECT_TRUE(FReadOut->text().isEmpty());
}

TEST_F(WinZpHTest, OneResidueAndBracketsFromTheSequenceLine)
{
    // One residue is loaded once, as the N-terminal residue; glycine is then neutral at 5.97.
    Send(QStringLiteral("G"));
    EXPECT_EQ(Rows(FNTerm), QStringList { "G:1" });
    EXPECT_TRUE(Rows(FCTerm).isEmpty());
    QTest::mouseClick(FExec, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(FWindow->ZpHData().ISpH, 5.97);

    // Sending empties the grids before the sequence is converted, so the G loaded above is gone
    // even though this sequence is refused.
    Send(QStringLiteral("AK(Boc)G"));
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text,
        QStringLiteral("Automatic convertion for Z-pH can only be performed on linear sequence with no side chain"));
    EXPECT_TRUE(Rows(FNTerm).isEmpty()) << "the grids stay cleared";
    EXPECT_FALSE(FChart->isEnabled());
}

TEST_F(WinZpHTest, TypedErrorsAreShownAndNothingIsDrawn)
{
    Type(FNTerm, 1, 1, QStringLiteral("gly"));
    Type(FNTerm, 2, 1, QStringLiteral("1"));
    Type(FMid, 2, 2, QStringLiteral("5")); // a count without a name is skipped
    Type(FMid, 1, 3, QStringLiteral("K"));
    Type(FMid, 2, 3, QStringLiteral("x"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    // All errors come in one box under a section heading, each line ending in CR LF and the list
    // closed by a blank line. The Mid error is listed ahead of the N-Term one.
    EXPECT_EQ((*FBoxes)->Boxes[0].Text,
        QStringLiteral("Section: Residues\r\nMid 3 Count: \"x\" Is Not Integer.\r\n"
                       "N-Term 1 Residue gly Is Not In pKa Database.\r\n\r\n"));
    EXPECT_FALSE(FChart->isEnabled());
    EXPECT_FALSE(hasColour(FWindow->ChartImage(), Red));
    EXPECT_TRUE(FExec->isEnabled()) << "entries are usable again after a refused run";

    // The code toggles convert the names.
    Type(FNTerm, 1, 1, QStringLiteral("Gly"));
    // Toggle321 rewrites the names in the grids as one-letter codes, and Toggle123 turns them back
    // to three-letter codes.
    FWindow->Toggle321();
    EXPECT_EQ(FNTerm->Cells(1, 1), QStringLiteral("G"));
    FWindow->Toggle123();
    EXPECT_EQ(FNTerm->Cells(1, 1), QStringLiteral("Gly"));
}

TEST_F(WinZpHTest, NoChargedGroupDrawsTheCurveAtTheTopEdge)
{
    Type(FMid, 1, 1, QStringLiteral("G"));
    Type(FMid, 2, 1, QStringLiteral("1"));
    Type(FMid, 1, 2, QStringLiteral("A"));
    Type(FMid, 2, 2, QStringLiteral("1"));
    // With no charged group both bounds are 0. The flat curve lands on the image's first row, and
    // the search keeps pH 0 because the charge there is already zero.
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE(FChart->isEnabled());
    const TmZpHChartLayout& layout = FWindow->ChartLayout();
    EXPECT_EQ(layout.PosMax, 0.0);
    EXPECT_EQ(layout.NegMax, 0.0);
    EXPECT_TRUE(layout.YTicks().empty()) << "no label on the y axis";
    EXPECT_EQ(pixel(FWindow->ChartImage(), layout.X(7), 0), Red);
    EXPECT_DOUBLE_EQ(FWindow->ZpHData().ISpH, 0.0);
}

TEST_F(WinZpHTest, CopyAndPrintInBlackAndWhite)
{
    Send(QStringLiteral("RPKPQQFFGLM"));
    QTest::mouseClick(FExec, Qt::LeftButton);
    ASSERT_TRUE(hasColour(FWindow->ChartImage(), Red));

    bool tableOffered = true;
    // The scripted dialog records whether table output is enabled, clicks the colour check box at
    // its indicator to switch colour off, and accepts.
    FUi->Script<TmWin_OptPrintCopy>([&tableOffered](TmWin_OptPrintCopy& dialog) {
        tableOffered = dialog.findChild<QRadioButton*>(QStringLiteral("rbTable"))->isEnabled();
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("chkColored")), Qt::LeftButton, {}, QPoint(6, 6));
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    // The chart window offers no table output, only the picture.
    EXPECT_FALSE(tableOffered);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The copied picture has the same size as the chart on screen.
    EXPECT_EQ(copied.size(), FWindow->ChartImage().size());
    EXPECT_FALSE(hasColour(copied, Red));
    EXPECT_FALSE(hasColour(copied, Blue));
    const TmZpHChartLayout& layout = FWindow->ChartLayout();
    EXPECT_EQ(pixel(copied, layout.X(7), layout.Y(FWindow->ZpHData().pHToCharge(7))), 0u) << "the curve in black";
    // Black and white applies to this copy only; the window's image and its colour flag are back
    // to colour afterwards.
    EXPECT_TRUE(hasColour(FWindow->ChartImage(), Red)) << "the window shows colour again";
    EXPECT_TRUE(FWindow->OutputInColor);

    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy&) { return static_cast<int>(QDialog::Accepted); });
    // Printing with the dialog accepted as it stands writes a non-empty PDF to the fixture's path.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    EXPECT_GT(QFileInfo(FUi->PdfPath).size(), 0);

    QApplication::clipboard()->clear();
    // A rejected dialog copies nothing and raises no message box.
    FUi->Script<TmWin_OptPrintCopy>([](TmWin_OptPrintCopy&) { return static_cast<int>(QDialog::Rejected); });
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}

// Tests the layout alone, on a 560 × 420 area with the default font.
TEST(ZpHChartLayoutTest, YAxisTicksAndLabelsFollowTheRange)
{
    const QFont font;
    struct Case
    {
        const char* Name;
        double PosMax;
        double NegMax;
        QList<int> Labelled;
        int PlainTickLength; // of an unlabelled value, -1 when every value is labelled
    };
    // Within ten, every integer is labelled. Beyond ten, multiples of 5 are labelled and the other
    // integers get plain 5-pixel ticks. Beyond a hundred, multiples of 50 are labelled and
    // unlabelled values have length 0.
    const Case cases[] = {
        // Round(−2.6) = −3 would lie below the x axis and is skipped.
        { "within ten: every integer", 3.2, -2.6, { -2, -1, 0, 1, 2, 3 }, -1 },
        { "beyond ten: multiples of 5", 40.0, -3.0, { 0, 5, 10, 15, 20, 25, 30, 35, 40 }, 5 },
        { "beyond a hundred: multiples of 50, no plain ticks", 150.0, -1.0, { 0, 50, 100, 150 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TmZpHChartLayout layout(560, 420, c.PosMax, c.NegMax, font);
        QList<int> labelled;
        for (const TmZpHChartLayout::TmYTick& tick : layout.YTicks()) {
            // Every tick must lie between the top margin and the x axis.
            EXPECT_GE(layout.Y(tick.Value), layout.TopSpace);
            EXPECT_LE(layout.Y(tick.Value), layout.XAxisY());
            if (tick.Labelled) {
                labelled << tick.Value;
                // Labelled multiples of 10 are 8 pixels long and other multiples of 5 are 6; the
                // other labelled lengths are not checked.
                if (tick.Value % 10 == 0) {
                    EXPECT_EQ(tick.Length, 8) << tick.Value << ": Round(1.5 × 5)";
                } else if (tick.Value % 5 == 0) {
                    EXPECT_EQ(tick.Length, 6) << tick.Value << ": Round(1.3 × 5)";
                }
            } else {
                EXPECT_EQ(tick.Length, c.PlainTickLength) << tick.Value;
            }
        }
        EXPECT_EQ(labelled, c.Labelled);
    }
    // PosMax on the top margin, NegMax 10 pixels above the x axis.
    const TmZpHChartLayout layout(560, 420, 3.2, -2.6, font);
    EXPECT_EQ(layout.Y(3.2), layout.TopSpace);
    EXPECT_EQ(layout.Y(-2.6), layout.XAxisY() - 10);
    // The x mapping runs from pH 0 at LeftSpace to pH 14 at the width less RightSpace.
    EXPECT_DOUBLE_EQ(layout.PH(layout.LeftSpace), 0.0);
    EXPECT_DOUBLE_EQ(layout.PH(560 - layout.RightSpace), 14.0);
}

/** The default build: the function leaves no trace in the desktop program. */
class WinZpHHiddenTest : public Quillon::Test::UiFixture
{
};

TEST_F(WinZpHHiddenTest, NoTabNoMenuItemAndTheTableUntouched)
{
    // Cleared before the main window exists, so this window starts as the default build.
    qunsetenv("QUILLON_PUBLISH_ALL");
    {
        TmWin_MDI main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (int i = 0; i < main.TabSet()->TabCount(); ++i)
            EXPECT_NE(main.TabSet()->TabText(i).trimmed(), QStringLiteral("Z-pH"));
        ASSERT_NE(main.ModuleAction(QStringLiteral("mnuFuncZpH")), nullptr);
        EXPECT_FALSE(main.ModuleAction(QStringLiteral("mnuFuncZpH"))->isVisible());
        // A hidden function must leave the pKa table unopened, with ChangeMark −1 and Active
        // false.
        EXPECT_EQ(Quillon::Database::AEDB().tblpKa.ChangeMark(), -1);
        EXPECT_FALSE(Quillon::Database::AEDB().tblpKa.Active());
        EXPECT_EQ(main.findChild<TmWin_ZpH*>(), nullptr);
    }
    // The database file the start wrote holds the published tables only.
    const QByteArray file = Quillon::Test::ReadBytes(DatabasePath());
    EXPECT_TRUE(file.contains("<Qlon_Table Name=\"tblAmino\">"));
    EXPECT_FALSE(file.contains("tblpKa"));
}

} // namespace
