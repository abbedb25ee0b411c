#pragma once

#include "MemoryData.h"

#include <QAbstractTableModel>

namespace Quillon::Database {

/**
 * @brief Shows an in-memory table in a grid: one row per record, one column per field, the field names
 * as headers. Read-only; it follows the table's changes (the table's data-source link).
 */
class TmTableModel : public QAbstractTableModel, private ITableObserver
{
    Q_OBJECT

public:
    explicit TmTableModel(QObject* parent = nullptr);
    ~TmTableModel() override;

    /** @brief Binds the model to a table (null: none). */
    void SetTable(TmMemoryData* aTable);
    [[nodiscard]] TmMemoryData* Table() const { return FTable; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void TableReset() override;
    void RowChanged(int iRow) override;
    void TableDestroyed() override;

    TmMemoryData* FTable = nullptr;
};

} // namespace Quillon::Database
