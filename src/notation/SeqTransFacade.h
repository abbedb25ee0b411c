#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"
#include "engine/HashedStringList.h"
#include "engine/UniqueRNDVarInfo.h"

#include <QString>
#include <QStringList>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/** @brief The one entry to every sequence transformation; each call uses a fresh worker. */
class SeqTransFacade
{
public:
    SeqTransFacade() = delete;

    /** @copydoc TmSeqTrans_Linearizer::GetSeqLinear */
    [[nodiscard]] static QString GetSeqLinear(const QString& ASeq);
    /** @copydoc TmSeqTrans_Linearizer::LinearSeqToList */
    static void LinearSeqToList(const QString& ASeq, QStringList& AStrList, int CodeBase);
    /** @brief Three-letter to one-letter code. */
    [[nodiscard]] static QString Seq321(const QString& ASeq, const Database::TmMemoryData& tbl321);
    /**
     * @return how many D-/L- prefixes Seq321 drops from a text in three-letter code (the one-letter code has no
     * place for them); 0 for a text in another code base.
     */
    [[nodiscard]] static int DroppedChiralPrefixes(const QString& ASeq);
    /** @brief One-letter to three-letter code. */
    [[nodiscard]] static QString Seq123(const QString& ASeq, const Database::TmMemoryData& tbl321);
    /** @copydoc TmSeqTrans_Stacker::SeqToStackList */
    static void SeqToStackList(
        Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList, const QString& ASeq, int CodeBase);
    /**
     * @brief The elemental formula of a sequence: its residues' and groups' formulas less the water of its
     * peptide bonds and the atoms its cyclic bridges release; also gives the bridge counts.
     * @return false, after the box that names the token, when a residue or group has no formula.
     */
    static bool SeqToElementList(const QString& ASeq, Corvane::TmEntityList<TmElementInfo>& aElementInfoList,
        std::int32_t& amideBridges, std::int32_t& disulfideBridges);
    /** @copydoc TmSeqTrans_Stacker::StackListToMW */
    [[nodiscard]] static double StackListToMW(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
        const Database::TmMemoryData& AminoTable, const Database::TmMemoryData& GroupTable,
        const Database::TmMemoryData& ElementTable);

    /** @copydoc TmBigLoop_RandomRowRepeater::GetRNDRowPascalTriangle */
    [[nodiscard]] static Corvane::TmEntityList<TmBinFreq> GetRNDRowPascalTriangle(
        int BinCodeWidth, int CurrRowRepeat, const QStringList& lstRNDVar, const QStringList& lstRowRNDVar);
    /** @copydoc TmBigLoop_RandomRowMultiplier::Multiply */
    [[nodiscard]] static Corvane::TmEntityList<TmBinFreq> MultiplyRNDRow(int iBinCodeWidth,
        const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
        const QStringList& sAllRNDVarList);
    /** @copydoc TmBigLoop_RandomRowMonteCarlo::CreateMonteCarloSampleList */
    [[nodiscard]] static Corvane::TmEntityList<TmBinFreq> CreateMonteCarloSampleList(int iBinCodeWidth,
        const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
        int MonteCarloSampleCount, const QStringList& sAllRNDVarList);
    /** @copydoc TmBigLoop_RandomRowRangeScanner::ScanCombinatorial */
    [[nodiscard]] static TmHashedStringList ScanCombinatorial(int iBinCodeWidth,
        const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
        double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);
    /** @copydoc TmBigLoop_RandomRowRangeScanner::ScanMonteCarlo */
    [[nodiscard]] static TmHashedStringList ScanMonteCarlo(int iBinCodeWidth,
        const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, int MonteCarloSampleCount,
        double targetThreshold, double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);
};

} // namespace Quillon::Logic
