/*
 * Static helpers of LmFormHelper that copy and print results and build the common controls of
 * function windows and dialogs. The grid overloads pass the grid's GridCells to the cell
 * overloads, which turn the cells into tab-separated text for the clipboard or into HTML that a
 * QTextDocument prints. Each factory creates a widget under the given parent with the given object
 * name and returns it, so the parent owns it in the usual Qt way. The returned layouts have no
 * parent until the caller installs them.
 */
#include "FormHelper.h"

#include "StringGrid.h"
#include "StringGridCells.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace Quillon::Presentation {

void LmFormHelper::CopyGridToClipboard(const TmStringGrid& grid, bool bWithHeader)
{
    // Both overloads go through the cell overload, so a grid and its cells give the same clipboard
    // text.
    CopyGridToClipboard(grid.GridCells(), bWithHeader);
}

void LmFormHelper::CopyGridToClipboard(const Corvane::TmStringGridCells& aCells, bool bWithHeader)
{
    QGuiApplication::clipboard()->setText(
        Corvane::LmGridText::GridToText(aCells, bWithHeader, Corvane::LmGridText::ClipboardLineEnd));
}

void LmFormHelper::PrintGrid(const TmStringGrid& grid, QPrinter& printer)
{
    PrintGrid(grid.GridCells(), printer);
}

void LmFormHelper::PrintGrid(const Corvane::TmStringGridCells& aCells, QPrinter& printer)
{
    QTextDocument document;
    document.setHtml(Corvane::LmGridText::GridToHtml(aCells));
    // QTextDocument::print lays the HTML out and splits it into pages on the printer.
    document.print(&printer);
}

void LmFormHelper::PrintText(const QString& sText, QPrinter& printer)
{
    QTextDocument document;
    // sText is taken as HTML, so any markup in it is rendered, not shown as text.
    document.setHtml(QStringLiteral("<html><body>") + sText + QStringLiteral("</body></html>"));
    document.print(&printer);
}

void LmFormHelper::CopyImageToClipboard(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

void LmFormHelper::PrintImage(const QImage& image, QPrinter& printer, double dScreenPixelsPerInch)
{
    // A zero or negative screen resolution falls back to 96 pixels per inch.
    const double screen = dScreenPixelsPerInch > 0 ? dScreenPixelsPerInch : 96.0;
    // Image pixels times printer dpi divided by screen dpi: a 960-pixel-wide image at 600 printer
    // dpi and 96 screen dpi becomes 6000 units, 10 inches.
    const auto width = static_cast<int>(image.width() * printer.logicalDpiX() / screen);
    const auto height = static_cast<int>(image.height() * printer.logicalDpiY() / screen);
    QPainter painter(&printer);
    // RGB888 carries no alpha channel, so the picture is printed without transparency.
    painter.drawImage(QRect(0, 0, width, height), image.convertToFormat(QImage::Format_RGB888));
}

QGroupBox* LmFormHelper::BoldGroupBox(const QString& sCaption, const QString& sObjectName, QWidget* parent)
{
    auto* box = new QGroupBox(sCaption, parent);
    box->setObjectName(sObjectName);
    QFont font = box->font();
    font.setBold(true);
    // Controls inside the box inherit this bold font until UseNormalFontInside resets them.
    box->setFont(font);
    return box;
}

QComboBox* LmFormHelper::EditableList(
    const QString& sObjectName, const QStringList& aItems, const QString& sCurrent, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(sObjectName);
    box->setEditable(true);
    box->addItems(aItems);
    box->setCurrentText(sCurrent);
    // With NoInsert, pressing Enter on a typed value adds no item to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Typing "0" must give 0, not the first item that starts with it ("0.1").
    box->setCompleter(nullptr);
    // A layout never squeezes the box below its longest item ("1000000" must not show as "000000").
    int longest = 0;
    for (const QString& item : aItems)
        longest = std::max(longest, static_cast<int>(item.size()));
    // The minimum is counted in characters, not pixels.
    box->setMinimumContentsLength(longest);
    return box;
}

QPushButton* LmFormHelper::CommandButton(const QString& sCaption, const QString& sObjectName, QWidget* parent)
{
    auto* button = new QPushButton(sCaption, parent);
    button->setObjectName(sObjectName);
    button->setMinimumWidth(75);
    return button;
}

QHBoxLayout* LmFormHelper::CalculationButtonRow(
    QWidget* parent, QPushButton*& aExec, QPushButton*& aClear, QPushButton*& aStop)
{
    aExec = CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), parent);
    aClear = CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), parent);
    aStop = CommandButton(QStringLiteral("&Stop"), QStringLiteral("btnStopCalc"), parent);
    // Stop starts hidden.
    aStop->hide();
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right end of the row.
    row->addStretch(1);
    row->addWidget(aExec);
    row->addWidget(aClear);
    row->addWidget(aStop);
    return row;
}

void LmFormHelper::UseNormalFontInside(std::initializer_list<QGroupBox*> boxes)
{
    for (QGroupBox* box : boxes) {
        QFont normal = box->font();
        normal.setBold(false);
        // findChildren searches recursively, so nested controls change too; controls added after
        // this call keep the bold font.
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);
    }
}

QPushButton* LmFormHelper::CancelButton(QDialog* dialog)
{
    auto* cancel = new QPushButton(QStringLiteral("   Cancel    "), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Clicking Cancel rejects the dialog, so exec returns QDialog::Rejected.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

QHBoxLayout* LmFormHelper::CentredButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    // Stretches on both sides centre the buttons.
    row->addStretch(1);
    return row;
}

QLabel* LmFormHelper::RedStatusLabel(const QString& sObjectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(sObjectName);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setWordWrap(true);
    // Room for two lines is reserved up front, so a message that appears later does not make the
    // dialog grow.
    label->setMinimumHeight(label->fontMetrics().height() * 2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace Quillon::Presentation
