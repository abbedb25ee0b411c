/*
 * Sorts rows 1 to iRowCount of a string grid into ascending order of the number in column 0,
 * moving columns 0 to iMovedColumns with each row and leaving row 0 untouched; the numbered
 * wrappers fix the column count. Keys are parsed once into a vector indexed by row that moves with
 * the rows. The sort is an in-place heap sort that holds one row aside while sifting.
 */
#include "Sorter.h"

#include "Definition.h"
#include "StringGridCells.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace Quillon::Logic {

namespace {

double parseKey(const QString& sCell)
{
    const QString trimmed = sCell.trimmed();
    bool ok = false;
    // The C-locale parse comes first, then the default locale, so "1,5" can still parse where a
    // comma is the decimal sign; a failure throws with the cell's text.
    double value = trimmed.toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        throw Corvane::EConvertError(
            QLatin1Char('\'') + sCell + QStringLiteral("' is not a valid floating point value"));
    return value;
}

} // namespace

void Sorter::HeapSort_NumStr(int iMovedColumns, int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    if (iRowCount <= 1)
        return;
    // Row iRowCount must exist in the grid, which counts row 0 as well.
    if (iRowCount >= aGrid.RowCount())
        throw Corvane::EArgumentOutOfRange(
            QStringLiteral("Grid row out of range: %1, row count %2").arg(iRowCount).arg(aGrid.RowCount()));
    // The moved columns are capped at the grid's width.
    const int columns = std::min(iMovedColumns + 1, aGrid.ColCount());
    if (columns <= 0)
        return;

    // Keys are read once and travel with their rows.
    std::vector<double> keys(iRowCount + 1);
    for (int row = 1; row <= iRowCount; ++row)
        keys[row] = parseKey(aGrid.Cells(0, row));

    std::vector<QString> held(columns);
    double heldKey = 0;
    const auto hold = [&](int row) {
        for (int c = 0; c < columns; ++c)
            held[c] = aGrid.Cells(c, row);
        heldKey = keys[row];
    };
    const auto put = [&](int row) {
        for (int c = 0; c < columns; ++c)
            aGrid.SetCells(c, row, held[c]);
        keys[row] = heldKey;
    };
    const auto copyRow = [&](int from, int to) {
        for (int c = 0; c < columns; ++c)
            aGrid.SetCells(c, to, aGrid.Cells(c, from));
        keys[to] = keys[from];
    };

    // The classic in-place heap sort on 1-based rows: build the heap from n/2 down, then move the root
    // behind the shrinking heap until two rows remain.
    int left = iRowCount / 2 + 1;
    int right = iRowCount;
    for (;;) {
        if (left > 1) {
            --left;
            hold(left);
        } else {
            hold(right);
            // The root holds the largest key; it goes to the end of the heap, and the row that was
            // there is held for reinsertion from the root.
            copyRow(1, right);
            if (--right == 1) {
                put(1);
                break;
            }
        }
        int i = left;
        int j = left + left;
        // Sift-down: the larger child is chosen, and the held row sinks while a child's key
        // exceeds its own, so equal keys stop it and their order is not kept.
        while (j <= right) {
            if (j < right && keys[j] < keys[j + 1])
                ++j;
            if (heldKey < keys[j]) {
                copyRow(j, i);
                i = j;
                j += j;
            } else {
                break;
            }
        }
        put(i);
    }
}

void Sorter::HeapSort_NumStr1(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(1, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr2(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(2, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr3(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(3, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr4(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(4, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr5(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(5, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr6(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(6, iRowCount, aGrid);
}

void Sorter::HeapSort_NumStr7(int iRowCount, Corvane::TmStringGridCells& aGrid)
{
    HeapSort_NumStr(7, iRowCount, aGrid);
}

} // namespace Quillon::Logic
