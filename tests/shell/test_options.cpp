/*
 * Tests graphic options read from the options table, the graphic-options and print/copy dialogs,
 * and the function-window template's result-grid and panel helpers. The data-folder fixture
 * supplies the database whose tblOpt rows TmGraphicOption reads for a target and a coefficient.
 * Tests delete rows to see the fallbacks, and the Apply tests compare the first three columns
 * before and after to show they stay untouched. Recreating the stores checks that what Apply wrote
 * reached the file.
 */
#include "paint/GraphicOption.h"
#include "shell/StringGrid.h"
#include "shell/Win_FuncXChildTemplate.h"
#include "shell/Win_OptGraphics.h"
#include "support/UiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;

namespace {

class GraphicOptionTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Gives the tests the fixture's option table so they can delete rows before a TmGraphicOption
    // is built from it.
    Quillon::Database::TmMemoryData& Options() { return FDB->tblOpt; }

    // Joins columns 0, 1 and 2 of every row as "a|b|c", so one equality check covers them all; the
    // Apply tests expect this list unchanged.
    QStringList ScreenColumns()
    {
        QStringList values;
        for (int row = 0; row < Options().RecordCount(); ++row)
            values << Options().Text(row, 0) + u'|' + Options().Text(row, 1) + u'|' + Options().Text(row, 2);
        return values;
    }
};

} // namespace

