/*
 * Builds and fills the plain-text memos that hold peptide sequences. CreateMemo fixes a memo's
 * height to a whole number of text lines. The other two functions replace the memo's whole text:
 * ShowLinearSequence runs a given sequence through the linear conversion and then the cyclic
 * reduction, and ToggleSequenceCode converts the memo's own trimmed text with the reference
 * database's tbl321 table.
 */
#include "SequenceMemo.h"

#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace Quillon::Presentation {

QPlainTextEdit* CreateMemo(const char* name, int iLines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    const QFontMetrics metrics(edit->font());
    // The height is the lines plus the frame on both sides plus the document margin on both sides;
    // for example 3 lines at a spacing of 16, a frame of 1 and a margin of 4 give 48 + 2 + 8 = 58
    // pixels.
    edit->setFixedHeight(iLines * metrics.lineSpacing() + 2 * edit->frameWidth()
        + static_cast<int>(2 * edit->document()->documentMargin()));
    return edit;
}

void ShowLinearSequence(QPlainTextEdit* memo, const QString& ASeq)
{
    QString linear = Logic::SeqTransFacade::GetSeqLinear(ASeq.trimmed());
    // ReduceCyclic changes the linear text in place, so it must run before the text is shown.
    Logic::SeqUtility::ReduceCyclic(linear);
    memo->setPlainText(linear);
}

void ToggleSequenceCode(QPlainTextEdit* memo, bool b321)
{
    const QString seq = memo->toPlainText().trimmed();
    // The same table serves both directions of the conversion; b321 only picks which function
    // reads it.
    const Database::TmMemoryData& table = TmWin_FuncXChildTemplate::ReferenceDatabase().tbl321;
    memo->setPlainText(b321 ? Logic::SeqTransFacade::Seq321(seq, table) : Logic::SeqTransFacade::Seq123(seq, table));
}

} // namespace Quillon::Presentation
