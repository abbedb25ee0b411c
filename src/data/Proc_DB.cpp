/*
 * Gathers one input-panel entry per column of a chosen TmMemoryData, validates the entries by
 * column type and by whether the key (first entry) is in the table, then adds, changes or deletes
 * that row and asks TmAEDB to post the modified table. Init must run with the table before
 * CollectEntry, and Validate before the edit methods. Mode 0 means the key must be new, and any
 * other mode means it must exist. AddEntry and ChangeEntry undo their own row edits when storing
 * or the required check throws, then rethrow. Each successful edit sets change mark 1.
 */
#include "Proc_DB.h"

#include "StringHelper.h"

#include "Definition.h"
#include "data/AEDB.h"

#include <QList>
#include <QVariant>

#include <algorithm>

namespace Quillon::Logic {

using Database::TFieldType;

void TmDBManData::Reset()
{
    EntryCollection.clear();
    TmDataCollectorBase::Reset();
}

void TmDBManData::Init(int iMode, Database::TmMemoryData* aTable)
{
    // Resetting first drops the entries and errors of a previous collection.
    Reset();
    FDBOperationMode = iMode;
    FRxMemoryData = aTable;
    // A null or closed table gives no entries; Table() later rejects that.
    const int columns = aTable ? aTable->FieldCount() : 0;
    for (int i = 0; i < columns; ++i)
        EntryCollection.append(QString());
}

// Type problems go to ValidationErrorList and the text is stored anyway; integer and date entries
// are only checked and kept as typed.
void TmDBManData::CollectEntry(int iIndex, const QString& sName, TFieldType nFieldType, const QString& sText)
{
    using enum TFieldType;
    switch (nFieldType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideString:
        if (sText.trimmed().isEmpty())
            ValidationErrorList.AddValidationError(InputPanelSection, sName + QStringLiteral(": Entry is empty."));
        break;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
        (void)TryParseInteger(InputPanelSection, sName, sText);
        break;
    case ftFloat:
    case ftCurrency: {
        bool valid = false;
        const double value = TryParseDouble(InputPanelSection, sName, sText, valid);
        // The entry is typed in the user's number format; the table keeps the number itself.
        if (valid && iIndex >= 0 && iIndex < EntryCollection.size()) {
            EntryCollection[iIndex] = Corvane::LmStringHelper::FloatToStrGeneral(value);
            return;
        }
        break;
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
        (void)TryParseDateTime(InputPanelSection, sName, sText);
        break;
    default:
        break;
    }
    // An index outside the entries is dropped without an error.
    if (iIndex >= 0 && iIndex < EntryCollection.size())
        EntryCollection[iIndex] = sText;
}

bool TmDBManData::Validate(bool showErrorMsg)
{
    // The key check runs only when no earlier error was found; KeyRow moves the table's current
    // row to a found key.
    if (ValidationErrorList.IsEmpty() && FRxMemoryData && !EntryCollection.isEmpty()) {
        const QString& key = EntryCollection.first();
        const bool found = KeyRow() >= 0;
        if (FDBOperationMode == 0 && found)
            ValidationErrorList.AddValidationError(
                InputPanelSection, key + QStringLiteral(" is already in the database."));
        else if (FDBOperationMode != 0 && !found)
            ValidationErrorList.AddValidationError(InputPanelSection, key + QStringLiteral(" is not in the database."));
    }
    return TmDataCollectorBase::Validate(showErrorMsg);
}

Database::TmMemoryData& TmDBManData::Table() const
{
    if (!FRxMemoryData)
        throw Corvane::Exception(QStringLiteral("No table is chosen."));
    if (FRxMemoryData->FieldCount() == 0)
        throw Corvane::Exception(QStringLiteral("%1: The table is not open.").arg(FRxMemoryData->TableName()));
    // The entry count must equal the column count, so columns added or removed after Init are
    // caught here.
    if (EntryCollection.size() != FRxMemoryData->FieldCount())
        throw Corvane::Exception(
            QStringLiteral("%1: The entries do not match the table's columns.").arg(FRxMemoryData->TableName()));
    return *FRxMemoryData;
}

int TmDBManData::KeyRow() const
{
    // Locate is not const, but the table is reached through a pointer, so this const method still
    // moves the current row.
    return EntryCollection.isEmpty() ? -1 : FRxMemoryData->Locate(EntryCollection.first());
}

int TmDBManData::ExistingKeyRow() const
{
    const int row = KeyRow();
    if (row < 0)
        throw Corvane::Exception(EntryCollection.value(0) + QStringLiteral(" is not in the database."));
    return row;
}

void TmDBManData::SetFields(int iRow) const
{
    for (int col = 0; col < EntryCollection.size(); ++col)
        FRxMemoryData->SetText(iRow, col, EntryCollection[col]);
    FRxMemoryData->CheckRequired(iRow);
}

void TmDBManData::AddEntry(Database::TmAEDB& aDB)
{
    Database::TmMemoryData& table = Table();
    // The new row goes before the current row, and on an empty table RecNo is -1, so it goes to
    // row 0. Example: with 3 rows and current row 1, the entry becomes row 1.
    const int row = table.InsertRow(std::max(0, table.RecNo()));
    try {
        SetFields(row);
    } catch (...) {
        // The row was never posted: it must not stay behind half filled.
        table.DeleteRow(row);
        throw;
    }
    // Mark 1 flags the table as changed and waiting to be written, before it is posted.
    table.SetChangeMark(1);
    aDB.PostModifiedTable();
}

void TmDBManData::ChangeEntry(Database::TmAEDB& aDB)
{
    Database::TmMemoryData& table = Table();
    const int row = ExistingKeyRow();
    // The row as the file holds it: no value, or the field's text.
    QList<QVariant> before;
    for (int col = 0; col < table.FieldCount(); ++col)
        before.append(table.Value(row, col).isNull() ? QVariant() : QVariant(table.Text(row, col)));
    try {
        SetFields(row);
    } catch (...) {
        // Cancel the edit: the row keeps what it held.
        for (int col = 0; col < before.size(); ++col) {
            try {
                // Each column is restored on its own, and a failure there is swallowed so the
                // rethrow below carries the first error.
                table.SetValue(row, col, before[col]);
            } catch (const Corvane::Exception&) {
                // A value the table gave out always converts back; never hide the first error.
            }
        }
        throw;
    }
    table.SetChangeMark(1);
    aDB.PostModifiedTable();
}

void TmDBManData::DeleteEntry(Database::TmAEDB& aDB)
{
    Database::TmMemoryData& table = Table();
    const int row = ExistingKeyRow();
    // The row of the key is removed; DeleteRow keeps the current row within range.
    table.DeleteRow(row);
    table.SetChangeMark(1);
    aDB.PostModifiedTable();
}

} // namespace Quillon::Logic
