#pragma once

#include "functions/motif/Proc_Motif.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Presentation {

class TmStringGrid;
class TmWin_MotifResult;

/**
 * @brief "Motif": named sequences, Scan (run lengths From–To) or Pattern Match (typed patterns), and a
 * frequency threshold; each run opens one more numbered result window. Takes several sequences at once
 * from the loader pane.
 */
class TmWin_Motif : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Motif(QWidget* parent = nullptr);
    ~TmWin_Motif() override;

    /** @brief Puts a named sequence into the first free row, unless a row already holds the sequence. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    /** @brief Converts every sequence to one-letter code. */
    void Toggle321() override;
    /** @brief Converts every sequence to three-letter code. */
    void Toggle123() override;
    /** @brief Copies the whole sequence grid, header row and row numbers included. */
    void CopyResult() override;
    /** @brief Prints nothing: the results are printed from their own windows. */
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, searches and opens a result window. */
    void btnExecClick();
    /** @brief "&Clear": empties the sequence and pattern grids. */
    void btnClearClick();

    /** @return the number of result windows this window has opened. */
    [[nodiscard]] int OutputCount() const { return m_iOutput; }
    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmMotifInput Input() const;

private:
    void ModeChanged();
    /** @brief A cell chosen near the grid's end gives the grid five more rows. */
    void SequenceCellChosen(int iRow);
    void ConvertSequences(QString (*convert)(const QString&, const Database::TmMemoryData&));
    TmWin_MotifResult* OpenResultWindow();

    TmStringGrid* FSequences = nullptr;
    TmStringGrid* FPatterns = nullptr;
    QRadioButton* FOptScan = nullptr;
    QRadioButton* FOptPattern = nullptr;
    QComboBox* FFragMinSize = nullptr;
    QComboBox* FFragMaxSize = nullptr;
    QLineEdit* FFreqThreshold = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    int m_iOutput = 0;
    std::unique_ptr<Logic::TmMotifData> FMotifData;
};

} // namespace Quillon::Presentation
