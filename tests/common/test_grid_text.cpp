/*
 * Checks LmGridText's two exports of a TmStringGridCells: tab-separated text and an HTML table.
 * fragmentTable builds a header row, two data rows and a blank last row, so the tests can see how
 * the header and trailing blank rows are handled.
 */
#include "StringGridCells.h"

#include <gtest/gtest.h>

using Corvane::LmGridText;
using Corvane::TmStringGridCells;

namespace {

TmStringGridCells fragmentTable()
{
    // Three columns by four rows. GridToText with false drops row 0 below, so the grid starts out
    // with one fixed row.
    TmStringGridCells cells(3, 4);
    const QStringList rows[]
        = { { "No.", "Fragment", "MW" }, { "1", "Ala-Gly", "146.1455" }, { "2", "Lys", "146.1888" }, { "", "", "" } };
    for (int row = 0; row < 4; ++row)
        cells.SetRows(row, rows[row]);
    return cells;
}

} // namespace

TEST(GridTextTest, TabsBetweenCellsAndTheLineEndAfterEveryRow)
{
    const TmStringGridCells cells = fragmentTable();
    // With true the header row is included; every row, the blank one too, ends with the line end,
    // and blank cells still get their tabs.
    EXPECT_EQ(LmGridText::GridToText(cells, true, LmGridText::ClipboardLineEnd),
        QStringLiteral("No.\tFragment\tMW\r\n1\tAla-Gly\t146.1455\r\n2\tLys\t146.1888\r\n\t\t\r\n"));
    EXPECT_EQ(LmGridText::GridToText(cells, false, QStringLiteral("\n")),
        QStringLiteral("1\tAla-Gly\t146.1455\n2\tLys\t146.1888\n\t\t\n"));

    // A grid without a header row gives every row either way.
    TmStringGridCells pad(2, 2);
    // With no fixed rows, both settings of the header flag give every row.
    pad.SetFixedRows(0);
    pad.SetRows(0, { "Abbrev", "Gly" });
    pad.SetRows(1, { "MW", "75.067" });
    EXPECT_EQ(LmGridText::GridToText(pad, false, QStringLiteral("\n")), QStringLiteral("Abbrev\tGly\nMW\t75.067\n"));
}

TEST(GridTextTest, PrintedTableStopsAtTheLastFilledRowAndAlignsNumbersRight)
{
    TmStringGridCells cells = fragmentTable();
    // Markup-like text in a cell, to check the escaping below.
    cells.SetCells(1, 2, QStringLiteral("<Lys>"));
    const QString html = LmGridText::GridToHtml(cells);
    // Only the header and the rows "1" and "2" are printed; the blank fourth row is left out.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3) << "trailing blank rows are not printed";
    EXPECT_TRUE(html.contains(QStringLiteral("align=\"right\">146.1455&nbsp;&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("align=\"left\">Ala-Gly&nbsp;&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp;&nbsp;Fragment&nbsp;&nbsp;")))
        << "header texts get blanks on both sides";
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;Lys&gt;"))) << "cell text is text, not markup";

    // Fixed columns are headings in every row.
    cells.SetFixedCols(1);
    EXPECT_TRUE(LmGridText::GridToHtml(cells).contains(
        QStringLiteral("class=\"h\" bgcolor=\"#E8E8E8\" nowrap align=\"right\"><b>1&nbsp;&nbsp;</b>")));
}
