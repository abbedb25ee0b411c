#include "StringGridCells.h"

#include "Definition.h"

#include <algorithm>
#include <utility>

namespace Corvane {

TmStringGridCells::TmStringGridCells(int iColCount, int iRowCount)
{
    SetColCount(iColCount);
    SetRowCount(iRowCount);
}

void TmStringGridCells::SetColCount(int iColCount)
{
    FColCount = std::max(0, iColCount);
    for (std::vector<QString>& row : FRows)
        row.resize(FColCount);
}

void TmStringGridCells::SetRowCount(int iRowCount)
{
    FRows.resize(std::max(0, iRowCount), std::vector<QString>(FColCount));
}

void TmStringGridCells::CheckRow(int ARow) const
{
    if (ARow < 0 || ARow >= RowCount())
        throw EArgumentOutOfRange(QStringLiteral("Grid row out of range: %1, row count %2").arg(ARow).arg(RowCount()));
}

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
    for (int col = 0; col < FColCount; ++col)
        row[col] = col < aCells.size() ? aCells[col] : QString();
}

void TmStringGridCells::MoveRow(int FromIndex, int ToIndex)
{
    CheckRow(FromIndex);
    CheckRow(ToIndex);
    if (FromIndex < ToIndex)
        std::rotate(FRows.begin() + FromIndex, FRows.begin() + FromIndex + 1, FRows.begin() + ToIndex + 1);
    else if (FromIndex > ToIndex)
        std::rotate(FRows.begin() + ToIndex, FRows.begin() + FromIndex, FRows.begin() + FromIndex + 1);
}

void TmStringGridCells::ExchangeRows(int ARow1, int ARow2)
{
    CheckRow(ARow1);
    CheckRow(ARow2);
    std::swap(FRows[ARow1], FRows[ARow2]);
}

void TmStringGridCells::Clear()
{
    for (std::vector<QString>& row : FRows)
        std::fill(row.begin(), row.end(), QString());
}

} // namespace Corvane
