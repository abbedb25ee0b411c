#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QImage;
class QLabel;
class QPrinter;
class QWidget;

namespace Corvane {
class TmStringGridCells;
}

namespace Quillon::Presentation {

class TmStringGrid;

/** @brief Copy and print of results: grids, texts and pictures. */
class LmFormHelper
{
public:
    LmFormHelper() = delete;

    /** @brief Puts the grid on the clipboard as tab-separated text with CR LF row ends. */
    static void CopyGridToClipboard(const TmStringGrid& grid, bool bWithHeader);
    static void CopyGridToClipboard(const Corvane::TmStringGridCells& aCells, bool bWithHeader);
    /** @brief Prints the grid's table on the printer, all pages. */
    static void PrintGrid(const TmStringGrid& grid, QPrinter& printer);
    static void PrintGrid(const Corvane::TmStringGridCells& aCells, QPrinter& printer);
    /** @brief Prints a text as the body of an HTML page. */
    static void PrintText(const QString& sText, QPrinter& printer);
    static void CopyImageToClipboard(const QImage& image);
    /** @brief Prints the picture at the top left of one page at its on-screen size. */
    static void PrintImage(const QImage& image, QPrinter& printer, double dScreenPixelsPerInch);

    /** @brief A group box with a bold caption (the main window colours such captions teal). */
    [[nodiscard]] static QGroupBox* BoldGroupBox(const QString& sCaption, const QString& sObjectName, QWidget* parent);
    /** @brief An editable drop-down list of the given items, showing sCurrent; typing adds no item. */
    [[nodiscard]] static QComboBox* EditableList(
        const QString& sObjectName, const QStringList& aItems, const QString& sCurrent, QWidget* parent);
    /** @brief A command button of a function window ("&Exec", "&Clear", "&Stop"), at least 75 pixels wide. */
    [[nodiscard]] static QPushButton* CommandButton(
        const QString& sCaption, const QString& sObjectName, QWidget* parent);
    /**
     * @brief The "&Exec", "&Clear" and "&Stop" buttons of a calculating window (btnExec, btnClear,
     * btnStopCalc; Stop hidden, in Clear's place), set out at the right of the row returned.
     */
    [[nodiscard]] static QHBoxLayout* CalculationButtonRow(
        QWidget* parent, QPushButton*& aExec, QPushButton*& aClear, QPushButton*& aStop);
    /** @brief Gives every control inside the boxes the normal font, so only the boxes' captions stay bold. */
    static void UseNormalFontInside(std::initializer_list<QGroupBox*> boxes);
    /** @brief The "   Cancel    " button of a dialog (btnCancel), which rejects it. */
    [[nodiscard]] static QPushButton* CancelButton(QDialog* dialog);
    /** @return the buttons at the foot of a dialog as one centred row. */
    [[nodiscard]] static QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons);
    /** @brief A red, word-wrapped status label with room for two lines, so a dialog does not jump when it fills. */
    [[nodiscard]] static QLabel* RedStatusLabel(const QString& sObjectName, QWidget* parent);
};

} // namespace Quillon::Presentation
