/*
 * Provides the "Sequence Parameters" window, which takes a residue row, a stretch and an averaging
 * window, runs the sequence calculation on Exec and shows one chart per parameter. btnExecClick
 * blanks the cached pages, reads the window through Input(), lets TmSeqData check it and
 * TmSeqProcessor calculate it, then DrawPages has a PagePainter draw every caption into FImages.
 * ShowPage puts one cached image into the view. FDrawn records whether a successful run is behind
 * the cache: while it is false, DrawPage and Output give nothing but white. The page list has two
 * modes, Single and Combined, and FFillingList keeps the list's own check changes from reaching
 * PageChanged.
 */
#include "Win_Seq.h"

#include "MessageBox.h"
#include "data/AEDB.h"
#include "paint/GraphicOption.h"
#include "shell/CTL_ResidueRow.h"
#include "shell/FormHelper.h"
#include "shell/Win_OptGraphics.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Quillon::Presentation {

namespace {

// The captions are the page list's text, the keys of FImages and the values Draw and Input() match
// exactly, so renaming one renames the page in every place.
const QString Aggregation = QStringLiteral("Aggregation");
const QString Amphipathicity = QStringLiteral("Amphipathicity");
const QString Helix = QStringLiteral("a - Helix");
const QString Sheet = QStringLiteral("\u00DF - Sheet");
const QString Turn = QStringLiteral("\u00DF - Turn");
const QString Coil = QStringLiteral("Random Coil");
const QString DifSeq = QStringLiteral("Difficult Seq");
const QString HydroProfile = QStringLiteral("Hydro Profile");
const QString Combined = QStringLiteral("Combined");

// The series' line and legend colours; Blue and Red also colour the amphipathicity bars, and Red,
// Yellow and Lime colour the threshold markers.
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Aqua(0x00, 0xFF, 0xFF);

/** The marker each point of a series gets. */
enum class Marker { Dot, Cross, WhiteCircle, WhiteSquare, WhiteTriangle, BlackSquare, Threshold, None };

/** One series as a page draws it. */
struct Series
{
    // Points into the TmSeqData being drawn, so a Series is only valid while that data lives.
    const QList<double>* Values = nullptr;
    // Left invalid for the bar series, whose bars take Blue or Red from the sign of each value
    // instead.
    QColor Colour;
    Marker Kind = Marker::Dot;
    // Bars are filled from the zero line per residue instead of joined by a line with markers.
    bool Bars = false;
};

// A 16×16 legend swatch: a white square, a grey border and a 12×6 band of the colour; an invalid
// colour, as for Amphipathicity and Combined, leaves the band white.
QIcon legendIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    painter.fillRect(2, 5, 12, 6, colour.isValid() ? colour : QColor(Qt::white));
    return QIcon(pixmap);
}

/** Draws one page with the option set of the screen: the axes, the labels and the page's series. */
class PagePainter
{
public:
    // FGeometry is built from Style(), which reads FOption, so FOption must stay declared before
    // FGeometry; the x axis gets one slot per entry of lstName.
    PagePainter(QImage& image, const Logic::TmSeqData& data, bool inColour, Logic::TnSeqLabel label, int interval)
        : FPainter(&image)
        , FData(data)
        , FOption(TmGraphicOption::TmTarget::Screen, 1.0)
        , FInColour(inColour)
        , FLabel(label)
        , FInterval(interval)
        , FGeometry(Style(image), image.width(), image.height(), static_cast<int>(data.lstName.size()))
    {
        // Crisp lines keep the series' colours pure, in colour and in black and white alike.
        // Long stretches are drawn as lines alone.
        FMarkers = data.AvgEnd - data.AvgStart <= Logic::TmSeqProcessor::MarkedStretch;
    }