TEST_F(GraphicOptionTest, ScreenOptionsScaleByTheCoefficient)
{
    // With coefficient 2.0 the expected numbers are screen values doubled, for example font point
    // size 16 from 8.
    const TmGraphicOption screen(QStringLiteral("Screen"), 2.0);
    EXPECT_EQ(screen.FontXAxis.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(screen.FontXAxis.pointSize(), 16);
    EXPECT_EQ(screen.FontYAxis.pointSize(), 16);
    EXPECT_EQ(screen.LineGraphWidth, 2);
    EXPECT_EQ(screen.LineXAxisWidth, 4);
    EXPECT_EQ(screen.LineYAxisWidth, 4);
    EXPECT_EQ(screen.MarkerSize, 8);
    EXPECT_EQ(screen.FontColor, QColor(Qt::black));

    // 8 × 1.3125 = 10.5 rounds to the even 10; 2 × 1.25 = 2.5 rounds to 2.
    const TmGraphicOption odd(TmGraphicOption::TmTarget::Screen, 1.3125);
    EXPECT_EQ(odd.FontGraph.pointSize(), 10);
    const TmGraphicOption quarter(TmGraphicOption::TmTarget::Screen, 1.25);
    EXPECT_EQ(quarter.LineXAxisWidth, 2);
}

TEST_F(GraphicOptionTest, MissingRowsFallBack)
{
    Options().DeleteRow(Options().Locate(QStringLiteral("LineXAxisWidth")));
    Options().DeleteRow(Options().Locate(QStringLiteral("FontYAxis")));
    // With both rows gone, the screen falls back to 3 × the coefficient for the axis width (3 ×
    // 3.0 = 9) and to MS Sans Serif at 8 × 3 = 24 points.
    const TmGraphicOption screen(TmGraphicOption::TmTarget::Screen, 3.0);
    EXPECT_EQ(screen.LineXAxisWidth, 9) << "3 times the coefficient";
    EXPECT_EQ(screen.FontYAxis.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(screen.FontYAxis.pointSize(), 24);
    // The printer target falls back to width 0 and Arial 8, and its marker and axis sizes stay
    // unscaled although the coefficient is 3.0.
    const TmGraphicOption printer(TmGraphicOption::TmTarget::Printer, 3.0);
    EXPECT_EQ(printer.LineXAxisWidth, 0);
    EXPECT_EQ(printer.LineYAxisWidth, 6) << "printer sizes take no coefficient";
    EXPECT_EQ(printer.MarkerSize, 12);
    EXPECT_EQ(printer.FontXAxis.family(), QStringLiteral("Arial"));
    EXPECT_EQ(printer.FontXAxis.pointSize(), 8);
    // Equal arguments (96, 96) give Screen; 106 against 96 gives Printer.
    EXPECT_EQ(TmGraphicOption::TargetFor(96, 96), TmGraphicOption::TmTarget::Screen);
    EXPECT_EQ(TmGraphicOption::TargetFor(106, 96), TmGraphicOption::TmTarget::Printer);
}

TEST_F(GraphicOptionTest, ApplyWritesOnlyThePrinterColumns)
{
    const QStringList before = ScreenColumns();
    TmWin_OptGraphics dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graphic Options"));
    auto* size = dialog.findChild<QComboBox*>(QStringLiteral("cboSize3"));
    EXPECT_EQ(size->currentText(), QStringLiteral("12")) << "the dialog opens on the printer values";
    size->setCurrentText(QStringLiteral("20"));
    dialog.findChild<QComboBox*>(QStringLiteral("cboFontSize0"))->setCurrentText(QStringLiteral("14"));
    // Apply must raise no message box; any box recorded is reported as a failure with its text.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
    for (const auto& box : (*FBoxes)->Boxes)
        ADD_FAILURE() << box.Text.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ScreenColumns(), before);
    // A change mark of 0 right after Apply means the rows were written without waiting for a later
    // save.
    EXPECT_EQ(Options().ChangeMark(), 0) << "written at once";

    // Recreating the stores rereads the database, so reading 20 and 14 back shows the printer
    // values reached the file.
    DestroyStores();
    CreateStores();
    const TmGraphicOption printer(TmGraphicOption::TmTarget::Printer, 1.0);
    EXPECT_EQ(printer.MarkerSize, 20);
    EXPECT_EQ(printer.FontXAxis.pointSize(), 14);
    EXPECT_EQ(ScreenColumns(), before) << "and so it is in the file";
}

TEST_F(GraphicOptionTest, ApplyInsertsAMissingRow)
{
    // With MarkerSize deleted, Apply must insert the row again rather than skip it; the new row's
    // column 3 holds a single space.
    Options().DeleteRow(Options().Locate(QStringLiteral("MarkerSize")));
    TmWin_OptGraphics dialog;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
    const int row = Options().Locate(QStringLiteral("MarkerSize"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Options().Text(row, 3), QStringLiteral(" "));
}

TEST_F(GraphicOptionTest, PrintCopyDialogColoursOnlyPictures)
{
    TmWin_OptPrintCopy dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print/Copy Option"));
    EXPECT_TRUE(dialog.IsSpectra());
    EXPECT_TRUE(dialog.IsColored());
    // A user clicks a choice on its text, at the left.
    const auto click = [&](const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    click("rbTable");
    // Choosing the table clears both answers, so a table never counts as coloured.
    EXPECT_FALSE(dialog.IsSpectra());
    EXPECT_FALSE(dialog.IsColored());
    click("rbSpectra");
    EXPECT_TRUE(dialog.IsColored());
    // The box starts checked, so this click unchecks it while the spectra stay chosen.
    click("chkColored");
    EXPECT_FALSE(dialog.IsColored()) << "a picture may still go in black and white";
}

TEST(TemplateWindowTest, ResultGridsAndPanelPlacement)
{
    TmStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    grid.SetCells(1, 2, QStringLiteral("x"));
    grid.SetCells(0, 0, QStringLiteral("No."));
    EXPECT_TRUE(TmWin_FuncXChildTemplate::IsResultGridFilled(&grid));
    // Resetting leaves one blank row, after which the grid no longer counts as filled.
    TmWin_FuncXChildTemplate::InitResultGrid(&grid);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_TRUE(grid.Cells(0, 0).isEmpty());
    EXPECT_FALSE(TmWin_FuncXChildTemplate::IsResultGridFilled(&grid));
    // Only text with something besides blanks counts: "   " is no result, " 1 " is.
    grid.SetCells(0, 0, QStringLiteral("   "));
    EXPECT_FALSE(TmWin_FuncXChildTemplate::IsResultGridFilled(&grid)) << "blanks are not a result";
    grid.SetCells(0, 0, QStringLiteral(" 1 "));
    EXPECT_TRUE(TmWin_FuncXChildTemplate::IsResultGridFilled(&grid));

    TmWin_FuncXChildTemplate window;
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("pnlBase"));
    panel->resize(300, 200);
    auto* other = new QWidget(&window);
    other->move(7, 7);
    // -1 stands for a reference height not yet known; this setting is static, so the test puts it
    // back to -1 at its end to keep it from leaking into other tests.
    TmWin_FuncXChildTemplate::SetReferenceHeight(-1);
    window.resize(500, 600);
    // The panel is centred across: (500 − 300) / 2 = 100.
    window.CenterPanels();
    EXPECT_EQ(panel->pos(), QPoint(100, 50)) << "at most 50 down before the reference height is known";
    TmWin_FuncXChildTemplate::SetReferenceHeight(400);
    window.CenterPanels();
    // With reference height 400 the panel goes down to 100, which matches (400 − 200) / 2.
    EXPECT_EQ(panel->pos(), QPoint(100, 100));
    window.resize(200, 150);
    window.CenterPanels();
    // At 200 × 150 the panel is larger than the window both ways, and the offsets stop at 0.
    EXPECT_EQ(panel->pos(), QPoint(0, 0)) << "a panel wider and taller than the window sits at the corner";
    EXPECT_EQ(other->pos(), QPoint(7, 7)) << "only panels move";
    TmWin_FuncXChildTemplate::SetReferenceHeight(-1);
}

TEST(TemplateWindowTest, WrappedCellsGrowTheirRow)
{
    TmStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // Word wrap on and a 60-pixel column 2 force the long texts below to wrap.
    grid.SetWordWrapCells(true);
    grid.setColumnWidth(2, 60);
    grid.resize(300, 300);
    grid.show();
    const int before = grid.rowHeight(1);
    // This cell's text ends in CR LF.
    grid.SetCells(2, 2, QStringLiteral("Ala Gly Lys Ser Thr Val Leu Ile Pro Phe\r\n"));
    grid.SetCells(1, 1, QStringLiteral("Ala Gly Lys Ser Thr Val Leu Ile Pro Phe"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The row grows only after layout runs, so the test polls for up to 3 seconds instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.rowHeight(1) > before; }, 3000));
    EXPECT_EQ(grid.rowHeight(0), before) << "the first row after the header draws as usual";
}
