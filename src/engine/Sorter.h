#pragma once

namespace Corvane {
class TmStringGridCells;
}

namespace Quillon::Logic {

/**
 * @brief Sorts result-grid rows by the number in their first column. Each HeapSort_NumStrK sorts the data
 * rows 1 … n (row 0 is the header) ascending by the value of column 0 and moves the cells of columns
 * 1 … K with their row; columns beyond K (and beyond the grid) stay where they are. Rows with equal keys
 * end in no defined order.
 * @throws Corvane::EConvertError when a cell of column 0 is not a number (blanks around it are allowed).
 * @throws Corvane::EArgumentOutOfRange when n exceeds the grid's data rows.
 */
class Sorter
{
public:
    Sorter() = delete;

    static void HeapSort_NumStr1(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr2(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr3(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr4(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr5(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr6(int iRowCount, Corvane::TmStringGridCells& aGrid);
    static void HeapSort_NumStr7(int iRowCount, Corvane::TmStringGridCells& aGrid);

private:
    static void HeapSort_NumStr(int iMovedColumns, int iRowCount, Corvane::TmStringGridCells& aGrid);
};

} // namespace Quillon::Logic
