/*
 * Adapts a TmMemoryData table to Qt's item-view interface as a flat grid of records by fields, and
 * keeps views current by registering itself as an observer of the bound table. SetTable moves that
 * registration from the old table to the new one inside a model reset. The table then calls back
 * TableReset, RowChanged or TableDestroyed, which become a full reset, a row-wide dataChanged, or
 * dropping the pointer.
 */
#include "TableModel.h"

namespace Quillon::Database {

TmTableModel::TmTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

TmTableModel::~TmTableModel()
{
    // Unregisters so the table never calls back into a destroyed model; after TableDestroyed,
    // FTable is already null and nothing is unregistered.
    if (FTable)
        FTable->RemoveObserver(this);
}

void TmTableModel::SetTable(TmMemoryData* aTable)
{
    beginResetModel();
    if (FTable)
        FTable->RemoveObserver(this);
    FTable = aTable;
    if (FTable)
        FTable->AddObserver(this);
    endResetModel();
}

int TmTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FTable ? 0 : FTable->RecordCount();
}

int TmTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FTable ? 0 : FTable->FieldCount();
}

QVariant TmTableModel::data(const QModelIndex& index, int role) const
{
    if (!FTable || !index.isValid() || index.row() >= FTable->RecordCount() || index.column() >= FTable->FieldCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return FTable->Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const TFieldType type = FTable->FieldDefs()[index.column()].DataType;
        const bool number
            = type == TFieldType::ftFloat || type == TFieldType::ftSmallint || type == TFieldType::ftInteger;
        return QVariant::fromValue(
            Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

QVariant TmTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!FTable || role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < FTable->FieldCount() ? FTable->FieldDefs()[section].Name : QString();
    // Vertical headers number records from 1, so section 0 shows 1.
    return section + 1;
}

void TmTableModel::TableReset()
{
    beginResetModel();
    endResetModel();
}

void TmTableModel::TableDestroyed()
{
    beginResetModel();
    // The table is going away, so the pointer is dropped without RemoveObserver, and the
    // destructor then has nothing to unregister.
    FTable = nullptr;
    endResetModel();
}

void TmTableModel::RowChanged(int iRow)
{
    // Clamps the last column to 0 so a table with no fields still gives a non-negative column.
    if (FTable && iRow >= 0 && iRow < FTable->RecordCount())
        emit dataChanged(index(iRow, 0), index(iRow, std::max(0, FTable->FieldCount() - 1)));
}

} // namespace Quillon::Database
