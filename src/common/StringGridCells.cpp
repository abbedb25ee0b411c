/*
 * Stores a string grid as a vector of rows, each a vector of exactly FColCount texts, and checks
 * every cell or row access through CheckRow and CheckCell before touching it. Resizing keeps the
 * existing cells and pads with empty ones. LmGridText reads a grid only through its public
 * getters: GridToText joins cells with tabs, and GridToHtml first finds the last non-blank row,
 * then decides for each column whether it is numeric, then writes one table cell per grid cell.
 */
#include "StringGridCells.h"

#include "Definition.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace Corvane {

TmStringGridCells::TmStringGridCells(int iColCount, int iRowCount)
{
    // Columns first: SetRowCount creates new rows FColCount wide, so this order gives every row
    // the requested width.
    SetColCount(iColCount);
    SetRowCount(iRowCount);
}

void TmStringGridCells::SetColCount(int iColCount)
{
    // Negative counts become 0; resizing the existing rows keeps every row at FColCount cells.
    FColCount = std::max(0, iColCount);
    for (std::vector<QString>& row : FRows)
        row.resize(FColCount);
}

void TmStringGridCells::SetRowCount(int iRowCount)
{
    // Added rows are copies of an empty row FColCount wide; shrinking drops rows from the end.
    FRows.resize(std::max(0, iRowCount), std::vector<QString>(FColCount));
}

void TmStringGridCells::CheckRow(int ARow) const
{
    if (ARow < 0 || ARow >= RowCount())
        throw EArgumentOutOfRange(QStringLiteral("Grid row out of range: %1, row count %2").arg(ARow).arg(RowCount()));
}

// The row is checked first, so a cell with both indices out of range reports the row.
void TmStringGridCells::CheckCell(int ACol, int ARow) const
{
    CheckRow(ARow);
    if (ACol < 0 || ACol >= FColCount)
        throw EArgumentOutOfRange(
            QStringLiteral("Grid column out of range: %1, column count %2").arg(ACol).arg(FColCount));
}

const QString& TmStringGridCells::Cells(int ACol, int ARow) const
{
    CheckCell(ACol, ARow);
    return FRows[ARow][ACol];
}

void TmStringGridCells::SetCells(int ACol, int ARow, const QString& sValue)
{
    CheckCell(ACol, ARow);
    FRows[ARow][ACol] = sValue;
}

QStringList TmStringGridCells::Rows(int ARow) const
{
    CheckRow(ARow);
    return QStringList(FRows[ARow].begin(), FRows[ARow].end());
}

void TmStringGridCells::SetRows(int ARow, const QStringList& aCells)
{
    CheckRow(ARow);
    std::vector<QString>& row = FRows[ARow];
    // Loops over FColCount, not aCells.size(), so the row width never changes: with 3 columns,
    // {"a"} gives "a", "", "".
    for (int col = 0; col < FColCount; ++col)
        row[col] = col < aCells.size() ? aCells[col] : QString();
}

void TmStringGridCells::MoveRow(int FromIndex, int ToIndex)
{
    CheckRow(FromIndex);
    CheckRow(ToIndex);
    // Moving forward rotates FromIndex … ToIndex left by one: rows A B C D with From 0 and To 2
    // become B C A D. Moving back rotates ToIndex … FromIndex right by one: From 2 and To 0 give C
    // A B D. Equal indices change nothing.
    if (FromIndex < ToIndex)
        std::rotate(FRows.begin() + FromIndex, FRows.begin() + FromIndex + 1, FRows.begin() + ToIndex + 1);
    else if (FromIndex > ToIndex)
        std::rotate(FRows.begin() + ToIndex, FRows.begin() + FromIndex, FRows.begin() + FromIndex + 1);
}

void TmStringGridCells::ExchangeRows(int ARow1, int ARow2)
{
    CheckRow(ARow1);
    CheckRow(ARow2);
    // Swaps the row vectors as a whole, so no cell text is copied.
    std::swap(FRows[ARow1], FRows[ARow2]);
}

