#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Quillon::Database {

/** @brief Column types by their stored names; the numeric codes are the order below (0 … 29). */
enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet
};

/** @brief One column definition. */
struct TmFieldDef
{
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
};

/** @brief Something that shows a table and must hear of its changes (a grid model). */
class ITableObserver
{
public:
    virtual ~ITableObserver() = default;
    /** @brief The rows or columns changed in a way that needs a full refresh. */
    virtual void TableReset() = 0;
    /** @brief One row's values changed. */
    virtual void RowChanged(int iRow) = 0;
    /** @brief The table is going away; drop every reference to it. */
    virtual void TableDestroyed() { }
};

/**
 * @brief An in-memory table: typed columns defined at run time, rows of values, a current row, a change
 * mark and exact lookup on the key (first) column.
 *
 * Values are null (no value), QString (text columns), double (float columns), int (integer columns) or
 * bool. Text is converted with the period as decimal separator whatever the locale.
 */
class TmMemoryData
{
public:
    explicit TmMemoryData(const QString& sTableName);
    ~TmMemoryData();
    TmMemoryData(const TmMemoryData&) = delete;
    TmMemoryData& operator=(const TmMemoryData&) = delete;

    [[nodiscard]] const QString& TableName() const { return FTableName; }

    /** @brief -1 excluded, 0 unchanged, 1 changed and waiting to be written. */
    [[nodiscard]] int ChangeMark() const { return FChangeMark; }
    /**
     * @return a number that changes whenever the table's rows or values change (never the same for two
     * states of any table), so a reader may keep what it looked up until then.
     */
    [[nodiscard]] std::uint64_t Revision() const { return FRevision; }
    void SetChangeMark(int iMark) { FChangeMark = iMark; }

    [[nodiscard]] const QList<TmFieldDef>& FieldDefs() const { return FFieldDefs; }
    void ClearFieldDefs();
    void AddFieldDef(const TmFieldDef& aDef);

    /** @brief Creates the columns from the definitions. @throws Corvane::Exception for no columns or an unknown type.
     */
    void Open();
    /** @brief Drops the rows and the columns; the definitions stay. */
    void Close();
    [[nodiscard]] bool Active() const { return FActive; }

    [[nodiscard]] int FieldCount() const { return FActive ? static_cast<int>(FFieldDefs.size()) : 0; }
    /** @return the column of that name compared without regard to case, or −1. */
    [[nodiscard]] int FindField(const QString& sName) const;
    /** @throws Corvane::Exception when there is no such column. */
    [[nodiscard]] int FieldIndex(const QString& sName) const;

    [[nodiscard]] int RecordCount() const { return static_cast<int>(FRows.size()); }
    /** @return the current row (0-based), or −1 when the table has no rows. */
    [[nodiscard]] int RecNo() const { return FRows.empty() ? -1 : FRecNo; }
    void SetRecNo(int iRow);
    void First() { FRecNo = 0; }

    [[nodiscard]] const QVariant& Value(int iRow, int iCol) const;
    /** @return the value as the document writes it: text, general-format number, or empty for no value. */
    [[nodiscard]] QString Text(int iRow, int iCol) const;
    [[nodiscard]] double AsFloat(int iRow, int iCol) const;
    [[nodiscard]] QString AsString(int iRow, int iCol) const { return Text(iRow, iCol); }

    /** @brief A field of the current row by column name. @throws Corvane::Exception for an unknown column or no row. */
    [[nodiscard]] const QVariant& FieldByName(const QString& sName) const;

    /**
     * @brief Converts the text to the column's type and stores it; empty text stores no value in a
     * numeric column and an empty text in a text column; text longer than a string column's size is cut.
     * @throws Corvane::EConvertError when the text does not convert.
     */
    void SetText(int iRow, int iCol, const QString& sText);
    void SetValue(int iRow, int iCol, const QVariant& value);

    /** @brief Appends an empty row and makes it current. @return its index. */
    int AppendRow();
    /** @brief Inserts an empty row before iRow and makes it current. */
    int InsertRow(int iRow);
    void DeleteRow(int iRow);
    /** @throws Corvane::Exception when a required column of the row has no value. */
    void CheckRequired(int iRow) const;

    /**
     * @brief Finds the first row whose key (first column) text equals sKey exactly; the current row stays.
     * @return the row, or −1.
     */
    [[nodiscard]] int FindKey(const QString& sKey) const;
    /** @brief Like FindKey, on any column, comparing texts exactly: the first such row. */
    [[nodiscard]] int FindValue(int iCol, const QString& sValue) const;
    /** @return the text of a column (by name) in the row of a key, or nothing when either is missing. */
    [[nodiscard]] std::optional<QString> TextOf(const QString& sKey, const QString& sColumn) const;
    /** @return the number in a column (by name) in the row of a key, or nothing when either is missing. */
    [[nodiscard]] std::optional<double> FloatOf(const QString& sKey, const QString& sColumn) const;

    /**
     * @brief Finds a row whose key (first column) text equals sKey exactly, trying the current row first.
     * A found row becomes current; a failed search leaves the current row alone.
     * @return the row, or −1.
     */
    int Locate(const QString& sKey);
    /** @brief Like Locate, on any column, comparing texts exactly. */
    int LocateField(int iCol, const QString& sValue);

    /** @brief Sorts the rows by the first column, ascending, without regard to case; equal keys keep their order. */
    void SortByFirstColumn();

    void AddObserver(ITableObserver* aObserver);
    void RemoveObserver(ITableObserver* aObserver);
    /** @brief Holds off observer notifications until the matching EnableControls. */
    void DisableControls() { ++FControlsDisabled; }
    void EnableControls();

private:
    /** @return the row of a key and the column of a name, or nothing when either is missing. */
    [[nodiscard]] std::optional<std::pair<int, int>> FindCell(const QString& sKey, const QString& sColumn) const;
    void CheckRow(int iRow) const;
    void CheckCol(int iCol) const;
    void Changed(int iRow);
    void Reset();

    QString FTableName;
    int FChangeMark = 0;
    QList<TmFieldDef> FFieldDefs;
    bool FActive = false;
    std::vector<QList<QVariant>> FRows;
    int FRecNo = 0;
    mutable QHash<QString, int> FKeyIndex; // first row of each key; rebuilt after changes
    mutable bool FKeyIndexValid = false;
    std::uint64_t FRevision = 0;
    QList<ITableObserver*> FObservers;
    int FControlsDisabled = 0;
    bool FResetPending = false;
};

/** @return the stored name of a type code; "UNKNOWN" outside 0 … 29. */
[[nodiscard]] QString FieldTypeName(int iCode);
/** @return the type of a stored name; ftUnknown for a name not in the list. */
[[nodiscard]] TFieldType FieldTypeFromName(const QString& sName);

} // namespace Quillon::Database
