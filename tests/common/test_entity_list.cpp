/*
 * Checks that TmEntityList owns its items: each item is destroyed exactly once by Delete, Remove,
 * Clear, replacement or the end of the list, while Extract hands an item out alive. TmTracedItem
 * records every destructor call in one static list, and the fixture empties that list in SetUp, so
 * each test reads only its own destructions. Further cases cover index checks that throw
 * EArgumentOutOfRange, iteration order, predicate queries, comparer sorts and SortByPropertyName
 * across several record types, with ScopedDebugMode fixing the debug switch for the unknown-field
 * cases. The last cases exercise TIntegerList's add, insert, remove, extract, bounds and sort.
 */
#include "DebugMode.h"
#include "Definition.h"
#include "EntityList.h"
#include "IntList.h"
#include "base/SeqTrans_Def.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

using Corvane::EArgumentOutOfRange;
using Corvane::TIntegerList;
using Corvane::TmEntityList;
using Corvane::TnSortOrder;
using Quillon::Logic::TmElementInfo;
using Quillon::Logic::TmSeqTokenInfo;

namespace {

// Notes its name when destroyed, so a test sees which items died and how often.
struct TmTracedItem
{
    // Shared by every instance and every test; the fixture's SetUp empties it, so assertions see
    // only destructions from the running test.
    static inline QStringList Destroyed;

    TmTracedItem() = default;
    // Used by Emplace(name) in Fill, so each name builds one item in place.
    explicit TmTracedItem(const QString& sName)
        : Name(sName)
    {
    }
    // An empty Name is logged as "<unnamed>", so the death of a default-built item still counts in
    // Destroyed.
    ~TmTracedItem() { Destroyed.append(Name.isEmpty() ? QStringLiteral("<unnamed>") : Name); }

    QString Name;
};

class EntityListTest : public ::testing::Test
{
protected:
    // Empties the log before each test, so destructions from earlier tests do not leak into this
    // test's expectations.
    void SetUp() override { TmTracedItem::Destroyed.clear(); }

    // Reads names in the list's iteration order, so the result shows both content and order; the
    // items stay owned by the list.
    static QStringList Names(const TmEntityList<TmTracedItem>& list)
    {
        QStringList names;
        for (const TmTracedItem& item : list)
            names.append(item.Name);
        return names;
    }

    // Appends one item per name in the order given, so index i holds names[i].
    static void Fill(TmEntityList<TmTracedItem>& list, const QStringList& names)
    {
        for (const QString& name : names)
            list.Emplace(name);
    }
};

// Puts debug mode back to the marker file whatever the test does.
class ScopedDebugMode
{
public:
    // The constructor forces the flag; the destructor clears the override with std::nullopt, also
    // when a failed assertion or an exception ends the test early.
    explicit ScopedDebugMode(bool on) { Corvane::LmDebugMode::SetOverride(on); }
    ~ScopedDebugMode() { Corvane::LmDebugMode::SetOverride(std::nullopt); }
    // Copies are deleted: a copy's destructor would clear the override while the original still
    // relied on it.
    ScopedDebugMode(const ScopedDebugMode&) = delete;
    ScopedDebugMode& operator=(const ScopedDebugMode&) = delete;
};

// Same as Names but for TmSeqTokenInfo, and a free function because the SortByPropertyName tests
// use plain TEST without the fixture.
QStringList TokenNames(const TmEntityList<TmSeqTokenInfo>& list)
{
    QStringList names;
    for (const TmSeqTokenInfo& item : list)
        names.append(item.Name);
    return names;
}

} // namespace

// The inner block bounds the list's lifetime: nothing dies while it lives, and all three items die
// at its end. Sorting before the compare keeps the test free of any destruction order.
TEST_F(EntityListTest, DestroyingTheListDestroysEveryItemExactlyOnce)
{
    {
        TmEntityList<TmTracedItem> list;
        Fill(list, { "a", "b", "c" });
        EXPECT_TRUE(TmTracedItem::Destroyed.isEmpty());
    }
    TmTracedItem::Destroyed.sort();
    EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "a", "b", "c" }));
}

