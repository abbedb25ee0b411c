#pragma once

#include <QList>

#include <cstdint>

namespace Corvane {

/** @brief Compares two integers: negative, zero or positive. */
using TIntegerListSortCompare = int (*)(std::int32_t Item1, std::int32_t Item2);

/** @brief An ordered list of 32-bit integers; owns nothing. Indexes outside the list raise EArgumentOutOfRange. */
class TIntegerList
{
public:
    /** @return the index of the new item. */
    int Add(std::int32_t Item);
    [[nodiscard]] std::int32_t Get(int Index) const;
    void Put(int Index, std::int32_t Value);
    void Insert(int Index, std::int32_t Item);
    /** @brief Removes the first item equal to Item. @return its former index, or −1. */
    int Remove(std::int32_t Item);
    /** @brief Removes the first item equal to Item. @return Item when it was found, else 0. */
    std::int32_t Extract(std::int32_t Item);
    /** @throws EArgumentOutOfRange on an empty list. */
    [[nodiscard]] std::int32_t Last() const;
    void Sort(TIntegerListSortCompare Compare);
    void Clear() { FItems.clear(); }

    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    [[nodiscard]] std::int32_t operator[](int Index) const { return Get(Index); }
    [[nodiscard]] const QList<std::int32_t>& Items() const { return FItems; }

    [[nodiscard]] auto begin() const { return FItems.cbegin(); }
    [[nodiscard]] auto end() const { return FItems.cend(); }

private:
    void CheckIndex(int Index, int Limit) const;

    QList<std::int32_t> FItems;
};

} // namespace Corvane
