/*
 * Shows the mass spectrum of a combinatorial library: a list of the peaks in the chosen m/z range
 * beside a stick picture coloured by charge, with the variant combination of the selected peak and
 * a short summary below. OpenSpectrumWindow builds the window and hands the peaks to SetData,
 * which fills FPeaks and a hidden eight-column grid, then runs OKButtonClick. That click collects
 * the range and the charge boxes into FMSSpectraData, lets ListPeaks fill FListed and the visible
 * list, and has DrawSpectrum paint the picture into the TmMSImage frame. FListed keeps each listed
 * peak's index into FPeaks, which row clicks, marking and output use to reach the full peak;
 * FDrawn stays false until the first successful drawing and gates redrawing on resize and giving
 * out the picture.
 */
#include "Win_MSSpectra.h"

#include "paint/GraphicOption.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quillon::Presentation {

using Logic::TmListedPeak;
using Logic::TmRatioFreq123Seq123Marked;

namespace {

// Columns of the visible list: m/z, mark, summed frequency, index of the peak (hidden).
constexpr int ColRatio = 0;
constexpr int ColMark = 1;
constexpr int ColFreq = 2;
// ColIndex is hidden and holds the peak's index into FPeaks, so a list row still finds its peak
// after ListPeaks has left peaks out.
constexpr int ColIndex = 3;

const QColor lime(0x00, 0xFF, 0x00);

QColor chargeColour(int z, bool inColour)
{
    if (!inColour)
        return Qt::black;
    // Any charge other than 1 or 2 gets lime, and every charge is black for output that is not in
    // colour.
    return z == 1 ? QColor(Qt::blue) : z == 2 ? QColor(Qt::red) : lime;
}

QString chargeFreq(const TmRatioFreq123Seq123Marked& peak, int z)
{
    // Any charge other than 1 or 2 reads the charge-3 frequency.
    return z == 1 ? peak.Freq_1 : z == 2 ? peak.Freq_2 : peak.Freq_3;
}

double screenPixelsPerInch()
{
    const double ppi = UiServices::Get().ScreenPixelsPerInch();
    // A resolution of 0 or less falls back to 96 pixels per inch, the base of the scaled sizes in
    // this file.
    return ppi > 0 ? ppi : 96.0;
}

QPen linePen(const QColor& colour, int width)
{
    // The width is at least 1, and the flat cap keeps a stick from running past its end points.
    return QPen(colour, std::max(width, 1), Qt::SolidLine, Qt::FlatCap);
}

} // namespace

TmMSImage::TmMSImage(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MSImage"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    setPalette(palette);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TmMSImage::SetImage(QImage image)
{
    FImage = std::move(image);
    update();
}

void TmMSImage::paintEvent(QPaintEvent* event)
{
    // The frame is painted first and the image over it at the contents' corner; with no image,
    // only the white fill shows.
    QFrame::paintEvent(event);
    if (FImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), FImage);
}

void TmMSImage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The callback runs after the frame's own resize handling, so contentsRect already has the new
    // size when the window redraws.
    if (OnResized)
        OnResized();
}

