#pragma once

#include <QString>
#include <QStringList>

namespace Quillon::Logic {

/**
 * @brief Turns a sequence as written into its linear chain: salt, side chains and branches, cyclic
 * brackets and pseudo residues removed, repeats written out; and a linear chain into its residue list.
 */
class TmSeqTrans_Linearizer
{
public:
    /**
     * @brief The backbone in chain order ("H-Cys(Acm)-Gly-OH*DCHA" → "H-Cys-Gly-OH").
     * @throws Corvane::Exception for unbalanced brackets or a repeat that is too long.
     */
    [[nodiscard]] QString GetSeqLinear(const QString& ASeq) const;
    /**
     * @brief Appends the residues and groups of a linear sequence to AStrList in chain order; CodeBase is
     * that of the sequence as written. In three-letter code a "D" or "L" piece joins the next token.
     */
    void LinearSeqToList(const QString& ASeq, QStringList& AStrList, int CodeBase) const;
};

} // namespace Quillon::Logic