TEST_F(EntityListTest, DeleteRemoveAndClearDestroyTheirItemsOnceEach)
{
    {
        TmEntityList<TmTracedItem> list;
        Fill(list, { "a", "b", "c", "d" });

        // Delete takes an index and destroys "b" at once; the later items shift down, so "c" now
        // sits at index 1.
        list.Delete(1);
        EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "b" }));
        EXPECT_EQ(Names(list), QStringList({ "a", "c", "d" }));

        // Remove finds the item by address and returns its former index; &list[1] is "c" after the
        // shift, so the result is 1.
        EXPECT_EQ(list.Remove(&list[1]), 1);
        EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "b", "c" }));
        EXPECT_EQ(Names(list), QStringList({ "a", "d" }));

        // Clear destroys the remaining "a" and "d", bringing the log to four names.
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(TmTracedItem::Destroyed.size(), 4);
    }
    // The empty list's end destroys nothing a second time.
    TmTracedItem::Destroyed.sort();
    EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "a", "b", "c", "d" }));
}

TEST_F(EntityListTest, SetEntityItemDestroysOnlyTheReplacedItem)
{
    {
        TmEntityList<TmTracedItem> list;
        Fill(list, { "a", "b" });
        // SetEntityItem takes ownership of "x" and destroys only the item it replaces; "x" then
        // dies with the list, giving three names in all.
        list.SetEntityItem(0, std::make_unique<TmTracedItem>("x"));
        EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "a" }));
        EXPECT_EQ(Names(list), QStringList({ "x", "b" }));
    }
    TmTracedItem::Destroyed.sort();
    EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "a", "b", "x" }));
}

TEST_F(EntityListTest, ExtractedItemOutlivesTheList)
{
    std::unique_ptr<TmTracedItem> kept;
    {
        TmEntityList<TmTracedItem> list;
        Fill(list, { "a", "b", "c" });
        TmTracedItem* b = &list[1];
        // Extract returns the same object, not a copy, as the pointer check shows, and passes
        // ownership to the caller, so nothing is destroyed yet.
        kept = list.Extract(b);
        ASSERT_EQ(kept.get(), b);
        EXPECT_EQ(Names(list), QStringList({ "a", "c" }));
        EXPECT_TRUE(TmTracedItem::Destroyed.isEmpty());
    }
    // The list is gone, yet the extracted item is still alive; it dies exactly once, only when the
    // caller resets its pointer.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Name, "b");
    EXPECT_FALSE(TmTracedItem::Destroyed.contains("b"));
    kept.reset();
    EXPECT_EQ(TmTracedItem::Destroyed.count("b"), 1);
}

TEST_F(EntityListTest, RemoveAndExtractOfAForeignObjectChangeNothing)
{
    TmEntityList<TmTracedItem> list;
    Fill(list, { "a", "b" });
    // An equal object that is not in the list: membership is by identity.
    TmTracedItem foreign("a");

    // For an address the list does not hold, and for nullptr, Remove reports -1 and Extract
    // returns nullptr.
    EXPECT_EQ(list.Remove(&foreign), -1);
    EXPECT_EQ(list.Extract(&foreign), nullptr);
    EXPECT_EQ(list.Remove(nullptr), -1);

    // An item that has already left the list is foreign as well.
    std::unique_ptr<TmTracedItem> extracted = list.Extract(&list[0]);
    // Once extracted, the address is no longer in the list, so both calls treat it as foreign;
    // extracted still owns the item and destroys it at the end of the test, after the Destroyed
    // check.
    EXPECT_EQ(list.Remove(extracted.get()), -1);
    EXPECT_EQ(list.Extract(extracted.get()), nullptr);

    EXPECT_EQ(Names(list), QStringList({ "b" }));
    EXPECT_TRUE(TmTracedItem::Destroyed.isEmpty());
}

TEST_F(EntityListTest, IndexOutsideTheListRaisesAndChangesNothing)
{
    TmEntityList<TmTracedItem> list;
    Fill(list, { "a", "b" });

    // Covers below zero, one past the end and far past it; every accessor and mutator must throw
    // before touching anything, so the names stay the same and neither item dies.
    for (const int index : { -1, 2, 100 }) {
        SCOPED_TRACE(index);
        EXPECT_THROW((void)list.GetEntityItem(index), EArgumentOutOfRange);
        EXPECT_THROW((void)list[index], EArgumentOutOfRange);
        EXPECT_THROW(list.Delete(index), EArgumentOutOfRange);
        // The offered item is destroyed whatever the call does with it, so the checks below look
        // only for "a" and "b".
        EXPECT_THROW(list.SetEntityItem(index, std::make_unique<TmTracedItem>("offered")), EArgumentOutOfRange);
        EXPECT_EQ(Names(list), QStringList({ "a", "b" }));
        EXPECT_FALSE(TmTracedItem::Destroyed.contains("a"));
        EXPECT_FALSE(TmTracedItem::Destroyed.contains("b"));
    }

    // An empty list has no valid index, so even 0 throws.
    TmEntityList<TmTracedItem> empty;
    EXPECT_THROW((void)empty.GetEntityItem(0), EArgumentOutOfRange);
}

