/*
 * Shows the motifs of one run as checkable rows with their frequencies, and lists and colours the
 * sequences that hold the checked motifs. SetMotifs fills the list and keeps the run's searching
 * mode, and SetNameSeqList keeps the sequences; Show needs both. Show passes the checked motifs,
 * the And/Or choice and that mode to TmMotifProcessor to pick sequence indices. It writes those
 * sequences into the read-only edit, then colours each expression from HilightOrder through
 * HilightRichEdit. Copy and print act on the list when it has the focus, otherwise on the
 * highlighted text.
 */
#include "Win_MotifResult.h"

#include "MessageBox.h"
#include "shell/FormHelper.h"
#include "shell/UiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quillon::Presentation {

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

void HilightRichEdit(const QString& xPattern, QTextEdit* xRichEdit, const QColor& xColor)
{
    // The search runs on the text with CR LF line ends, so match positions count two characters
    // per line break.
    const QString text = xRichEdit->toPlainText().replace(u'\n', crlf);
    const std::vector<Logic::TmMotifMatch> matches = Logic::LmMotifPatternMatch::Matches(xPattern, text);
    if (matches.empty())
        return;
    // The edit counts a line break as one character, the searched text as two.
    std::vector<int> breaksBefore(static_cast<std::size_t>(text.size()) + 1, 0);
    // breaksBefore[p] is the number of '\n' characters before position p in the CR LF text. It has
    // size + 1 entries so that the end of a match at the very end of the text can be looked up.
    for (qsizetype i = 0; i < text.size(); ++i)
        breaksBefore[static_cast<std::size_t>(i) + 1]
            = breaksBefore[static_cast<std::size_t>(i)] + (text[i] == u'\n' ? 1 : 0);
    // Maps a position in the CR LF text to the edit's position. For "AB\r\nCD", C is at 4; one
    // '\n' lies before it, so the edit position is 3, as in "AB\nCD".
    const auto editPosition
        = [&breaksBefore](int position) { return position - breaksBefore[static_cast<std::size_t>(position)]; };
    QTextCharFormat format;
    format.setForeground(xColor);
    QTextCursor cursor(xRichEdit->document());
    // One edit block wraps all the colour changes, so they form a single undo step.
    cursor.beginEditBlock();
    for (const Logic::TmMotifMatch& match : matches) {
        cursor.setPosition(editPosition(match.Position));
        cursor.setPosition(editPosition(match.Position + match.Length), QTextCursor::KeepAnchor);
        // Merging changes only the foreground and keeps the rest of the text's format. A later
        // call's colour therefore replaces an earlier one where matches overlap.
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    // The cursor is left at the end of the last match with nothing selected.
    cursor.clearSelection();
    xRichEdit->setTextCursor(cursor);
}

TmWin_MotifResult::TmWin_MotifResult(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
{
    setObjectName(QStringLiteral("TmWin_MotifResult"));
    setWindowTitle(QStringLiteral("Motif Result"));

    QGroupBox* fragments
        = LmFormHelper::BoldGroupBox(QStringLiteral("Fragments"), QStringLiteral("grpFragments"), this);
    FList = new QTreeWidget(fragments);
    FList->setObjectName(QStringLiteral("lstMotifFreq"));
    FList->setColumnCount(2);
    FList->setHeaderLabels({ QStringLiteral("Motifs"), QStringLiteral("Frequency") });
    FList->setRootIsDecorated(false);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed starting widths in pixels.
    FList->setColumnWidth(0, 382);
    FList->setColumnWidth(1, 135);
    // The frequency column takes the rest of the list's width.
    FList->header()->setStretchLastSection(true);
    FList->header()->setSectionsClickable(false);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(fragments))->addWidget(FList);

    QGroupBox* options = LmFormHelper::BoldGroupBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), this);
    FOptAnd = new QRadioButton(QStringLiteral("And"), options);
    FOptAnd->setObjectName(QStringLiteral("optAnd"));
    FOptOr = new QRadioButton(QStringLiteral("Or"), options);
    FOptOr->setObjectName(QStringLiteral("optOr"));
    // "Or" is the default choice; "And" is read from FOptAnd when Show runs.
    FOptOr->setChecked(true);
    FShow = LmFormHelper::CommandButton(QStringLiteral("&Show"), QStringLiteral("btnShow"), options);
    FReset = LmFormHelper::CommandButton(QStringLiteral("&Reset"), QStringLiteral("btnReset"), options);
    connect(FShow, &QPushButton::clicked, this, &TmWin_MotifResult::btnShowClick);
    connect(FReset, &QPushButton::clicked, this, &TmWin_MotifResult::btnResetClick);
    auto* optionLayout = new QHBoxLayout(options);
    optionLayout->addWidget(FOptAnd);
    optionLayout->addWidget(FOptOr);
    optionLayout->addStretch(1);
    optionLayout->addWidget(FShow);
    optionLayout->addWidget(FReset);

    QGroupBox* hilights
        = LmFormHelper::BoldGroupBox(QStringLiteral("Highlights"), QStringLiteral("grpHighlights"), this);
    FHilights = new QTextEdit(hilights);
    FHilights->setObjectName(QStringLiteral("rdtHilights"));
    FHilights->setReadOnly(true);
    FHilights->setAcceptRichText(false);
    // This font is set on the highlight edit only after UseNormalFontInside has run over the group
    // boxes, so it is the font the edit ends with.
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setBold(false);
    (new QVBoxLayout(hilights))->addWidget(FHilights);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // The stretch factors 2 and 3 split the spare height between the list and the highlights.
    layout->addWidget(fragments, 2);
    layout->addWidget(options);
    layout->addWidget(hilights, 3);

    LmFormHelper::UseNormalFontInside({ fragments, options, hilights });
    FHilights->setFont(arial);
    setMinimumSize(420, 360);

    FList->clear();
    // Starts with every motif unchecked and no highlighted text.
    btnResetClick();
}

