/*
 * Shows one HPLC run's predicted elution pattern. SetData stores the elution table sorted by time,
 * the first time window and the gradient. btnReDrawClick runs once when OpenChromatogramWindow
 * opens the window and again on each Re-Draw: it reads the window, lists the peaks inside it,
 * fills the table and draws. DrawChromatogram builds the whole picture from FElution, FListed,
 * FXMin, FXMax, FYMax and FGradient, and DrawPicture hands it to the image widget, which redraws
 * on resize only once FDrawn is set. A mark toggled by double-click is written to both FListed and
 * FElution, so it survives later re-draws.
 */
#include "Win_HPLCOut.h"

#include "MathHelper.h"
#include "MessageBox.h"
#include "charts/Win_MSSpectra.h"
#include "paint/GraphicOption.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quillon::Presentation {

using Logic::LmHPLCElution;
using Logic::TmHPLCListedPeak;
using Logic::TmHPLCOutLayout;

namespace {

// Columns of the peak table: name, mark, time, organic phase, row of the elution table (hidden).
constexpr int ColName = 0;
constexpr int ColMark = 1;
constexpr int ColTime = 2;
constexpr int ColPercent = 3;
// Hidden column holding the peak's row in FElution; ToggleMark reads it back through
// TmHPLCListedPeak::Row to write the mark there too.
constexpr int ColRow = 4;

const QColor lime(0x00, 0xFF, 0x00);
const QColor aqua(0x00, 0xFF, 0xFF);

// Every pixel size and position of the drawing is rounded to an int through
// LmMathHelper::RoundHalfEven.
int round(double value)
{
    return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(value));
}

double screenPixelsPerInch()
{
    // Falls back to 96 pixels per inch when the service reports zero or less, so the scale factors
    // derived from it are never zero or negative.
    const double ppi = UiServices::Get().ScreenPixelsPerInch();
    return ppi > 0 ? ppi : 96.0;
}

QPen linePen(const QColor& colour, int width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    // A width below 1 is raised to 1, so an option width of zero still draws a visible line.
    return QPen(colour, std::max(width, 1), Qt::SolidLine, cap);
}

/** Drawn and skipped pieces of one length alternate from the start; the last piece reaches the end. */
void drawDashedLine(QPainter& painter, QPointF from, QPointF to, double dash)
{
    const QPointF span = to - from;
    const double length = std::hypot(span.x(), span.y());
    // Draws nothing when the line is no longer than one dash, or when dash is not positive; a zero
    // dash would otherwise never advance the loop.
    if (length <= dash || dash <= 0)
        return;
    const QPointF step = span / length;
    for (double at = 0; at < length; at += 2 * dash)
        painter.drawLine(from + step * at, from + step * std::min(at + dash, length));
    // For length 20 and dash 6 the loop draws 0–6 and 12–18, and this piece draws 14–20. The line
    // therefore always ends on a drawn piece.
    painter.drawLine(from + step * std::max(0.0, length - dash), to);
}

} // namespace

// Builds the table, the image and the time-window controls. FDrawn stays false, so nothing is
// drawn until the first btnReDrawClick.
TmWin_HPLCOut::TmWin_HPLCOut(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
{
    setObjectName(QStringLiteral("TmWin_HPLCOut"));
    setWindowTitle(QStringLiteral("Predicted HPLC Elution Pattern"));
    SetSpaceActsAsTab(true);

    FTable = new TmStringGrid(this);
    FTable->setObjectName(QStringLiteral("grdPeaks"));
    FTable->SetFixedCols(0);
    FTable->SetColCount(5);
    FTable->SetCells(ColName, 0, QStringLiteral("Name"));
    FTable->SetCells(ColTime, 0, QStringLiteral("Time"));
    FTable->SetCells(ColPercent, 0, QStringLiteral("CH3CN%"));
    FTable->setColumnHidden(ColRow, true);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->verticalHeader()->setDefaultSectionSize(FTable->fontMetrics().height() + 4);
    FTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Widget row 0 is grid row 1, because grid row 0 is the header; hence row + 1.
    connect(FTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleMark(row + 1); });

    FImage = new TmMSImage(this);
    FImage->setObjectName(QStringLiteral("imgChromatogram"));
    FImage->OnResized = [this] {
        // Before the first Re-Draw there is no window or peak list, so a resize draws nothing.
        if (FDrawn)
            DrawPicture();
    };

    FFrom = new QLineEdit(this);
    FFrom->setObjectName(QStringLiteral("edtFrom"));
    FTo = new QLineEdit(this);
    FTo->setObjectName(QStringLiteral("edtTo"));
    for (QLineEdit* edit : { FFrom, FTo }) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(80);
        // Return in either edit acts as Re-Draw.
        connect(edit, &QLineEdit::returnPressed, this, &TmWin_HPLCOut::btnReDrawClick);
    }
    FReDraw = new QPushButton(QStringLiteral("Re-Draw"), this);
    FReDraw->setObjectName(QStringLiteral("btnReDraw"));
    connect(FReDraw, &QPushButton::clicked, this, &TmWin_HPLCOut::btnReDrawClick);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    range->addWidget(FFrom, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("min."), this), 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    range->addWidget(FTo, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("min."), this), 1, 2);
    range->addWidget(FReDraw, 2, 0, 1, 3);
    auto* left = new QVBoxLayout;
    left->addWidget(FTable, 1);
    left->addLayout(range);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left);
    layout->addWidget(FImage, 1);

    // Sizes the columns from the header texts alone; btnReDrawClick fits them again once rows are
    // filled.
    FitTableColumns();
    resize(900, 520);
}

