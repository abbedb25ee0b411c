/*
 * Lets generic code read the fields of six sequence entity types by property name. Each Get
 * compares the requested name with the fields of its type in a fixed order and returns the first
 * match's value wrapped in a QVariant. The types have no shared base, so each gets its own
 * specialization of TmEntityProperties. Names that match no field give an empty QVariant, so
 * callers can tell a wrong name from a real value with QVariant::isValid().
 */
#include "SeqTrans_Def.h"

using namespace Quillon::Logic;

namespace {
// Property names are matched without regard to case, as published properties are.
bool is(const QString& sPropertyName, const char* field)
{
    // A name that differs only in case still matches, so "name", "NAME" and "Name" all read the
    // same field.
    return sPropertyName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}
} // namespace

QVariant Corvane::TmEntityProperties<TmSeqTokenInfo>::Get(const TmSeqTokenInfo& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "Name"))
        return aItem.Name;
    if (is(sPropertyName, "Count"))
        return aItem.Count;
    // An unknown name raises no error: the default-constructed QVariant is invalid, and the caller
    // receives that.
    return {};
}

QVariant Corvane::TmEntityProperties<TmElementInfo>::Get(const TmElementInfo& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "Name"))
        return aItem.Name;
    if (is(sPropertyName, "AW"))
        return aItem.AW;
    if (is(sPropertyName, "Count"))
        return aItem.Count;
    if (is(sPropertyName, "ExpPercent"))
        return aItem.ExpPercent;
    if (is(sPropertyName, "EmpiricalFormulaDCount"))
        return aItem.EmpiricalFormulaDCount;
    return {};
}

QVariant Corvane::TmEntityProperties<TmNameSeq>::Get(const TmNameSeq& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "Name"))
        return aItem.Name;
    if (is(sPropertyName, "Seq"))
        return aItem.Seq;
    return {};
}

QVariant Corvane::TmEntityProperties<TmResidueInfo>::Get(const TmResidueInfo& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "Name"))
        return aItem.Name;
    if (is(sPropertyName, "MW"))
        return aItem.MW;
    if (is(sPropertyName, "Count"))
        return aItem.Count;
    if (is(sPropertyName, "ID"))
        return aItem.ID;
    return {};
}

QVariant Corvane::TmEntityProperties<TmMWFreqSeqZ>::Get(const TmMWFreqSeqZ& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "MW"))
        return aItem.MW;
    // Freq is handed out as a double, so this property always reads as a double QVariant, whatever
    // type Freq itself has.
    if (is(sPropertyName, "Freq"))
        return static_cast<double>(aItem.Freq);
    if (is(sPropertyName, "Seq"))
        return aItem.Seq;
    if (is(sPropertyName, "Z"))
        return aItem.Z;
    return {};
}

QVariant Corvane::TmEntityProperties<TmMotifFreq>::Get(const TmMotifFreq& aItem, const QString& sPropertyName)
{
    // These property names keep the field prefixes "s" and "i" exactly as the fields are named, so
    // callers must ask for "sMotif" and "iFreq".
    if (is(sPropertyName, "sMotif"))
        return aItem.sMotif;
    if (is(sPropertyName, "iFreq"))
        return aItem.iFreq;
    return {};
}
