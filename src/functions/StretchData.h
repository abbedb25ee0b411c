#pragma once

#include "base/DataCollector.h"

#include <QString>
#include <QStringList>

namespace Quillon::Logic {

/** @brief The inputs every function on a stretch takes: its residue row and the stretch's From and To, as typed. */
struct TmStretchInput
{
    /** @brief The residue names in sequence order; an empty row is told apart by the caller first. */
    QStringList Residues;
    QString From;
    QString To;
};

/**
 * @brief The collector base of the functions that work on a stretch of one sequence's residues (helix,
 * sequence parameters): the stretch from "From" and "To" and the residue names in it.
 */
class TmStretchData : public TmDataCollectorBase
{
public:
    void Reset() override;

    /**
     * @return the residues of a sequence as a residue row takes them: linearised, split in its own code
     * base, a terminal group at the end dropped.
     * @throws Corvane::Exception for unbalanced brackets.
     */
    [[nodiscard]] static QStringList ResiduesOfSequence(const QString& ASeq);

    /** @brief The stretch, 1-based and inclusive. */
    int AvgStart = 1;
    int AvgEnd = 0;
    QStringList lstName;

protected:
    /**
     * @brief The stretch from the "From" and "To" texts: blank means the whole sequence, a value out of
     * range is put back in range, and the two are swapped when To is below From. Errors under "Options".
     */
    void CollectOptions(const QString& sAvgStart, const QString& sAvgEnd, int totalResidueCount);

    static inline const QString OptionsSection = QStringLiteral("Options");
};

} // namespace Quillon::Logic
