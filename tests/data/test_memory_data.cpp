/*
 * Exercises the in-memory table TmMemoryData: looking fields up, turning text into column values,
 * searching by key, sorting, refusing to open, and telling observers of changes; it also checks
 * the field type name mapping in TmAEHelper. Each test builds its own table through
 * defineResidueTable, which declares the columns and then opens the table. It fills rows through
 * appendRow, which writes every column as text, so the table's own conversion decides what is
 * stored. Field definitions come before Open, and rows come after it: a table that failed to open
 * also refuses AppendRow.
 */
#include "Definition.h"
#include "data/AEHelper.h"
#include "data/MemoryData.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillon::Database;

namespace {

// Column 0 is a required text key of five UTF-16 units, which is the column that Locate searches
// and SortByFirstColumn orders by. Column 1 is a required float. Column 2 is an optional smallint
// that may stay without a value.
void defineResidueTable(TmMemoryData& table)
{
    table.AddFieldDef({ QStringLiteral("Abbrev"), TFieldType::ftString, 5, true });
    table.AddFieldDef({ QStringLiteral("MW"), TFieldType::ftFloat, 0, true });
    table.AddFieldDef({ QStringLiteral("Size"), TFieldType::ftSmallint, 0, false });
    table.Open();
}

// Sets all three columns from text and returns the new row's index. An omitted size is an empty
// string, which leaves the smallint column without a value.
int appendRow(TmMemoryData& table, const QString& abbrev, const QString& mw, const QString& size = {})
{
    const int row = table.AppendRow();
    table.SetText(row, 0, abbrev);
    table.SetText(row, 1, mw);
    table.SetText(row, 2, size);
    return row;
}

} // namespace

TEST(MemoryDataTest, FieldsByNameIgnoreCaseAndByPosition)
{
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    appendRow(table, QStringLiteral("Gly"), QStringLiteral("75.067"));
    // FindField matches names ignoring case and answers -1 for an unknown name, while FieldIndex
    // throws for the same name.
    EXPECT_EQ(table.FindField(QStringLiteral("ABBREV")), 0);
    EXPECT_EQ(table.FindField(QStringLiteral("mw")), 1);
    EXPECT_EQ(table.FindField(QStringLiteral("Formula")), -1);
    EXPECT_THROW((void)table.FieldIndex(QStringLiteral("Formula")), Corvane::Exception);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("MW")).toDouble(), 75.067);
    EXPECT_EQ(table.Text(0, 0), QStringLiteral("Gly"));
}

TEST(MemoryDataTest, ConversionOfTextToColumnTypes)
{
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    // The float text has blanks around it and still reads as -0.98472, so blanks around a number
    // are accepted.
    const int row = appendRow(table, QStringLiteral("LongName"), QStringLiteral(" -0.98472 "), QStringLiteral("12"));
    EXPECT_EQ(table.Text(row, 0), QStringLiteral("LongN")) << "a text longer than the column is cut to its size";
    // A cut through a character outside the basic plane (two UTF-16 units) drops the whole character; a lone
    // half would be written to the file as a replacement character and the name would change at each save.
    table.SetText(row, 0, QStringLiteral("Abcd\U0001F600x"));
    // "Abcd" is four units and the emoji two, so a cut at five falls inside the emoji and leaves
    // four units. "Abc" plus the emoji is exactly five units and is kept whole.
    EXPECT_EQ(table.Text(row, 0), QStringLiteral("Abcd"));
    table.SetText(row, 0, QStringLiteral("Abc\U0001F600x"));
    EXPECT_EQ(table.Text(row, 0), QStringLiteral("Abc\U0001F600"));
    EXPECT_DOUBLE_EQ(table.AsFloat(row, 1), -0.98472);
    EXPECT_EQ(table.Value(row, 2).toInt(), 12);

    table.SetText(row, 2, QString());
    EXPECT_TRUE(table.Value(row, 2).isNull()) << "empty text leaves a number without a value";
    table.SetText(row, 0, QString());
    EXPECT_FALSE(table.Value(row, 0).isNull()) << "empty text is a value in a text column";
    // The required text column holds an empty string, which counts as a value, and the required
    // float still holds -0.98472, so the check passes.
    EXPECT_NO_THROW(table.CheckRequired(row));

    struct Case
    {
        int Col;
        const char* Text;
    };
    // A comma is refused both as a decimal point and as a thousands separator, and "inf" is
    // refused. 40000 lies above the smallint's upper limit of 32767, and "1.5" and "x" are no
    // integers.
    const Case bad[]
        = { { 1, "x" }, { 1, "1,5" }, { 1, "1,000" }, { 1, "inf" }, { 2, "40000" }, { 2, "1.5" }, { 2, "x" } };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.Text);
        EXPECT_THROW(table.SetText(row, c.Col, QLatin1String(c.Text)), Corvane::EConvertError);
    }
    table.SetText(row, 1, QString());
    EXPECT_THROW(table.CheckRequired(row), Corvane::Exception) << "a required number without a value";
}

