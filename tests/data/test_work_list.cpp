/*
 * Tests TmWorkList, an ordered list of name/sequence pairs with lookup tables and one checked
 * position, and TmWorkListModel, the item model that shows such a list to views. The list tests
 * run Add, RemoveAt, ReplaceSequence and Clear, and after each step check that Exists,
 * SequenceByName and CheckedIndex still match the items. The model tests drive it the way a view
 * does: through check-state setData calls and the rowsInserted, rowsRemoved and dataChanged
 * signals. Two helpers flatten list and model state into values that compare in one expectation.
 */
#include "data/WorkList.h"

#include <QStringList>

#include <gtest/gtest.h>

using Quillon::Database::TmWorkList;
using Quillon::Database::TmWorkListModel;

namespace {

// Flattens the list into "name|sequence" texts in position order, so one comparison checks both
// the contents and the shift after a removal.
QStringList items(const TmWorkList& list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts << list.Item(i).Name + u'|' + list.Item(i).Seq;
    return texts;
}

// Reads the check state of column 0 of each row through the model, as a view would; the tests
// expect at most one such row.
QList<int> checkedRows(const TmWorkListModel& model)
{
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
            rows << row;
    return rows;
}

} // namespace

// The hashes must follow every change, or a loaded pair is loaded again (or never) and a name finds a
// sequence that has gone.
TEST(WorkListTest, LookupsFollowEveryChange)
{
    TmWorkList list;
    // Add returns the new position, counting from 0 in insertion order. A repeated name ("A") and
    // a repeated sequence ("AGK") are both accepted.
    EXPECT_EQ(list.Add(QStringLiteral("A"), QStringLiteral("AGK")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("B"), QStringLiteral("W")), 1);
    EXPECT_EQ(list.Add(QStringLiteral("A"), QStringLiteral("GG")), 2);
    EXPECT_EQ(list.Add(QStringLiteral("C"), QStringLiteral("AGK")), 3);

    EXPECT_TRUE(list.Exists(QStringLiteral("A"), QStringLiteral("AGK")));
    EXPECT_TRUE(list.Exists(QStringLiteral("A"), QStringLiteral("GG")));
    EXPECT_FALSE(list.Exists(QStringLiteral("a"), QStringLiteral("AGK"))) << "names compared case-sensitively";
    EXPECT_FALSE(list.Exists(QStringLiteral("A"), QStringLiteral("agk"))) << "sequences too";
    // "B" and "AGK" each exist, but not in the same item, so Exists must match the pair and not
    // each part on its own.
    EXPECT_FALSE(list.Exists(QStringLiteral("B"), QStringLiteral("AGK"))) << "a name and a sequence of two items";
    EXPECT_EQ(list.SequenceByName(QStringLiteral("A")), QStringLiteral("AGK")) << "the first of that name";
    // An unknown name gives a null QString, which keeps it apart from the empty name added further
    // down.
    EXPECT_TRUE(list.SequenceByName(QStringLiteral("D")).isNull());

    // Removing the first "A" hands the name over to the next one, now one place up.
    list.RemoveAt(0);
    // Removing position 0 moves every later item up by one: B to 0, A|GG to 1, C|AGK to 2.
    EXPECT_EQ(items(list), (QStringList { "B|W", "A|GG", "C|AGK" }));
    // "AGK" is still held by "C", so this shows the pair lookup drops "A|AGK" while the sequence
    // lives on.
    EXPECT_FALSE(list.Exists(QStringLiteral("A"), QStringLiteral("AGK")));
    EXPECT_TRUE(list.Exists(QStringLiteral("C"), QStringLiteral("AGK")));
    EXPECT_EQ(list.SequenceByName(QStringLiteral("A")), QStringLiteral("GG"));
    EXPECT_EQ(list.SequenceByName(QStringLiteral("C")), QStringLiteral("AGK"))
        << "positions after the removed one moved up";
    // Position 1 now holds "A|GG", the last "A", so the name lookup becomes null.
    list.RemoveAt(1);
    EXPECT_TRUE(list.SequenceByName(QStringLiteral("A")).isNull());
    EXPECT_EQ(list.SequenceByName(QStringLiteral("C")), QStringLiteral("AGK"));

    // The old pair "B|W" must leave the lookups and "B|Trp" must enter them under the same
    // position.
    list.ReplaceSequence(0, QStringLiteral("Trp"));
    EXPECT_FALSE(list.Exists(QStringLiteral("B"), QStringLiteral("W")));
    EXPECT_TRUE(list.Exists(QStringLiteral("B"), QStringLiteral("Trp")));
    EXPECT_EQ(list.SequenceByName(QStringLiteral("B")), QStringLiteral("Trp"));

    // A name that is empty is a name like any other; no name at all is a null text.
    list.Add(QString(), QStringLiteral("K"));
    EXPECT_EQ(list.SequenceByName(QString()), QStringLiteral("K"));

    // Clear must empty the lookups as well, and the next Add starts again at position 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(QStringLiteral("B"), QStringLiteral("Trp")));
    EXPECT_TRUE(list.SequenceByName(QStringLiteral("B")).isNull());
    EXPECT_EQ(list.Add(QStringLiteral("B"), QStringLiteral("Trp")), 0);
    EXPECT_TRUE(list.Exists(QStringLiteral("B"), QStringLiteral("Trp")));
}

