#pragma once

#include "functions/digest/Proc_Digest.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief "Digest": cuts a linear peptide at the sites of a cleavage rule from tblDigest (or a pattern typed
 * in) and lists the fragments with their weights, lightest first.
 */
class TmWin_Digest : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Digest(QWidget* parent = nullptr);
    ~TmWin_Digest() override;

    /** @brief Shows the sequence, trimmed and made linear, in the sequence memo. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Copies the fragment grid with its header row. */
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, digests and fills the grid. */
    void btnExecClick();
    /** @brief "&Clear": empties the sequence and the result. */
    void btnClearClick();
    /**
     * @brief "Chromatogram": the first open HPLC window (or a new one) is cleared, takes every fragment named by
     * its row number, and runs; nothing while HPLC is not offered.
     */
    void btnChromatogramClick();
    /**
     * @brief Fills the method list from tblDigest again. The method chosen stays when the table still
     * has it, with the pattern as the user left it; otherwise the first rule is chosen.
     */
    void RefreshMethods();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmDigestInput Input() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MethodChanged();
    void ClearResult();
    void ShowSelectedRow(int iRow);

    QPlainTextEdit* FSequence = nullptr;
    QComboBox* FMethod = nullptr;
    QLineEdit* FPattern = nullptr;
    QComboBox* FPrecision = nullptr;
    QCheckBox* FMono = nullptr;
    TmStringGrid* FResult = nullptr;
    QPlainTextEdit* FSelected = nullptr;
    QPushButton* FChromatogram = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    // The pattern the table gave for the method chosen, to tell it from one the user typed.
    QString FTablePattern;
    bool FFillingMethods = false;
    bool FWatchingActivation = false;
    std::unique_ptr<Logic::TmDigestData> FDigestData;
};

} // namespace Quillon::Presentation
