/*
 * Resets a stretch, derives its bounds from the From and To texts, and splits a sequence into the
 * residue names a stretch row uses.
 */
#include "StretchData.h"

#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <utility>

namespace Quillon::Logic {

void TmStretchData::Reset()
{
    TmDataCollectorBase::Reset();
    AvgStart = 1;
    AvgEnd = 0;
    lstName.clear();
}

void TmStretchData::CollectOptions(const QString& sAvgStart, const QString& sAvgEnd, int totalResidueCount)
{
    // A blank From means 1 and a blank To means the last residue; any other text is passed on
    // untrimmed.
    const QString start = sAvgStart.trimmed().isEmpty() ? QStringLiteral("1") : sAvgStart;
    const QString end = sAvgEnd.trimmed().isEmpty() ? QString::number(totalResidueCount) : sAvgEnd;
    AvgStart = TryParseInteger(OptionsSection, QStringLiteral("From"), start);
    if (AvgStart <= 0 || AvgStart > totalResidueCount)
        AvgStart = 1;
    AvgEnd = TryParseInteger(OptionsSection, QStringLiteral("To"), end);
    if (AvgEnd <= 0 || AvgEnd > totalResidueCount)
        AvgEnd = totalResidueCount;
    // With 10 residues, From "9" and To "4" give the stretch 4 to 9, and a From of "0" becomes 1.
    if (AvgEnd < AvgStart)
        std::swap(AvgStart, AvgEnd);
}

QStringList TmStretchData::ResiduesOfSequence(const QString& ASeq)
{
    QStringList residues;
    const QString linear = SeqTransFacade::GetSeqLinear(ASeq);
    SeqTransFacade::LinearSeqToList(linear, residues, SeqUtility::GetSeqCodeBase(linear));
    if (!residues.isEmpty() && SeqUtility::IsGroup(residues.last()))
        residues.removeLast();
    return residues;
}

} // namespace Quillon::Logic