TmWin_MSSpectra::TmWin_MSSpectra(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FMSSpectraData(std::make_unique<Logic::TmMSSpectraData>())
{
    setObjectName(QStringLiteral("TmWin_MSSpectra"));
    setWindowTitle(QStringLiteral("Combinatorial Library Spectra"));
    SetSpaceActsAsTab(true);

    // The hidden grid holds every peak's eight text fields, one row per peak after the header;
    // double-clicking keeps its Marked column in step.
    FFullGrid = new TmStringGrid(this);
    FFullGrid->setObjectName(QStringLiteral("grdRatioFreq123Seq123Marked"));
    FFullGrid->SetFixedCols(0);
    FFullGrid->hide();

    FList = new TmStringGrid(this);
    FList->setObjectName(QStringLiteral("grdRatioMarkFreqIndex"));
    FList->SetFixedCols(0);
    FList->SetColCount(4);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->verticalHeader()->setDefaultSectionSize(FList->fontMetrics().height() + 4);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setColumnHidden(ColIndex, true);
    // The string grid counts its header as row 0, so table row r is passed as row r + 1. Changes
    // made while ListPeaks refills the list are ignored, so filling the list shows no peak.
    connect(FList, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!FListing)
            ListRowClicked(row + 1);
    });
    // A click also shows the peak, which covers a click on the row that is already current, since
    // that changes no cell.
    connect(FList, &QTableWidget::cellClicked, this, [this](int row, int) { ListRowClicked(row + 1); });
    connect(FList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ListRowDoubleClicked(row + 1); });

    FImage = new TmMSImage(this);
    // Before the first successful drawing a resize draws nothing, so no axes appear for a range
    // not yet collected.
    FImage->OnResized = [this] {
        if (FDrawn)
            DrawPicture();
    };

    FXMin = new QLineEdit(this);
    FXMin->setObjectName(QStringLiteral("XMinEdit"));
    FXMax = new QLineEdit(this);
    FXMax->setObjectName(QStringLiteral("XMaxEdit"));
    for (QLineEdit* edit : { FXMin, FXMax }) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(80);
        // Return in either edit acts like the Re-Draw button.
        connect(edit, &QLineEdit::returnPressed, this, &TmWin_MSSpectra::OKButtonClick);
    }
    auto* fromLabel = new QLabel(QStringLiteral("From"), this);
    fromLabel->setBuddy(FXMin);
    auto* toLabel = new QLabel(QStringLiteral("To"), this);
    toLabel->setBuddy(FXMax);

    const QColor boxColours[3] = { Qt::blue, Qt::red, QColor(0x00, 0x80, 0x00) };
    auto* charges = new QHBoxLayout;
    charges->setSpacing(10);
    charges->addWidget(new QLabel(QStringLiteral(" Charge "), this));
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(QString::number(i + 1), this);
        box->setObjectName(QStringLiteral("chkIncludeZ%1").arg(i + 1));
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, boxColours[i]);
        palette.setColor(QPalette::ButtonText, boxColours[i]);
        box->setPalette(palette);
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
        FIncludeZ[i] = box;
        charges->addWidget(box);
    }
    charges->addStretch(1);

    FOKButton = new QPushButton(QStringLiteral("Re-Draw"), this);
    FOKButton->setObjectName(QStringLiteral("OKButton"));
    connect(FOKButton, &QPushButton::clicked, this, &TmWin_MSSpectra::OKButtonClick);

    FSeqEdit = new QLineEdit(this);
    FSeqEdit->setObjectName(QStringLiteral("SeqEdit"));
    FSeqEdit->setReadOnly(true);
    auto* seqLabel = new QLabel(QStringLiteral("Variant Combination "), this);
    seqLabel->setBuddy(FSeqEdit);

    FSummary = new QPlainTextEdit(this);
    FSummary->setObjectName(QStringLiteral("memMSSummary"));
    FSummary->setReadOnly(true);
    FSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three text lines tall, plus the frame and a small margin.
    FSummary->setFixedHeight(FSummary->fontMetrics().lineSpacing() * 3 + 2 * FSummary->frameWidth() + 8);

    auto* range = new QGridLayout;
    range->addWidget(fromLabel, 0, 0);
    range->addWidget(FXMin, 0, 1);
    range->addWidget(toLabel, 1, 0);
    range->addWidget(FXMax, 1, 1);
    range->addWidget(FOKButton, 0, 2, 2, 1);
    range->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(FList, 1);
    left->addLayout(range);
    left->addLayout(charges);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(FImage, 1);

    auto* seqRow = new QHBoxLayout;
    seqRow->addWidget(seqLabel);
    seqRow->addWidget(FSeqEdit, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top, 1);
    layout->addLayout(seqRow);
    layout->addWidget(FSummary);

    // InitializeSpectra clears the grids before FitListColumns measures the list, which has no
    // peaks yet and so gets the base widths.
    InitializeSpectra();
    FitListColumns();
    resize(900, 600);
}

