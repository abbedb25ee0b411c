/*
 * Implements the in-memory table: column definitions, rows of QVariant values kept by storage
 * class, a current row, a lazily rebuilt key index, a revision counter and observer notifications.
 * Text and values enter through SetText/SetValue, go through convert to the column's storage
 * (text, integer, float or boolean) and land in FRows. Every change to a value goes through
 * Changed, and every change to the rows goes through Reset. Both bump the revision and either
 * notify observers or, while controls are disabled, leave one pending TableReset. Open must come
 * first: a closed table reports zero columns, so every column check fails until then.
 */
#include "MemoryData.h"

#include "Definition.h"
#include "StringHelper.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quillon::Database {

using Corvane::EConvertError;
using Corvane::Exception;

namespace {

// One counter for all tables, so a revision number names one state of one table.
std::uint64_t nextRevision()
{
    // The counter starts at 0 and the prefix increment returns the new value, so the first
    // revision handed out is 1.
    static std::atomic<std::uint64_t> counter { 0 };
    return ++counter;
}

// The position of each name equals the TFieldType value of that type, which lets FieldTypeName and
// FieldTypeFromName cast between index and enum; the 30 entries run from ftUnknown to ftDataSet.
const std::array<const char*, 30> typeNames = { "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord",
    "ftBoolean", "ftFloat", "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes",
    "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary",
    "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet" };

enum class Storage { Text, Integer, Float, Boolean };

// Types not listed here, such as the date, memo and blob types, are stored as text.
Storage storageOf(TFieldType type)
{
    using enum TFieldType;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return Storage::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return Storage::Float;
    case ftBoolean:
        return Storage::Boolean;
    default:
        return Storage::Text;
    }
}

// Only these types are cut to their Size in convert; memo types keep any length.
bool isLimitedText(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftWideString;
}

// The C locale reads and writes numbers with a period whatever the user's locale;
// RejectGroupSeparator makes text like "1,000" fail to parse instead of being read as 1000.
QLocale numberLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return c;
}

// A plain decimal ("-12.345") read without a locale: the document holds hundreds of them and the
// locale's reader is slow. Both round to the nearest double; anything else goes to the locale.
std::optional<double> plainDecimal(const QString& sText)
{
    // The buffer has maxLength characters and longer text is refused, so every index written in
    // the loop stays inside it.
    constexpr qsizetype maxLength = 40;
    if (sText.isEmpty() || sText.size() > maxLength)
        return std::nullopt;
    std::array<char, maxLength> ascii {};
    bool digits = false;
    bool point = false;
    // Accepted characters are digits, one period and a minus sign only in first place: "-12.5"
    // passes, while "1e5", "+3" or " 3" return nothing and go to the locale reader.
    for (qsizetype i = 0; i < sText.size(); ++i) {
        const char16_t c = sText[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return std::nullopt;
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    // Texts such as "-", "." or "-." have no digit and are refused.
    if (!digits)
        return std::nullopt;
    double value = 0;
    const char* end = ascii.data() + sText.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    // The whole text must be consumed and in range; otherwise the caller falls back to the locale
    // reader.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

QVariant convert(const TmFieldDef& def, const QString& sText)
{
    const Storage storage = storageOf(def.DataType);
    if (storage == Storage::Text) {
        // The cut applies only when Size is positive. Example: Size 5 and "abcdefg" gives "abcde".
        // With Size 3 and "ab" followed by a surrogate pair, index 2 is the high half, so the cut
        // becomes 2 and gives "ab". Because the text is longer than Size, at(cut) is in range.
        if (isLimitedText(def.DataType) && def.Size > 0 && sText.size() > def.Size) {
            // Never keep half of a character outside the basic plane: the file could not hold it, and the
            // text would change at the next save.
            qsizetype cut = def.Size;
            if (sText.at(cut - 1).isHighSurrogate() && sText.at(cut).isLowSurrogate())
                --cut;
            return sText.left(cut);
        }
        return sText;
    }
    // For numeric columns, surrounding spaces are ignored and blank text stores no value.
    const QString trimmed = sText.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    switch (storage) {
    case Storage::Integer: {
        const qlonglong value = numberLocale().toLongLong(trimmed, &ok);
        // The default range is that of qint32, which covers ftInteger and ftAutoInc. Example:
        // "40000" in an ftSmallint column is above 32767 and throws, and "-1" in an ftWord column
        // throws. The message quotes the untrimmed text.
        qlonglong low = std::numeric_limits<qint32>::min();
        qlonglong high = std::numeric_limits<qint32>::max();
        if (def.DataType == TFieldType::ftSmallint) {
            low = std::numeric_limits<qint16>::min();
            high = std::numeric_limits<qint16>::max();
        } else if (def.DataType == TFieldType::ftWord) {
            low = 0;
            high = std::numeric_limits<quint16>::max();
        } else if (def.DataType == TFieldType::ftLargeint) {
            low = std::numeric_limits<qlonglong>::min();
            high = std::numeric_limits<qlonglong>::max();
        }
        if (!ok || value < low || value > high)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(sText));
        return def.DataType == TFieldType::ftLargeint ? QVariant(value) : QVariant(static_cast<int>(value));
    }
    case Storage::Float: {
        // The fast path handles plain decimals; forms such as "1e5" are left to the locale reader,
        // and infinities from either path are refused.
        if (const auto plain = plainDecimal(trimmed); plain && std::isfinite(*plain))
            return *plain;
        const double value = numberLocale().toDouble(trimmed, &ok);
        if (!ok || !std::isfinite(value))
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(sText));
        return value;
    }
    case Storage::Boolean:
        // The comparison ignores case, so "true" and "TRUE" are accepted, while "1" or "yes"
        // throw.
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(sText));
    case Storage::Text:
        break;
    }
    return sText;
}

} // namespace

