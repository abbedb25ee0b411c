/*
 * Keeps a growable list of 32-bit integers with index-checked access. Get, Put, Insert and Last
 * pass through CheckIndex, which throws EArgumentOutOfRange naming the bad index.
 */
#include "IntList.h"

#include "Definition.h"

#include <algorithm>

namespace Corvane {

void TIntegerList::CheckIndex(int Index, int Limit) const
{
    // Limit is Count for reading and writing but Count + 1 for inserting, so Insert may append at
    // the end.
    if (Index < 0 || Index >= Limit)
        throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TIntegerList::Add(std::int32_t Item)
{
    FItems.append(Item);
    return Count() - 1;
}

std::int32_t TIntegerList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return FItems.at(Index);
}

void TIntegerList::Put(int Index, std::int32_t Value)
{
    CheckIndex(Index, Count());
    FItems[Index] = Value;
}

void TIntegerList::Insert(int Index, std::int32_t Item)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(Index, Item);
}

int TIntegerList::Remove(std::int32_t Item)
{
    // indexOf finds only the first match; later equal items stay.
    const auto index = static_cast<int>(FItems.indexOf(Item));
    if (index >= 0)
        FItems.removeAt(index);
    return index;
}

std::int32_t TIntegerList::Extract(std::int32_t Item)
{
    // A found 0 also returns 0; only Remove's index tells that case apart from a missing item.
    return Remove(Item) >= 0 ? Item : 0;
}

std::int32_t TIntegerList::Last() const
{
    // On an empty list this checks index −1 against 0 and throws before last() is reached.
    CheckIndex(Count() - 1, Count());
    return FItems.last();
}

void TIntegerList::Sort(TIntegerListSortCompare Compare)
{
    // stable_sort keeps equal items in their order, and the sign of Compare becomes a less-than
    // test.
    std::stable_sort(
        FItems.begin(), FItems.end(), [Compare](std::int32_t a, std::int32_t b) { return Compare(a, b) < 0; });
}

} // namespace Corvane