TEST(MemoryDataTest, DecimalsReadAsTheCLocaleReadsThem)
{
    // Plain decimals take a quicker reader than other texts: both must give the same double, bit for bit.
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    const int row = appendRow(table, QStringLiteral("Ala"), QStringLiteral("1"));
    const char* texts[] = { "0.1", "57.05", "-0.98472", "15.99491", "128.17228", "1.", ".5", "-.5", "-0", "007.25",
        "9007199254740993", "0.30000000000000004", "123456789012345678901234567890",
        "2.000000000000000111022302462515654", "1e3", "1.5E-2", "-1234567.000001" };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        bool ok = false;
        const double expected = QLocale::c().toDouble(QLatin1String(text), &ok);
        ASSERT_TRUE(ok);
        table.SetText(row, 1, QLatin1String(text));
        // EXPECT_EQ on doubles treats -0.0 and 0.0 as equal, so the next line compares the sign
        // bits to catch "-0" read as plain zero.
        EXPECT_EQ(table.AsFloat(row, 1), expected);
        EXPECT_EQ(std::signbit(table.AsFloat(row, 1)), std::signbit(expected));
    }
    // Texts made only of sign and dot characters, or with a sign or dot in the wrong place, must
    // still be refused by the quicker reader.
    for (const char* text : { "-", ".", "1.2.3", "--1", "1-2" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(table.SetText(row, 1, QLatin1String(text)), Corvane::EConvertError);
    }
}

TEST(MemoryDataTest, LocateIsExactAndCaseSensitiveAndMovesTheCurrentRowOnlyWhenFound)
{
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    appendRow(table, QStringLiteral("Ala"), QStringLiteral("89.0938"));
    appendRow(table, QStringLiteral("Gly"), QStringLiteral("75.067"));
    appendRow(table, QStringLiteral("Gly"), QStringLiteral("1"));
    table.First();

    // Rows 1 and 2 both hold "Gly". Searching from row 0, the first match is row 1, and the
    // current row moves there.
    EXPECT_EQ(table.Locate(QStringLiteral("Gly")), 1) << "the first of equal keys";
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.Locate(QStringLiteral("gly")), -1);
    // Neither a prefix nor an empty key matches.
    EXPECT_EQ(table.Locate(QStringLiteral("Gl")), -1);
    EXPECT_EQ(table.Locate(QString()), -1);
    EXPECT_EQ(table.RecNo(), 1) << "a failed search leaves the current row";

    // With row 2 current, Locate answers 2 and not 1, because the current row is tried before the
    // others.
    table.SetRecNo(2);
    EXPECT_EQ(table.Locate(QStringLiteral("Gly")), 2) << "the current row is tried first";

    // The key index must follow edits of the key column.
    table.SetText(0, 0, QStringLiteral("Sar"));
    EXPECT_EQ(table.Locate(QStringLiteral("Ala")), -1);
    EXPECT_EQ(table.Locate(QStringLiteral("Sar")), 0);
    // Deleting the row also removes its key from the search, so "Sar" is no longer found.
    table.DeleteRow(0);
    EXPECT_EQ(table.Locate(QStringLiteral("Sar")), -1);
}