void TmStringGridCells::Clear()
{
    for (std::vector<QString>& row : FRows)
        std::fill(row.begin(), row.end(), QString());
}

} // namespace Corvane

namespace Corvane {

namespace {

bool isNumber(const QString& text)
{
    bool ok = false;
    // Tries the C locale first, so "1.5" counts in any locale, then the running locale, so its own
    // decimal separator counts too.
    QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

QString LmGridText::GridToText(const TmStringGridCells& aCells, bool bWithHeader, const QString& sLineEnd)
{
    QString text;
    // Without the header the loop starts at FixedRows, so every heading row is left out, not only
    // row 0.
    for (int row = bWithHeader ? 0 : aCells.FixedRows(); row < aCells.RowCount(); ++row) {
        for (int col = 0; col < aCells.ColCount(); ++col) {
            if (col > 0)
                text += u'\t';
            text += aCells.Cells(col, row);
        }
        text += sLineEnd;
    }
    return text;
}

QString LmGridText::GridToHtml(const TmStringGridCells& aCells)
{
    const int fixedRows = aCells.FixedRows();
    // Cells holding only spaces count as blank; lastRow stays −1 for an all-blank grid, so the
    // page holds an empty table.
    int lastRow = -1;
    for (int row = 0; row < aCells.RowCount(); ++row)
        for (int col = 0; col < aCells.ColCount(); ++col)
            if (!aCells.Cells(col, row).trimmed().isEmpty())
                lastRow = row;

    QList<bool> rightAligned(aCells.ColCount(), false);
    for (int col = 0; col < aCells.ColCount(); ++col) {
        bool numeric = true;
        bool any = false;
        // A column with no filled cell below the fixed rows keeps any false and stays
        // left-aligned.
        for (int row = fixedRows; row <= lastRow && numeric; ++row) {
            const QString& cell = aCells.Cells(col, row);
            if (cell.trimmed().isEmpty())
                continue;
            any = true;
            numeric = isNumber(cell);
            // The break comes after the cell was tested, so that last cell still decides the
            // column.
            if (row > 20)
                break;
        }
        rightAligned[col] = numeric && any;
    }

    const QString nbsp2 = QStringLiteral("&nbsp;&nbsp;");
    QString html = QStringLiteral("<html><head><style>"
                                  "table { border-collapse: collapse; background-color: #FFFFFF; }"
                                  "td { border: 1px solid #D3D3D3; padding: 3px; font-family: Arial; font-size: 10pt; }"
                                  "td.h { font-weight: bold; background-color: #E8E8E8; white-space: nowrap; }"
                                  "</style></head><body>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: "
                                  "collapse; border-color: #D3D3D3;\">");
    for (int row = 0; row <= lastRow; ++row) {
        html += QStringLiteral("<tr>");
        for (int col = 0; col < aCells.ColCount(); ++col) {
            // Fixed columns are headings too, but alignment ignores only the fixed rows: a fixed
            // column may still be right-aligned below the header.
            const bool header = row < fixedRows || col < aCells.FixedCols();
            // Escaped before the padding is added, so the &nbsp; entities are not escaped
            // themselves; cells in the fixed rows get the padding on both sides.
            QString cell = aCells.Cells(col, row).toHtmlEscaped() + nbsp2;
            if (row < fixedRows)
                cell.prepend(nbsp2);
            html += QStringLiteral("<td%1 align=\"%2\">%3</td>")
                        .arg(header ? QStringLiteral(" class=\"h\" bgcolor=\"#E8E8E8\" nowrap") : QString(),
                            rightAligned[col] && row >= fixedRows ? QStringLiteral("right") : QStringLiteral("left"),
                            header ? QStringLiteral("<b>") + cell + QStringLiteral("</b>") : cell);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

} // namespace Corvane
