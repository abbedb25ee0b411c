#include "FormHelper.h"

#include "StringGrid.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace Quillon::Presentation {

namespace {

bool isNumber(const QString& text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

TmGridView TmGridView::Of(const TmStringGrid& grid)
{
    return {grid.ColCount(), grid.RowCount(), grid.FixedCols(), grid.FixedRows(),
            [&grid](int col, int row) { return grid.Cells(col, row); }};
}

QString LmFormHelper::GridToText(const TmGridView& grid, bool bWithHeader)
{
    QString text;
    for (int row = bWithHeader ? 0 : grid.FixedRows; row < grid.RowCount; ++row) {
        for (int col = 0; col < grid.ColCount; ++col) {
            if (col > 0)
                text += u'\t';
            text += grid.Cell(col, row);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

void LmFormHelper::CopyGridToClipboard(const TmStringGrid& grid, bool bWithHeader)
{
    CopyGridToClipboard(TmGridView::Of(grid), bWithHeader);
}

void LmFormHelper::CopyGridToClipboard(const TmGridView& grid, bool bWithHeader)
{
    QGuiApplication::clipboard()->setText(GridToText(grid, bWithHeader));
}

QString LmFormHelper::GridToHtml(const TmGridView& grid)
{
    int lastRow = -1;
    for (int row = 0; row < grid.RowCount; ++row)
        for (int col = 0; col < grid.ColCount; ++col)
            if (!grid.Cell(col, row).trimmed().isEmpty())
                lastRow = row;

    // A column is right-aligned when its cells are numbers, looking no further than the first
    // non-empty cell after row 20.
    QList<bool> rightAligned(grid.ColCount, false);
    for (int col = 0; col < grid.ColCount; ++col) {
        bool numeric = true;
        bool any = false;
        for (int row = grid.FixedRows; row <= lastRow && numeric; ++row) {
            const QString cell = grid.Cell(col, row);
            if (cell.trimmed().isEmpty())
                continue;
            any = true;
            numeric = isNumber(cell);
            if (row > 20)
                break;
        }
        rightAligned[col] = numeric && any;
    }

    const QString nbsp2 = QStringLiteral("&nbsp;&nbsp;");
    QString html = QStringLiteral(
        "<html><head><style>"
        "table { border-collapse: collapse; background-color: #FFFFFF; }"
        "td { border: 1px solid #D3D3D3; padding: 3px; font-family: Arial; font-size: 10pt; }"
        "td.h { font-weight: bold; background-color: #E8E8E8; white-space: nowrap; }"
        "</style></head><body>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse; border-color: #D3D3D3;\">");
    for (int row = 0; row <= lastRow; ++row) {
        html += QStringLiteral("<tr>");
        for (int col = 0; col < grid.ColCount; ++col) {
            const bool header = row < grid.FixedRows || col < grid.FixedCols;
            QString cell = grid.Cell(col, row).toHtmlEscaped() + nbsp2;
            if (row < grid.FixedRows)
                cell.prepend(nbsp2);
            html += QStringLiteral("<td%1 align=\"%2\"%3>%4</td>")
                        .arg(header ? QStringLiteral(" class=\"h\" bgcolor=\"#E8E8E8\" nowrap") : QString(),
                             rightAligned[col] && row >= grid.FixedRows ? QStringLiteral("right") : QStringLiteral("left"),
                             QString(), header ? QStringLiteral("<b>") + cell + QStringLiteral("</b>") : cell);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

void LmFormHelper::PrintGrid(const TmStringGrid& grid, QPrinter& printer)
{
    PrintGrid(TmGridView::Of(grid), printer);
}

void LmFormHelper::PrintGrid(const TmGridView& grid, QPrinter& printer)
{
    QTextDocument document;
    document.setHtml(GridToHtml(grid));
    document.print(&printer);
}

void LmFormHelper::PrintText(const QString& sText, QPrinter& printer)
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<html><body>") + sText + QStringLiteral("</body></html>"));
    document.print(&printer);
}

void LmFormHelper::CopyImageToClipboard(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

void LmFormHelper::PrintImage(const QImage& image, QPrinter& printer, double dScreenPixelsPerInch)
{
    const double screen = dScreenPixelsPerInch > 0 ? dScreenPixelsPerInch : 96.0;
    const auto width = static_cast<int>(image.width() * printer.logicalDpiX() / screen);
    const auto height = static_cast<int>(image.height() * printer.logicalDpiY() / screen);
    QPainter painter(&printer);
    painter.drawImage(QRect(0, 0, width, height), image.convertToFormat(QImage::Format_RGB888));
}

QGroupBox* LmFormHelper::BoldGroupBox(const QString& sCaption, const QString& sObjectName, QWidget* parent)
{
    auto* box = new QGroupBox(sCaption, parent);
    box->setObjectName(sObjectName);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

QLabel* LmFormHelper::RedStatusLabel(const QString& sObjectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(sObjectName);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setWordWrap(true);
    label->setMinimumHeight(label->fontMetrics().height() * 2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace Quillon::Presentation