TEST_F(EntityListTest, AddAndInstantiateAppendInOrder)
{
    TmEntityList<TmTracedItem> list;
    // Add returns the index the item lands at: 0, then 1.
    EXPECT_EQ(list.Add(std::make_unique<TmTracedItem>("a")), 0);
    EXPECT_EQ(list.Add(std::make_unique<TmTracedItem>("b")), 1);
    // Instantiate_n_AppendEntityItem appends a default item and returns a reference to the stored
    // object itself, as the address check against list[2] shows.
    TmTracedItem& fresh = list.Instantiate_n_AppendEntityItem();
    EXPECT_EQ(&fresh, &list[2]);
    EXPECT_TRUE(fresh.Name.isEmpty());
    EXPECT_EQ(list.Count(), 3);

    // The same for TmSeqTokenInfo: a fresh token has an empty Name and a Count of 0.
    TmEntityList<TmSeqTokenInfo> tokens;
    const TmSeqTokenInfo& token = tokens.Instantiate_n_AppendEntityItem();
    EXPECT_TRUE(token.Name.isEmpty());
    EXPECT_EQ(token.Count, 0);
}

TEST_F(EntityListTest, ItemsReusedAfterClearKeepingStorageStartAfresh)
{
    TmEntityList<TmSeqTokenInfo> tokens;
    tokens.Emplace(QStringLiteral("Ala"), 3);
    tokens.Emplace(QStringLiteral("Gly"), 5);
    // After ClearKeepingStorage the count is 0, and the appends that follow must show no trace of
    // "Ala" or "Gly", whatever storage they get.
    tokens.ClearKeepingStorage();
    EXPECT_EQ(tokens.Count(), 0);

    // A reused item holds nothing of the item it was: a fresh one is empty, a built one has its values.
    const TmSeqTokenInfo& fresh = tokens.Instantiate_n_AppendEntityItem();
    EXPECT_TRUE(fresh.Name.isEmpty());
    EXPECT_EQ(fresh.Count, 0);
    tokens.Emplace(QStringLiteral("Leu"), 1);
    tokens.Emplace(QStringLiteral("Val"), 2);
    // The fresh empty token comes first, then the two emplaced ones; tokens[2].Count is 2, from
    // "Val".
    EXPECT_EQ(TokenNames(tokens), (QStringList { "", "Leu", "Val" }));
    EXPECT_EQ(tokens[2].Count, 2);
    // Distinct addresses show that each append gets its own object.
    EXPECT_NE(&tokens[0], &tokens[1]);
    EXPECT_NE(&tokens[1], &tokens[2]);
}

TEST_F(EntityListTest, AssignInnerItemListDestroysTheOldItemsAndAdoptsTheNewOnes)
{
    {
        TmEntityList<TmTracedItem> list;
        Fill(list, { "old1", "old2" });
        // Inner is the list's underlying container of owning pointers; here it is filled by hand
        // and moved in.
        TmEntityList<TmTracedItem>::Inner fresh;
        fresh.push_back(std::make_unique<TmTracedItem>("new"));
        // The two old items die during the assignment, before the scope ends; "new" dies once,
        // with the list.
        list.AssignInnerItemList(std::move(fresh));
        TmTracedItem::Destroyed.sort();
        EXPECT_EQ(TmTracedItem::Destroyed, QStringList({ "old1", "old2" }));
        EXPECT_EQ(Names(list), QStringList({ "new" }));
    }
    EXPECT_EQ(TmTracedItem::Destroyed.count("new"), 1);
}