QString FieldTypeName(int iCode)
{
    // Codes outside the array give "UNKNOWN" instead of indexing past it.
    if (iCode < 0 || iCode >= static_cast<int>(typeNames.size()))
        return QStringLiteral("UNKNOWN");
    return QLatin1String(typeNames[static_cast<std::size_t>(iCode)]);
}

TFieldType FieldTypeFromName(const QString& sName)
{
    // The match is case-sensitive and exact, so "ftstring" gives ftUnknown.
    for (std::size_t i = 0; i < typeNames.size(); ++i)
        if (sName == QLatin1String(typeNames[i]))
            return static_cast<TFieldType>(i);
    return TFieldType::ftUnknown;
}

TmMemoryData::TmMemoryData(const QString& sTableName)
    : FTableName(sTableName)
    , FRevision(nextRevision())
{
}

TmMemoryData::~TmMemoryData()
{
    // The list is copied because a TableDestroyed handler may call RemoveObserver, which would
    // change FObservers during the loop.
    const QList<ITableObserver*> observers = FObservers;
    for (ITableObserver* observer : observers)
        observer->TableDestroyed();
}

void TmMemoryData::ClearFieldDefs()
{
    // Closing first drops rows that were shaped by the definitions being cleared.
    Close();
    FFieldDefs.clear();
}

void TmMemoryData::AddFieldDef(const TmFieldDef& aDef)
{
    FFieldDefs.append(aDef);
}

void TmMemoryData::Open()
{
    if (FActive)
        return;
    // Checks run before FActive is set, so a failed Open leaves the table closed.
    if (FFieldDefs.isEmpty())
        throw Exception(QStringLiteral("%1: Cannot open a table without columns").arg(FTableName));
    for (const TmFieldDef& def : FFieldDefs)
        if (def.DataType == TFieldType::ftUnknown)
            throw Exception(QStringLiteral("Field '%1' is of an unknown type").arg(def.Name));
    FActive = true;
    FRows.clear();
    FRecNo = 0;
    Reset();
}

void TmMemoryData::Close()
{
    // A table that is already closed and empty returns here without a revision bump or TableReset.
    if (!FActive && FRows.empty())
        return;
    FActive = false;
    FRows.clear();
    FRecNo = 0;
    Reset();
}

