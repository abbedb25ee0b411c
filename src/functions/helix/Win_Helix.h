#pragma once

#include "functions/helix/Proc_Helix.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QImage>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Quillon::Presentation {

class TmCTL_ResidueRow;

/**
 * @brief "Helix Wheel/Net": a residue row, the stretch to draw and how to mark it; Exec draws the helical
 * wheel and the helical net side by side.
 */
class TmWin_Helix : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Helix(QWidget* parent = nullptr);
    ~TmWin_Helix() override;

    /** @brief Writes the residues of a sequence into the residue row; From and To are emptied. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Copies the wheel or the net, as the radio buttons say, in colour or black and white. */
    void CopyResult() override;
    /** @brief Prints the wheel or the net, as the radio buttons say, in colour or black and white. */
    void PrintResult() override;

    /** @brief "&Exec": collects the residue row and the options, then draws both pictures. */
    void btnExecClick();
    /** @brief "&Clear": empties the residue row and blanks the pictures; From, To and the mark mode stay. */
    void btnClearClick();

    /** @return the inputs as the window holds them: the residues of the row left to right, From and To. */
    [[nodiscard]] Logic::TmHelixInput Input() const;

    /** @return the pictures last drawn (blank white images before a drawing). */
    [[nodiscard]] const QImage& WheelImage() const { return FWheelImage; }
    [[nodiscard]] const QImage& NetImage() const { return FNetImage; }
    /** @return the geometry of the last drawing of the wheel and the net. */
    [[nodiscard]] const Logic::TmHelixPicture& WheelPicture() const { return FWheel; }
    [[nodiscard]] const Logic::TmHelixPicture& NetPicture() const { return FNet; }
    [[nodiscard]] const Logic::TmHelixData& HelixData() const { return *FHelixData; }

    /** @brief False only while a picture is drawn in black and white for copying or printing. */
    bool OutputInColor = true;

private:
    void Output(bool bPrint);
    void BlankPictures();
    void ShowPictures();

    TmCTL_ResidueRow* FResidues = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QComboBox* FMarkBy = nullptr;
    QLabel* FWheelView = nullptr;
    QLabel* FNetView = nullptr;
    QRadioButton* FWheelChoice = nullptr;
    QRadioButton* FNetChoice = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmHelixData> FHelixData;
    Logic::TmHelixPicture FWheel;
    Logic::TmHelixPicture FNet;
    QImage FWheelImage;
    QImage FNetImage;
    bool FDrawn = false;
};

} // namespace Quillon::Presentation
