#pragma once

#include "DebugMode.h"
#include "Definition.h"
#include "IntList.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace Corvane {

/**
 * @brief Field table of a record type for `TmEntityList::SortByPropertyName`.
 * Specialise `Get` for a type to make its fields sortable by name; an unknown name gives an
 * invalid QVariant.
 */
template <class T> struct TmEntityProperties
{
    static QVariant Get(const T& /*aItem*/, const QString& /*sPropertyName*/) { return {}; }
};

/**
 * @brief The owning list of records. An item leaves the list alive only through `Extract`;
 * `Delete`, `Remove`, `Clear`, replacement and the list's own end destroy it.
 * Indexes are zero-based; an index outside the list raises EArgumentOutOfRange.
 */
template <class T> class TmEntityList
{
public:
    using Inner = std::vector<std::unique_ptr<T>>;

    /** @brief Iterates the items themselves (not their owners), in list order. */
    template <class BaseIt, class Ref> class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = Ref;
        using pointer = std::remove_reference_t<Ref>*;

        Iterator() = default;
        explicit Iterator(BaseIt it)
            : FIt(it)
        {
        }
        reference operator*() const { return **FIt; }
        pointer operator->() const { return FIt->get(); }
        Iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++FIt;
            return old;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        BaseIt FIt {};
    };

    TmEntityList() = default;
    TmEntityList(const TmEntityList&) = delete;
    TmEntityList& operator=(const TmEntityList&) = delete;
    TmEntityList(TmEntityList&&) noexcept = default;
    TmEntityList& operator=(TmEntityList&&) noexcept = default;
    ~TmEntityList() = default;

    /** @brief Destroys the current items and adopts the given ones. */
    void AssignInnerItemList(Inner aEntityList) { FEntityItems = std::move(aEntityList); }

    void Clear() { FEntityItems.clear(); }
    /**
     * @brief Empties the list but keeps a few of its items' storage, so a list refilled again and again
     * (a collector's rows, a scratch list) does not allocate for every item. Kept items are overwritten
     * by the next Emplace; only plain record types are kept.
     */
    void ClearKeepingStorage(std::size_t iMaxSpare = MaxSpare)
    {
        if constexpr (Recyclable) {
            // Kept last first, so the next fill takes them back in their old order.
            for (auto item = FEntityItems.rbegin(); item != FEntityItems.rend(); ++item)
                if (FSpare.size() < iMaxSpare)
                    FSpare.push_back(std::move(*item));
        }
        FEntityItems.clear();
    }
    /** @brief Makes room for iCount items, so filling the list does not move it again and again. */
    void Reserve(int iCount) { FEntityItems.reserve(static_cast<std::size_t>(std::max(0, iCount))); }
    [[nodiscard]] int Count() const { return static_cast<int>(FEntityItems.size()); }

    /** @brief Appends; the list takes ownership. @return the new item's index. */
    int Add(std::unique_ptr<T> Value)
    {
        FEntityItems.push_back(std::move(Value));
        return Count() - 1;
    }

    /** @brief Appends a new item built from the arguments. @return the new item. */
    template <class... Args> T& Emplace(Args&&... args)
    {
        if constexpr (Recyclable) {
            if (!FSpare.empty()) {
                FEntityItems.push_back(std::move(FSpare.back()));
                FSpare.pop_back();
                *FEntityItems.back() = T(std::forward<Args>(args)...);
                return *FEntityItems.back();
            }
        }
        FEntityItems.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return *FEntityItems.back();
    }

    /**
     * @brief Appends an item for the caller to overwrite field by field: a kept one as its last use left
     * it, with the storage of its texts and lists, or else a new one. Saves the allocations of a list
     * refilled with items of the same shape.
     */
    T& EmplaceReused()
    {
        if constexpr (Recyclable) {
            if (!FSpare.empty()) {
                FEntityItems.push_back(std::move(FSpare.back()));
                FSpare.pop_back();
                return *FEntityItems.back();
            }
        }
        FEntityItems.push_back(std::make_unique<T>());
        return *FEntityItems.back();
    }

    /** @brief Creates an item with its parameterless constructor and appends it. */
    T& Instantiate_n_AppendEntityItem() { return Emplace(); }

    /** @brief Removes and destroys the item at Index. */
    void Delete(int Index)
    {
        CheckIndex(Index);
        FEntityItems.erase(FEntityItems.begin() + Index);
    }

    /** @brief Removes and destroys the item that is aEntity (identity). @return its former index, or −1. */
    int Remove(const T* aEntity)
    {
        const int index = IndexOf(aEntity);
        if (index >= 0)
            FEntityItems.erase(FEntityItems.begin() + index);
        return index;
    }

    /** @brief Removes aEntity without destroying it. @return the item, or null when it is not in the list. */
    std::unique_ptr<T> Extract(const T* aEntity)
    {
        const int index = IndexOf(aEntity);
        if (index < 0)
            return nullptr;
        std::unique_ptr<T> item = std::move(FEntityItems[index]);
        FEntityItems.erase(FEntityItems.begin() + index);
        return item;
    }

    /** @brief Sorts with a comparer returning negative, zero or positive. */
    template <class Comparer> void Sort(Comparer AComparer)
    {
        // A stable sort stays well-defined even for a comparer that is not a strict weak order.
        std::stable_sort(FEntityItems.begin(), FEntityItems.end(),
            [&AComparer](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return AComparer(*a, *b) < 0; });
    }

    /**
     * @brief Sorts by a field named in `TmEntityProperties<T>`. A field that cannot be read makes the
     * pair compare equal; in debug mode it raises instead.
     * @throws Exception in debug mode for an unknown property.
     */
    void SortByPropertyName(const QString& sPropertyName, TnSortOrder nSortOrder)
    {
        const int sign = nSortOrder == TnSortOrder::SortOrder_DESC ? -1 : 1;
        Sort([&](const T& a, const T& b) {
            const QVariant va = TmEntityProperties<T>::Get(a, sPropertyName);
            const QVariant vb = TmEntityProperties<T>::Get(b, sPropertyName);
            if (!va.isValid() || !vb.isValid()) {
                if (LmDebugMode::IsDebugMode())
                    throw Exception(QStringLiteral("Property not found: ") + sPropertyName);
                return 0;
            }
            const QPartialOrdering order = QVariant::compare(va, vb);
            const int result = order == QPartialOrdering::Equivalent ? 0 : order == QPartialOrdering::Greater ? 1 : -1;
            return sign * result;
        });
    }

    /** @return the matching items in list order; the list keeps ownership. */
    template <class Pred> [[nodiscard]] QList<T*> GetMatchItemList(Pred aItemMatchComparer) const
    {
        QList<T*> result;
        for (const auto& item : FEntityItems)
            if (aItemMatchComparer(*item))
                result.append(item.get());
        return result;
    }

    /** @return the indexes of the matching items, ascending. */
    template <class Pred> [[nodiscard]] TIntegerList GetMatchItemIndexList(Pred aItemMatchComparer) const
    {
        TIntegerList result;
        for (int i = 0; i < Count(); ++i)
            if (aItemMatchComparer(*FEntityItems[i]))
                result.Add(i);
        return result;
    }

    [[nodiscard]] T& GetEntityItem(int Index) const
    {
        CheckIndex(Index);
        return *FEntityItems[Index];
    }

    /** @brief Puts Value at Index; the replaced item is destroyed. */
    void SetEntityItem(int Index, std::unique_ptr<T> Value)
    {
        CheckIndex(Index);
        FEntityItems[Index] = std::move(Value);
    }

    [[nodiscard]] T& operator[](int Index) const { return GetEntityItem(Index); }
    [[nodiscard]] const Inner& EntityItems() const { return FEntityItems; }

    [[nodiscard]] auto begin() { return Iterator<typename Inner::iterator, T&>(FEntityItems.begin()); }
    [[nodiscard]] auto end() { return Iterator<typename Inner::iterator, T&>(FEntityItems.end()); }
    [[nodiscard]] auto begin() const
    {
        return Iterator<typename Inner::const_iterator, const T&>(FEntityItems.cbegin());
    }
    [[nodiscard]] auto end() const { return Iterator<typename Inner::const_iterator, const T&>(FEntityItems.cend()); }

private:
    // A derived object held through its base could not be overwritten whole, so only plain records are kept.
    static constexpr bool Recyclable = !std::is_polymorphic_v<T> && std::is_move_assignable_v<T>;
    static constexpr std::size_t MaxSpare = 256;

    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EArgumentOutOfRange(
                QStringLiteral("Argument out of range: index %1, count %2").arg(Index).arg(Count()));
    }

    int IndexOf(const T* aEntity) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FEntityItems[i].get() == aEntity)
                return i;
        return -1;
    }

    Inner FEntityItems;
    Inner FSpare;
};

} // namespace Corvane
