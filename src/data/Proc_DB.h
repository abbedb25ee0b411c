#pragma once

#include "base/DataCollector.h"
#include "data/MemoryData.h"

#include <QString>
#include <QStringList>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/**
 * @brief The collector of the database-management window: one entry text per column of the table being
 * edited, checked by the column's type and, for the key (first entry), against the table's rows.
 *
 * Besides collecting, it carries out the three edits on the table (add, change, delete a row) and has
 * the database write the changed table at once.
 */
class TmDBManData : public TmDataCollectorBase
{
public:
    /** @brief The section every problem of the entry pad is filed under. */
    static inline const QString InputPanelSection = QStringLiteral("Input Panel");

    TmDBManData() { TmDBManData::Reset(); }

    void Reset() override;
    /** @brief Resets, then takes the mode (0 add, 1 change, 2 delete) and the table; one empty entry per column. */
    void Init(int iMode, Database::TmMemoryData* aTable);
    /**
     * @brief Checks the text by the column's type and keeps it at the index. Text columns must not be
     * empty after trimming; integer, decimal and date columns must parse; other types are not checked.
     * Errors name the column by sName and are filed under "Input Panel".
     */
    void CollectEntry(int iIndex, const QString& sName, Database::TFieldType nFieldType, const QString& sText);
    /**
     * @brief When nothing was filed yet, looks the key (first entry) up exactly and case-sensitively: to
     * add, it must not be in the table; to change or delete, it must. Then the base validation.
     */
    bool Validate(bool showErrorMsg) override;

    /**
     * @brief Inserts a row with every field set from its entry, marks the table changed and writes it.
     * @throws Corvane::Exception when a field does not take its entry or a required one stays without a
     * value (the row is then removed again and nothing is written), or when the file cannot be written
     * (the row stays).
     */
    void AddEntry(Database::TmAEDB& aDB);
    /**
     * @brief Sets every field of the row whose key equals the first entry, marks the table changed and
     * writes it.
     * @throws Corvane::Exception when there is no such row or a field does not take its entry (the row
     * then keeps its old values and nothing is written), or when the file cannot be written.
     */
    void ChangeEntry(Database::TmAEDB& aDB);
    /**
     * @brief Deletes the row whose key equals the first entry, marks the table changed and writes it.
     * @throws Corvane::Exception when there is no such row, or when the file cannot be written.
     */
    void DeleteEntry(Database::TmAEDB& aDB);

    /** @brief The table being edited (not owned). */
    Database::TmMemoryData* FRxMemoryData = nullptr;
    /** @brief 0 add, 1 change, 2 delete. */
    int FDBOperationMode = 0;
    /** @brief One entry text per column, in column order. */
    QStringList EntryCollection;

private:
    [[nodiscard]] Database::TmMemoryData& Table() const;
    [[nodiscard]] int KeyRow() const;
    /** @throws Corvane::Exception "… is not in the database." when the key has no row. */
    [[nodiscard]] int ExistingKeyRow() const;
    void SetFields(int iRow) const;
};

} // namespace Quillon::Logic
