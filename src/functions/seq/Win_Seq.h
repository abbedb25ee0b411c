#pragma once

#include "functions/seq/Proc_Seq.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace Quillon::Presentation {

class TmCTL_ResidueRow;

/** @brief A chart page: its caption, its pen colour (none: invalid) and the modes whose page list shows it. */
struct TmImagePageItem
{
    QString Caption;
    QColor PenColor;
    bool ShowInSingle = true;
    bool ShowInCombined = true;
};

/**
 * @brief "Sequence Parameters": a residue row, the stretch and the averaging window; Exec profiles the
 * stretch and draws a chart page for each parameter, shown one at a time (Single) or overlaid (Combined).
 */
class TmWin_Seq : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    /** @brief The size of a page in pixels. */
    static constexpr int PageWidth = 640;
    static constexpr int PageHeight = 340;

    explicit TmWin_Seq(QWidget* parent = nullptr);
    ~TmWin_Seq() override;

    /** @brief Writes the residues of a sequence into the residue row; From and To are emptied. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Copies the page shown, in colour or black and white. */
    void CopyResult() override;
    /** @brief Prints the page shown, in colour or black and white. */
    void PrintResult() override;

    /** @brief "&Exec": collects the residue row and the options, calculates and draws every page. */
    void btnExecClick();
    /** @brief "&Clear": empties the residue row and blanks the pages; the options stay. */
    void btnClearClick();

    /**
     * @return the inputs as the window holds them: the residues of the row left to right, the options and
     * the series checked for the combined page.
     */
    [[nodiscard]] Logic::TmSeqInput Input() const;

    /** @return the pages in the order of the table: the seven series, "Hydro Profile", "Combined". */
    [[nodiscard]] static const QList<TmImagePageItem>& Pages();
    /** @return the caption of the page shown. */
    [[nodiscard]] const QString& ActivePage() const { return FActivePage; }
    /** @return the picture of the page shown (white before a run). */
    [[nodiscard]] QImage ActiveImage() const { return FImages.value(FActivePage); }
    /** @return a page drawn afresh from the last run, in colour or black and white. */
    [[nodiscard]] QImage DrawPage(const QString& sCaption, bool bInColor) const;
    [[nodiscard]] const Logic::TmSeqData& SeqData() const { return *FSeqData; }

private:
    void SetPageMode(bool bCombined);
    void PageChanged(QListWidgetItem* item);
    void ShowPage(const QString& sCaption);
    void DrawPages();
    void BlankPages();
    void Output(bool bPrint);

    TmCTL_ResidueRow* FResidues = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QLineEdit* FWindow = nullptr;
    QComboBox* FLabelBy = nullptr;
    QRadioButton* FSingle = nullptr;
    QRadioButton* FCombined = nullptr;
    QListWidget* FPageList = nullptr;
    QLabel* FPageView = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmSeqData> FSeqData;
    QHash<QString, QImage> FImages;
    QString FActivePage;
    Logic::TnSeqLabel FLabel = Logic::TnSeqLabel::slName;
    int FLabelInterval = 1;
    bool FDrawn = false;
    bool FFillingList = false;
};

} // namespace Quillon::Presentation
