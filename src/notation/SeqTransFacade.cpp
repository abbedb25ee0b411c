#include "SeqTransFacade.h"

#include "SeqTrans_BaseCodeConverter.h"
#include "SeqTrans_Linearizer.h"
#include "SeqTrans_Stacker.h"

namespace Quillon::Logic {

QString SeqTransFacade::GetSeqLinear(const QString& ASeq)
{
    return TmSeqTrans_Linearizer().GetSeqLinear(ASeq);
}

void SeqTransFacade::LinearSeqToList(const QString& ASeq, QStringList& AStrList, int CodeBase)
{
    TmSeqTrans_Linearizer().LinearSeqToList(ASeq, AStrList, CodeBase);
}

QString SeqTransFacade::Seq321(const QString& ASeq, Database::TmMemoryData& tbl321)
{
    return TmSeqTrans_BaseCodeConverter().Seq321(ASeq, tbl321);
}

QString SeqTransFacade::Seq123(const QString& ASeq, Database::TmMemoryData& tbl321)
{
    return TmSeqTrans_BaseCodeConverter().Seq123(ASeq, tbl321);
}

void SeqTransFacade::SeqToStackList(Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList, const QString& ASeq, int CodeBase)
{
    TmSeqTrans_Stacker().SeqToStackList(aSeqTokenInfoList, ASeq, CodeBase);
}

double SeqTransFacade::StackListToMW(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
                                     Database::TmMemoryData& AminoTable, Database::TmMemoryData& GroupTable,
                                     Database::TmMemoryData& ElementTable)
{
    return TmSeqTrans_Stacker().StackListToMW(aSeqTokenInfoList, AminoTable, GroupTable, ElementTable);
}

} // namespace Quillon::Logic
