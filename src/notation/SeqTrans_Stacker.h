#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"

#include <QString>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/**
 * @brief Turns a sequence into its stack list (each distinct residue, group, pseudo residue or salt once,
 * with its count, in order of first appearance) and a stack list into its average molecular weight.
 */
class TmSeqTrans_Stacker
{
public:
    /**
     * @brief Adds the tokens of ASeq, read in CodeBase (1 or 3), to the list; tokens already in the list
     * have their counts raised.
     * @throws Corvane::Exception for unbalanced brackets; the tokens added before stay.
     */
    void SeqToStackList(
        Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList, const QString& ASeq, int CodeBase) const;

    /**
     * @return the average molecular weight (g/mol): residue MW and group Add_On times their counts, less
     * one water per peptide bond. Tokens in neither table add nothing; ElementTable is not used.
     */
    [[nodiscard]] double StackListToMW(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
        const Database::TmMemoryData& AminoTable, const Database::TmMemoryData& GroupTable,
        const Database::TmMemoryData& ElementTable) const;
};

} // namespace Quillon::Logic
