#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief One cleavage rule of tblDigest: its name and its pattern ("Trypsin", "Lys/, Arg/"). */
struct TmDigestMethod
{
    QString Method;
    QString Pattern;
};

/** @brief The inputs of the digest function as its window holds them. */
struct TmDigestInput
{
    QString Sequence;
    /** @brief The cleavage pattern ("Lys/, Arg/"). */
    QString Pattern;
    /** @brief The precision of the weights, taken as given: its decimals are theirs. */
    QString Precision = QStringLiteral("0.1");
    /** @brief Each fragment's monoisotopic mass too, from its formula. */
    bool Mono = false;
};

/**
 * @brief The collector of the digest function: the linear sequence, the cleavage pattern and the precision
 * of the weights; after a run the fragments and their weight texts.
 */
class TmDigestData : public TmDataCollectorBase
{
public:
    /** @brief A collector that weighs with the given reference database, which must outlive it. */
    explicit TmDigestData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Stores the inputs (the sequence and the pattern trimmed, the sequence made linear) and checks
     * them: the sequence under "Sequence" (empty, brackets left, residues in neither table), the pattern
     * under "Pattern" (none, no "/", a term without a cut or without a residue before its first cut), the
     * precision under "Precision"; with Mono every residue and group must have a monoisotopic mass.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmDigestInput& aInput, bool bShowErrors);

    [[nodiscard]] const Database::TmAEDB& DB() const { return FDB; }
    /**
     * @return the residues and groups of Sequence in chain order, free termini dropped and D-/L- kept on
     * their residue, with its code base.
     */
    [[nodiscard]] const QStringList& ChainTokens(int& iCodeBase);

    /** @return the rules of tblDigest in table order. */
    [[nodiscard]] static QList<TmDigestMethod> Methods(const Database::TmAEDB& aDB);
    /** @return the pattern of the rule named sMethod (exact name), or nothing when there is none. */
    [[nodiscard]] static std::optional<QString> MethodPattern(const Database::TmAEDB& aDB, const QString& sMethod);

    QString Sequence;
    QString Pattern;
    QString Precision;
    /** @brief One token list per term of the pattern ("Pro", "Xxx", "/", "Gly", "Pro"). */
    Corvane::TmEntityList<QStringList> PatternListCollection;
    /** @brief The fragments in the order they were made. */
    QStringList lstFragments;
    /** @brief The weight text of each fragment, right-aligned in 9 characters. */
    QStringList lstMW;
    /** @brief Whether the monoisotopic masses are asked for, and then each fragment's with 4 decimals. */
    bool Mono = false;
    QStringList lstMono;

private:
    void CollectData(const QString& sequence, const QString& pattern, const QString& precision);

    const Database::TmAEDB& FDB;
    // The tokens of the sequence last read, which the check and the run both need.
    QString FChainSequence;
    QStringList FChainTokens;
    int FChainCodeBase = 1;
};

/** @brief The calculation of the digest function: cuts the sequence term by term and weighs the fragments. */
class TmDigestProcessor
{
public:
    explicit TmDigestProcessor(TmDigestData& digestData);

    /**
     * @brief Parses the pattern (in one-letter code its residue names converted), applies its terms in
     * order and fills lstFragments and lstMW.
     * @throws Corvane::Exception for a pattern term that cannot cut or a precision that is not a number.
     */
    void Process();

    /**
     * @brief Splits a pattern into its terms' tokens; a blank last term is dropped.
     * @param aErrors receives a line for each term that has no "/" or no residue before its first "/".
     */
    static void ParsePattern(const QString& sPattern, Corvane::TmEntityList<QStringList>& aTerms, QStringList& aErrors);
    /**
     * @brief The number of decimals a precision text asks for: "1" 0, "0.1" 1, "0.0001" 4.
     * @return false for a text that is not a plain decimal number (digits with at most one point).
     */
    [[nodiscard]] static bool PrecisionDecimals(const QString& sPrecision, int& iDecimals);
    /** @brief The error line of a precision that is not a number. */
    [[nodiscard]] static QString PrecisionError(const QString& sPrecision);

    /** @return the result grid of a run: header "MW", "Sequence"; a row per fragment, ascending by weight. */
    [[nodiscard]] static Corvane::TmStringGridCells ResultGrid(const TmDigestData& aData);

private:
    TmDigestData& FDigestData;
};

} // namespace Quillon::Logic