TEST(MemoryDataTest, SortByFirstColumnIgnoresCaseAndKeepsEqualKeysInOrder)
{
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    appendRow(table, QStringLiteral("b"), QStringLiteral("1"));
    appendRow(table, QStringLiteral("A"), QStringLiteral("2"));
    appendRow(table, QStringLiteral("a"), QStringLiteral("3"));
    appendRow(table, QStringLiteral("C"), QStringLiteral("4"));
    table.SortByFirstColumn();
    QStringList keys;
    for (int row = 0; row < table.RecordCount(); ++row)
        keys << table.Text(row, 0) + table.Text(row, 1);
    // "A" and "a" compare equal when case is ignored, so they stay in the order they were appended
    // (2 before 3); "b" then sorts before "C".
    EXPECT_EQ(keys, (QStringList { "A2", "a3", "b1", "C4" }));
}

TEST(MemoryDataTest, OpenRefusesNoColumnsAndUnknownTypes)
{
    TmMemoryData empty(QStringLiteral("tblEmpty"));
    // A table with no field definitions cannot open, and it stays inactive.
    EXPECT_THROW(empty.Open(), Corvane::Exception);
    EXPECT_FALSE(empty.Active());

    TmMemoryData unknown(QStringLiteral("tblUnknown"));
    // FieldTypeFromName gives a type that Open refuses for a name it does not know.
    unknown.AddFieldDef({ QStringLiteral("X"), FieldTypeFromName(QStringLiteral("ftWhatever")), 0, false });
    EXPECT_THROW(unknown.Open(), Corvane::Exception);
    EXPECT_THROW(unknown.AppendRow(), Corvane::Exception);
}

TEST(MemoryDataTest, FieldTypeNamesMapBothWays)
{
    EXPECT_EQ(TmAEHelper::FieldTypeToString(1), QStringLiteral("ftString"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(2), QStringLiteral("ftSmallint"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(6), QStringLiteral("ftFloat"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(16), QStringLiteral("ftMemo"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(29), QStringLiteral("ftDataSet"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(30), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(TmAEHelper::FieldTypeToString(-1), QStringLiteral("UNKNOWN"));
    // Every code from 0 to 29 maps to a name and back to the same code, while 30 and -1 give
    // "UNKNOWN".
    for (int code = 0; code < 30; ++code)
        EXPECT_EQ(TmAEHelper::StringToFieldType(TmAEHelper::FieldTypeToString(code)), code);
    // A lower-case variant of a known name does not match and gives 0.
    EXPECT_EQ(TmAEHelper::StringToFieldType(QStringLiteral("ftfloat")), 0) << "names are matched exactly";
}

// Counts the two kinds of notification a table sends, so a test can tell a whole-table reset from
// a single row change.
class ObserverCount : public ITableObserver
{
public:
    void TableReset() override { ++Resets; }
    void RowChanged(int) override { ++RowChanges; }
    int Resets = 0;
    int RowChanges = 0;
};

TEST(MemoryDataTest, ObserversHearOfChangesOnceControlsAreEnabledAgain)
{
    TmMemoryData table(QStringLiteral("tblTest"));
    defineResidueTable(table);
    ObserverCount observer;
    table.AddObserver(&observer);
    // While controls are disabled, appends reach no observer. EnableControls then sends a single
    // reset for the whole batch instead of one notice per row.
    table.DisableControls();
    appendRow(table, QStringLiteral("Gly"), QStringLiteral("75.067"));
    appendRow(table, QStringLiteral("Ala"), QStringLiteral("89.0938"));
    EXPECT_EQ(observer.Resets + observer.RowChanges, 0);
    table.EnableControls();
    EXPECT_EQ(observer.Resets, 1);
    // With controls enabled again, a single cell edit gives exactly one row notice.
    table.SetText(0, 1, QStringLiteral("1"));
    EXPECT_EQ(observer.RowChanges, 1);
    // The observer is declared after the table and is destroyed first. Removing it ensures the
    // table no longer calls it.
    table.RemoveObserver(&observer);
}
