#pragma once

#include "StringGridCells.h"
#include "functions/hplc/HPLCElution.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QImage>

#include <vector>

class QLineEdit;
class QPushButton;

namespace Quillon::Presentation {

class TmMSImage;
class TmStringGrid;

/**
 * @brief "Predicted HPLC Elution Pattern": the chromatogram of an HPLC run as Gaussian peaks over a time
 * window, with the organic-phase axis and its gradient line, and the table of the peaks in the window.
 * Double-clicking a row marks its peak (its name is written above it). Copy and print give the picture
 * (in colour or black) or the table.
 *
 * A result window: its function index is FNC_None and mCreatorFuncIndex is FNC_HPLC.
 */
class TmWin_HPLCOut : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_HPLCOut(QWidget* parent = nullptr);
    ~TmWin_HPLCOut() override;

    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Asks "Print/Copy Option", then copies the picture or the peak table. */
    void CopyResult() override;
    /** @brief Asks "Print/Copy Option", then prints the picture or the peak table. */
    void PrintResult() override;

    /**
     * @brief Takes a run's elution table (Name, Mark, Time, CH3CN%, Height), sorted here by time, its
     * first time window and its gradient (% per minute).
     */
    void SetData(Corvane::TmStringGridCells aElution, const QString& sFrom, const QString& sTo, double dGradient);
    /**
     * @brief "Re-Draw": reads the time window, lists the peaks in it and draws them. A window that is not
     * numeric, or too wide to sample, is reported in an "Information" box and the picture stays.
     */
    void btnReDrawClick();
    /** @brief Marks or unmarks the peak of a table row (1 = first below the header). */
    void ToggleMark(int iRow);

    /** @return the picture of the given size (white ground, axes, trace, marks, labels). */
    [[nodiscard]] QImage DrawChromatogram(QSize aSize) const;
    [[nodiscard]] const QImage& Picture() const;
    [[nodiscard]] const Corvane::TmStringGridCells& Elution() const { return FElution; }
    [[nodiscard]] const std::vector<Logic::TmHPLCListedPeak>& ListedPeaks() const { return FListed; }
    [[nodiscard]] double XMin() const { return FXMin; }
    [[nodiscard]] double XMax() const { return FXMax; }
    [[nodiscard]] double YMax() const { return FYMax; }

    /** @brief Scale of every distance of the drawing; 1 for the picture on screen. */
    double ExpanCoeff = 1.0;
    /** @brief Colour or black and white; false only while a black-and-white copy is made. */
    bool OutputInColor = true;

private:
    void DrawPicture();
    void FitTableColumns();
    void Output(bool bPrint);

    TmStringGrid* FTable = nullptr;
    TmMSImage* FImage = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QPushButton* FReDraw = nullptr;
    Corvane::TmStringGridCells FElution;
    std::vector<Logic::TmHPLCListedPeak> FListed;
    double FGradient = 1.0;
    double FXMin = 0.0;
    double FXMax = 1.0;
    double FYMax = 1.0;
    bool FDrawn = false;
};

/**
 * @brief Opens a new chromatogram window for an HPLC run: caption, creator, data; it sorts, draws and
 * comes to the front, cascaded with the other windows (on its own when there is no main window).
 * @return the window; it frees itself when closed.
 */
TmWin_HPLCOut* OpenChromatogramWindow(const QString& sCaption, Corvane::TmStringGridCells aElution,
    const QString& sFrom, const QString& sTo, double dGradient);

} // namespace Quillon::Presentation