TEST_F(EntityListTest, RangeLoopVisitsItemsInOrderAndCanChangeThem)
{
    TmEntityList<TmSeqTokenInfo> list;
    list.Emplace("Ala", 1);
    list.Emplace("Gly", 2);
    list.Emplace("Lys", 3);

    // The non-const loop hands out references to the stored items, so Count changes in place: 1,
    // 2, 3 become 10, 20, 30.
    for (TmSeqTokenInfo& token : list)
        token.Count *= 10;

    // A const view must iterate too; its total of 10 + 20 + 30 = 60 proves that the writes above
    // landed on the stored items.
    const TmEntityList<TmSeqTokenInfo>& view = list;
    QStringList seen;
    int total = 0;
    for (const TmSeqTokenInfo& token : view) {
        seen.append(token.Name);
        total += token.Count;
    }
    EXPECT_EQ(seen, QStringList({ "Ala", "Gly", "Lys" }));
    EXPECT_EQ(total, 60);

    TmEntityList<TmSeqTokenInfo> empty;
    // The loop variable is unused; the body fails only if the loop ever runs.
    for ([[maybe_unused]] const TmSeqTokenInfo& token : empty)
        ADD_FAILURE() << "an empty list has nothing to visit";
}

TEST_F(EntityListTest, MatchQueriesKeepListOrderAndOwnership)
{
    TmEntityList<TmTracedItem> list;
    const auto isEmpty = [](const TmTracedItem& item) { return item.Name.isEmpty(); };
    // On an empty list both queries give empty results.
    EXPECT_TRUE(list.GetMatchItemList(isEmpty).isEmpty());
    EXPECT_EQ(list.GetMatchItemIndexList(isEmpty).Count(), 0);

    // "Lys" appears twice, so the matches at indexes 0, 2 and 4 include both copies, in list
    // order.
    Fill(list, { "Lys", "Gly", "Leu", "Ala", "Lys" });
    const auto startsWithL = [](const TmTracedItem& item) { return item.Name.startsWith(u'L'); };
    {
        // GetMatchItemList returns raw pointers to the list's own items, not copies; the addresses
        // equal those of list[0], list[2] and list[4].
        const QList<TmTracedItem*> matches = list.GetMatchItemList(startsWithL);
        ASSERT_EQ(matches.size(), 3);
        EXPECT_EQ(matches[0], &list[0]);
        EXPECT_EQ(matches[1], &list[2]);
        EXPECT_EQ(matches[2], &list[4]);
    }
    // Dropping the result list leaves the items to their owner.
    EXPECT_TRUE(TmTracedItem::Destroyed.isEmpty());
    EXPECT_EQ(list.Count(), 5);

    // GetMatchItemIndexList returns the same positions as a TIntegerList.
    const TIntegerList indexes = list.GetMatchItemIndexList(startsWithL);
    EXPECT_EQ(indexes.Items(), QList<std::int32_t>({ 0, 2, 4 }));
    // No name is empty, so this predicate matches nothing.
    EXPECT_TRUE(list.GetMatchItemList(isEmpty).isEmpty());
}

TEST_F(EntityListTest, SortWithComparer)
{
    TmEntityList<TmSeqTokenInfo> list;
    list.Emplace("Gly", 2);
    list.Emplace("Ala", 3);
    list.Emplace("Lys", 1);
    // The comparer returns an int in three-way style, negative when a goes first: b.Count -
    // a.Count is negative when a has the larger count, so the order is Ala 3, Gly 2, Lys 1.
    list.Sort([](const TmSeqTokenInfo& a, const TmSeqTokenInfo& b) { return b.Count - a.Count; });
    EXPECT_EQ(TokenNames(list), QStringList({ "Ala", "Gly", "Lys" }));
}

TEST(EntityListSortByPropertyTest, SortsByTheNamedFieldInTheGivenDirection)
{
    // Each case pairs a field name and a direction with the name order expected after the sort.
    struct Case
    {
        const char* name;
        QString property;
        TnSortOrder order;
        QStringList expected;
    };
    // Tokens (Lys, 2), (Ala, 10), (Gly, 1), (Boc, 3): counts compare as numbers (10 after 2), names as text.
    const Case cases[] = {
        { "count ascending", "Count", TnSortOrder::SortOrder_ASC, { "Gly", "Lys", "Boc", "Ala" } },
        { "count, no order sorts ascending", "Count", TnSortOrder::SortOrder_None, { "Gly", "Lys", "Boc", "Ala" } },
        { "count descending", "Count", TnSortOrder::SortOrder_DESC, { "Ala", "Boc", "Lys", "Gly" } },
        { "name ascending", "Name", TnSortOrder::SortOrder_ASC, { "Ala", "Boc", "Gly", "Lys" } },
        { "name descending", "Name", TnSortOrder::SortOrder_DESC, { "Lys", "Gly", "Boc", "Ala" } },
    };
    // A fresh list per case, so every sort starts from the same unsorted order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmEntityList<TmSeqTokenInfo> list;
        list.Emplace("Lys", 2);
        list.Emplace("Ala", 10);
        list.Emplace("Gly", 1);
        list.Emplace("Boc", 3);
        list.SortByPropertyName(c.property, c.order);
        EXPECT_EQ(TokenNames(list), c.expected);
    }
}

