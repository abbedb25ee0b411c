/*
 * Keeps codes in a vector and answers text look-ups from a hash that IndexOf brings up to date
 * only when it runs, so appending stays cheap; Add goes through that look-up, AppendNew skips it.
 */
#include "HashedStringList.h"

#include "Definition.h"

namespace Quillon::Logic {

QString TmHashedStringList::Strings(int i) const
{
    return Codes(i).ToText();
}

const TmBinCode& TmHashedStringList::Codes(int i) const
{
    if (i < 0 || i >= Count())
        throw Corvane::EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(i));
    return FItems[i];
}

void TmHashedStringList::CatchUpIndex() const
{
    for (; FIndexed < FItems.size(); ++FIndexed) {
        const QString text = FItems[FIndexed].ToText();
        // When AppendNew has listed a text twice, the first index is kept, so IndexOf returns the
        // earliest item with that text.
        if (!FIndex.contains(text))
            FIndex.insert(text, static_cast<int>(FIndexed));
    }
}

int TmHashedStringList::IndexOf(const QString& sText) const
{
    CatchUpIndex();
    return FIndex.value(sText, -1);
}

int TmHashedStringList::Add(const QString& sText)
{
    return Add(TmBinCode(sText));
}

int TmHashedStringList::Add(const TmBinCode& aCode)
{
    const int found = IndexOf(aCode.ToText());
    return found >= 0 ? found : AppendNew(aCode);
}

int TmHashedStringList::AppendNew(TmBinCode aCode)
{
    FItems.push_back(std::move(aCode));
    return Count() - 1;
}

void TmHashedStringList::Clear()
{
    FItems.clear();
    FIndex.clear();
    // With the count reset, the next look-up rebuilds the index from item 0.
    FIndexed = 0;
}

} // namespace Quillon::Logic
