#pragma once

#include <QString>

#include <functional>

class QGroupBox;
class QImage;
class QLabel;
class QPrinter;
class QWidget;

namespace Quillon::Presentation {

class TmStringGrid;

/** @brief A read-only view of a grid's cells, (column, row), row 0 the header. */
struct TmGridView
{
    int ColCount = 0;
    int RowCount = 0;
    int FixedCols = 0;
    int FixedRows = 1;
    std::function<QString(int iCol, int iRow)> Cell;

    [[nodiscard]] static TmGridView Of(const TmStringGrid& grid);
};

/** @brief Copy and print of results: grids, texts and pictures. */
class LmFormHelper
{
public:
    LmFormHelper() = delete;

    /** @return the grid as text: rows from the first (or the first non-header row), cells tab-separated, each row ended by CR LF. */
    [[nodiscard]] static QString GridToText(const TmGridView& grid, bool bWithHeader);
    static void CopyGridToClipboard(const TmStringGrid& grid, bool bWithHeader);
    static void CopyGridToClipboard(const TmGridView& grid, bool bWithHeader);

    /**
     * @return the grid as a bordered HTML table, rows through the last that is not blank; header cells bold
     * on grey, a column right-aligned when its cells are numbers.
     */
    [[nodiscard]] static QString GridToHtml(const TmGridView& grid);
    /** @brief Prints the grid's table on the printer, all pages. */
    static void PrintGrid(const TmStringGrid& grid, QPrinter& printer);
    static void PrintGrid(const TmGridView& grid, QPrinter& printer);
    /** @brief Prints a text as the body of an HTML page. */
    static void PrintText(const QString& sText, QPrinter& printer);
    static void CopyImageToClipboard(const QImage& image);
    /** @brief Prints the picture at the top left of one page at its on-screen size. */
    static void PrintImage(const QImage& image, QPrinter& printer, double dScreenPixelsPerInch);

    /** @brief A group box with a bold caption (the main window colours such captions teal). */
    [[nodiscard]] static QGroupBox* BoldGroupBox(const QString& sCaption, const QString& sObjectName, QWidget* parent);
    /** @brief A red, word-wrapped status label with room for two lines, so a dialog does not jump when it fills. */
    [[nodiscard]] static QLabel* RedStatusLabel(const QString& sObjectName, QWidget* parent);
};

} // namespace Quillon::Presentation
