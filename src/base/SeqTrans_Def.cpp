/*
 * Works out the main window's start-up size and place, and gives the record types of the sequence
 * functions their sorting field tables. Each Get matches a field name ignoring case and returns
 * that field as a variant, or an invalid variant for any other name.
 */
#include "SeqTrans_Def.h"

#include "MathHelper.h"

using namespace Quillon::Logic;

void TmMainWinInitSizeInfo::CalculateGoldenSize(const QRect& aWorkArea, bool bWorkAreaKnown)
{
    const auto golden
        = [](int h) { return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(2.0 * h * 0.618)) + 50; };
    const int areaWidth = aWorkArea.width();
    const int areaHeight = aWorkArea.height();
    int h = 680;
    // Example: a 1920 × 1040 work area keeps h = 680, since its golden width 890 is below 1920 and
    // 680 is below 988, which is 95 % of 1040; the window is then centred 515 and 180 pixels from
    // the area's corner.
    while (h > 0 && (golden(h) >= areaWidth || h >= areaHeight * 95 / 100))
        h -= 5;
    int w = golden(h);
    // Example: a 1024 × 600 area must stay below 570, so the loop ends at 565; as that is under
    // 580, the height becomes the full 600 and the width golden(600) = 792.
    if (h < 580) {
        h = areaHeight;
        w = golden(h) < areaWidth ? golden(h) : areaWidth;
    }
    HInit = h;
    WInit = w;
    if (!bWorkAreaKnown) {
        LeftInit = aWorkArea.left();
        TopInit = aWorkArea.top();
    } else {
        LeftInit = w < areaWidth ? aWorkArea.left() + (areaWidth - w) / 2 : aWorkArea.left();
        TopInit = h < areaHeight ? aWorkArea.top() + (areaHeight - h) / 2 : aWorkArea.top();
    }
    // A top below 10 is set to 0.
    if (TopInit < 10)
        TopInit = 0;
}

namespace {
// Property names are matched without regard to case, as published properties are.
bool is(const QString& sPropertyName, const char* field)
{
    return sPropertyName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}
} // namespace

QVariant Corvane::TmEntityProperties<TmSeqTokenInfo>::Get(const TmSeqTokenInfo& aItem, const QString& sPropertyName)
{
    if (is(sPropertyName, "Name"))
        return aItem.Name;
    if (is(sPropertyName, "Count"))
        return aItem.Count;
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
    // Freq is narrowed from long double to double for the variant.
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
    if (is(sPropertyName, "sMotif"))
        return aItem.sMotif;
    if (is(sPropertyName, "iFreq"))
        return aItem.iFreq;
    return {};
}
