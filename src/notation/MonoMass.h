#pragma once

#include "base/Constants.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief One isotope of an isotope list: "[C13]13.00335:1.11%". */
struct TmIsotopeEntry
{
    QString Name;
    double MW = 0.0;
    double Percent = 0.0;
};

/** @return the entries of an isotope list that passed the isotope-formula check, in list order. */
[[nodiscard]] std::vector<TmIsotopeEntry> ParseIsotopeList(const QString& sIsotopes);

/** @return the mass of the most abundant isotope of a list (the first of equals); none for an empty list. */
[[nodiscard]] std::optional<double> MostAbundantIsotopeMass(const QString& sIsotopes);

/**
 * @return the m/z of an ion of neutral mass M at charge z (z ≥ 1): (M + z·proton)/z, or (M − z·proton)/z in
 * negative mode. An ion that already carries iCarried charges gets only z − iCarried more.
 */
[[nodiscard]] constexpr double IonMZ(double M, int z, bool bNegative, double proton, int iCarried = 0)
{
    const double added = static_cast<double>(z - iCarried) * proton;
    return (bNegative ? M - added : M + added) / static_cast<double>(z);
}

/**
 * @brief Monoisotopic masses from the elemental formulas of the reference database: per element, the mass of
 * the most abundant isotope of its isotope list. Looked-up names are kept while the tables do not change.
 */
class TmMonoMasses
{
public:
    /** @brief Masses read from the given database, which must outlive the object. */
    explicit TmMonoMasses(const Database::TmAEDB& aDB);

    /** @return false with an error naming the element when it is unknown or its isotope list is empty. */
    [[nodiscard]] bool Element(const QString& sSymbol, double& mass, QString& sError) const;
    /** @return false with the error of the first element that has no monoisotopic mass. */
    [[nodiscard]] bool Formula(const QString& sFormula, double& mass, QString& sError) const;
    /**
     * @brief The mass of a residue's formula (an amino acid as the Amino Acid table gives it, bResidue true) or
     * of a group's (Fragment table). @return false with an error naming the token when it has no formula.
     */
    [[nodiscard]] bool Token(const QString& sName, double& mass, bool& bResidue, QString& sError) const;
    /** @return false with the error when H or O has no monoisotopic mass; else the water's mass. */
    [[nodiscard]] bool Water(double& mass, QString& sError) const;
    /**
     * @brief The monoisotopic mass of a peptide: its tokens' formulas less the water of iResidues − 1 peptide
     * bonds, of the amide bridges, and the hydrogen of the disulfide bridges.
     */
    [[nodiscard]] bool Peptide(double tokenSum, std::int64_t iResidues, std::int32_t iAmide, std::int32_t iDisulfide,
        double& mass, QString& sError) const;
    /**
     * @brief The monoisotopic mass of a sequence, cyclic bridges accounted for.
     * @throws Corvane::Exception for unbalanced brackets.
     */
    [[nodiscard]] bool Sequence(const QString& ASeq, double& mass, QString& sError) const;

private:
    struct TmEntry
    {
        double Mass = 0.0;
        bool Residue = false;
        QString Error;
    };
    void Refresh() const;
    [[nodiscard]] const TmEntry& TokenEntry(const QString& sName) const;
    [[nodiscard]] const TmEntry& ElementEntry(const QString& sSymbol) const;

    const Database::TmAEDB& FDB;
    mutable std::uint64_t FRevisions[3] = {};
    mutable std::array<std::optional<TmEntry>, 128> FCharTokens;
    mutable QHash<QString, TmEntry> FTokens;
    mutable QHash<QString, TmEntry> FElements;
    // Water and hydrogen, which every peptide needs: weighed once per table state.
    mutable std::optional<TmEntry> FWater;
    mutable std::optional<TmEntry> FHydrogen;
};

} // namespace Quillon::Logic