TEST(EntityListSortByPropertyTest, SortsElementsByFloatingPointWeight)
{
    // Items are built through Instantiate_n_AppendEntityItem and then filled field by field.
    TmEntityList<TmElementInfo> list;
    for (const auto& [name, aw] :
        { std::pair { "S", 32.066 }, { "C", 12.011 }, { "H", 1.00794 }, { "O", 15.9994 }, { "N", 14.00674 } }) {
        TmElementInfo& info = list.Instantiate_n_AppendEntityItem();
        info.Name = name;
        info.AW = aw;
    }
    // Ascending by AW: 1.00794, 12.011, 14.00674, 15.9994, 32.066, which gives H, C, N, O, S.
    list.SortByPropertyName("AW", TnSortOrder::SortOrder_ASC);
    QStringList names;
    for (const TmElementInfo& info : list)
        names.append(info.Name);
    EXPECT_EQ(names, QStringList({ "H", "C", "N", "O", "S" }));

    // Descending must reverse that order; only the two ends are checked.
    list.SortByPropertyName("AW", TnSortOrder::SortOrder_DESC);
    EXPECT_EQ(list[0].Name, "S");
    EXPECT_EQ(list[4].Name, "H");
}

namespace {

// Gives three items ranks 2, 0, 1 in one field (the other fields stay equal) and reads the ranks back
// after sorting by that field's name.
template <class T> void ExpectSortsByField(const QString& sField, void (*setRank)(T&, int), int (*getRank)(const T&))
{
    // Labels failures with the field name, because this helper runs many times in one test.
    SCOPED_TRACE(sField.toStdString());
    TmEntityList<T> list;
    // The ranks 2, 0, 1 are neither sorted nor reverse-sorted, so both sorts below must move
    // items.
    for (const int rank : { 2, 0, 1 })
        setRank(list.Instantiate_n_AppendEntityItem(), rank);
    // Reads the ranks in the list's current order; called after each sort.
    const auto ranks = [&list, getRank] {
        QList<int> result;
        for (const T& item : list)
            result.append(getRank(item));
        return result;
    };
    list.SortByPropertyName(sField, TnSortOrder::SortOrder_ASC);
    EXPECT_EQ(ranks(), QList<int>({ 0, 1, 2 }));
    // This sort starts from the ascending result, so it also checks that DESC really reverses the
    // order rather than leaving it as it is.
    list.SortByPropertyName(sField, TnSortOrder::SortOrder_DESC);
    EXPECT_EQ(ranks(), QList<int>({ 2, 1, 0 }));
}

} // namespace

