#pragma once

#include "EntityList.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"
#include "engine/UniqueRNDVarInfo.h"
#include "notation/MSSpectraData.h"
#include "notation/Proc_Mass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief One row of random sites as typed: its "Times" cell and its variant cells in column order. */
struct TmLibRandomRow
{
    QString Times;
    QStringList Variants;
};

/**
 * @brief The inputs of the combinatorial library function as the window holds them: fixed rows and random
 * rows (row i of a list is grid row i + 1), the bridge boxes, the MS mode and the method.
 */
struct TmLibInput
{
    QList<TmNameCountText> Fixed;
    QList<TmLibRandomRow> Random;
    bool Amide = false;
    QString AmideCount;
    bool Disulfide = false;
    QString DisulfideCount;
    QString Resolution = QStringLiteral("0.1");
    bool Negative = false;
    /** @brief Charges add the proton, not the hydrogen atom. */
    bool ExactProton = false;
    TmRandomProcType Method = TmRandomProcType::rndCombinatorial;
    QString SampleCount = QStringLiteral("10000");
};

/** @brief The collector of the combinatorial library function: fixed residues, random sites, bridges. */
class TmLibData : public TmDataCollectorBase
{
public:
    /** @brief The most sites one variant can fill: a count of the count code has six digits. */
    static constexpr int MaxSites = 999999;
    /** @brief The most compositions (or, for sampling, variant cells) held at once. */
    static constexpr int MaxCompositions = 5000000;
    static constexpr int MaxSampleCount = 10000000;

    /** @brief A collector that looks names up in the given reference database, which must outlive it. */
    explicit TmLibData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects and checks the inputs as the window's Exec does and builds the rows of the engine.
     * Collection ends early, with errors filed, when the variants already fail.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmLibInput& aInput, bool bShowErrors);

    /** @brief 0 combinatorial scan, 1 Monte Carlo sampling. */
    std::uint8_t ProcessingMethod = 0;
    /** @brief 0 positive mode, 1 negative mode. */
    std::uint8_t ChargeSign = 0;
    /** @brief The mass each charge adds or removes. */
    double Proton = ProtonMW;
    double Resolution = 0.0;
    int DeciWidth = 0;
    std::int32_t AmideBridgeCount = 0;
    std::int32_t DisulfideBridgeCount = 0;
    TmUniqueRNDVarInfo FUniqueRNDVarInfo;
    Corvane::TmEntityList<TmResidueInfo> FixedResidueInfoList;
    Corvane::TmEntityList<TmBinFreq> FBinFreqList;
    Corvane::TmEntityList<TmMWFreqSeqZ> FMWFreqSeqZList;
    int BinCodeWidth = 6;
    std::int32_t NumMonteCarlo = 0;
    Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>> FRowBinFreqListCollection;
    double WeightedAverageFormulaWeight = 0.0;
    double XMin = 0.0;
    double XMax = 0.0;
    long double SumFreq = 0.0L;
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked> RatioFreq123Seq123MarkedList;

private:
    /** @brief What the residue and group tables say of a name. */
    struct TmNameLookup
    {
        bool Residue = false;
        bool Group = false;
        double MW = 0.0;
        std::int8_t ID = 0;
    };
    [[nodiscard]] TmNameLookup LookUp(const QString& sName) const;
    void CollectVariants(const TmLibInput& aInput);
    void CollectFixed(const TmLibInput& aInput);
    void CollectRows(const TmLibInput& aInput);

    const Database::TmAEDB& FDB;
};

/** @brief The calculation of the combinatorial library function. */
class TmLibProcessor : public TmProc_Mass
{
public:
    explicit TmLibProcessor(TmLibData& aLibData);

    /**
     * @brief Runs the chosen engine on the collected rows, then, unless stopped, turns its bins into
     * compositions (fixed residues, bridges and peptide-bond water taken into account; masses below 0.1
     * dropped), the peak list and the summary.
     */
    void Process();

    /** @return "    Actual n occurrences out of total s with weighted average formula weight w". */
    [[nodiscard]] static QString SummaryText(const TmLibData& aData);
    /** @return what a new spectrum window of this run is given: a copy of the peaks, range and summary. */
    [[nodiscard]] static TmSpectrumResult SpectrumResult(const TmLibData& aData);

private:
    void ConvertBins();

    TmLibData& FLibData;
};

} // namespace Quillon::Logic
