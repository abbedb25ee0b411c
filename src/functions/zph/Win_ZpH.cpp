/*
 * Builds and runs the charge-pH window. Three entry grids feed TmZpHData through Input, and Exec
 * collects and processes them. DrawChart then paints the result onto FImage through DrawZpHChart
 * and a TmZpHChartLayout. The layout maps pH 0..14 and charges from NegMax to PosMax onto pixels
 * and back, and the same layout object later turns mouse columns into pH for the read-out. FDrawn
 * gates the mouse read-out and the copy or print output: BlankChart clears it before every run,
 * and only a completed drawing sets it again. Copy and print redraw in the chosen colours, hand
 * over the image, then redraw for the screen.
 */
#include "Win_ZpH.h"

#include "MathHelper.h"
#include "MessageBox.h"
#include "StringHelper.h"
#include "data/AEDB.h"
#include "notation/SeqUtility.h"
#include "paint/GraphicOption.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_OptGraphics.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quillon::Presentation {

namespace {

using Corvane::LmStringHelper;

int round(double value)
{
    // Every pixel position in this file is rounded through this helper, so margins, tick lengths
    // and mapped points share one rounding rule.
    return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(value));
}

QImage blankImage()
{
    QImage image(TmWin_ZpH::ChartWidth, TmWin_ZpH::ChartHeight, QImage::Format_RGB32);
    // Fonts in points come out at the screen's size.
    const int dotsPerMeter = static_cast<int>(std::lround(UiServices::Get().ScreenPixelsPerInch() / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// A horizontal dashed line: drawn and skipped pieces of one dash length, a last piece to the end, and
// nothing for a line no longer than one dash.
void dashedLine(QPainter& painter, int x1, int x2, int y, int dash)
{
    if (x2 - x1 <= dash)
        return;
    int x = x1;
    bool drawn = true;
    // Example with x1 0, x2 10 and dash 3: drawn 0–3, skipped 3–6, drawn 6–9, then the loop stops
    // because 9 + 3 is not below 10.
    while (x + dash < x2) {
        if (drawn)
            painter.drawLine(x, y, x + dash, y);
        x += dash;
        drawn = !drawn;
    }
    // The closing piece, 9–10 in that example, is drawn whichever way the alternation ended.
    painter.drawLine(x, y, x2, y);
}

QPen pen(const QColor& colour, int width)
{
    QPen result(colour);
    result.setWidth(width);
    // Flat caps end each line exactly at its endpoints, so wide axis and tick lines do not run
    // past the margins.
    result.setCapStyle(Qt::FlatCap);
    return result;
}

} // namespace

TmZpHChartLayout::TmZpHChartLayout(
    int iWidth, int iHeight, double dPosMax, double dNegMax, const QFont& aYAxisFont, double dExpanCoeff)
    : ExpanCoeff(dExpanCoeff)
    , Width(iWidth)
    , Height(iHeight)
    , PosMax(dPosMax)
    , NegMax(dNegMax)
{
    const double k = ExpanCoeff;
    // Each term is rounded on its own; with k at 1 and an advance of 24 pixels for "-999",
    // LeftSpace is 24 + 10 = 34 pixels.
    LeftSpace = round(QFontMetrics(aYAxisFont).horizontalAdvance(QStringLiteral("-999")) * k) + round(10 * k);
    RightSpace = round(10 * k);
    TopSpace = round(10 * k);
    BottomSpace = round(30 * k);
    Spike = round(5 * k);
}

int TmZpHChartLayout::X(double pH) const
{
    // A linear map of pH 0..14 onto the plot between the margins; with Width 560, k 1, LeftSpace
    // 34 and RightSpace 10 the plot is 516 pixels wide and pH 7 lands at 516 / 2 + 34 = 292.
    return round((Width * ExpanCoeff - LeftSpace - RightSpace) * pH / 14 + LeftSpace);
}

double TmZpHChartLayout::PH(int X) const
{
    // The unrounded inverse of X, so column 292 in that example gives back pH 7.0.
    return (X - LeftSpace) * 14.0 / (Width * ExpanCoeff - LeftSpace - RightSpace);
}

int TmZpHChartLayout::Y(double charge) const
{
    // Equal bounds would divide by zero; this is the case for the layout built before any drawing.
    if (PosMax - NegMax == 0)
        return 0;
    const double k = ExpanCoeff;
    const double height = Height * k;
    // PosMax maps to the top margin and NegMax to 10 × k pixels above the x axis; with height 420,
    // TopSpace 10 and BottomSpace 30 the usable span is 370 pixels, so PosMax lands on row 10,
    // NegMax on row 380 and the x axis lies at 390.
    return round(height - (height - TopSpace - BottomSpace - 10 * k) * (charge - NegMax) / (PosMax - NegMax)
        - BottomSpace - 10 * k);
}

int TmZpHChartLayout::XAxisY() const
{
    return round(Height * ExpanCoeff) - BottomSpace;
}

std::vector<TmZpHChartLayout::TmYTick> TmZpHChartLayout::YTicks() const
{
    // The range comes from the rounded bounds, so it can reach slightly past the curve's span;
    // values whose rows fall outside the plot are dropped in the loop.
    const int top = round(PosMax);
    const int bottom = round(NegMax);
    // Plain ticks appear only while both bounds stay strictly within ±100. At ±10 or less every
    // integer is labelled, beyond ±100 only multiples of 50, and otherwise multiples of 5.
    const bool ticked = top < 100 && bottom > -100;
    const bool everyLabel = top <= 10 && bottom >= -10;
    const bool wide = top > 100 || bottom < -100;
    std::vector<TmYTick> ticks;
    for (int value = bottom; value <= top; ++value) {
        const int y = Y(value);
        if (y < TopSpace || y > XAxisY())
            continue;
        TmYTick tick { value, ticked ? Spike : 0, false };
        // Example: PosMax 3.2 and NegMax −4.6 give values −5 to 3, all labelled. −5 gets a tick of
        // 1.3 × Spike, 0 one of 1.5 × Spike and the rest Spike, each rounded.
        tick.Labelled = everyLabel || (value % 5 == 0 && (!wide || value % 50 == 0));
        // A labelled multiple of 5 or 10 gets its longer tick even when plain ticks are off, so
        // wide charts still mark their labels.
        if (tick.Labelled && value % 10 == 0)
            tick.Length = round(1.5 * Spike);
        else if (tick.Labelled && value % 5 == 0)
            tick.Length = round(1.3 * Spike);
        ticks.push_back(tick);
    }
    return ticks;
}

void DrawZpHChart(QPainter& aPainter, const Logic::TmZpHData& aZpHData, const TmZpHChartLayout& aLayout,
    const TmGraphicOption& aOption, bool bInColor)
{
    const TmZpHChartLayout& l = aLayout;
    const double k = l.ExpanCoeff;
    const int axisY = l.XAxisY();

    // The curve, not clipped.
    aPainter.setPen(pen(bInColor ? Qt::red : Qt::black, aOption.LineGraphWidth));
    QPolygon curve;
    // Curve points go through the same layout as the axes and the read-out, so a point at charge
    // PosMax sits on the top margin.
    for (const QPointF& point : Logic::TmZpHProcessor::Curve(aZpHData))
        curve << QPoint(l.X(point.x()), l.Y(point.y()));
    aPainter.drawPolyline(curve);

    // The zero line up to the isoelectric point's label.
    aPainter.setPen(pen(bInColor ? Qt::blue : Qt::black, aOption.LineGraphWidth));
    const int zeroY = l.Y(0);
    // The dashed line stops 2 pH units past the isoelectric point. The label starts 6 pixels after
    // it, centred on the zero row in a 1000-pixel-wide box so longer text is not cut.
    const int lineEnd = l.X(aZpHData.ISpH + 2);
    const int dash = round(3 * k);
    // A scale small enough to round the dash to 0 falls back to 2, since dashedLine would never
    // advance with a zero step.
    dashedLine(aPainter, l.LeftSpace, lineEnd, zeroY, dash == 0 ? 2 : dash);
    aPainter.setFont(aOption.FontGraph);
    aPainter.setPen(aOption.FontColor);
    const QString label = QStringLiteral("IS = ") + LmStringHelper::FormatFixed(aZpHData.ISpH, 2);
    const int textHeight = QFontMetrics(aOption.FontGraph).height();
    aPainter.drawText(
        QRect(lineEnd + 6, zeroY - textHeight, 1000, 2 * textHeight), Qt::AlignLeft | Qt::AlignVCenter, label);

    // The axes.
    aPainter.setPen(pen(Qt::black, aOption.LineXAxisWidth));
    // The x axis runs to the image width rounded up, less the right margin; the y axis spans from
    // the top margin down to the x axis.
    aPainter.drawLine(l.LeftSpace, axisY, static_cast<int>(std::ceil(l.Width * k)) - l.RightSpace, axisY);
    aPainter.setPen(pen(Qt::black, aOption.LineYAxisWidth));
    aPainter.drawLine(l.LeftSpace, l.TopSpace, l.LeftSpace, axisY);

    // pH ticks, labelled below the axis.
    aPainter.setFont(aOption.FontXAxis);
    const QFontMetrics xMetrics(aOption.FontXAxis);
    // Ticks start at pH 1 because X(0) is LeftSpace, where the y axis is drawn.
    for (int pH = 1; pH <= 14; ++pH) {
        const int x = l.X(pH);
        // Tick pens are two thirds of the axis width less one, at least 1 pixel: width 4 gives 2,
        // width 1 gives 1.
        aPainter.setPen(pen(Qt::black, std::max(1, (aOption.LineXAxisWidth - 1) * 2 / 3)));
        aPainter.drawLine(x, axisY, x, axisY + l.Spike);
        const QString text = QString::number(pH);
        const int width = xMetrics.horizontalAdvance(text);
        aPainter.setPen(aOption.FontColor);
        // Each label is centred on its tick in a box twice its text width, with its top 2 × Spike
        // below the x axis row.
        aPainter.drawText(
            QRect(x - width, round(l.Height * k) + 2 * l.Spike - l.BottomSpace, 2 * width, xMetrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, text);
    }

    // Charge ticks, labelled left of the axis.
    aPainter.setFont(aOption.FontYAxis);
    const QFontMetrics yMetrics(aOption.FontYAxis);
    for (const TmZpHChartLayout::TmYTick& tick : l.YTicks()) {
        const int y = l.Y(tick.Value);
        aPainter.setPen(pen(Qt::black, std::max(1, (aOption.LineYAxisWidth - 1) * 2 / 3)));
        // A length of 0 comes from YTicks with plain ticks off; such a value may still carry a
        // label.
        if (tick.Length > 0)
            aPainter.drawLine(l.LeftSpace, y, l.LeftSpace - tick.Length, y);
        if (tick.Labelled) {
            aPainter.setPen(aOption.FontColor);
            // Labels end 2 × Spike left of the y axis, right-aligned in a box reaching 1000 pixels
            // further left and centred on the tick row.
            const int right = l.LeftSpace - 2 * l.Spike;
            aPainter.drawText(QRect(right - 1000, y - yMetrics.height(), 1000, 2 * yMetrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(tick.Value));
        }
    }
}

// The collector reads its pK values from the reference database's tblpKa. The layout starts with
// equal bounds, so ChartLayout() has an object before the first drawing, with Y giving 0 for every
// charge.
TmWin_ZpH::TmWin_ZpH(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FZpHData(std::make_unique<Logic::TmZpHData>(ReferenceDatabase().tblpKa))
    , FLayout(std::make_unique<TmZpHChartLayout>(ChartWidth, ChartHeight, 0.0, 0.0, QFont()))
    , FImage(blankImage())
{
    setObjectName(QStringLiteral("TmWin_ZpH"));
    setWindowTitle(QStringLiteral("Z - pH Profile"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* residues = LmFormHelper::BoldGroupBox(QStringLiteral("Residues"), QStringLiteral("grpResidues"), base);
    const QString header = QStringLiteral(".||Name||Count");
    // Row 0 of each grid is its header; entries start in row 1 with the name in column 1 and the
    // count in column 2, the layout Input and FillGrid rely on.
    FNTerm = CreateEntryGrid(QStringLiteral("grdNTerm"), 3, 20, 1, header, residues);
    FMid = CreateEntryGrid(QStringLiteral("grdMid"), 3, 100, 1, header, residues);
    FCTerm = CreateEntryGrid(QStringLiteral("grdCTerm"), 3, 20, 1, header, residues);
    auto* residueLayout = new QVBoxLayout(residues);
    const std::pair<const char*, TmStringGrid*> grids[]
        = { { "N - Terminal", FNTerm }, { "Mid Residues With Side Group", FMid }, { "C - Terminal", FCTerm } };
    for (const auto& [caption, grid] : grids) {
        auto* label = new QLabel(QLatin1String(caption), residues);
        // "grdNTerm" becomes "lblNTerm": the three-letter prefix of the grid's name is swapped for
        // "lbl".
        label->setObjectName(QStringLiteral("lbl") + grid->objectName().mid(3));
        residueLayout->addWidget(label);
        residueLayout->addWidget(grid);
        grid->SetCells(0, 0, QStringLiteral("."));
        grid->SetColWidths(0, 34);
        grid->SetColWidths(1, 70);
        grid->SetColWidths(2, 50);
    }

    // The chart fills a white panel; the read-out label floats over it.
    auto* panel = new QWidget(base);
    panel->setObjectName(QStringLiteral("pnlChart"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    FChartView = new QLabel(panel);
    FChartView->setObjectName(QStringLiteral("imgZpH"));
    FChartView->setFixedSize(ChartWidth, ChartHeight);
    // Mouse tracking lets moves without a pressed button reach the event filter, so the pointer
    // follows the curve while hovering.
    FChartView->setMouseTracking(true);
    FChartView->installEventFilter(this);
    (new QVBoxLayout(panel))->addWidget(FChartView);
    // The read-out is a child of the chart label, so it is placed in the chart's own pixel
    // coordinates, the ones the layout uses.
    FReadOut = new QLabel(FChartView);
    FReadOut->setObjectName(QStringLiteral("lblReadOut"));
    FReadOut->hide();

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_ZpH::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_ZpH::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FExec);
    buttons->addWidget(FClear);
    auto* right = new QVBoxLayout;
    right->addWidget(panel);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(residues);
    layout->addLayout(right);

    LmFormHelper::UseNormalFontInside({ residues });
    FitGrid(FNTerm, 4);
    FitGrid(FMid, 9);
    FitGrid(FCTerm, 4);
    base->adjustSize();
    // The panel is fixed to its natural size and centred in the scrolling area; the window then
    // starts at that size.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    // The window starts with a blank, disabled chart and FDrawn false until a run draws.
    BlankChart();
    SetEntriesEnabled(true);
}

TmWin_ZpH::~TmWin_ZpH() = default;

Logic::TmZpHInput TmWin_ZpH::Input() const
{
    Logic::TmZpHInput input;
    // Grid row r goes to list index r − 1; rows without a name are passed on too and skipped
    // during collection.
    const std::pair<TmStringGrid*, QList<Logic::TmZpHRowText>*> grids[]
        = { { FNTerm, &input.NTerm }, { FMid, &input.Mid }, { FCTerm, &input.CTerm } };
    for (const auto& [grid, rows] : grids)
        for (int row = 1; row < grid->RowCount(); ++row)
            rows->append({ grid->Cells(1, row), grid->Cells(2, row) });
    return input;
}

void TmWin_ZpH::BlankChart()
{
    // FDrawn drops first, so the event filter ignores the chart from here on.
    FDrawn = false;
    FImage = blankImage();
    FChartView->setPixmap(QPixmap::fromImage(FImage));
    FChartView->setEnabled(false);
    FChartView->unsetCursor();
    FReadOut->clear();
    FReadOut->hide();
}

void TmWin_ZpH::DrawChart()
{
    const TmGraphicOption option(TmGraphicOption::TmTarget::Screen, 1.0);
    // The layout is rebuilt with the bounds the processor just found and the screen's y-axis font.
    // It stays for ShowReadOut, so mouse columns map back through the same scale the curve was
    // drawn with.
    FLayout = std::make_unique<TmZpHChartLayout>(
        ChartWidth, ChartHeight, FZpHData->PosMax, FZpHData->NegMax, option.FontYAxis);
    FImage = blankImage();
    {
        // The painter lives in its own block, so painting has ended before the image is turned
        // into the pixmap.
        QPainter painter(&FImage);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawZpHChart(painter, *FZpHData, *FLayout, option, OutputInColor);
    }
    FChartView->setPixmap(QPixmap::fromImage(FImage));
}

void TmWin_ZpH::btnExecClick()
{
    RunCalculation([this] {
        // Blanking comes first, so input refused by CollectInput leaves a blank, disabled chart
        // behind its error. Entries are trimmed before Input reads them.
        BlankChart();
        TrimEntries();
        if (!FZpHData->CollectInput(Input(), true))
            return;
        Logic::TmZpHProcessor(*FZpHData).Process();
        DrawChart();
        // Set only after a full drawing; Output checks it to know a picture exists.
        FDrawn = true;
        FChartView->setEnabled(true);
    });
}

void TmWin_ZpH::btnClearClick()
{
    FZpHData->Reset();
    // Only non-empty cells from the first non-fixed column on are cleared; the row counts stay as
    // they are.
    for (TmStringGrid* grid : { FNTerm, FMid, FCTerm })
        for (int row = 1; row < grid->RowCount(); ++row)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
                if (!grid->Cells(col, row).isEmpty())
                    grid->SetCells(col, row, QString());
    BlankChart();
}

void TmWin_ZpH::FillGrid(TmStringGrid* grid, const QList<Logic::TmZpHRowText>& aRows)
{
    // A grid that is too short grows to one row per entry plus the header, and it never shrinks:
    // 120 mid rows in a 100-row grid give 121 rows. Rows past the list keep what they hold, which
    // is why SeqDnLoad clears first.
    if (grid->RowCount() <= aRows.size()) {
        const int old = grid->RowCount();
        grid->SetRowCount(static_cast<int>(aRows.size()) + 1);
        grid->NumberRows(old);
    }
    for (int i = 0; i < aRows.size(); ++i) {
        grid->SetCells(1, i + 1, aRows[i].Name);
        grid->SetCells(2, i + 1, aRows[i].Count);
    }
    grid->scrollToTop();
}

void TmWin_ZpH::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // Clearing first empties every grid, so rows the sequence does not fill stay empty, and a
    // refused sequence leaves nothing behind.
    btnClearClick();
    const std::optional<Logic::TmZpHInput> input = Logic::TmZpHInput::FromSequence(ASeq, ReferenceDatabase().tblpKa);
    if (!input) {
        Corvane::MessageBox::Show(
            QStringLiteral("Information"), Logic::TmZpHInput::BracketMessage, Corvane::TmMsgDlgType::mtInformation);
        return;
    }
    FillGrid(FNTerm, input->NTerm);
    FillGrid(FMid, input->Mid);
    FillGrid(FCTerm, input->CTerm);
}

void TmWin_ZpH::Toggle321()
{
    TrimEntries();
    // Column 1 holds the residue names in all three grids; only this direction of conversion trims
    // the entries first.
    ConvertGridResidues({ FNTerm, FMid, FCTerm }, 1, true);
}

void TmWin_ZpH::Toggle123()
{
    ConvertGridResidues({ FNTerm, FMid, FCTerm }, 1, false);
}

bool TmWin_ZpH::eventFilter(QObject* watched, QEvent* event)
{
    // Before a drawing, or for another watched object, the event goes straight to the base class.
    // Handled events are passed on as well, never swallowed.
    if (watched == FChartView && FDrawn) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // While hovering, the pointer snaps onto the curve and the read-out text follows, but
            // the label stays hidden. A press shows it without moving the pointer, and the release
            // hides it.
            FChartView->setCursor(Qt::CrossCursor);
            ShowReadOut(static_cast<QMouseEvent*>(event)->position().toPoint(), true);
            break;
        case QEvent::MouseButtonPress:
            ShowReadOut(static_cast<QMouseEvent*>(event)->position().toPoint(), false);
            FReadOut->show();
            FReadOut->raise();
            break;
        case QEvent::MouseButtonRelease:
            FReadOut->hide();
            break;
        default:
            break;
        }
    }
    return TmWin_FuncXChildTemplate::eventFilter(watched, event);
}

void TmWin_ZpH::ShowReadOut(const QPoint& aMouse, bool bMoveCursor)
{
    // Example: column 292 in a 516-pixel plot starting at 34 gives pH 7.0; the charge at that pH
    // is mapped back to the row the pointer is moved to.
    const double pH = FLayout->PH(aMouse.x());
    const double charge = FZpHData->pHToCharge(pH);
    const int y = FLayout->Y(charge);
    // The pointer follows the curve up and down; its move comes back here with the same column.
    if (bMoveCursor && y != aMouse.y())
        QCursor::setPos(FChartView->mapToGlobal(QPoint(aMouse.x(), y)));
    // The text gives pH and charge with two decimals, like "7.00 ,-1.25"; the label sits 15 pixels
    // right of the pointer, centred on the curve's row.
    FReadOut->setText(
        LmStringHelper::FormatFixed(pH, 2) + QStringLiteral(" ,") + LmStringHelper::FormatFixed(charge, 2));
    FReadOut->adjustSize();
    FReadOut->move(aMouse.x() + 15, y - FReadOut->fontMetrics().height() / 2);
}

void TmWin_ZpH::CopyResult()
{
    Output(false);
}

void TmWin_ZpH::PrintResult()
{
    Output(true);
}

void TmWin_ZpH::Output(bool bPrint)
{
    bool colored = true;
    // A cancelled options dialog ends here without redrawing.
    if (!TmWin_OptPrintCopy::AskForPicture(this, colored))
        return;
    // The run that follows draws in the chosen colours; OutputInColor goes back to true right
    // after, so later runs draw in colour.
    OutputInColor = colored;
    btnExecClick();
    OutputInColor = true;
    // A run refused by its input has said why and leaves no chart to give.
    if (!FDrawn)
        return;
    TmWin_OptPrintCopy::GivePicture(FImage, bPrint);
    // Runs again so the screen shows the coloured chart after a black-and-white output.
    btnExecClick();
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::zph {

Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    // A non-null parent takes ownership of the window under Qt's parent rules.
    return new Presentation::TmWin_ZpH(parent);
}

} // namespace Quillon::Functions::zph
