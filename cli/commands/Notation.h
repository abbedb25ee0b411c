#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QString>

namespace Quillon::Cli::Commands {

/** @return the distinct tokens of a sequence with their counts, in the sequence's own code base. */
[[nodiscard]] inline Corvane::TmEntityList<Logic::TmSeqTokenInfo> StackListOf(const QString& sSeq)
{
    Corvane::TmEntityList<Logic::TmSeqTokenInfo> list;
    Logic::SeqTransFacade::SeqToStackList(list, sSeq, Logic::SeqUtility::GetSeqCodeBase(sSeq));
    return list;
}

} // namespace Quillon::Cli::Commands