// The same pair may be loaded twice; it stays loaded until both are gone, whichever goes first.
TEST(WorkListTest, APairLoadedTwiceStaysUntilBothAreGone)
{
    TmWorkList list;
    list.Add(QStringLiteral("A"), QStringLiteral("AGK"));
    list.Add(QStringLiteral("A"), QStringLiteral("AGK"));
    // One of the two identical pairs goes; the other still counts as loaded.
    list.RemoveAt(1);
    EXPECT_TRUE(list.Exists(QStringLiteral("A"), QStringLiteral("AGK")));
    list.Add(QStringLiteral("A"), QStringLiteral("AGK"));
    // Position 0 now reads "A|GG" while position 1 still holds "A|AGK", so the pair stays found
    // and the name now gives "GG" from position 0.
    list.ReplaceSequence(0, QStringLiteral("GG"));
    EXPECT_TRUE(list.Exists(QStringLiteral("A"), QStringLiteral("AGK")));
    EXPECT_EQ(list.SequenceByName(QStringLiteral("A")), QStringLiteral("GG"));
    list.RemoveAt(1);
    EXPECT_FALSE(list.Exists(QStringLiteral("A"), QStringLiteral("AGK")));
    EXPECT_TRUE(list.Exists(QStringLiteral("A"), QStringLiteral("GG")));
}

TEST(WorkListTest, TheCheckStaysOnItsItemWhenOthersAreRemoved)
{
    // Each case gives the checked position before the removal (-1 for none), the position removed,
    // and the checked position expected afterwards (-1 for none).
    const struct
    {
        const char* Name;
        int Checked;
        int Removed;
        int CheckedAfter;
    } cases[] = {
        { "removed before the checked one", 2, 0, 1 },
        { "removed after the checked one", 1, 2, 1 },
        { "the checked one removed", 1, 1, -1 },
        { "none checked", -1, 0, -1 },
        { "position out of range", 1, 3, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TmWorkList list;
        for (const char* name : { "A", "B", "C" })
            list.Add(QLatin1String(name), QStringLiteral("G"));
        // In the "none checked" case this passes -1.
        list.SetChecked(c.Checked);
        list.RemoveAt(c.Removed);
        EXPECT_EQ(list.CheckedIndex(), c.CheckedAfter);
    }

    TmWorkList list;
    list.Add(QStringLiteral("A"), QStringLiteral("G"));
    list.SetChecked(0);
    // On a one-item list position 1 is out of range; the earlier check on position 0 must survive.
    list.SetChecked(1);
    EXPECT_EQ(list.CheckedIndex(), 0) << "a position out of range changes nothing";
}

// Checking through the view's check box: one item checked at a time, and both rows repainted.
TEST(WorkListModelTest, CheckingAnItemUnchecksTheOthers)
{
    TmWorkListModel model;
    for (const char* name : { "A", "B", "C" })
        model.Append(QLatin1String(name), QStringLiteral("G"));
    // Only column 0 carries a check box.
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(checkedRows(model).isEmpty());

    QList<int> repainted;
    // Records every row that dataChanged reports, so the test sees which rows a check repaints.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            repainted << row;
    });
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(checkedRows(model), QList<int> { 2 });
    // The first setData repaints row 0 only, since nothing was checked before. The second repaints
    // row 0, which loses its check, and row 2, which gains it, giving 0, 0, 2.
    EXPECT_EQ(repainted, (QList<int> { 0, 0, 2 }));

    // Unchecking another item leaves the checked one; unchecking the checked one leaves none.
    model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(checkedRows(model), QList<int> { 2 });
    model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(checkedRows(model).isEmpty());
    // The model writes through to its list: with no row checked, CheckedIndex gives -1.
    EXPECT_EQ(model.List().CheckedIndex(), -1);
    // Column 1 has no check box, so setData there must return false.
    EXPECT_FALSE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole))
        << "no check box in the second column";
}

// A batch reaches the views as one insertion; a change in its middle shows the rows before it happen,
// so no view ever sees a row it was not told of.
TEST(WorkListModelTest, ABatchIsInsertedOnceAndNothingMovesUnderTheViews)
{
    TmWorkListModel model;
    model.Append(QStringLiteral("first"), QStringLiteral("G"));
    QStringList events;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        events << QStringLiteral("inserted %1-%2").arg(first).arg(last);
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        events << QStringLiteral("removed %1-%2").arg(first).arg(last);
    });

    // Between BeginBatch and EndBatch, Append grows the list, but the rows reported to views stay
    // as they were.
    model.BeginBatch();
    for (int i = 0; i < 1000; ++i)
        model.Append(QStringLiteral("P%1").arg(i), QStringLiteral("AG"));
    EXPECT_EQ(model.rowCount(), 1) << "the views see the rows at the end";
    EXPECT_EQ(model.List().Count(), 1001);
    // Row 1 is in the list but not yet shown, so the model gives an invalid QVariant for it.
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());
    // The check goes on a row that is still pending, and it must show on row 1000 once the batch
    // ends.
    model.SetChecked(1000);
    model.EndBatch();
    EXPECT_EQ(events, QStringList { "inserted 1-1000" });
    EXPECT_EQ(model.rowCount(), 1001);
    EXPECT_EQ(checkedRows(model), QList<int> { 1000 });
    EXPECT_EQ(model.data(model.index(1000, 1)).toString(), QStringLiteral("AG"));

    events.clear();
    model.BeginBatch();
    model.Append(QStringLiteral("late"), QStringLiteral("W"));
    // "late" is pending at list position 1001. Before row 0 can be removed, that pending row is
    // announced (inserted 1001-1001). The removal then moves everything up, so "later" again lands
    // at 1001 and is announced at EndBatch.
    model.RemoveAt(0);
    model.Append(QStringLiteral("later"), QStringLiteral("W"));
    model.EndBatch();
    EXPECT_EQ(events, (QStringList { "inserted 1001-1001", "removed 0-0", "inserted 1001-1001" }));
    EXPECT_EQ(model.rowCount(), model.List().Count());
    // With "first" gone, "P0" heads the list.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("P0"));
}
