#pragma once

#include "base/DataCollector.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/** @brief One grid row as typed: a residue name and its count. */
struct TmZpHRowText
{
    QString Name;
    QString Count;
};

/**
 * @brief The three residue grids of the charge-pH window: the N-terminal residue, the mid residues with
 * their counts, and the C-terminal residue (row i of a list is grid row i + 1).
 */
struct TmZpHInput
{
    QList<TmZpHRowText> NTerm;
    QList<TmZpHRowText> Mid;
    QList<TmZpHRowText> CTerm;

    /** @brief The message shown instead of filling the grids from a sequence with brackets. */
    static const QString BracketMessage;

    /**
     * @brief The grids a linear sequence fills: its first token in the N-terminal grid and its last in the
     * C-terminal grid (each only when it is a key of tblpKa), the tokens between counted into the mid grid
     * in order of first appearance. A sequence of one token goes into the N-terminal grid only, so that it
     * is later taken as a single residue with its side chain once.
     * @return nothing for a sequence with "[", "]", "(" or ")".
     */
    [[nodiscard]] static std::optional<TmZpHInput> FromSequence(
        const QString& ASeq, const Database::TmMemoryData& pKaTable);
};

/**
 * @brief The collector of the charge-pH profile: the pK values of the basic groups (`lstPos`) and of the
 * acidic groups (`lstNeg`), one entry per group, with the net charge they give at any pH, and the results
 * of the processor.
 */
class TmZpHData : public TmDataCollectorBase
{
public:
    /** @brief The most residues a peptide may count, so that a mistyped count is refused instead of filling memory. */
    static constexpr int MaxTotalCount = 100000;

    /** @param pKaTable tblpKa, which must outlive the collector. */
    explicit TmZpHData(const Database::TmMemoryData& pKaTable);

    void Reset() override;
    /** @return the table the pK values come from. */
    [[nodiscard]] const Database::TmMemoryData& pKaTable() const { return FpKaTable; }

    /**
     * @brief Collects and validates as "&Exec" does: entries trimmed, rows without a name skipped, the
     * C-terminal grid first, then the mid and the N-terminal grids; the single-residue rule when valid.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmZpHInput& aInput, bool bShowErrors);

    /**
     * @return the net charge at a pH: +1 / (1 + 10^(pH − pK)) for each basic group and
     * −1 / (1 + 10^(pK − pH)) for each acidic group.
     */
    [[nodiscard]] double pHToCharge(double pH) const;

    QStringList lstUniqueResidue;
    QStringList lstPos;
    QStringList lstNeg;
    int TotalCount = 0;
    /** @brief The charge of the basic groups at pH 0 (the chart's upper bound). */
    double PosMax = 0.0;
    /** @brief The charge of the acidic groups at pH 14, a negative number (the chart's lower bound). */
    double NegMax = 0.0;
    double ISpH = 0.0;
    /** @brief The signed net charge at ISpH. */
    double ISCharge = 0.0;

protected:
    /**
     * @brief Collects one grid row. TerminalName is "N-Term", "Mid", "C-Term" or "Single"; it says which of
     * the row's pK values take part (side-chain values only from 0.001 on). The count must be a positive
     * integer and the residue a key of tblpKa; problems are filed under "Residues".
     * @throws Corvane::Exception for another terminal type.
     */
    void CollectResidue(const QString& TerminalName, int iRow, const QString& sResidue, const QString& sCount);

private:
    /** @brief A peptide of one residue is collected again as "Single": both ends and its side chain once. */
    void CheckSingleResidue();
    // The same groups as lstPos and lstNeg, counted by value: the curve is computed hundreds of times.
    using TmpKCounts = std::vector<std::pair<double, int>>;
    static void AddpK(QStringList& aTexts, TmpKCounts& aCounts, double pK);
    static double BasicCharge(const TmpKCounts& aCounts, double pH);
    static double AcidicCharge(const TmpKCounts& aCounts, double pH);

    const Database::TmMemoryData& FpKaTable;
    TmpKCounts FPos;
    TmpKCounts FNeg;

    friend class TmZpHProcessor;
};

/** @brief Finds the chart bounds and the isoelectric point of the collected peptide. */
class TmZpHProcessor
{
public:
    /** @brief The number of points of the drawn curve, from pH 0 to 14 in steps of 0.05. */
    static constexpr int CurvePointCount = 281;

    explicit TmZpHProcessor(TmZpHData& ZpHData);

    /**
     * @brief Sets PosMax, NegMax, then searches pH 0.00 to 14.00 in steps of 0.01 for the smallest charge,
     * keeping it with its sign: once a negative charge is kept no later point replaces it, so the point
     * kept is the one beside the zero crossing with the smaller charge.
     */
    void Process();

    /** @return the drawn curve: (pH, net charge) at pH 0, 0.05, ..., 14. */
    [[nodiscard]] static QList<QPointF> Curve(const TmZpHData& aZpHData);

private:
    TmZpHData& FZpHData;
};

} // namespace Quillon::Logic
