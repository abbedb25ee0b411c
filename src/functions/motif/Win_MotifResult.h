#pragma once

#include "StringGridCells.h"
#include "functions/motif/Proc_Motif.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QList>

class QColor;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

namespace Quillon::Presentation {

/**
 * @brief "Motif Result": the motifs of one run with their frequencies, to be ticked; Show lists the
 * sequences that hold the ticked motifs ("And": all of them, "Or": any) with every occurrence coloured.
 * Copy and print give the list when it has the focus, else the highlighted text.
 *
 * A result window: its function index is FNC_None and mCreatorFuncIndex is FNC_Motif.
 */
class TmWin_MotifResult : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_MotifResult(QWidget* parent = nullptr);
    ~TmWin_MotifResult() override;

    void CopyResult() override;
    void PrintResult() override;

    /** @brief Lists the motifs of the run that reach its threshold and keeps its mode. */
    void SetMotifs(const Logic::TmMotifData& aMotifData);
    /** @brief Keeps a copy of every name and sequence of the run, for Show. */
    void SetNameSeqList(const Corvane::TmEntityList<Logic::TmNameSeq>& aNameSeqList);

    /** @brief "&Show": lists and colours the sequences that hold the ticked motifs. */
    void btnShowClick();
    /** @brief "&Reset": unticks every motif and empties the highlights. */
    void btnResetClick();

    /** @return the listed motifs as a table: "Motifs", "Frequency", then one row per motif. */
    [[nodiscard]] Corvane::TmStringGridCells ListCells() const;
    /** @return the highlights' text, lines ended by CR LF. */
    [[nodiscard]] QString HilightText() const;

    Logic::TmMotifSearchingMode MotifSearchingMode = Logic::TmMotifSearchingMode::mtfScan;

private:
    QTreeWidget* FList = nullptr;
    QRadioButton* FOptAnd = nullptr;
    QRadioButton* FOptOr = nullptr;
    QPushButton* FShow = nullptr;
    QPushButton* FReset = nullptr;
    QTextEdit* FHilights = nullptr;
    QList<Logic::TmNameSeq> FNameSeqList;
};

/**
 * @brief Colours every match of the expression in the rich text (searched in its text with CR LF line
 * ends, each search continuing after the previous match) with the colour; the selection is left empty.
 * @throws Corvane::Exception for an invalid expression or a search that needs too much effort.
 */
void HilightRichEdit(const QString& xPattern, QTextEdit* xRichEdit, const QColor& xColor);

} // namespace Quillon::Presentation
