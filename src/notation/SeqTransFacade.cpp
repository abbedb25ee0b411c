/*
 * Forwards sequence-notation operations to short-lived worker objects: linearizing, base-code
 * conversion, stacking a sequence into tokens, molecular weight, and the BigLoop random-row
 * generators and scanners. Each call builds a fresh temporary worker and discards it, so no state
 * is shared between calls. DroppedChiralPrefixes and SeqToElementList combine SeqUtility steps
 * themselves instead of forwarding.
 */
#include "SeqTransFacade.h"

#include "SeqTrans_BaseCodeConverter.h"
#include "SeqTrans_Linearizer.h"
#include "SeqTrans_Stacker.h"
#include "SeqUtility.h"
#include "engine/BigLoop_RandomRowMonteCarlo.h"
#include "engine/BigLoop_RandomRowMultiplier.h"
#include "engine/BigLoop_RandomRowRangeScanner.h"
#include "engine/BigLoop_RandomRowRepeater.h"

namespace Quillon::Logic {

QString SeqTransFacade::GetSeqLinear(const QString& ASeq)
{
    return TmSeqTrans_Linearizer().GetSeqLinear(ASeq);
}

void SeqTransFacade::LinearSeqToList(const QString& ASeq, QStringList& AStrList, int CodeBase)
{
    TmSeqTrans_Linearizer().LinearSeqToList(ASeq, AStrList, CodeBase);
}

QString SeqTransFacade::Seq321(const QString& ASeq, const Database::TmMemoryData& tbl321)
{
    return TmSeqTrans_BaseCodeConverter().Seq321(ASeq, tbl321);
}

int SeqTransFacade::DroppedChiralPrefixes(const QString& ASeq)
{
    // Only sequences of code base 3 are counted; any other base reports 0 without further work.
    if (SeqUtility::GetSeqCodeBase(ASeq) != 3)
        return 0;
    // The same steps as the conversion: the termini first, then every "D-" and "L-" pair.
    QString s = ASeq.trimmed();
    // The termini are removed before the length is taken, so characters removed with them are not
    // counted as prefixes.
    SeqUtility::RemoveTerm3(s);
    const qsizetype before = s.size();
    SeqUtility::RemoveDL3(s);
    // Each prefix removed is two characters, so halving the drop in length counts them: a length
    // going from 10 to 6 gives 2.
    return static_cast<int>((before - s.size()) / 2);
}

QString SeqTransFacade::Seq123(const QString& ASeq, const Database::TmMemoryData& tbl321)
{
    return TmSeqTrans_BaseCodeConverter().Seq123(ASeq, tbl321);
}

void SeqTransFacade::SeqToStackList(
    Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList, const QString& ASeq, int CodeBase)
{
    TmSeqTrans_Stacker().SeqToStackList(aSeqTokenInfoList, ASeq, CodeBase);
}

bool SeqTransFacade::SeqToElementList(const QString& ASeq, Corvane::TmEntityList<TmElementInfo>& aElementInfoList,
    std::int32_t& amideBridges, std::int32_t& disulfideBridges)
{
    Corvane::TmEntityList<TmSeqTokenInfo> tokens;
    // The code base is read from the sequence itself, not passed in by the caller.
    SeqToStackList(tokens, ASeq, SeqUtility::GetSeqCodeBase(ASeq));
    // Both counts are reset first, so they start from zero and are defined even when the function
    // returns false.
    amideBridges = 0;
    disulfideBridges = 0;
    // The bridges are counted before the formula check, so the caller gets the counts even on
    // failure.
    SeqUtility::GetBothBridgeCount(ASeq, amideBridges, disulfideBridges);
    // On a token without a formula the function returns false and leaves aElementInfoList
    // untouched.
    if (!SeqUtility::AllFormulaExist(tokens))
        return false;
    SeqUtility::ResidueListToElementList(tokens, aElementInfoList);
    // Runs after the elements are summed, because the bridge atoms are taken off that finished
    // list.
    SeqUtility::SubtractBridgeElement(aElementInfoList, amideBridges, disulfideBridges);
    return true;
}

double SeqTransFacade::StackListToMW(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
    const Database::TmMemoryData& AminoTable, const Database::TmMemoryData& GroupTable,
    const Database::TmMemoryData& ElementTable)
{
    return TmSeqTrans_Stacker().StackListToMW(aSeqTokenInfoList, AminoTable, GroupTable, ElementTable);
}

Corvane::TmEntityList<TmBinFreq> SeqTransFacade::GetRNDRowPascalTriangle(
    int BinCodeWidth, int CurrRowRepeat, const QStringList& lstRNDVar, const QStringList& lstRowRNDVar)
{
    // Forwards unchanged; the result list is built by the temporary worker and returned by value.
    return TmBigLoop_RandomRowRepeater().GetRNDRowPascalTriangle(BinCodeWidth, CurrRowRepeat, lstRNDVar, lstRowRNDVar);
}

Corvane::TmEntityList<TmBinFreq> SeqTransFacade::MultiplyRNDRow(int iBinCodeWidth,
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
    const QStringList& sAllRNDVarList)
{
    return TmBigLoop_RandomRowMultiplier().Multiply(iBinCodeWidth, aRowBinFreqListCollection, sAllRNDVarList);
}

Corvane::TmEntityList<TmBinFreq> SeqTransFacade::CreateMonteCarloSampleList(int iBinCodeWidth,
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection, int MonteCarloSampleCount,
    const QStringList& sAllRNDVarList)
{
    return TmBigLoop_RandomRowMonteCarlo().CreateMonteCarloSampleList(
        iBinCodeWidth, aRowBinFreqListCollection, MonteCarloSampleCount, sAllRNDVarList);
}

TmHashedStringList SeqTransFacade::ScanCombinatorial(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
    double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    // Forwards unchanged; aUniqueRNDVarInfo is passed through as an output parameter of the
    // scanner.
    return TmBigLoop_RandomRowRangeScanner().ScanCombinatorial(
        iBinCodeWidth, aRNDVarPara_RangeScanList, targetThreshold, targetMW, aUniqueRNDVarInfo);
}

TmHashedStringList SeqTransFacade::ScanMonteCarlo(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, int MonteCarloSampleCount,
    double targetThreshold, double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    return TmBigLoop_RandomRowRangeScanner().ScanMonteCarlo(
        iBinCodeWidth, aRNDVarPara_RangeScanList, MonteCarloSampleCount, targetThreshold, targetMW, aUniqueRNDVarInfo);
}

} // namespace Quillon::Logic