TmWin_MotifResult::~TmWin_MotifResult() = default;

void TmWin_MotifResult::SetMotifs(const Logic::TmMotifData& aMotifData)
{
    // Show reads this mode later, both to pick the sequences and to build the expressions.
    MotifSearchingMode = aMotifData.MotifSearchingMode;
    const Corvane::TmStringGridCells cells = Logic::TmMotifProcessor::MotifResultCells(aMotifData);
    QList<QTreeWidgetItem*> items;
    // Row 0 of the cells is the "Motifs"/"Frequency" header, so a table of n + 1 rows gives n
    // items.
    items.reserve(cells.RowCount() - 1);
    for (int row = 1; row < cells.RowCount(); ++row) {
        auto* item = new QTreeWidgetItem({ cells.Cells(0, row), cells.Cells(1, row) });
        // Items are checkable but not editable. Show reads column 0's check state and text.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items.append(item);
    }
    FList->clear();
    // The items are added in one call after the old ones are cleared.
    FList->addTopLevelItems(items);
}

void TmWin_MotifResult::SetNameSeqList(const Corvane::TmEntityList<Logic::TmNameSeq>& aNameSeqList)
{
    // Show uses the indices that SelectSequences returns into this list, so the list must hold the
    // same run's sequences as the motifs.
    FNameSeqList.clear();
    FNameSeqList.reserve(aNameSeqList.Count());
    for (const Logic::TmNameSeq& nameSeq : aNameSeqList)
        FNameSeqList.append(nameSeq);
}

void TmWin_MotifResult::btnResetClick()
{
    // Only the check marks are cleared; the listed motifs stay.
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        FList->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    FHilights->clear();
}

void TmWin_MotifResult::btnShowClick()
{
    FHilights->clear();
    // Resets the typing format so that colour from an earlier Show is not carried into the new
    // text.
    FHilights->setCurrentCharFormat(QTextCharFormat());
    // Wrapping is off while the text is filled and coloured. Every exit below, including the early
    // return and the one after an error, sets it back to the widget's width.
    FHilights->setLineWrapMode(QTextEdit::NoWrap);
    QStringList motifs;
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        if (FList->topLevelItem(i)->checkState(0) == Qt::Checked)
            motifs.append(FList->topLevelItem(i)->text(0));
    if (motifs.isEmpty()) {
        Corvane::MessageBox::Information(QStringLiteral("Check one or more motifs first."));
        FHilights->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    try {
        // For example, with motifs X and Y checked, "And" asks for sequences holding both and "Or"
        // for sequences holding either.
        const std::vector<int> shown
            = Logic::TmMotifProcessor::SelectSequences(FNameSeqList, motifs, FOptAnd->isChecked(), MotifSearchingMode);
        QStringList lines;
        // Each sequence gives three lines: its name, its sequence and an empty line. One more
        // empty line ends the text.
        for (const int index : shown)
            lines << FNameSeqList[index].Name << FNameSeqList[index].Seq << QString();
        lines << QString();
        FHilights->setPlainText(lines.join(u'\n'));
        // Colours are applied in the order HilightOrder gives. Where matches overlap, a later
        // colour replaces an earlier one.
        for (const Logic::TmMotifHilight& hilight : Logic::TmMotifProcessor::HilightOrder(motifs, MotifSearchingMode))
            HilightRichEdit(hilight.Expression, FHilights, QColor::fromRgb(hilight.Color));
    } catch (const Corvane::Exception& e) {
        // An error reported here keeps whatever text and colours were already written.
        Corvane::MessageBox::Error(e.Message());
    }
    FHilights->moveCursor(QTextCursor::Start);
    FHilights->setCurrentCharFormat(QTextCharFormat());
    FHilights->setLineWrapMode(QTextEdit::WidgetWidth);
}

Corvane::TmStringGridCells TmWin_MotifResult::ListCells() const
{
    // Two columns and one row per listed motif below the header row; three motifs give a 2 × 4
    // table.
    Corvane::TmStringGridCells cells(2, FList->topLevelItemCount() + 1);
    cells.SetCells(0, 0, QStringLiteral("Motifs"));
    cells.SetCells(1, 0, QStringLiteral("Frequency"));
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        cells.SetCells(0, i + 1, FList->topLevelItem(i)->text(0));
        cells.SetCells(1, i + 1, FList->topLevelItem(i)->text(1));
    }
    return cells;
}

QString TmWin_MotifResult::HilightText() const
{
    // Line ends become CR LF for the clipboard text.
    return FHilights->toPlainText().replace(u'\n', crlf);
}

void TmWin_MotifResult::CopyResult()
{
    // With the list focused, the table is copied through CopyGridToClipboard; otherwise the plain
    // highlighted text is copied.
    if (focusWidget() == FList)
        LmFormHelper::CopyGridToClipboard(ListCells(), true);
    else
        QApplication::clipboard()->setText(HilightText());
}

void TmWin_MotifResult::PrintResult()
{
    QPrinter& printer = UiServices::Printer();
    if (focusWidget() == FList) {
        LmFormHelper::PrintGrid(ListCells(), printer);
        return;
    }
    // Margins are 0.75 inch left and right and 1 inch top and bottom; they apply only to printing
    // the highlights.
    printer.setPageMargins(QMarginsF(0.75, 1, 0.75, 1), QPageLayout::Inch);
    FHilights->document()->print(&printer);
}

} // namespace Quillon::Presentation