TmWin_HPLCOut::~TmWin_HPLCOut() = default;

void TmWin_HPLCOut::SeqDnLoad(const QString& /*AName*/, const QString& /*ASeq*/)
{
}

void TmWin_HPLCOut::Toggle321()
{
}

void TmWin_HPLCOut::Toggle123()
{
}

void TmWin_HPLCOut::SetData(
    Corvane::TmStringGridCells aElution, const QString& sFrom, const QString& sTo, double dGradient)
{
    // The table is taken by move. It is sorted here once, so every later ListPeaks and Trace sees
    // it in time order.
    FElution = std::move(aElution);
    LmHPLCElution::SortByTime(FElution);
    FFrom->setText(sFrom);
    FTo->setText(sTo);
    // A gradient of zero or less becomes 1 % per minute, so the gradient line's start time,
    // BottomPercent / FGradient, never divides by zero.
    FGradient = dGradient > 0 ? dGradient : 1.0;
    // Until the next Re-Draw, a resize will not draw with bounds left from earlier data.
    FDrawn = false;
}

void TmWin_HPLCOut::btnReDrawClick()
{
    const QLocale locale;
    double bounds[2] = {};
    const QLineEdit* edits[2] = { FFrom, FTo };
    const char* names[2] = { "From Entry", "To Entry" };
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        // Both bounds are read with the current locale's number format. The first one that fails,
        // or is infinite or NaN, is reported, and nothing else changes.
        bounds[i] = locale.toDouble(edits[i]->text().trimmed(), &ok);
        if (!ok || !std::isfinite(bounds[i])) {
            Corvane::MessageBox::Information(QLatin1String(names[i]) + QStringLiteral(": Entry ") + edits[i]->text()
                + QStringLiteral(" is not numeric."));
            return;
        }
    }
    // A window given backwards is read forwards; one too wide for the samples is refused.
    double xMin = std::min(bounds[0], bounds[1]);
    double xMax = std::max(bounds[0], bounds[1]);
    // Bounds beyond a million minutes are refused as well, even when the span itself is narrow.
    if (xMax - xMin > LmHPLCElution::MaxTimeRange || std::abs(xMin) > 1e6 || std::abs(xMax) > 1e6) {
        Corvane::MessageBox::Information(QStringLiteral("The time window is too wide: at most %1 minutes can be drawn.")
                                             .arg(LmHPLCElution::MaxTimeRange));
        return;
    }
    // A window narrower than 0.1 min is widened by half a minute on each side, so 5 to 5 becomes
    // 4.5 to 5.5 and the time scale has a width to divide by.
    if (std::abs(xMin - xMax) < 0.1) {
        xMin -= 0.5;
        xMax += 0.5;
    }
    FXMin = xMin;
    FXMax = xMax;
    // The screen picture is always drawn at scale 1.
    ExpanCoeff = 1.0;

    FListed = LmHPLCElution::ListPeaks(FElution, FXMin, FXMax);
    FTable->clearSelection();
    // One extra row for the header. The widget row for grid row r is r − 1, which is why item(row
    // − 1, col) is used below.
    FTable->SetRowCount(static_cast<int>(FListed.size()) + 1);
    for (std::size_t i = 0; i < FListed.size(); ++i) {
        const TmHPLCListedPeak& peak = FListed[i];
        const int row = static_cast<int>(i) + 1;
        FTable->SetCells(ColName, row, peak.Name);
        FTable->SetCells(ColMark, row, peak.Mark);
        FTable->SetCells(ColTime, row, peak.TimeText);
        FTable->SetCells(ColPercent, row, peak.PercentText);
        FTable->SetCells(ColRow, row, QString::number(peak.Row));
        for (int col : { ColTime, ColPercent })
            if (QTableWidgetItem* item = FTable->item(row - 1, col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The height scale is computed from the listed peaks only.
    FYMax = LmHPLCElution::YMax(FListed);
    FDrawn = true;
    DrawPicture();
    // Called after filling, so long names or times widen their columns.
    FitTableColumns();
}

void TmWin_HPLCOut::FitTableColumns()
{
    // Each of the four visible columns takes the larger of two widths: its base width scaled from
    // 96 ppi, or its widest text plus 12 pixels. At 144 ppi the time column starts at 76 (51 × 1.5
    // truncated).
    const double scale = screenPixelsPerInch() / 96.0;
    const QFontMetrics metrics(FTable->font());
    const int widths[] = { 44, 13, 51, 48 };
    int total = 0;
    for (int col = 0; col < 4; ++col) {
        int width = static_cast<int>(widths[col] * scale);
        for (int row = 0; row < FTable->RowCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(FTable->Cells(col, row)) + 12);
        FTable->SetColWidths(col, width);
        total += width;
    }
    // The table is fixed to the sum of the columns plus scrollbar and frame, so the hidden
    // horizontal scrollbar is never needed.
    FTable->setFixedWidth(total + FTable->verticalScrollBar()->sizeHint().width() + 2 * FTable->frameWidth() + 2);
}

void TmWin_HPLCOut::ToggleMark(int iRow)
{
    // Rows outside 1 to the number of listed peaks, including the header, are ignored.
    if (iRow < 1 || iRow > static_cast<int>(FListed.size()))
        return;
    TmHPLCListedPeak& peak = FListed[static_cast<std::size_t>(iRow - 1)];
    // The mark flips between "*" and empty.
    peak.Mark = peak.Mark == QLatin1String("*") ? QString() : QStringLiteral("*");
    FTable->SetCells(ColMark, iRow, peak.Mark);
    // The mark lives in the elution table too, so a Re-Draw keeps it.
    FElution.SetCells(Logic::colElutionMark, peak.Row, peak.Mark);
    // The whole picture is drawn again: a label erased in white would also cut the trace under it.
    DrawPicture();
}

const QImage& TmWin_HPLCOut::Picture() const
{
    return FImage->Image();
}

void TmWin_HPLCOut::DrawPicture()
{
    // Draws at the image widget's current content size.
    FImage->SetImage(DrawChromatogram(FImage->contentsRect().size()));
}

QImage TmWin_HPLCOut::DrawChromatogram(QSize aSize) const
{
    // The image is the widget size times k; for example, 400 × 300 at k = 2 gives 800 × 600. The
    // layout receives the unscaled size together with k.
    const double k = ExpanCoeff > 0 ? ExpanCoeff : 1.0;
    const int width = std::max(aSize.width(), 1);
    const int height = std::max(aSize.height(), 1);
    QImage image(round(width * k), round(height * k), QImage::Format_RGB32);
    const double ppi = screenPixelsPerInch();
    // Pixels per inch divided by 0.0254 gives pixels per metre; 96 ppi gives about 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(ppi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(ppi / 0.0254)));
    image.fill(Qt::white);

    const TmGraphicOption option(TmGraphicOption::TargetFor(image.logicalDpiX(), ppi), k);
    const QFontMetrics xMetrics(option.FontXAxis, &image);
    const QFontMetrics yMetrics(option.FontYAxis, &image);
    const QFontMetrics graphMetrics(option.FontGraph, &image);
    const TmHPLCOutLayout layout(
        width, height, k, yMetrics.horizontalAdvance(QStringLiteral("99%")), FXMin, FXMax, FYMax);
    // The right end of the time axis, on the scaled image.
    const int right = round(width * k) - layout.RightSpace;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Time axis, its ticks and labels.
    painter.setPen(linePen(Qt::black, option.LineXAxisWidth));
    painter.drawLine(layout.LeftSpace, layout.Axis_y, right, layout.Axis_y);
    painter.setFont(option.FontXAxis);
    const int labelTop = layout.Axis_y + layout.Spike + 2;
    painter.drawText(QPoint(right + 7, labelTop + xMetrics.ascent()), QStringLiteral("min."));
    // Ticks take two thirds of the axis width minus one, at least 1; for example, an axis width of
    // 4 gives 2.
    const int tickWidth = std::max((option.LineXAxisWidth - 1) * 2 / 3, 1);
    for (const long long t : LmHPLCElution::TimeTicks(FXMin, FXMax)) {
        const int x = layout.X(static_cast<double>(t));
        painter.setPen(linePen(Qt::black, tickWidth));
        painter.drawLine(x, layout.Axis_y, x, layout.Axis_y + layout.Spike);
        const QString label = QString::number(t);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x - xMetrics.horizontalAdvance(label) / 2, labelTop + xMetrics.ascent()), label);
    }

    // The trace: every listed peak a Gaussian, the sum scaled to the height scale.
    const int samplesPerMinute = round(100 * k);
    long long first = 0;
    const std::vector<double> trace
        = LmHPLCElution::Trace(FElution, FListed, FXMin, FXMax, FYMax, samplesPerMinute, first);
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(trace.size()));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const double t = static_cast<double>(first + static_cast<long long>(i)) / samplesPerMinute;
        line.append(QPointF(layout.X(t), layout.Y(trace[i])));
    }
    painter.setPen(linePen(OutputInColor ? QColor(Qt::blue) : QColor(Qt::black), option.LineGraphWidth, Qt::RoundCap));
    painter.drawPolyline(line);
    // Drawn only when time 0 falls inside [FXMin, FXMax).
    if (FXMin <= 0 && 0 < FXMax) {
        // The injection mark at time 0.
        const int pen = std::max(option.LineGraphWidth, 1);
        const int x = layout.X(0);
        painter.setPen(linePen(OutputInColor ? QColor(Qt::red) : QColor(Qt::black), pen));
        // A short vertical stroke crossing the baseline, reaching Spike − pen above and below it.
        painter.drawLine(x, layout.PeakBottom_y + layout.Spike - pen, x, layout.PeakBottom_y + pen - layout.Spike);
    }

    // The organic-phase axis with its gradient line.
    const Logic::TmHPLCOrganicAxis axis = LmHPLCElution::OrganicAxis(FGradient, FXMin, FXMax);
    if (axis.Shown) {
        const QColor axisColour = OutputInColor ? lime : QColor(Qt::black);
        // The axis stands at the time where 100 % is reached when that is inside the window;
        // otherwise it stands at the right end.
        const int axisX = axis.AtHundredPercent ? layout.X(axis.HundredPercentTime) : right;
        const int decades = axis.TopDecade - axis.BottomDecade;
        painter.setPen(linePen(axisColour, std::max(option.LineYAxisWidth * 2 / 3, 1)));
        painter.drawLine(axisX, layout.PeakBottom_y, axisX, layout.PeakTop_y);
        painter.setFont(option.FontYAxis);
        const int decadeTickWidth = std::max(option.LineYAxisWidth - 1, 1);
        for (int i = axis.BottomDecade; i <= axis.TopDecade; ++i) {
            // With four or more decades, only even decades get ticks and labels; for 0 to 60 % the
            // labels are 0, 20, 40, 60.
            if (decades >= 4 && i % 2 != 0)
                continue;
            // Decade i is placed ChromaHeight / decades × (i − BottomDecade) above the baseline.
            const int y = layout.PeakBottom_y
                - round(static_cast<double>(layout.ChromaHeight) / decades * (i - axis.BottomDecade));
            painter.setPen(linePen(axisColour, decadeTickWidth));
            painter.drawLine(axisX, y, axisX - layout.Spike, y);
            painter.setPen(OutputInColor ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black));
            painter.drawText(
                QPoint(axisX + layout.Spike, y - yMetrics.height() / 2 + yMetrics.ascent()), QString::number(i * 10));
        }
        const QString caption = QStringLiteral("CH3CN%");
        painter.setPen(OutputInColor ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black));
        painter.drawText(QPoint(axisX - yMetrics.horizontalAdvance(caption) / 2,
                             layout.PeakTop_y - 2 * yMetrics.height() + yMetrics.ascent()),
            caption);
        QPen dashed = linePen(OutputInColor ? aqua : QColor(Qt::black), std::max(option.LineGraphWidth, 1));
        painter.setPen(dashed);
        // TopPercent is placed on the same decade scale; for example, 35 % lies half a decade
        // above the 30 % tick.
        const double gradientTop
            = layout.PeakBottom_y - round((axis.TopPercent / 10 - axis.BottomDecade) * layout.ChromaHeight / decades);
        // The dashed line starts on the baseline at time BottomPercent / FGradient and ends at the
        // axis. Its dash is 6 pixels scaled by k, at least 2.
        drawDashedLine(painter, QPointF(layout.X(axis.BottomPercent / FGradient), layout.PeakBottom_y),
            QPointF(axisX, gradientTop), std::max(round(6 * k), 2));
    }

    // Names of marked peaks above them.
    painter.setFont(option.FontGraph);
    painter.setPen(Qt::black);
    // A name stands one and a half text heights above its peak's top.
    const int lift = round(1.5 * graphMetrics.height());
    for (const TmHPLCListedPeak& peak : FListed) {
        if (peak.Mark != QLatin1String("*"))
            continue;
        const QString name = peak.Name.trimmed();
        painter.drawText(QPoint(layout.X(peak.Time) - graphMetrics.horizontalAdvance(name) / 2,
                             layout.Y(peak.Height) - lift + graphMetrics.ascent()),
            name);
    }
    return image;
}