TmWin_MSSpectra::~TmWin_MSSpectra() = default;

void TmWin_MSSpectra::SeqDnLoad(const QString& /*AName*/, const QString& /*ASeq*/)
{
}

void TmWin_MSSpectra::Toggle321()
{
}

void TmWin_MSSpectra::Toggle123()
{
}

void TmWin_MSSpectra::InitializeSpectra()
{
    InitResultGrid(FFullGrid);
    InitResultGrid(FList);
    FList->SetCells(ColRatio, 0, QStringLiteral("m/Z"));
    FList->SetCells(ColFreq, 0, QStringLiteral("Freq"));
    FXMin->clear();
    FXMax->clear();
    for (QCheckBox* box : FIncludeZ)
        box->setChecked(true);
}

void TmWin_MSSpectra::SetData(const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks)
{
    FPeaks.Clear();
    FPeaks.Reserve(aPeaks.Count());
    for (const TmRatioFreq123Seq123Marked& peak : aPeaks)
        FPeaks.Emplace(peak);

    InitResultGrid(FFullGrid);
    FFullGrid->SetColCount(8);
    // One header row plus one row per peak, so peak r sits in grid row r + 1.
    FFullGrid->SetRowCount(FPeaks.Count() + 1);
    const QStringList fields = { "Ratio", "Freq_1", "Freq_2", "Freq_3", "Seq_1", "Seq_2", "Seq_3", "Marked" };
    for (int col = 0; col < fields.size(); ++col)
        FFullGrid->SetCells(col, 0, fields[col]);
    for (int r = 0; r < FPeaks.Count(); ++r) {
        const TmRatioFreq123Seq123Marked& p = FPeaks[r];
        const QString cells[8] = { p.Ratio, p.Freq_1, p.Freq_2, p.Freq_3, p.Seq_1, p.Seq_2, p.Seq_3, p.Marked };
        for (int col = 0; col < 8; ++col)
            FFullGrid->SetCells(col, r + 1, cells[col]);
    }
    // A new set of peaks is not drawn until OKButtonClick succeeds, so resizing in between keeps
    // the old picture.
    FDrawn = false;
}

void TmWin_MSSpectra::OKButtonClick()
{
    // Errors from an earlier click are cleared first, and the trimmed texts are written back so
    // the edits show what was read.
    FMSSpectraData->Reset();
    FXMin->setText(FXMin->text().trimmed());
    FXMax->setText(FXMax->text().trimmed());
    FMSSpectraData->CollectRange(FXMin->text(), FXMax->text());
    FMSSpectraData->IncludeZ1 = FIncludeZ[0]->isChecked();
    FMSSpectraData->IncludeZ2 = FIncludeZ[1]->isChecked();
    FMSSpectraData->IncludeZ3 = FIncludeZ[2]->isChecked();
    // An invalid range shows the error box, and a window without peaks stops quietly; either way
    // the list and the picture stay as they were.
    if (!FMSSpectraData->Validate(true) || FPeaks.Count() == 0)
        return;
    // ExpanCoeff is set back to 1 for the screen, and ListPeaks must run before DrawPicture, which
    // draws only the peaks in FListed.
    ExpanCoeff = 1.0;
    ListPeaks();
    FDrawn = true;
    DrawPicture();
    FList->scrollToTop();
    FitListColumns();
}

