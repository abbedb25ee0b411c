#pragma once

#include "functions/hplc/Proc_HPLC.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QPointer>

#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Quillon::Presentation {

class TmStringGrid;
class TmWin_HPLCOut;

/**
 * @brief "HPLC Separation": a list of peptides (name, terminal types, residues with counts) whose
 * reversed-phase retention times are predicted at pH 2 or 7, with optional gradient, flow-rate and length
 * corrections; every run opens a new chromatogram window.
 */
class TmWin_HPLC : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_HPLC(QWidget* parent = nullptr);
    ~TmWin_HPLC() override;

    /** @brief Loads a named linear sequence into the entry and, when it has a name, adds it to the list. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Nothing to copy: the results are in the chromatogram windows. */
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "New": empties the entry and puts both terminal types back to their first items. */
    void mnuNewClick();
    /** @brief "Add": collects the entry as a new peptide of the list. */
    void mnuAddClick();
    /** @brief "Change": collects the entry again for the listed peptide of that name. */
    void mnuChangeClick();
    /** @brief "Delete": removes the listed peptide of that name. */
    void mnuDeleteClick();
    /** @brief Loads a listed peptide into the entry. */
    void LoadPeptide(int iIndex);
    /** @brief "&Exec": collects the options, predicts the times and opens a chromatogram window. */
    void btnExecClick();
    /** @brief "&Clear": empties the entry and the list and puts every option back to its default. */
    void btnClearClick();

    [[nodiscard]] const Logic::TmHPLCData& HPLCData() const { return *FHPLCData; }
    /** @return the options as the window holds them. */
    [[nodiscard]] Logic::TmHPLCInput Input() const;
    /** @return the chromatogram window of the last run, or null. */
    [[nodiscard]] TmWin_HPLCOut* LastChromatogram() const;

private:
    [[nodiscard]] Logic::TmHPLCPeptideInput EntryPeptide() const;
    void SetCorrectionCaption(QGroupBox* aGroup);
    void SyncCorrectionGroups();
    QGroupBox* CorrectionGroup(const QString& sCaption, const QString& sObjectName, const QString& sCheckName);

    QLineEdit* FName = nullptr;
    QComboBox* FNTerminal = nullptr;
    QComboBox* FCTerminal = nullptr;
    TmStringGrid* FAminoAcids = nullptr;
    QListWidget* FPeptides = nullptr;
    QToolButton* FListHandler = nullptr;
    QAction* FNew = nullptr;
    QAction* FAdd = nullptr;
    QAction* FChange = nullptr;
    QAction* FDelete = nullptr;
    QRadioButton* FPH2 = nullptr;
    QRadioButton* FPH7 = nullptr;
    QRadioButton* FWave220 = nullptr;
    QRadioButton* FWave254 = nullptr;
    QLineEdit* FBasicTs = nullptr;
    QGroupBox* FGradient = nullptr;
    QLineEdit* FGradientTg = nullptr;
    QLineEdit* FGradientX = nullptr;
    QGroupBox* FFlowRate = nullptr;
    QLineEdit* FFlowRateTg = nullptr;
    QLineEdit* FFlowRateY = nullptr;
    QGroupBox* FLength = nullptr;
    QLineEdit* FLengthM = nullptr;
    QLineEdit* FLengthB = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    int FRunCount = 0;
    QPointer<TmWin_HPLCOut> FLastChromatogram;
    std::unique_ptr<Logic::TmHPLCData> FHPLCData;
};

} // namespace Quillon::Presentation