TEST(EntityListSortByPropertyTest, EveryFieldOfTheSharedRecordsSortsByItsName)
{
    using namespace Quillon::Logic;
    // Each call sets one field from the rank and reads it back. Text fields hold the rank as a
    // number string, which for the single digits 0 to 2 orders the same as the number.
    ExpectSortsByField<TmSeqTokenInfo>(
        "Name", [](TmSeqTokenInfo& x, int r) { x.Name = QString::number(r); },
        [](const TmSeqTokenInfo& x) { return x.Name.toInt(); });
    // Field names match without regard to case.
    ExpectSortsByField<TmSeqTokenInfo>(
        "count", [](TmSeqTokenInfo& x, int r) { x.Count = r; }, [](const TmSeqTokenInfo& x) { return x.Count; });
    ExpectSortsByField<TmElementInfo>(
        "Name", [](TmElementInfo& x, int r) { x.Name = QString::number(r); },
        [](const TmElementInfo& x) { return x.Name.toInt(); });
    // Count is set to r - 1, so the values are -1, 0 and 1 and a negative value takes part;
    // reading adds 1 back to recover the rank.
    ExpectSortsByField<TmElementInfo>(
        "Count", [](TmElementInfo& x, int r) { x.Count = r - 1; }, [](const TmElementInfo& x) { return x.Count + 1; });
    // Fractional fields use multiples of 0.5, 0.25 and 0.125, which binary doubles hold exactly,
    // so multiplying back and casting to int returns the rank without rounding error.
    ExpectSortsByField<TmElementInfo>(
        "ExpPercent", [](TmElementInfo& x, int r) { x.ExpPercent = r * 0.5; },
        [](const TmElementInfo& x) { return static_cast<int>(x.ExpPercent * 2); });
    ExpectSortsByField<TmElementInfo>(
        "EmpiricalFormulaDCount", [](TmElementInfo& x, int r) { x.EmpiricalFormulaDCount = r * 0.25; },
        [](const TmElementInfo& x) { return static_cast<int>(x.EmpiricalFormulaDCount * 4); });
    ExpectSortsByField<TmNameSeq>(
        "Name", [](TmNameSeq& x, int r) { x.Name = QString::number(r); },
        [](const TmNameSeq& x) { return x.Name.toInt(); });
    ExpectSortsByField<TmNameSeq>(
        "Seq", [](TmNameSeq& x, int r) { x.Seq = QString::number(r); },
        [](const TmNameSeq& x) { return x.Seq.toInt(); });
    ExpectSortsByField<TmResidueInfo>(
        "Name", [](TmResidueInfo& x, int r) { x.Name = QString::number(r); },
        [](const TmResidueInfo& x) { return x.Name.toInt(); });
    // MW gets 57.05 + r; subtracting 57.0 leaves about r + 0.05, and the cast to int cuts that
    // down to r.
    ExpectSortsByField<TmResidueInfo>(
        "MW", [](TmResidueInfo& x, int r) { x.MW = 57.05 + r; },
        [](const TmResidueInfo& x) { return static_cast<int>(x.MW - 57.0); });
    ExpectSortsByField<TmResidueInfo>(
        "Count", [](TmResidueInfo& x, int r) { x.Count = r; }, [](const TmResidueInfo& x) { return x.Count; });
    // ID is a std::uint8_t, so this case sorts an unsigned byte field.
    ExpectSortsByField<TmResidueInfo>(
        "ID", [](TmResidueInfo& x, int r) { x.ID = static_cast<std::uint8_t>(r); },
        [](const TmResidueInfo& x) { return static_cast<int>(x.ID); });
    ExpectSortsByField<TmMWFreqSeqZ>(
        "MW", [](TmMWFreqSeqZ& x, int r) { x.MW = 1000.0 + r; },
        [](const TmMWFreqSeqZ& x) { return static_cast<int>(x.MW - 1000.0); });
    ExpectSortsByField<TmMWFreqSeqZ>(
        "Freq", [](TmMWFreqSeqZ& x, int r) { x.Freq = r * 0.125L; },
        [](const TmMWFreqSeqZ& x) { return static_cast<int>(x.Freq * 8); });
    ExpectSortsByField<TmMWFreqSeqZ>(
        "Seq", [](TmMWFreqSeqZ& x, int r) { x.Seq = QString::number(r); },
        [](const TmMWFreqSeqZ& x) { return x.Seq.toInt(); });
    ExpectSortsByField<TmMWFreqSeqZ>(
        "Z", [](TmMWFreqSeqZ& x, int r) { x.Z = r; }, [](const TmMWFreqSeqZ& x) { return x.Z; });
    ExpectSortsByField<TmMotifFreq>(
        "sMotif", [](TmMotifFreq& x, int r) { x.sMotif = QString::number(r); },
        [](const TmMotifFreq& x) { return x.sMotif.toInt(); });
    ExpectSortsByField<TmMotifFreq>(
        "iFreq", [](TmMotifFreq& x, int r) { x.iFreq = r; }, [](const TmMotifFreq& x) { return x.iFreq; });
}

TEST(EntityListSortByPropertyTest, UnknownPropertyKeepsTheOrderOutsideDebugMode)
{
    // Debug mode is forced off, so an unknown field is ignored rather than raised.
    const ScopedDebugMode debug(false);
    TmEntityList<TmSeqTokenInfo> list;
    list.Emplace("Lys", 2);
    list.Emplace("Ala", 10);
    list.Emplace("Gly", 1);
    EXPECT_NO_THROW(list.SortByPropertyName("NoSuchField", TnSortOrder::SortOrder_ASC));
    EXPECT_NO_THROW(list.SortByPropertyName("NoSuchField", TnSortOrder::SortOrder_DESC));
    // Neither call moved anything: the list is still in insertion order.
    EXPECT_EQ(TokenNames(list), QStringList({ "Lys", "Ala", "Gly" }));
}

