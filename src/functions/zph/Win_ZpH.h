#pragma once

#include "functions/zph/Proc_ZpH.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QImage>

#include <memory>
#include <vector>

class QFont;
class QLabel;
class QPainter;
class QPushButton;

namespace Quillon::Presentation {

class TmGraphicOption;
class TmStringGrid;

/**
 * @brief The geometry of the charge-pH chart: margins, tick length and the mapping between pH, charge
 * and pixels of an image of a given size. Sizes scale with ExpanCoeff.
 */
struct TmZpHChartLayout
{
    /** @brief One value on the y axis: its tick length in pixels, and whether it carries a label. */
    struct TmYTick
    {
        int Value = 0;
        int Length = 0;
        bool Labelled = false;
    };

    /** @brief The layout of an image of iWidth × iHeight pixels; "-999" in the y-axis font sets the left margin. */
    TmZpHChartLayout(
        int iWidth, int iHeight, double dPosMax, double dNegMax, const QFont& aYAxisFont, double dExpanCoeff = 1.0);

    [[nodiscard]] int X(double pH) const;
    /** @return the pH at a pixel column; not limited to 0..14 in the margins. */
    [[nodiscard]] double PH(int X) const;
    /** @return the pixel row of a charge; 0 for every charge when PosMax equals NegMax. */
    [[nodiscard]] int Y(double charge) const;
    /** @return the pixel row of the x axis. */
    [[nodiscard]] int XAxisY() const;
    /** @return the integers from Round(NegMax) to Round(PosMax) that lie between the top margin and the x axis. */
    [[nodiscard]] std::vector<TmYTick> YTicks() const;

    double ExpanCoeff = 1.0;
    int Width = 0;
    int Height = 0;
    double PosMax = 0.0;
    double NegMax = 0.0;
    int LeftSpace = 0;
    int RightSpace = 0;
    int TopSpace = 0;
    int BottomSpace = 0;
    int Spike = 0;
};

/**
 * @brief "Z - pH Profile": the N-terminal residue, the mid residues with side groups and their counts,
 * and the C-terminal residue; Exec draws the net charge against pH with the isoelectric point, and a
 * pressed mouse button over the chart reads the curve.
 */
class TmWin_ZpH : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    /** @brief The size of the chart image in pixels. */
    static constexpr int ChartWidth = 560;
    static constexpr int ChartHeight = 420;

    explicit TmWin_ZpH(QWidget* parent = nullptr);
    ~TmWin_ZpH() override;

    /**
     * @brief Fills the grids from a linear sequence: its first residue N-terminal, its last C-terminal and
     * those between counted in the mid grid; a sequence with brackets is refused with a message.
     */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Copies the chart, in colour or black and white as the options dialog says. */
    void CopyResult() override;
    /** @brief Prints the chart, in colour or black and white as the options dialog says. */
    void PrintResult() override;

    /** @brief "&Exec": collects and validates the grids, finds the isoelectric point and draws the chart. */
    void btnExecClick();
    /** @brief "&Clear": empties the grids and blanks and disables the chart. */
    void btnClearClick();

    /** @return the grids as the window holds them. */
    [[nodiscard]] Logic::TmZpHInput Input() const;
    /** @return the chart last drawn (a blank white image before a drawing). */
    [[nodiscard]] const QImage& ChartImage() const { return FImage; }
    [[nodiscard]] const Logic::TmZpHData& ZpHData() const { return *FZpHData; }
    /** @return the layout of the last drawing. */
    [[nodiscard]] const TmZpHChartLayout& ChartLayout() const { return *FLayout; }

    /** @brief False only while the chart is drawn in black and white for copying or printing. */
    bool OutputInColor = true;

protected:
    /** @brief The mouse read-out over the chart. */
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Output(bool bPrint);
    void BlankChart();
    void DrawChart();
    void ShowReadOut(const QPoint& aMouse, bool bMoveCursor);
    static void FillGrid(TmStringGrid* grid, const QList<Logic::TmZpHRowText>& aRows);

    TmStringGrid* FNTerm = nullptr;
    TmStringGrid* FMid = nullptr;
    TmStringGrid* FCTerm = nullptr;
    QLabel* FChartView = nullptr;
    QLabel* FReadOut = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmZpHData> FZpHData;
    std::unique_ptr<TmZpHChartLayout> FLayout;
    QImage FImage;
    bool FDrawn = false;
};

/**
 * @brief Draws the charge curve of a processed peptide on a blank image of the layout's size: the curve
 * (281 points, red), the dashed zero line up to the "IS = " label (blue), the axes with ticks and labels;
 * everything black when not in colour.
 */
void DrawZpHChart(QPainter& aPainter, const Logic::TmZpHData& aZpHData, const TmZpHChartLayout& aLayout,
    const TmGraphicOption& aOption, bool bInColor);

} // namespace Quillon::Presentation
