/*
 * Keeps the work list of name and sequence pairs in load order, with side indexes that every
 * mutator updates together. FPairs counts how many items hold each exact pair. FFirstByName maps a
 * name to its earliest position. FChecked holds the single checked position or −1. TmWorkListModel
 * wraps one list and shows only its first FShownRows items, so rows appended during a batch stay
 * invisible until ShowPendingRows announces them in one insertion.
 */
#include "WorkList.h"

namespace Quillon::Database {

int TmWorkList::Add(const QString& name, const QString& seq)
{
    const int position = Count();
    FItems.append(Logic::TmNameSeq(name, seq));
    // The count lets Forget drop a pair only when its last holder goes: adding ("a","x") twice
    // gives 2, and one removal leaves 1, so Exists stays true.
    ++FPairs[std::pair(name, seq)];
    if (!FFirstByName.contains(name))
        FFirstByName.insert(name, position);
    return position;
}

void TmWorkList::Forget(const QString& name, const QString& seq)
{
    const auto pair = FPairs.find(std::pair(name, seq));
    if (pair != FPairs.end() && --pair.value() <= 0)
        FPairs.erase(pair);
}

void TmWorkList::RemoveAt(int position)
{
    if (position < 0 || position >= Count())
        return;
    const Logic::TmNameSeq removed = FItems.takeAt(position);
    Forget(removed.Name, removed.Seq);
    // Every position after the removed one shifts down by one, so each stored first position
    // beyond it is decremented; a first position equal to the removed one is handled below.
    for (auto it = FFirstByName.begin(); it != FFirstByName.end(); ++it)
        if (it.value() > position)
            --it.value();
    if (FFirstByName.value(removed.Name, -1) == position) {
        // The removed item was the first of its name: the next one of that name takes over, if any.
        int next = position;
        // The search starts at the removed position, which now holds the item that followed; no
        // earlier item can share the name, because the removed one was the first of it.
        while (next < Count() && FItems.at(next).Name != removed.Name)
            ++next;
        if (next < Count())
            FFirstByName[removed.Name] = next;
        else
            FFirstByName.remove(removed.Name);
    }
    // Keeps the check on the same item: with the check at 5, removing 2 moves it to 4, and
    // removing 5 itself clears it.
    if (FChecked == position)
        FChecked = -1;
    else if (FChecked > position)
        --FChecked;
}

void TmWorkList::Clear()
{
    FItems.clear();
    FPairs.clear();
    FFirstByName.clear();
    FChecked = -1;
}

void TmWorkList::SetChecked(int position)
{
    if (position >= -1 && position < Count())
        FChecked = position;
}

void TmWorkList::ReplaceSequence(int position, const QString& seq)
{
    if (position < 0 || position >= Count())
        return;
    Logic::TmNameSeq& item = FItems[position];
    if (item.Seq == seq)
        return;
    Forget(item.Name, item.Seq);
    item.Seq = seq;
    ++FPairs[std::pair(item.Name, seq)];
}

bool TmWorkList::Exists(const QString& name, const QString& seq) const
{
    return FPairs.contains(std::pair(name, seq));
}

QString TmWorkList::SequenceByName(const QString& name) const
{
    const auto it = FFirstByName.constFind(name);
    return it == FFirstByName.cend() ? QString() : FItems.at(it.value()).Seq;
}

TmWorkListModel::TmWorkListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TmWorkListModel::ShowPendingRows()
{
    const int count = FList.Count();
    if (count <= FShownRows)
        return;
    // Rows FShownRows to count − 1 are exactly those appended since the last announcement; with 3
    // shown and 7 in the list, rows 3 to 6 are inserted.
    beginInsertRows({}, FShownRows, count - 1);
    FShownRows = count;
    endInsertRows();
}

int TmWorkListModel::Append(const QString& name, const QString& seq)
{
    const int position = FList.Add(name, seq);
    if (!InBatch())
        ShowPendingRows();
    return position;
}

void TmWorkListModel::EndBatch()
{
    if (FBatchDepth > 0 && --FBatchDepth == 0)
        ShowPendingRows();
}

void TmWorkListModel::RemoveAt(int position)
{
    if (position < 0 || position >= FList.Count())
        return;
    // Pending rows are announced first, so the removal is reported against a row count the views
    // already know, and every row is shown afterwards.
    ShowPendingRows();
    beginRemoveRows({}, position, position);
    FList.RemoveAt(position);
    FShownRows = FList.Count();
    endRemoveRows();
}

void TmWorkListModel::Clear()
{
    beginResetModel();
    FList.Clear();
    FShownRows = 0;
    endResetModel();
}

void TmWorkListModel::CheckChanged(int row)
{
    // A row not yet shown gets its check when it is inserted.
    if (row >= 0 && row < FShownRows)
        emit dataChanged(index(row, 0), index(row, 0), { Qt::CheckStateRole });
}

void TmWorkListModel::SetChecked(int position)
{
    const int previous = FList.CheckedIndex();
    FList.SetChecked(position);
    // The list ignores an out-of-range position, so an unchanged index means there is nothing to
    // repaint.
    if (FList.CheckedIndex() == previous)
        return;
    CheckChanged(previous);
    CheckChanged(FList.CheckedIndex());
}

void TmWorkListModel::ReplaceSequence(int position, const QString& seq)
{
    if (position < 0 || position >= FList.Count() || FList.Item(position).Seq == seq)
        return;
    FList.ReplaceSequence(position, seq);
    // Only the sequence column changes; a row still pending shows the new text when it is
    // inserted.
    if (position < FShownRows)
        emit dataChanged(index(position, 1), index(position, 1), { Qt::DisplayRole });
}

int TmWorkListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FShownRows;
}

int TmWorkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TmWorkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FShownRows)
        return {};
    const Logic::TmNameSeq& item = FList.Item(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? item.Name : item.Seq;
    if (role == Qt::CheckStateRole && index.column() == 0)
        return index.row() == FList.CheckedIndex() ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TmWorkListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || index.row() >= FShownRows)
        return false;
    // Checking moves the check to this row. Unchecking matters only for the row that holds the
    // check; otherwise nothing changes, but true is still returned.
    if (value.toInt() == Qt::Checked)
        SetChecked(index.row());
    else if (FList.CheckedIndex() == index.row())
        SetChecked(-1);
    return true;
}

Qt::ItemFlags TmWorkListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant TmWorkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Sequence");
}

} // namespace Quillon::Database