void TmWin_HPLCOut::CopyResult()
{
    // Copy and print share Output and differ only in where the result goes.
    Output(false);
}

void TmWin_HPLCOut::PrintResult()
{
    Output(true);
}

void TmWin_HPLCOut::Output(bool bPrint)
{
    TmWin_OptPrintCopy dialog(this);
    // A cancelled dialog does nothing.
    if (UiServices::Get().ExecDialog(dialog) != QDialog::Accepted)
        return;
    if (dialog.IsSpectra()) {
        // There is no picture to give before the first Re-Draw.
        if (!FDrawn)
            return;
        // The picture is redrawn in the chosen colour for the copy. Colour is then restored and
        // the picture redrawn, so the screen always shows the coloured one.
        OutputInColor = dialog.IsColored();
        DrawPicture();
        TmWin_OptPrintCopy::GivePicture(Picture(), bPrint);
        OutputInColor = true;
        DrawPicture();
        return;
    }
    // Otherwise the table of the peaks listed in the current window is given.
    const Corvane::TmStringGridCells cells = LmHPLCElution::PeakTable(FListed);
    if (bPrint)
        LmFormHelper::PrintGrid(cells, UiServices::Printer());
    else
        LmFormHelper::CopyGridToClipboard(cells, true);
}

// Creates the window and sets its creator, title and data. It then places the window in the main
// area, or, without a main window, shows it alone.
TmWin_HPLCOut* OpenChromatogramWindow(const QString& sCaption, Corvane::TmStringGridCells aElution,
    const QString& sFrom, const QString& sTo, double dGradient)
{
    auto* window = new TmWin_HPLCOut;
    window->mCreatorFuncIndex = Logic::TnFuncIndex::FNC_HPLC;
    window->setWindowTitle(sCaption);
    window->SetData(std::move(aElution), sFrom, sTo, dGradient);
    if (TmWin_MDI* main = TmWin_MDI::Instance()) {
        main->ShowResultWindow(window);
        QMdiArea* area = main->MdiArea();
        area->cascadeSubWindows();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->showNormal();
            // Cascading leaves a window at its smallest; a chromatogram needs room to be read.
            const QRect room = area->viewport()->rect();
            // After cascading, the subwindow is enlarged to at most 900 × 520. It is kept within
            // the room left in the area's viewport, and never below its minimum size.
            sub->resize(std::max(sub->minimumWidth(), std::min(room.width() - sub->x(), 900)),
                std::max(sub->minimumHeight(), std::min(room.height() - sub->y(), 520)));
            sub->raise();
            area->setActiveSubWindow(sub);
        }
    } else {
        // Without a main window, the window deletes itself when closed.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
    }
    // Runs after the window is shown and sized, so the first picture takes the image's size at
    // that point.
    window->btnReDrawClick();
    return window;
}

} // namespace Quillon::Presentation