void TmWin_MSSpectra::ListPeaks()
{
    FListing = true;
    FSeqEdit->clear();
    // The isotope flag is passed only when the window was opened for FNC_Iso.
    FListed = FMSSpectraData->ListPeaks(FPeaks, mCreatorFuncIndex == Logic::TnFuncIndex::FNC_Iso);
    FList->clearSelection();
    FList->SetRowCount(static_cast<int>(FListed.size()) + 1);
    for (std::size_t i = 0; i < FListed.size(); ++i) {
        const TmListedPeak& peak = FListed[i];
        const int row = static_cast<int>(i) + 1;
        FList->SetCells(ColRatio, row, peak.Ratio);
        FList->SetCells(ColMark, row, peak.Marked ? QStringLiteral("*") : QString());
        FList->SetCells(ColFreq, row, peak.FreqText);
        FList->SetCells(ColIndex, row, QString::number(peak.Index));
        for (int col : { ColRatio, ColFreq })
            if (QTableWidgetItem* item = FList->item(row - 1, col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // No row is left current, so the combination field stays empty until the user picks a peak.
    FList->setCurrentCell(-1, -1);
    FListing = false;
}

void TmWin_MSSpectra::FitListColumns()
{
    // The list keeps its columns' widths (65, 11, 78 at 96 dots per inch) or what its texts need.
    const double scale = screenPixelsPerInch() / 96.0;
    const QFontMetrics metrics(FList->font());
    int ratioWidth = static_cast<int>(65 * scale);
    int freqWidth = static_cast<int>(78 * scale);
    for (const TmListedPeak& peak : FListed) {
        ratioWidth = std::max(ratioWidth, metrics.horizontalAdvance(peak.Ratio) + 10);
        freqWidth = std::max(freqWidth, metrics.horizontalAdvance(peak.FreqText) + 10);
    }
    FList->SetColWidths(ColRatio, ratioWidth);
    FList->SetColWidths(ColMark, std::max(static_cast<int>(11 * scale), metrics.horizontalAdvance(u'*') + 6));
    FList->SetColWidths(ColFreq, freqWidth);
    // The list is fixed to its columns plus a vertical scroll bar and frame, so it never needs a
    // horizontal scroll bar.
    FList->setFixedWidth(FList->ColWidths(ColRatio) + FList->ColWidths(ColMark) + FList->ColWidths(ColFreq)
        + FList->verticalScrollBar()->sizeHint().width() + 2 * FList->frameWidth() + 2);
}

const QImage& TmWin_MSSpectra::Picture() const
{
    return FImage->Image();
}

void TmWin_MSSpectra::DrawPicture()
{
    FImage->SetImage(DrawSpectrum(FImage->contentsRect().size()));
}

QImage TmWin_MSSpectra::DrawSpectrum(QSize aSize)
{
    const double e = ExpanCoeff > 0 ? ExpanCoeff : 1.0;
    const int width = std::max(aSize.width(), 1);
    const int height = std::max(aSize.height(), 1);
    // The image is the frame's size times the scale: 400 × 300 at scale 2 gives 800 × 600, while
    // the layout values stay in unscaled pixels and the scale is passed alongside them.
    QImage image(
        static_cast<int>(std::lround(width * e)), static_cast<int>(std::lround(height * e)), QImage::Format_RGB32);
    const double ppi = screenPixelsPerInch();
    // Example: 96 pixels per inch stores 96 / 0.0254 ≈ 3780 dots per metre, which the image
    // reports back as its logical resolution.
    image.setDotsPerMeterX(static_cast<int>(std::lround(ppi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(ppi / 0.0254)));
    image.fill(Qt::white);

    // The options follow the canvas: a picture on the screen's resolution uses the screen's fonts and lines.
    FGraphicOption = std::make_unique<TmGraphicOption>(TmGraphicOption::TargetFor(image.logicalDpiX(), ppi), e);
    const TmGraphicOption& option = *FGraphicOption;
    const QFontMetrics xMetrics(option.FontXAxis, &image);
    const QFontMetrics yMetrics(option.FontYAxis, &image);
    const QFontMetrics graphMetrics(option.FontGraph, &image);
    const int h = std::max({ graphMetrics.height(), xMetrics.height(), yMetrics.height() });

    Logic::TmMSFrame frame;
    frame.Width = width;
    frame.Height = height;
    frame.ExpanCoeff = e;
    frame.XRangeMin = FMSSpectraData->XRangeMin;
    frame.XRangeMax = FMSSpectraData->XRangeMax;
    frame.YMax = Logic::MSYAxisTop(FMSSpectraData->YRangeMax);
    const std::vector<Logic::TmAxisTick> xTicks = Logic::MSXAxisTicks(frame.XRangeMin, frame.XRangeMax);
    const std::vector<Logic::TmAxisTick> yTicks = Logic::MSYAxisTicks(frame.YMax);
    int widestX = 0;
    for (const Logic::TmAxisTick& tick : xTicks)
        widestX = std::max(widestX, xMetrics.horizontalAdvance(tick.Label));
    int widestY = 0;
    for (const Logic::TmAxisTick& tick : yTicks)
        widestY = std::max(widestY, yMetrics.horizontalAdvance(tick.Label));
    int longest = 0;
    for (const TmListedPeak& peak : FListed)
        longest = std::max(longest, static_cast<int>(peak.Ratio.size()));
    frame.Rect = Logic::LayOutMSRect(width, height, e, h, longest, widestY, widestX);
    FMSRectSetting = frame.Rect;
    const Logic::TmMSRectSetting& rect = frame.Rect;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Sticks: charges 1, 2, 3 in turn, a later one over an earlier one.
    painter.setPen(linePen(Qt::black, option.LineGraphWidth));
    const int base = frame.Y(0);
    for (const TmListedPeak& peak : FListed) {
        const TmRatioFreq123Seq123Marked& full = FPeaks[peak.Index];
        const int x = frame.X(peak.Ratio.toDouble());
        const bool included[3] = { FMSSpectraData->IncludeZ1, FMSSpectraData->IncludeZ2, FMSSpectraData->IncludeZ3 };
        for (int z = 1; z <= 3; ++z) {
            if (!included[z - 1])
                continue;
            const long double freq = Logic::StrToFreq(chargeFreq(full, z));
            // This test skips zero, negative and NaN frequencies alike.
            if (!(freq > 0))
                continue;
            painter.setPen(linePen(chargeColour(z, OutputInColor), option.LineGraphWidth));
            painter.drawLine(x, base, x, frame.Y(freq));
        }
    }

    // Axes and their captions.
    const int axisY = frame.AxisY();
    painter.setPen(linePen(Qt::black, option.LineXAxisWidth));
    painter.drawLine(frame.AxisLeft(), axisY, frame.AxisRight(), axisY);
    painter.setPen(linePen(Qt::black, option.LineYAxisWidth));
    painter.drawLine(rect.YAxisLeft, axisY, rect.YAxisLeft, rect.TopMargin);
    painter.setPen(Qt::black);
    painter.setFont(option.FontYAxis);
    // The "freq." caption sits two Y-axis lines above the top margin, starting 6 pixels left of
    // the left margin.
    painter.drawText(QPoint(rect.LeftMargin - 6, rect.TopMargin - 2 * yMetrics.height() + yMetrics.ascent()),
        QStringLiteral(" freq."));
    QFont caption = option.FontXAxis;
    caption.setItalic(true);
    painter.setFont(caption);
    const QFontMetrics captionMetrics(caption, &image);
    const QString mz = QStringLiteral("m/z");
    // The m/z caption's line ends at the bottom edge of the scaled image, and the caption is
    // centred between the axis ends.
    const int captionTop = static_cast<int>(std::lround(height * e)) - captionMetrics.height();
    painter.drawText(QPoint((frame.AxisLeft() + frame.AxisRight() - captionMetrics.horizontalAdvance(mz)) / 2,
                         captionTop + captionMetrics.ascent()),
        mz);

    // X ticks hang from the axis, their labels centred below them.
    const int xTickWidth = std::max(option.LineXAxisWidth - 1, 1);
    painter.setFont(option.FontXAxis);
    const int xTickTop = axisY - option.LineXAxisWidth / 2;
    const int xLabelTop = axisY + rect.XAxisSpikeLength + rect.SpikeToMarkGap;
    for (const Logic::TmAxisTick& tick : xTicks) {
        const int x = frame.X(tick.Value);
        painter.setPen(linePen(Qt::black, xTickWidth));
        painter.drawLine(x, xTickTop, x, xTickTop + rect.XAxisSpikeLength);
        painter.setPen(Qt::black);
        painter.drawText(
            QPoint(x - xMetrics.horizontalAdvance(tick.Label) / 2, xLabelTop + xMetrics.ascent()), tick.Label);
    }

    // Y ticks point left; their labels end a gap before the tick, centred on it.
    const int yTickWidth = std::max(option.LineYAxisWidth - 1, 1);
    painter.setFont(option.FontYAxis);
    const int yLabelRight = rect.YAxisLeft - rect.YAxisSpikeLength - rect.SpikeToMarkGap;
    for (const Logic::TmAxisTick& tick : yTicks) {
        const int y = frame.Y(tick.Value);
        painter.setPen(linePen(Qt::black, yTickWidth));
        painter.drawLine(rect.YAxisLeft, y, rect.YAxisLeft - rect.YAxisSpikeLength, y);
        painter.setPen(Qt::black);
        painter.drawText(
            QPoint(yLabelRight - yMetrics.horizontalAdvance(tick.Label), y - yMetrics.height() / 2 + yMetrics.ascent()),
            tick.Label);
    }

    painter.setFont(option.FontGraph);
    for (const TmListedPeak& peak : FListed)
        if (peak.Marked)
            DrawMarkedLabel(painter, frame, peak);
    return image;
}

void TmWin_MSSpectra::DrawMarkedLabel(
    QPainter& painter, const Logic::TmMSFrame& aFrame, const TmListedPeak& aPeak) const
{
    // The m/z stands upright above the stick, read from the bottom up and centred on it, ending a gap above the
    // stick's top: one character a line would stack a long m/z into a column that cannot be read.
    const QFontMetrics metrics(painter.font(), painter.device());
    const int x = aFrame.X(aPeak.Ratio.toDouble());
    // The label ends at the gap above the top of the stick, taken at the peak's listed frequency.
    const int bottom = aFrame.Y(aPeak.Freq) - aFrame.Rect.SpikeToMarkGap;
    // save and restore keep the shift and the turn from reaching later drawing.
    painter.save();
    painter.setPen(Qt::black);
    // Rotated by -90 degrees, the ascent lies to the left of the baseline: with ascent 12 and
    // descent 4 the baseline sits 4 pixels right of the stick, so the glyphs span from 8 pixels
    // left of it to 8 pixels right of it.
    painter.translate(x + (metrics.ascent() - metrics.descent()) / 2, bottom);
    painter.rotate(-90);
    painter.drawText(QPoint(0, 0), aPeak.Ratio);
    painter.restore();
}

int TmWin_MSSpectra::PeakIndexOfRow(int iRow) const
{
    // Row 0 is the header; -1 also comes for a row past the list, an index text that does not read
    // as a number, or an index outside FPeaks.
    if (iRow < 1 || iRow >= FList->RowCount())
        return -1;
    bool ok = false;
    const int index = FList->Cells(ColIndex, iRow).toInt(&ok);
    return ok && index >= 0 && index < FPeaks.Count() ? index : -1;
}

void TmWin_MSSpectra::ListRowClicked(int iRow)
{
    const int index = PeakIndexOfRow(iRow);
    if (index < 0)
        return;
    FSeqEdit->setText(QStringLiteral(" m/Z: ") + FList->Cells(ColRatio, iRow) + QStringLiteral(" Freq: ")
        + FList->Cells(ColFreq, iRow) + QStringLiteral("   By: ") + FMSSpectraData->CombinationText(FPeaks[index]));
    FSeqEdit->setCursorPosition(0);
}

void TmWin_MSSpectra::ListRowDoubleClicked(int iRow)
{
    const int index = PeakIndexOfRow(iRow);
    if (index < 0)
        return;
    TmRatioFreq123Seq123Marked& peak = FPeaks[index];
    // Any text other than "Y" counts as unmarked and turns to "Y", and "Y" turns to "N".
    const bool marked = peak.Marked != QLatin1String("Y");
    peak.Marked = marked ? QStringLiteral("Y") : QStringLiteral("N");
    // Column 7 of the hidden grid is Marked, and peak index i lives in grid row i + 1.
    FFullGrid->SetCells(7, index + 1, peak.Marked);
    FList->SetCells(ColMark, iRow, marked ? QStringLiteral("*") : QString());
    // Every listed entry of that peak is updated, so the next drawing shows or drops its label.
    for (TmListedPeak& listed : FListed)
        if (listed.Index == index)
            listed.Marked = marked;
    // The whole picture is drawn again: erasing a label in white would also cut the sticks it crosses.
    DrawPicture();
}

void TmWin_MSSpectra::CopyResult()
{
    Output(false);
}

void TmWin_MSSpectra::PrintResult()
{
    Output(true);
}

void TmWin_MSSpectra::Output(bool bPrint)
{
    TmWin_OptPrintCopy dialog(this);
    if (UiServices::Get().ExecDialog(dialog) != QDialog::Accepted)
        return;
    if (dialog.IsSpectra()) {
        // Before a first drawing there is no picture to give.
        if (!FDrawn)
            return;
        // The picture is drawn once in the chosen colour mode for output, then drawn again in
        // colour for the screen.
        OutputInColor = dialog.IsColored();
        DrawPicture();
        TmWin_OptPrintCopy::GivePicture(Picture(), bPrint);
        OutputInColor = true;
        DrawPicture();
        return;
    }
    // A table output is built from the data, the peaks and the listed entries, not from either
    // grid.
    const Corvane::TmStringGridCells cells = Logic::PeakTableCells(*FMSSpectraData, FPeaks, FListed);
    if (bPrint)
        LmFormHelper::PrintGrid(cells, UiServices::Printer());
    else
        LmFormHelper::CopyGridToClipboard(cells, true);
}

TmWin_MSSpectra* OpenSpectrumWindow(Logic::TmSpectrumResult aResult)
{
    auto* window = new TmWin_MSSpectra;
    // The creator must be set before OKButtonClick, because ListPeaks reads it.
    window->mCreatorFuncIndex = aResult.Creator;
    if (!aResult.Caption.isEmpty())
        window->setWindowTitle(aResult.Caption);
    window->SetData(aResult.Peaks);
    window->FXMin->setText(QString::number(aResult.From));
    window->FXMax->setText(QString::number(aResult.To));
    window->FSummary->setPlainText(aResult.Summary);
    // If this drawing succeeds, FDrawn is true, so the resize that comes with showing the window
    // draws it again at its real size.
    window->OKButtonClick();

    if (TmWin_MDI* main = TmWin_MDI::Instance()) {
        main->ShowResultWindow(window);
        QMdiArea* area = main->MdiArea();
        area->cascadeSubWindows();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            // Cascading leaves a window at its smallest; a spectrum needs room to be read.
            const QRect room = area->viewport()->rect();
            // Example: with a 1200 × 800 viewport and the window at (30, 30), the size becomes 960
            // × 640; a smaller room shrinks it, but never below the window's minimum.
            sub->resize(std::max(sub->minimumWidth(), std::min(room.width() - sub->x(), 960)),
                std::max(sub->minimumHeight(), std::min(room.height() - sub->y(), 640)));
            sub->raise();
            area->setActiveSubWindow(sub);
        }
    } else {
        // Without the main window it becomes a top-level window of its own and is deleted when
        // closed.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
    }
    // The list would pick its first row on taking the focus; the peaks are chosen by the user.
    window->FOKButton->setFocus();
    return window;
}

} // namespace Quillon::Presentation