TEST(EntityListSortByPropertyTest, UnknownPropertyRaisesInDebugModeAndLosesNoItem)
{
    // Debug mode is forced on, so the same unknown field must raise.
    const ScopedDebugMode debug(true);
    TmEntityList<TmSeqTokenInfo> list;
    // Enough items that a merge sort works through a buffer.
    for (int i = 0; i < 40; ++i)
        list.Emplace(QString::number(i), i);
    // The throw must leave every item in the list, none null and none lost or duplicated, as the
    // checks below show.
    EXPECT_THROW(list.SortByPropertyName("NoSuchField", TnSortOrder::SortOrder_ASC), Corvane::Exception);

    ASSERT_EQ(list.Count(), 40);
    QList<int> counts;
    // EntityItems exposes the owning pointers, so a null slot left behind by the interrupted sort
    // would show up here.
    for (const auto& item : list.EntityItems()) {
        ASSERT_NE(item, nullptr);
        counts.append(item->Count);
    }
    // The test allows any order after the throw, so the counts are sorted before they are compared
    // with 0 to 39.
    std::sort(counts.begin(), counts.end());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(counts[i], i);
}

TEST(IntegerListTest, AddInsertRemoveAndExtract)
{
    TIntegerList list;
    // Add returns the new index and keeps duplicates: 5 sits at both 0 and 2.
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(7), 1);
    EXPECT_EQ(list.Add(5), 2);
    // Insert at 0 puts 9 first; Insert at Count() appends 11, so Count() itself is a valid insert
    // position.
    list.Insert(0, 9);
    list.Insert(list.Count(), 11);
    EXPECT_EQ(list.Items(), QList<std::int32_t>({ 9, 5, 7, 5, 11 }));
    EXPECT_EQ(list.Last(), 11);

    // Only the first equal value goes.
    EXPECT_EQ(list.Remove(5), 1);
    EXPECT_EQ(list.Items(), QList<std::int32_t>({ 9, 7, 5, 11 }));
    EXPECT_EQ(list.Remove(42), -1);
    // Extract returns the removed value, and 0 when the value is absent.
    EXPECT_EQ(list.Extract(7), 7);
    EXPECT_EQ(list.Extract(42), 0);
    EXPECT_EQ(list.Items(), QList<std::int32_t>({ 9, 5, 11 }));

    // Put overwrites the slot in place; Get and operator[] read the same slot.
    list.Put(1, -3);
    EXPECT_EQ(list.Get(1), -3);
    EXPECT_EQ(list[1], -3);
}

TEST(IntegerListTest, IndexOutsideTheListRaises)
{
    TIntegerList list;
    // On an empty list even Last throws.
    EXPECT_THROW((void)list.Last(), EArgumentOutOfRange);
    EXPECT_THROW((void)list.Get(0), EArgumentOutOfRange);
    list.Add(1);
    EXPECT_THROW((void)list.Get(1), EArgumentOutOfRange);
    EXPECT_THROW((void)list.Get(-1), EArgumentOutOfRange);
    EXPECT_THROW(list.Put(1, 0), EArgumentOutOfRange);
    // Insert accepts positions 0 to Count() only: with one item, both 2 and -1 are out of range.
    EXPECT_THROW(list.Insert(2, 0), EArgumentOutOfRange);
    EXPECT_THROW(list.Insert(-1, 0), EArgumentOutOfRange);
    // None of the failed calls changed the list.
    EXPECT_EQ(list.Items(), QList<std::int32_t>({ 1 }));
}

TEST(IntegerListTest, SortFollowsTheCompareFunction)
{
    TIntegerList list;
    for (const int v : { 3, -1, 8, 0, 3 })
        list.Add(v);
    // The compare returns 1 when a < b and -1 when a > b, the reverse of ascending, so the result
    // is descending, with the two equal 3s next to each other.
    list.Sort([](std::int32_t a, std::int32_t b) { return a < b ? 1 : a > b ? -1 : 0; });
    EXPECT_EQ(list.Items(), QList<std::int32_t>({ 8, 3, 3, 0, -1 }));
}