    // Chooses the drawing by caption: an empty difficult-sequence series gives a note, "Hydro
    // Profile" and "Combined" have their own paths, and any other caption draws the matching table
    // row; a caption with no match leaves the page white.
    void Draw(const QString& caption)
    {
        const Logic::TmSeqData& d = FData;
        if (caption == DifSeq && d.lstDifSeq.isEmpty()) {
            FPainter.setFont(FOption.FontGraph);
            FPainter.setPen(Qt::black);
            FPainter.drawText(QRect(10, 10, FGeometry.Width - 20, 100), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Not applicable for a sequence with less than 5 residues "));
            return;
        }
        if (caption == HydroProfile) {
            DrawHydroProfile();
            return;
        }
        // The row order is fixed: the combined page pairs row i with shapes[i] and included[i],
        // which follow the field order of TmCombinedInclude.
        const struct
        {
            const QString& Caption;
            double Lo;
            double Hi;
            Series Line;
        } pages[] = {
            { Aggregation, d.PAggregMin, d.PAggregMax, { &d.lstAggregAvg, Fuchsia } },
            { Amphipathicity, d.PAmphiMin, d.PAmphiMax, { &d.lstAmphiAvg, {}, Marker::None, true } },
            { Helix, d.PAlphaMin, d.PAlphaMax, { &d.lstAlphaAvg, Yellow } },
            { Sheet, d.PSheetMin, d.PSheetMax, { &d.lstSheetAvg, Blue } },
            { Turn, d.PTurnMin, d.PTurnMax, { &d.lstTurnAvg, Lime } },
            { Coil, d.PCoilMin, d.PCoilMax, { &d.lstCoilAvg, Red } },
            { DifSeq, d.PDifSeqMin, d.PDifSeqMax, { &d.lstDifSeq, Aqua, Marker::Threshold } },
        };
        if (caption == Combined) {
            const Logic::TmCombinedInclude& in = d.CombinedInclude;
            // On the combined page each series gets its own marker shape in place of its usual
            // one, so the lines can still be told apart when every colour is black.
            const Marker shapes[] = { Marker::Cross, Marker::None, Marker::WhiteCircle, Marker::WhiteSquare,
                Marker::WhiteTriangle, Marker::BlackSquare, Marker::Threshold };
            const bool included[] = { in.Aggreg, in.Amphi, in.Alpha, in.Sheet, in.Turn, in.Coil, in.DifSeq };
            // With amphipathicity included, the x axis sits at zero, where its bars start;
            // otherwise it sits at the bottom of the plot.
            DrawFrame(d.PCombinedMin, d.PCombinedMax, !in.Amphi);
            // The bars go first, so that the lines stay in view over them.
            for (int i = 0; i < 7; ++i) {
                // A copy, so that changing Kind leaves the table row as it was.
                Series line = pages[i].Line;
                line.Kind = shapes[i];
                if (included[i] && line.Bars)
                    DrawSeries(line, d.PCombinedMin, d.PCombinedMax);
            }
            for (int i = 0; i < 7; ++i) {
                Series line = pages[i].Line;
                line.Kind = shapes[i];
                if (included[i] && !line.Bars)
                    DrawSeries(line, d.PCombinedMin, d.PCombinedMax);
            }
            return;
        }
        for (const auto& page : pages) {
            if (page.Caption != caption)
                continue;
            // A page of bars puts its x axis at zero, and a page with a line puts it at the
            // bottom.
            DrawFrame(page.Lo, page.Hi, !page.Line.Bars);
            if (caption == DifSeq) {
                // The thresholds of a difficult stretch.
                FPainter.setPen(QPen(Colour(Blue), std::max(1, FOption.LineXAxisWidth)));
                // Each level becomes a horizontal line across the plot; the threshold markers use
                // the same two levels, so a point above 1.1 is red, one from 0.9 to 1.1 is yellow
                // and one below 0.9 is lime.
                for (const double level : { 1.1, 0.9 }) {
                    const int y = FGeometry.Y(level, page.Lo, page.Hi);
                    FPainter.drawLine(FGeometry.YAxisX, y, FGeometry.Width - FGeometry.RightSpace, y);
                }
            }
            DrawSeries(page.Line, page.Lo, page.Hi);
        }
    }

private:
    // Turns the screen options into the geometry's style; the y labels get the width of "-9.9",
    // and both font metrics are measured on the image itself.
    Logic::TmSeqChartStyle Style(const QImage& image) const
    {
        Logic::TmSeqChartStyle style;
        style.LineXAxisWidth = FOption.LineXAxisWidth;
        style.LineYAxisWidth = FOption.LineYAxisWidth;
        style.LineGraphWidth = FOption.LineGraphWidth;
        style.MarkerSize = FOption.MarkerSize;
        style.YLabelWidth = QFontMetrics(FOption.FontYAxis, &image).horizontalAdvance(QStringLiteral("-9.9"));
        style.TextHeight = QFontMetrics(FOption.FontXAxis, &image).height();
        return style;
    }

    // In black and white every colour, bar fills and threshold markers included, becomes black.
    [[nodiscard]] QColor Colour(const QColor& colour) const { return FInColour ? colour : QColor(Qt::black); }

    /** The y axis with its ticks, the residue labels, and the x axis at the bottom (or at 0 for bars). */
    void DrawFrame(double lo, double hi, bool axisAtBottom)
    {
        // Axis and tick pens are at least one pixel wide, even when an option width is 0.
        DrawYAxis(lo, hi);
        const int right = FGeometry.Width - FGeometry.RightSpace;
        const int xAxis = axisAtBottom ? FGeometry.PlotBottom() : FGeometry.Y(0, lo, hi);
        FPainter.setPen(QPen(Qt::black, std::max(1, FOption.LineXAxisWidth)));
        FPainter.drawLine(FGeometry.YAxisX, xAxis, right, xAxis);
        FPainter.setFont(FOption.FontXAxis);
        FPainter.setPen(Qt::black);
        const QFontMetrics metrics(FOption.FontXAxis, FPainter.device());
        for (int k = 0; k < FData.lstName.size(); ++k) {
            // Names are drawn at every residue; numbers or "number:name" appear only where (k + 1)
            // is a multiple of FInterval, so with an interval of 5 they go at k = 4, 9, 14, …
            if (FLabel != Logic::TnSeqLabel::slName && (k + 1) % FInterval != 0)
                continue;
            // The number is the residue's place in the sequence: with AvgStart = 3, slot k = 0 is
            // labelled "3".
            const QString position = QString::number(k + FData.AvgStart);
            QString text = FData.lstName[k];
            if (FLabel == Logic::TnSeqLabel::slNumber)
                text = position;
            else if (FLabel == Logic::TnSeqLabel::slBoth)
                text = position + u':' + text;
            const int x = FGeometry.X(k);
            FPainter.drawLine(x, FGeometry.PlotBottom(), x, FGeometry.PlotBottom() + FGeometry.XTick);
            const int width = metrics.horizontalAdvance(text);
            // The label is centred under its tick, with one spare pixel on each side.
            FPainter.drawText(QRect(x - width / 2 - 1, FGeometry.PlotBottom() + 5, width + 2, metrics.height()),
                Qt::AlignCenter, text);
        }
    }

    void DrawYAxis(double lo, double hi)
    {
        const int x = FGeometry.YAxisX;
        FPainter.setPen(QPen(Qt::black, std::max(1, FOption.LineYAxisWidth)));
        FPainter.drawLine(x, FGeometry.TopSpace, x, FGeometry.YAxisBottom());
        FPainter.setFont(FOption.FontYAxis);
        const QFontMetrics metrics(FOption.FontYAxis, FPainter.device());
        // YTicks gives ticks in tenths: t = -5 draws a tick at -0.5 labelled "-0.5".
        for (const int t : Logic::TmSeqChartGeometry::YTicks(lo, hi)) {
            const int y = FGeometry.Y(t / 10.0, lo, hi);
            // A tick is drawn one pixel thinner than the axis, but never thinner than one pixel.
            FPainter.setPen(QPen(Qt::black, std::max(1, FOption.LineYAxisWidth - 1)));
            FPainter.drawLine(x - FGeometry.YTick, y, x, y);
            const QString text = QString::number(t / 10.0, 'f', 1);
            const int width = metrics.horizontalAdvance(text);
            FPainter.setPen(Qt::black);
            FPainter.drawText(QRect(x - FGeometry.YTick - 2 - width, y - metrics.height() / 2, width, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    void DrawSeries(const Series& series, double lo, double hi)
    {
        const QList<double>& values = *series.Values;
        if (series.Bars) {
            // Each bar runs from the zero line to its value, and min/max orders the corners, so a
            // negative value gives a bar below zero; a value ≤ 0 is blue and a positive one red.
            const int zero = FGeometry.Y(0, lo, hi);
            const int width = FGeometry.BarWidth();
            for (int k = 0; k < values.size(); ++k) {
                const int y = FGeometry.Y(values[k], lo, hi);
                const QColor colour = Colour(values[k] <= 0 ? Blue : Red);
                // The bar is centred on the residue's x position.
                const int x = FGeometry.X(k) - width / 2;
                FPainter.fillRect(
                    QRect(QPoint(x, std::min(y, zero)), QPoint(x + width - 1, std::max(y, zero))), colour);
            }
            return;
        }
        QPolygon line;
        // One point per value, in order, so line[k] and values[k] belong to the same residue when
        // the markers are drawn.
        for (int k = 0; k < values.size(); ++k)
            line << QPoint(FGeometry.X(k), FGeometry.Y(values[k], lo, hi));
        const int pen = std::max(1, FOption.LineGraphWidth);
        FPainter.setPen(QPen(Colour(series.Colour), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        FPainter.drawPolyline(line);
        if (!FMarkers)
            return;
        // The marker grows with the pen so that it still shows around the line: with a pen of 2
        // and MarkerRadius 3, the radius is 6 in colour and 5 in black and white.
        const int radius = pen + FGeometry.MarkerRadius + (FInColour ? 1 : 0);
        for (int k = 0; k < line.size(); ++k)
            DrawMarker(series, line[k], radius, values[k]);
    }

    void DrawMarker(const Series& series, QPoint at, int r, double value)
    {
        // The square of side 2r centred on the point; squares, crosses and the triangle are drawn
        // inside it.
        const QRect box(at.x() - r, at.y() - r, 2 * r, 2 * r);
        // The outlined shapes get a thin black edge; filled dots turn the pen off instead.
        FPainter.setPen(QPen(Qt::black, 1));
        switch (series.Kind) {
        case Marker::Dot:
            FPainter.setPen(Qt::NoPen);
            FPainter.setBrush(Colour(series.Colour));
            FPainter.drawEllipse(QPointF(at), r, r);
            break;
        case Marker::Threshold:
            FPainter.setPen(Qt::NoPen);
            FPainter.setBrush(Colour(value > 1.1 ? Red : value >= 0.9 ? Yellow : Lime));
            FPainter.drawEllipse(QPointF(at), r, r);
            break;
        case Marker::Cross:
            FPainter.setPen(QPen(Colour(series.Colour), std::max(1, FOption.LineGraphWidth)));
            FPainter.drawLine(box.topLeft(), box.bottomRight());
            FPainter.drawLine(box.topRight(), box.bottomLeft());
            break;
        case Marker::WhiteCircle:
            FPainter.setBrush(Qt::white);
            FPainter.drawEllipse(QPointF(at), r, r);
            break;
        case Marker::WhiteSquare:
            FPainter.setBrush(Qt::white);
            FPainter.drawRect(box);
            break;
        case Marker::WhiteTriangle:
            FPainter.setBrush(Qt::white);
            FPainter.drawPolygon(QPolygon(
                { QPoint(at.x(), at.y() - r), QPoint(at.x() + r, at.y() + r), QPoint(at.x() - r, at.y() + r) }));
            break;
        case Marker::BlackSquare:
            FPainter.setBrush(Qt::black);
            FPainter.drawRect(box);
            break;
        case Marker::None:
            break;
        }
        // The brush is cleared so that later rectangles and ellipses on this painter are not
        // filled.
        FPainter.setBrush(Qt::NoBrush);
    }

    /** The moment against the angle, labelled every ten degrees. */
    void DrawHydroProfile()
    {
        const Logic::TmSeqData& d = FData;
        const double lo = d.PHydroMomentMin;
        const double hi = d.PHydroMomentMax;
        DrawYAxis(lo, hi);
        FPainter.setPen(QPen(Qt::black, std::max(1, FOption.LineXAxisWidth)));
        FPainter.drawLine(
            FGeometry.YAxisX, FGeometry.PlotBottom(), FGeometry.Width - FGeometry.RightSpace, FGeometry.PlotBottom());
        FPainter.setFont(FOption.FontXAxis);
        const QFontMetrics metrics(FOption.FontXAxis, FPainter.device());
        // The x axis carries angles, not residues: a tick and a label every ten degrees from
        // FirstAngle to LastAngle.
        for (int angle = Logic::TmSeqProcessor::FirstAngle; angle <= Logic::TmSeqProcessor::LastAngle; angle += 10) {
            const int x = FGeometry.AngleX(angle);
            const QString text = QString::number(angle);
            FPainter.drawLine(x, FGeometry.PlotBottom(), x, FGeometry.PlotBottom() + FGeometry.XTick);
            FPainter.drawText(QRect(x - 20, FGeometry.PlotBottom() + 5, 40, metrics.height()), Qt::AlignCenter, text);
        }
        QPolygon line;
        // Value i is drawn at angle FirstAngle + i, one value per degree.
        for (int i = 0; i < d.lstHydroMoment.size(); ++i)
            line << QPoint(
                FGeometry.AngleX(Logic::TmSeqProcessor::FirstAngle + i), FGeometry.Y(d.lstHydroMoment[i], lo, hi));
        FPainter.setPen(
            QPen(Colour(Lime), std::max(1, FOption.LineGraphWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        FPainter.drawPolyline(line);
    }

    QPainter FPainter;
    const Logic::TmSeqData& FData;
    TmGraphicOption FOption;
    bool FInColour;
    Logic::TnSeqLabel FLabel;
    int FInterval;
    Logic::TmSeqChartGeometry FGeometry;
    bool FMarkers = true;
};

// A white page of the window's page size; it serves both as the canvas for drawing and as the
// picture shown before a run.
QImage blankPage()
{
    QImage image(TmWin_Seq::PageWidth, TmWin_Seq::PageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

// The seven series appear in both lists, where Combined uses their checks to choose what to
// overlay; "Hydro Profile" appears in the Single list only; "Combined" appears in neither list and
// is shown directly by SetPageMode.
const QList<TmImagePageItem>& TmWin_Seq::Pages()
{
    static const QList<TmImagePageItem> pages = {
        { Aggregation, Fuchsia, true, true },
        { Amphipathicity, {}, true, true },
        { Helix, Yellow, true, true },
        { Sheet, Blue, true, true },
        { Turn, Lime, true, true },
        { Coil, Red, true, true },
        { DifSeq, Aqua, true, true },
        { HydroProfile, Lime, true, false },
        { Combined, {}, false, false },
    };
    return pages;
}

TmWin_Seq::TmWin_Seq(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FSeqData(std::make_unique<Logic::TmSeqData>(ReferenceDatabase().tblSeqPara))
{
    setObjectName(QStringLiteral("TmWin_Seq"));
    setWindowTitle(QStringLiteral("Sequence Parameters"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* sequence = LmFormHelper::BoldGroupBox(QStringLiteral("Sequence"), QStringLiteral("grpSequence"), base);
    FResidues = new TmCTL_ResidueRow(sequence);
    (new QVBoxLayout(sequence))->addWidget(FResidues);

    QGroupBox* options = LmFormHelper::BoldGroupBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), base);
    // Each edit is six digit widths wide plus 12 pixels of room.
    const auto edit = [options](const QString& name, const QString& text) {
        auto* line = new QLineEdit(text, options);
        line->setObjectName(name);
        line->setFixedWidth(line->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6 + 12);
        return line;
    };
    FFrom = edit(QStringLiteral("edtAvgStart"), QString());
    FTo = edit(QStringLiteral("edtAvgEnd"), QString());
    // The averaging window starts at 5; From and To start empty.
    FWindow = edit(QStringLiteral("edtAvgThresh"), QStringLiteral("5"));
    FLabelBy = new QComboBox(options);
    FLabelBy->setObjectName(QStringLiteral("cboLabelBy"));
    // Added in enum order, because btnExecClick turns the combo index straight back into a
    // TnSeqLabel.
    for (Logic::TnSeqLabel label :
        { Logic::TnSeqLabel::slName, Logic::TnSeqLabel::slNumber, Logic::TnSeqLabel::slBoth })
        FLabelBy->addItem(Logic::SeqLabelText(label));
    auto* optionLayout = new QGridLayout(options);
    const auto caption = [options](const QString& text, const QString& name) {
        auto* label = new QLabel(text, options);
        label->setObjectName(name);
        return label;
    };
    optionLayout->addWidget(caption(QStringLiteral("From "), QStringLiteral("lblFrom")), 0, 0);
    optionLayout->addWidget(FFrom, 0, 1);
    optionLayout->addWidget(caption(QStringLiteral("To "), QStringLiteral("lblTo")), 1, 0);
    optionLayout->addWidget(FTo, 1, 1);
    optionLayout->addWidget(caption(QStringLiteral("Avg Window"), QStringLiteral("lblAvgThresh")), 2, 0);
    optionLayout->addWidget(FWindow, 2, 1);
    optionLayout->addWidget(caption(QStringLiteral("Label By"), QStringLiteral("lblLabelBy")), 3, 0, 1, 2);
    optionLayout->addWidget(FLabelBy, 4, 0, 1, 2);

    QGroupBox* pages = LmFormHelper::BoldGroupBox(QStringLiteral("Pages"), QStringLiteral("grpPages"), base);
    FSingle = new QRadioButton(QStringLiteral("Single"), pages);
    FSingle->setObjectName(QStringLiteral("rbSingle"));
    FCombined = new QRadioButton(QStringLiteral("Combined"), pages);
    FCombined->setObjectName(QStringLiteral("rbCombined"));
    FPageList = new QListWidget(pages);
    FPageList->setObjectName(QStringLiteral("lstPages"));
    FPageList->setIconSize(QSize(16, 16));
    FPageList->setFixedWidth(150);
    auto* pageLayout = new QVBoxLayout(pages);
    auto* modes = new QHBoxLayout;
    modes->addWidget(FSingle);
    modes->addWidget(FCombined);
    pageLayout->addLayout(modes);
    pageLayout->addWidget(FPageList);

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Seq::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Seq::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    FPageView = new QLabel(base);
    FPageView->setObjectName(QStringLiteral("imgPage"));
    FPageView->setFrameShape(QFrame::Box);
    FPageView->setFrameShadow(QFrame::Plain);
    FPageView->setAlignment(Qt::AlignCenter);
    FPageView->setFixedSize(PageWidth + 2 * FPageView->frameWidth(), PageHeight + 2 * FPageView->frameWidth());

    auto* left = new QVBoxLayout;
    left->addWidget(options);
    left->addStretch(1);
    left->addWidget(FExec);
    left->addWidget(FClear);
    auto* lower = new QHBoxLayout;
    lower->addLayout(left);
    lower->addWidget(pages);
    lower->addWidget(FPageView);
    auto* layout = new QVBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sequence, 0, Qt::AlignLeft);
    layout->addLayout(lower);

    LmFormHelper::UseNormalFontInside({ sequence, options, pages });
    FResidues->FitVisibleColumns();
    base->adjustSize();
    // The panel is fixed at its natural size; the window scrolls it and centres it instead of
    // stretching the layout.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    connect(FSingle, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetPageMode(false);
    });
    connect(FCombined, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetPageMode(true);
    });
    // In Combined mode the list's checks only feed Input(), so changes to them show at the next
    // Exec.
    connect(FPageList, &QListWidget::itemChanged, this, &TmWin_Seq::PageChanged);
    // A click on a caption of the single pages checks it as a click on its box does.
    connect(FPageList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (FSingle->isChecked())
            item->setCheckState(Qt::Checked);
    });

    FResidues->setCurrentCell(0, 1);
    // BlankPages runs while FActivePage is still empty, so it only fills the cache; checking
    // Single then fires toggled, which builds the list and shows its first page.
    BlankPages();
    FSingle->setChecked(true);
    SetEntriesEnabled(true);
}

TmWin_Seq::~TmWin_Seq() = default;

void TmWin_Seq::SetPageMode(bool bCombined)
{
    // Keeps the pages of the chosen mode and sorts them case-insensitively by caption, so the list
    // is alphabetical whatever the table's order.
    QList<TmImagePageItem> shown;
    for (const TmImagePageItem& page : Pages())
        if (bCombined ? page.ShowInCombined : page.ShowInSingle)
            shown.append(page);
    std::stable_sort(shown.begin(), shown.end(), [](const TmImagePageItem& a, const TmImagePageItem& b) {
        return QString::compare(a.Caption, b.Caption, Qt::CaseInsensitive) < 0;
    });
    // setCheckState emits itemChanged, so the flag keeps PageChanged out while the list is
    // rebuilt.
    FFillingList = true;
    FPageList->clear();
    for (const TmImagePageItem& page : shown) {
        auto* item = new QListWidgetItem(legendIcon(page.PenColor), page.Caption, FPageList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Combined checks every series; Single checks only the first item, which is the page it
        // then shows.
        item->setCheckState(bCombined || item == FPageList->item(0) ? Qt::Checked : Qt::Unchecked);
    }
    FFillingList = false;
    if (bCombined) {
        ShowPage(Combined);
        // Switching to Combined reruns the calculation when the row has a residue, so that the
        // combined page is drawn with every series included.
        if (!FResidues->Cells(1, 1).trimmed().isEmpty())
            btnExecClick();
    } else {
        ShowPage(FPageList->item(0)->text());
    }
}

void TmWin_Seq::PageChanged(QListWidgetItem* item)
{
    // A rebuild of the list and Combined mode both leave the checks as they are.
    if (FFillingList || FCombined->isChecked())
        return;
    // One single page is checked at a time: checking one shows it, and the shown one stays checked.
    FFillingList = true;
    // Checking a page unchecks the others and shows it; unchecking the shown page checks it again,
    // so exactly one page stays checked.
    if (item->checkState() == Qt::Checked) {
        for (int i = 0; i < FPageList->count(); ++i)
            if (FPageList->item(i) != item)
                FPageList->item(i)->setCheckState(Qt::Unchecked);
        ShowPage(item->text());
    } else if (item->text() == FActivePage) {
        item->setCheckState(Qt::Checked);
    }
    FFillingList = false;
}

void TmWin_Seq::ShowPage(const QString& sCaption)
{
    FActivePage = sCaption;
    // An unknown caption shows a white page instead of an empty view.
    FPageView->setPixmap(QPixmap::fromImage(FImages.value(sCaption, blankPage())));
}

void TmWin_Seq::BlankPages()
{
    // Marks the cache as empty of results, so DrawPage and Output give white or nothing until the
    // next run completes.
    FDrawn = false;
    FImages.clear();
    for (const TmImagePageItem& page : Pages())
        FImages.insert(page.Caption, blankPage());
    // Redraws the view so that it turns white as well.
    if (!FActivePage.isEmpty())
        ShowPage(FActivePage);
}

QImage TmWin_Seq::DrawPage(const QString& sCaption, bool bInColor) const
{
    // Each call draws a new image, so a black-and-white copy leaves the cached colour pages alone.
    QImage image = blankPage();
    if (!FDrawn)
        return image;
    PagePainter(image, *FSeqData, bInColor, FLabel, FLabelInterval).Draw(sCaption);
    return image;
}

void TmWin_Seq::DrawPages()
{
    FDrawn = true;
    // Every page of the table, Hydro Profile and Combined included, is drawn in colour into the
    // cache before the shown page is refreshed.
    for (const TmImagePageItem& page : Pages())
        FImages.insert(page.Caption, DrawPage(page.Caption, true));
    ShowPage(FActivePage);
}

Logic::TmSeqInput TmWin_Seq::Input() const
{
    Logic::TmSeqInput input;
    input.Residues = FResidues->Residues();
    input.From = FFrom->text();
    input.To = FTo->text();
    input.Window = FWindow->text();
    input.Combined = FCombined->isChecked();
    // A caption missing from the list counts as unchecked; in Single mode only the shown page is
    // checked, so at most one series is included.
    const auto checked = [this](const QString& caption) {
        const QList<QListWidgetItem*> found = FPageList->findItems(caption, Qt::MatchExactly);
        return !found.isEmpty() && found.first()->checkState() == Qt::Checked;
    };
    // The order must match the fields of TmCombinedInclude and the rows of Draw's page table.
    input.CombinedInclude = { checked(Aggregation), checked(Amphipathicity), checked(Helix), checked(Sheet),
        checked(Turn), checked(Coil), checked(DifSeq) };
    return input;
}

void TmWin_Seq::btnExecClick()
{
    RunCalculation([this] {
        // The pages are blanked first, so a run that stops on empty or rejected input leaves white
        // pages.
        BlankPages();
        TrimEntries();
        // The row is closed up where the user left gaps.
        FResidues->CollectRow();
        const Logic::TmSeqInput input = Input();
        if (input.Residues.isEmpty()) {
            Corvane::MessageBox::Show(QStringLiteral("Information"), QStringLiteral("No residues have been entered."),
                Corvane::TmMsgDlgType::mtInformation);
            return;
        }
        if (!FSeqData->CollectInput(input, true))
            return;
        // The checked values are written back, so the fields show the stretch and window the run
        // actually used.
        FFrom->setText(QString::number(FSeqData->AvgStart));
        FTo->setText(QString::number(FSeqData->AvgEnd));
        FWindow->setText(QString::number(FSeqData->AvgThresh));

        // currentIndex is -1 when nothing is selected; that falls back to the first label kind,
        // and the combo then shows the kind EffectiveLabel settles on.
        const int chosen = std::max(0, FLabelBy->currentIndex());
        FLabel = Logic::TmSeqProcessor::EffectiveLabel(*FSeqData, static_cast<Logic::TnSeqLabel>(chosen));
        FLabelBy->setCurrentText(Logic::SeqLabelText(FLabel));
        FLabelInterval = Logic::TmSeqProcessor::LabelInterval(*FSeqData);
        // Calculate must run before DrawPages, which reads the finished series.
        Logic::TmSeqProcessor(*FSeqData).Calculate();
        DrawPages();
    });
}

void TmWin_Seq::btnClearClick()
{
    FSeqData->Reset();
    FResidues->ClearResidues();
    BlankPages();
}

void TmWin_Seq::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // The From and To of the earlier sequence are emptied as well, so they are not applied to the
    // new residues; the name is not used.
    btnClearClick();
    FFrom->clear();
    FTo->clear();
    FResidues->SetResidues(Logic::TmSeqData::ResiduesOfSequence(ASeq));
}

void TmWin_Seq::Toggle321()
{
    // Entries are trimmed before the row is converted to one-letter codes.
    TrimEntries();
    FResidues->Toggle321(ReferenceDatabase().tbl321);
}

void TmWin_Seq::Toggle123()
{
    FResidues->Toggle123(ReferenceDatabase().tbl321);
}

void TmWin_Seq::CopyResult()
{
    Output(false);
}

void TmWin_Seq::PrintResult()
{
    Output(true);
}

void TmWin_Seq::Output(bool bPrint)
{
    bool colored = true;
    // The user picks colour or black and white; a cancelled dialog, or a cache with no completed
    // run, gives no output.
    if (!TmWin_OptPrintCopy::AskForPicture(this, colored) || !FDrawn)
        return;
    TmWin_OptPrintCopy::GivePicture(DrawPage(FActivePage, colored), bPrint);
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::seq {

// Factory for this function's window, returned as the shared child-window base.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Seq(parent);
}

} // namespace Quillon::Functions::seq
