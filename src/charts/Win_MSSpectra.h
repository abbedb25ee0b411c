#pragma once

#include "notation/MSSpectraData.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;

namespace Quillon::Presentation {

class TmGraphicOption;
class TmStringGrid;

/** @brief The picture of a spectrum window: shows the drawn image on white and asks for a new one when resized. */
class TmMSImage : public QFrame
{
public:
    explicit TmMSImage(QWidget* parent = nullptr);

    void SetImage(QImage image);
    [[nodiscard]] const QImage& Image() const { return FImage; }
    /** @brief Called after every resize, to draw the picture at its new size. */
    std::function<void()> OnResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage FImage;
};

/**
 * @brief A mass spectrum as sticks, one colour per charge, with the list of the peaks inside the chosen m/z
 * range. Clicking a peak shows its compositions; double-clicking marks it (its m/z is written above the
 * stick). Copy and print give the picture (in colour or black) or the peak table.
 *
 * The window keeps its own copy of the peak list; marks live there. It is a result window: its function
 * index is FNC_None and mCreatorFuncIndex names the function that opened it.
 */
class TmWin_MSSpectra : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_MSSpectra(QWidget* parent = nullptr);
    ~TmWin_MSSpectra() override;

    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Asks "Print/Copy Option", then copies the picture or the peak table. */
    void CopyResult() override;
    /** @brief Asks "Print/Copy Option", then prints the picture or the peak table on the chosen printer. */
    void PrintResult() override;

    /** @brief Empties both lists and both range fields and checks the three charges. */
    void InitializeSpectra();
    /** @brief Takes a copy of the peak list and fills the full grid with it, one row per peak. */
    void SetData(const Corvane::TmEntityList<Logic::TmRatioFreq123Seq123Marked>& aPeaks);
    /**
     * @brief "Re-Draw": reads the range and the charges, lists the peaks in range and draws them. An input
     * error is shown in the "Input Error" box and nothing is drawn; nor is anything when there are no peaks.
     */
    void OKButtonClick();

    /** @return the picture as last drawn (null before the first drawing). */
    [[nodiscard]] const QImage& Picture() const;
    /** @return the window's own peak list, marks included. */
    [[nodiscard]] const Corvane::TmEntityList<Logic::TmRatioFreq123Seq123Marked>& Peaks() const { return FPeaks; }
    /** @return the peaks listed by the last drawing. */
    [[nodiscard]] const std::vector<Logic::TmListedPeak>& ListedPeaks() const { return FListed; }
    [[nodiscard]] const Logic::TmMSSpectraData& MSSpectraData() const { return *FMSSpectraData; }
    /** @return the distances of the last drawing. */
    [[nodiscard]] const Logic::TmMSRectSetting& MSRectSetting() const { return FMSRectSetting; }

    /**
     * @brief Draws the listed peaks into an image of the given size (white ground, sticks, axes, ticks,
     * captions, labels of marked peaks), in colour or black as OutputInColor says.
     */
    [[nodiscard]] QImage DrawSpectrum(QSize aSize);

    /** @brief Scale of every distance of the drawing; 1 for the picture on screen. */
    double ExpanCoeff = 1.0;
    /** @brief Sticks in their charge's colour; false only while a black-and-white copy is made. */
    bool OutputInColor = true;

private:
    void ListPeaks();
    void DrawPicture();
    void FitListColumns();
    void ListRowClicked(int iRow);
    void ListRowDoubleClicked(int iRow);
    /** @return the peak index of a list row (header row 0 excluded), or -1. */
    [[nodiscard]] int PeakIndexOfRow(int iRow) const;
    void Output(bool bPrint);
    /** @brief The m/z of a marked peak, upright above its stick. */
    void DrawMarkedLabel(QPainter& painter, const Logic::TmMSFrame& aFrame, const Logic::TmListedPeak& aPeak) const;

    TmStringGrid* FFullGrid = nullptr;
    TmStringGrid* FList = nullptr;
    TmMSImage* FImage = nullptr;
    QLineEdit* FXMin = nullptr;
    QLineEdit* FXMax = nullptr;
    QCheckBox* FIncludeZ[3] = {};
    QPushButton* FOKButton = nullptr;
    QLineEdit* FSeqEdit = nullptr;
    QPlainTextEdit* FSummary = nullptr;

    std::unique_ptr<Logic::TmMSSpectraData> FMSSpectraData;
    std::unique_ptr<TmGraphicOption> FGraphicOption;
    Logic::TmMSRectSetting FMSRectSetting;
    Corvane::TmEntityList<Logic::TmRatioFreq123Seq123Marked> FPeaks;
    std::vector<Logic::TmListedPeak> FListed;
    /** @brief Whether the peaks have been listed, so the picture can be drawn again at another size. */
    bool FDrawn = false;
    bool FListing = false;

    friend TmWin_MSSpectra* OpenSpectrumWindow(Logic::TmSpectrumResult aResult);
};

/**
 * @brief Opens a new spectrum window for a function's result: caption, creator, the peak list, the
 * "From"/"To" fields and the summary are set, the spectrum is drawn and the window shown in front (in
 * the main window when there is one, cascaded with the other windows; else on its own).
 * @return the window; it frees itself when closed.
 */
TmWin_MSSpectra* OpenSpectrumWindow(Logic::TmSpectrumResult aResult);

} // namespace Quillon::Presentation
