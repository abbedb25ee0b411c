#include "SequenceRows.h"

#include "base/SeqTrans_Def.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QStringList>

namespace Quillon::Logic {

namespace {

// Counts of a sequence are mostly small: their texts are made once and shared.
QString countText(std::int32_t iCount)
{
    static const QStringList small = [] {
        QStringList texts;
        for (int i = 0; i < 100; ++i)
            texts.append(QString::number(i));
        return texts;
    }();
    return iCount >= 0 && iCount < small.size() ? small[iCount] : QString::number(iCount);
}

} // namespace

TmSequenceRows TmSequenceRows::FromSequence(const QString& ASeq)
{
    TmSequenceRows rows;
    rows.Residues.reserve(32);
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    SeqUtility::GetBothBridgeCount(ASeq, amide, disulfide);
    if (amide > 0) {
        rows.Amide = true;
        rows.AmideCount = QString::number(amide);
    }
    if (disulfide > 0) {
        rows.Disulfide = true;
        rows.DisulfideCount = QString::number(disulfide);
    }
    // A batch weighs one sequence after another: the scratch list keeps its items' storage between them.
    thread_local Corvane::TmEntityList<TmSeqTokenInfo> stack;
    stack.ClearKeepingStorage();
    stack.Reserve(32);
    SeqTransFacade::SeqToStackList(stack, ASeq, SeqUtility::GetSeqCodeBase(ASeq));
    for (const TmSeqTokenInfo& token : stack)
        rows.Residues.append({ token.Name, countText(token.Count) });
    return rows;
}

} // namespace Quillon::Logic