int TmMemoryData::FindField(const QString& sName) const
{
    // A closed table finds no column, so FieldIndex throws for any name until Open.
    if (!FActive)
        return -1;
    for (int i = 0; i < FFieldDefs.size(); ++i)
        if (FFieldDefs[i].Name.compare(sName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TmMemoryData::FieldIndex(const QString& sName) const
{
    const int index = FindField(sName);
    if (index < 0)
        throw Exception(QStringLiteral("%1: Field '%2' not found").arg(FTableName, sName));
    return index;
}

void TmMemoryData::CheckRow(int iRow) const
{
    if (iRow < 0 || iRow >= RecordCount())
        throw Exception(QStringLiteral("%1: Row %2 out of range").arg(FTableName).arg(iRow));
}

void TmMemoryData::CheckCol(int iCol) const
{
    if (iCol < 0 || iCol >= FieldCount())
        throw Exception(QStringLiteral("%1: Column %2 out of range").arg(FTableName).arg(iCol));
}

void TmMemoryData::SetRecNo(int iRow)
{
    CheckRow(iRow);
    FRecNo = iRow;
}

const QVariant& TmMemoryData::Value(int iRow, int iCol) const
{
    CheckRow(iRow);
    CheckCol(iCol);
    // The reference points into FRows and no longer holds once a row is inserted or deleted,
    // because std::vector may move its elements.
    return FRows[static_cast<std::size_t>(iRow)][iCol];
}

QString TmMemoryData::Text(int iRow, int iCol) const
{
    const QVariant& value = Value(iRow, iCol);
    // No value and an empty text both give "", so FindKey and FindValue cannot tell them apart.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        return Corvane::LmStringHelper::FloatToStrGeneral(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

double TmMemoryData::AsFloat(int iRow, int iCol) const
{
    return Value(iRow, iCol).toDouble();
}

const QVariant& TmMemoryData::FieldByName(const QString& sName) const
{
    const int col = FieldIndex(sName);
    // The column is checked before the row, and on an empty table CheckRow(0) throws.
    CheckRow(FRecNo);
    return FRows[static_cast<std::size_t>(FRecNo)][col];
}

void TmMemoryData::SetText(int iRow, int iCol, const QString& sText)
{
    CheckRow(iRow);
    CheckCol(iCol);
    // convert runs before the assignment, so text that fails to convert leaves the cell unchanged
    // and notifies no one.
    FRows[static_cast<std::size_t>(iRow)][iCol] = convert(FFieldDefs[iCol], sText);
    Changed(iRow);
}

void TmMemoryData::SetValue(int iRow, int iCol, const QVariant& value)
{
    CheckRow(iRow);
    CheckCol(iCol);
    // A null value stores null even in a text column, where SetText would store an empty text.
    // Other non-string values in non-text columns are written as numbers and converted back, e.g.
    // int 5 becomes "5" and then int 5, while 2.5 in an integer column gives "2.5", which throws.
    if (value.isNull() || storageOf(FFieldDefs[iCol].DataType) == Storage::Text
        || value.typeId() == QMetaType::QString) {
        FRows[static_cast<std::size_t>(iRow)][iCol]
            = value.isNull() ? QVariant() : convert(FFieldDefs[iCol], value.toString());
    } else {
        FRows[static_cast<std::size_t>(iRow)][iCol]
            = convert(FFieldDefs[iCol], Corvane::LmStringHelper::FloatToStrGeneral(value.toDouble()));
    }
    Changed(iRow);
}

int TmMemoryData::AppendRow()
{
    return InsertRow(RecordCount());
}

int TmMemoryData::InsertRow(int iRow)
{
    if (!FActive)
        throw Exception(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(FTableName));
    if (iRow < 0 || iRow > RecordCount())
        throw Exception(QStringLiteral("%1: Row %2 out of range").arg(FTableName).arg(iRow));
    // In the new row, text columns hold an empty QString and other columns hold no value; iRow
    // equal to RecordCount appends.
    QList<QVariant> row(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        if (storageOf(FFieldDefs[i].DataType) == Storage::Text)
            row[i] = QString();
    FRows.insert(FRows.begin() + iRow, std::move(row));
    FRecNo = iRow;
    FKeyIndexValid = false;
    Reset();
    return iRow;
}

void TmMemoryData::DeleteRow(int iRow)
{
    CheckRow(iRow);
    FRows.erase(FRows.begin() + iRow);
    // Example: with 3 rows, current row 2 and row 2 deleted, the current row clamps to 1. Deleting
    // the last row leaves 0, and RecNo then reports -1.
    FRecNo = std::clamp(FRecNo, 0, std::max(0, RecordCount() - 1));
    FKeyIndexValid = false;
    Reset();
}

void TmMemoryData::CheckRequired(int iRow) const
{
    CheckRow(iRow);
    for (int i = 0; i < FieldCount(); ++i)
        if (FFieldDefs[i].Required && FRows[static_cast<std::size_t>(iRow)][i].isNull())
            throw Exception(QStringLiteral("Field '%1' must have a value").arg(FFieldDefs[i].Name));
}

int TmMemoryData::FindKey(const QString& sKey) const
{
    if (sKey.isEmpty() || FieldCount() == 0 || FRows.empty())
        return -1;
    // The index is built from the last row to the first, and QHash::insert replaces, so each key
    // ends up mapped to its first row. Example: keys A, B, A map A to 0. An empty key is never
    // looked up.
    if (!FKeyIndexValid) {
        FKeyIndex.clear();
        for (int row = RecordCount() - 1; row >= 0; --row)
            FKeyIndex.insert(Text(row, 0), row);
        FKeyIndexValid = true;
    }
    const auto it = FKeyIndex.constFind(sKey);
    return it == FKeyIndex.cend() ? -1 : *it;
}

int TmMemoryData::FindValue(int iCol, const QString& sValue) const
{
    if (iCol == 0)
        return FindKey(sValue);
    CheckCol(iCol);
    // Columns other than the key are scanned in order, without the index.
    for (int row = 0; row < RecordCount(); ++row)
        if (Text(row, iCol) == sValue)
            return row;
    return -1;
}

std::optional<std::pair<int, int>> TmMemoryData::FindCell(const QString& sKey, const QString& sColumn) const
{
    const int col = FindField(sColumn);
    // An unknown column skips the key lookup, so the index is not rebuilt for nothing.
    const int row = col < 0 ? -1 : FindKey(sKey);
    if (row < 0)
        return std::nullopt;
    return std::pair { row, col };
}

std::optional<QString> TmMemoryData::TextOf(const QString& sKey, const QString& sColumn) const
{
    const auto cell = FindCell(sKey, sColumn);
    return cell ? std::optional(Text(cell->first, cell->second)) : std::nullopt;
}

std::optional<double> TmMemoryData::FloatOf(const QString& sKey, const QString& sColumn) const
{
    const auto cell = FindCell(sKey, sColumn);
    return cell ? std::optional(AsFloat(cell->first, cell->second)) : std::nullopt;
}

int TmMemoryData::Locate(const QString& sKey)
{
    // Of rows with the same key, the current one is found first.
    if (!sKey.isEmpty() && FRecNo < RecordCount() && FieldCount() > 0 && Text(FRecNo, 0) == sKey)
        return FRecNo;
    const int row = FindKey(sKey);
    if (row >= 0)
        FRecNo = row;
    return row;
}

int TmMemoryData::LocateField(int iCol, const QString& sValue)
{
    // The current-row shortcut covers only columns other than the key; column 0 goes to Locate,
    // which has its own shortcut.
    if (iCol != 0 && iCol < FieldCount() && FRecNo < RecordCount() && Text(FRecNo, iCol) == sValue)
        return FRecNo;
    if (iCol == 0)
        return Locate(sValue);
    const int row = FindValue(iCol, sValue);
    if (row >= 0)
        FRecNo = row;
    return row;
}

void TmMemoryData::SortByFirstColumn()
{
    if (FieldCount() == 0 || FRows.size() < 2)
        return;
    // Every column that is not text compares as a number, including boolean columns, which compare
    // as 0 and 1.
    const bool numeric = storageOf(FFieldDefs[0].DataType) != Storage::Text;
    std::stable_sort(FRows.begin(), FRows.end(), [numeric](const QList<QVariant>& a, const QList<QVariant>& b) {
        if (numeric) {
            // No value sorts first, as an empty text does.
            if (a[0].isNull() || b[0].isNull())
                return a[0].isNull() && !b[0].isNull();
            return a[0].toDouble() < b[0].toDouble();
        }
        return a[0].toString().compare(b[0].toString(), Qt::CaseInsensitive) < 0;
    });
    FKeyIndexValid = false;
    // Rows changed position, so observers get a full reset and not row changes.
    Reset();
}

void TmMemoryData::AddObserver(ITableObserver* aObserver)
{
    // Adding the same observer twice has no effect; the table does not own observers.
    if (!FObservers.contains(aObserver))
        FObservers.append(aObserver);
}

void TmMemoryData::RemoveObserver(ITableObserver* aObserver)
{
    FObservers.removeAll(aObserver);
}

void TmMemoryData::EnableControls()
{
    // Only the outermost EnableControls of nested Disable calls fires, and any number of deferred
    // changes arrive as one TableReset; a call without a matching Disable does nothing.
    if (FControlsDisabled > 0 && --FControlsDisabled == 0 && FResetPending) {
        FResetPending = false;
        for (ITableObserver* observer : FObservers)
            observer->TableReset();
    }
}

void TmMemoryData::Changed(int iRow)
{
    // The changed value may be the key, so the index must be rebuilt at the next FindKey.
    FKeyIndexValid = false;
    FRevision = nextRevision();
    if (FControlsDisabled > 0) {
        FResetPending = true;
        return;
    }
    for (ITableObserver* observer : FObservers)
        observer->RowChanged(iRow);
}

void TmMemoryData::Reset()
{
    // Reset does not touch the key index; callers that move or remove rows invalidate it
    // themselves.
    FRevision = nextRevision();
    if (FControlsDisabled > 0) {
        FResetPending = true;
        return;
    }
    for (ITableObserver* observer : FObservers)
        observer->TableReset();
}

} // namespace Quillon::Database
