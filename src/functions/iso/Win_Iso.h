#pragma once

#include "functions/iso/Proc_Iso.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace Quillon::Presentation {

class TmCTL_Methods;
class TmCTL_MSMode;
class TmStringGrid;

/**
 * @brief "Isotopic Profile": element rows and isotope-labelled rows, the MS mode, the frequency threshold and
 * the method; each run opens one more spectrum window.
 */
class TmWin_Iso : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Iso(QWidget* parent = nullptr);
    ~TmWin_Iso() override;

    /** @brief Fills the element rows with the formula of a sequence. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;

    /** @brief "&Exec": collects, validates, calculates and opens the spectrum. */
    void btnExecClick();
    /** @brief "&Clear": empties the element and isotope rows. */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmIsoInput Input() const;
    /** @return the number of spectrum windows this window has opened. */
    [[nodiscard]] int OutputCount() const { return m_iOutput; }

private:
    TmStringGrid* FElements = nullptr;
    TmStringGrid* FIsotopes = nullptr;
    TmCTL_MSMode* FMSMode = nullptr;
    QComboBox* FThreshold = nullptr;
    TmCTL_Methods* FMethods = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    int m_iOutput = 0;
    std::unique_ptr<Logic::TmIsoData> FIsoData;
};

} // namespace Quillon::Presentation
