#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"
#include "engine/HashedStringList.h"
#include "engine/UniqueRNDVarInfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief One building-block row as typed: a residue or group name and its least and most count. */
struct TmCompBlockText
{
    QString Name;
    QString Min;
    QString Max;
};

/**
 * @brief The inputs of the building block composition function as the window holds them: the target, the
 * block rows (row i of the list is grid row i + 1), the bridge boxes, the precision and the method.
 */
struct TmCompInput
{
    QString TargetMW;
    QString Threshold;
    QList<TmCompBlockText> Blocks;
    bool Amide = false;
    QString AmideCount;
    bool Disulfide = false;
    QString DisulfideCount;
    QString Precision = QStringLiteral("0.1");
    TmRandomProcType Method = TmRandomProcType::rndCombinatorial;
    QString SampleCount = QStringLiteral("10000");
    /** @brief Blocks weighed by the monoisotopic masses of their formulas, in place of average ones. */
    bool Mono = false;
};

/** @brief The compositions that share one mass text. */
struct TmCompMassGroup
{
    /** @brief The mass right-aligned in 20 characters with the precision's decimals. */
    QString MassText;
    QStringList Compositions;
    QSet<QString> Listed;
};

/** @brief The collector of the building block composition function: target, blocks with ranges, bridges. */
class TmCompData : public TmDataCollectorBase
{
public:
    /** @brief The widest count a count code holds (six characters, a minus sign included). */
    static constexpr std::int32_t MaxCount = 999999;
    static constexpr std::int32_t MinCount = -99999;

    /** @brief A collector that looks names up in the given reference database, which must outlive it. */
    explicit TmCompData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects and checks the inputs as the window's Exec does, filing every problem; adds the
     * general error "No Building Blocks are provided." when nothing else is wrong and no block was given.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmCompInput& aInput, bool bShowErrors);

    /** @brief Every block, sorted by name, the bridge pseudo-blocks last. */
    TmUniqueRNDVarInfo FUniqueRNDVarInfo;
    /** @brief The same blocks with their ranges, in entry order, the bridges last. */
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> FRNDVarPara_RangeScanList;
    /** @brief The accepted count codes of the last scan. */
    TmHashedStringList FBinSerialHash;
    double FTargetMW = 0.0;
    double FTargetThreshold = 0.0;
    double FPrecision = 0.0;
    std::int32_t FMonteCarloSampleCount = 0;
    int FBinCodeWidth = 6;
    int FDecimalWidth = 0;
    /** @brief 0 combinatorial scan, 1 Monte Carlo sampling. */
    std::uint8_t FRndProcType = 0;
    /** @brief The compositions grouped by mass text, in the order the processor leaves them. */
    std::vector<TmCompMassGroup> FW_SerialListHash;

private:
    void CollectBlocks(const TmCompInput& aInput);
    void CollectBridge(const QString& sName, double fMW, const QString& sField, const QString& sCount);
    /** @brief A count of a block row: any integer a count code can hold. */
    std::int32_t CollectCount(int iRow, const QString& sField, const QString& sCount);

    const Database::TmAEDB& FDB;
};

/** @brief The calculation of the building block composition function. */
class TmCompProcessor
{
public:
    /** @brief The composition cell of the one row shown when nothing matched. */
    static inline const QString NoMatchText = QStringLiteral("No match has been found.");

    explicit TmCompProcessor(TmCompData& aCompData);

    /**
     * @brief Scans the blocks (every combination, or random samples) for compositions within the threshold
     * of the target and, unless stopped, groups them by mass text, sorted by mass.
     * @throws Corvane::Exception when far too many compositions match.
     */
    void Process();

    /**
     * @return the result grid: header "MW", "Composition"; one row per mass text, its compositions sorted
     * and joined by "; "; or one row reading "No match has been found.".
     */
    [[nodiscard]] static Corvane::TmStringGridCells ResultGrid(const TmCompData& aData);

private:
    void GroupByMass();

    TmCompData& FCompData;
};

} // namespace Quillon::Logic
