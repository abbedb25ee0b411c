/*
 * Tests TmDBManData, which gathers one typed entry per column of a database table, checks them,
 * and then adds, changes or deletes a row and writes the database file. The calls go in this
 * order: Init with a mode and a table, CollectEntry for each column, Validate, and then AddEntry,
 * ChangeEntry or DeleteEntry on the database FDB of the DataFolderFixture. CollectEntry checks
 * each entry against its column type as it is collected. Validate looks the key up only when those
 * checks pass, and errors are kept per section. Writes() counts file writes since SetUp, so a test
 * can prove that a refused edit never touched the file.
 */
#include "Definition.h"
#include "data/AEHelper.h"
#include "data/Proc_DB.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <QLocale>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Quillon::Logic::TmDBManData;

namespace {

enum Mode { Add = 0, Change = 1, Delete = 2 };

class ProcDBTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // The write count is taken after the fixture has built the database file, so those
        // start-up writes are not counted.
        FWritesAtStart = FDB->FileWriteCount();
    }

    // Writes of the database file since the test began (building the file at start-up aside).
    int Writes() const { return FDB->FileWriteCount() - FWritesAtStart; }

    // Collects one entry per column as the window does: the column's name and type with the typed text.
    void Collect(Mode mode, TmMemoryData& table, const QStringList& texts)
    {
        // Init also clears the previous errors: collecting the same bad entry twice still shows it
        // only once.
        FData.Init(mode, &table);
        // texts.value(i) yields an empty string for a column past the end of the list, so a short
        // list collects empty entries.
        for (int i = 0; i < table.FieldCount(); ++i)
            FData.CollectEntry(i, table.FieldDefs()[i].Name, table.FieldDefs()[i].DataType, texts.value(i));
    }

    // Only the errors of the input panel section, which Validate(true) shows under "Section: Input
    // Panel".
    QStringList Errors() const { return FData.ValidationErrorList.Errors(TmDBManData::InputPanelSection); }

    // The table as the database file now holds it.
    std::unique_ptr<TmMemoryData> FileTable(const QString& name) const
    {
        // Reads the file again into a fresh table, so a check sees what was written and not the
        // table held in memory.
        auto table = std::make_unique<TmMemoryData>(name);
        TmAEHelper::XMLToData(QString::fromUtf8(Quillon::Test::ReadBytes(DatabasePath())), name, *table);
        return table;
    }

    // When the key is not found, row is -1 and the loop adds nothing, so an empty list means the
    // row is absent.
    static QStringList RowTexts(TmMemoryData& table, const QString& key)
    {
        const int row = table.Locate(key);
        QStringList texts;
        for (int col = 0; row >= 0 && col < table.FieldCount(); ++col)
            texts << table.Text(row, col);
        return texts;
    }

    TmDBManData FData;
    int FWritesAtStart = 0;
};

} // namespace

TEST(DBManDataTest, EntriesAreCheckedByTheirColumnType)
{
    struct Case
    {
        TFieldType Type;
        QString Text;
        QString Error; // empty: accepted
    };
    using enum TFieldType;
    // Text types refuse blank or whitespace-only entries. Integer types refuse "1.5" and empty
    // entries, numeric types refuse empty entries and "1,5", and date types refuse text that is no
    // date. The last three rows show types that are not checked at all.
    const Case cases[] = {
        { ftString, "  ", "Col: Entry is empty." },
        { ftMemo, "", "Col: Entry is empty." },
        { ftFmtMemo, "\t", "Col: Entry is empty." },
        { ftWideString, " ", "Col: Entry is empty." },
        { ftString, "x", "" },
        { ftSmallint, "1.5", "Col: \"1.5\" Is Not Integer." },
        { ftInteger, "", "Col: \"\" Is Not Integer." },
        { ftLargeint, "-12", "" },
        { ftFloat, "", "Col: Entry  is not numeric." },
        { ftCurrency, "1,5", "Col: Entry 1,5 is not numeric." },
        { ftFloat, "-0.5", "" },
        { ftDate, "tomorrow", "Col: \"tomorrow\" Is Not DateTime." },
        { ftDateTime, "2024-01-31T10:00:00", "" },
        // Types without a check: whatever they hold is left to the table.
        { ftBoolean, "", "" },
        { ftWord, "abc", "" },
        { ftUnknown, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldTypeName(static_cast<int>(c.Type)).toStdString() + " '" + c.Text.toStdString() + "'");
        TmDBManData data;
        // No table is given: the type check needs only the column name, type and text.
        data.Init(Add, nullptr);
        data.CollectEntry(0, QStringLiteral("Col"), c.Type, c.Text);
        EXPECT_EQ(data.ValidationErrorList.Errors(TmDBManData::InputPanelSection),
            c.Error.isEmpty() ? QStringList() : QStringList { c.Error });
        // An accepted entry opens no error section at all, and a refused one opens exactly one.
        EXPECT_EQ(data.ValidationErrorList.Sections().size(), c.Error.isEmpty() ? 0 : 1);
    }
}

TEST_F(ProcDBTest, AddingAnElementWhoseSymbolExistsIsRefused)
{
    TmMemoryData& elements = FDB->tblElement;
    const int count = elements.RecordCount();
    // "C" is a symbol the built database already holds, so adding it is refused.
    Collect(Add, elements, { "C", "12.011", "[C12]12.0000:100%;", "Carbon" });
    EXPECT_FALSE(FData.Validate(true));
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    // The box text is the section header line, one line per error, and then an empty line, each
    // ended by CR LF.
    EXPECT_EQ(
        (*FBoxes)->Boxes[0].Text, QStringLiteral("Section: Input Panel\r\nC is already in the database.\r\n\r\n"));
    EXPECT_EQ(elements.RecordCount(), count);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(ProcDBTest, KeysAreLookedUpExactlyAndCaseSensitively)
{
    struct Case
    {
        Mode Op;
        QString Key;
        QString Error;
    };
    // Keys are matched exactly and with case. "aLa", "ala" and "Ala " with its trailing blank are
    // not found, and the blank shows as a double blank in the message. "ALA" counts as a new key,
    // while "D-Ala" already exists.
    const Case cases[] = {
        { Change, "aLa", "aLa is not in the database." },
        { Delete, "ala", "ala is not in the database." },
        { Change, "Ala ", "Ala  is not in the database." },
        { Change, "Ala", "" },
        { Add, "ALA", "" }, // another case is another key
        { Add, "D-Ala", "D-Ala is already in the database." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key.toStdString());
        Collect(c.Op, FDB->tblAmino, { c.Key, "89.0938", "C3H7NO2", "Alanine" });
        EXPECT_EQ(FData.Validate(false), c.Error.isEmpty());
        EXPECT_EQ(Errors(), c.Error.isEmpty() ? QStringList() : QStringList { c.Error });
    }
    // Validate(false) reports its errors only through the error list and shows no box.
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty()) << "Validate(false) shows nothing";
}

TEST_F(ProcDBTest, BadEntriesAreReportedBeforeTheKeyAndNothingChanges)
{
    TmMemoryData& amino = FDB->tblAmino;
    const int count = amino.RecordCount();

    // An empty mass of a new residue: the decimal check refuses it.
    Collect(Add, amino, { "Xaa", "", "C3H7NO2", "Unknown" });
    EXPECT_FALSE(FData.Validate(false));
    EXPECT_EQ(Errors(), QStringList { "MW: Entry  is not numeric." });

    // The key is looked up only when the entries are valid.
    Collect(Add, amino, { "Gly", "", "C2H5NO2", "Glycine" });
    // The type error is already recorded after collecting, before Validate runs.
    EXPECT_EQ(Errors(), QStringList { "MW: Entry  is not numeric." });
    // "Gly" exists, so a key lookup would add an "already in the database" error. The single error
    // shows the lookup was skipped because MW failed.
    EXPECT_FALSE(FData.Validate(false));
    EXPECT_EQ(Errors(), QStringList { "MW: Entry  is not numeric." });

    // Deleting checks every column, not only the key.
    Collect(Delete, amino, { "Gly", "abc", "C2H5NO2", " " });
    EXPECT_FALSE(FData.Validate(false));
    // Errors are listed in column order, and a delete still checks the columns after the key.
    EXPECT_EQ(Errors(), (QStringList { "MW: Entry abc is not numeric.", "Name: Entry is empty." }));

    EXPECT_EQ(amino.RecordCount(), count);
    EXPECT_GE(amino.Locate("Gly"), 0);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(ProcDBTest, AddChangeAndDeleteWriteTheFileAtOnce)
{
    TmMemoryData& elements = FDB->tblElement;
    const int count = elements.RecordCount();

    Collect(Add, elements, { "Xq", "300.5", "[Xq300]300.5:100%;", "Quillonium" });
    ASSERT_TRUE(FData.Validate(false));
    // Each edit writes the file at once and leaves ChangeMark at 0, so nothing is left unsaved.
    // Three edits make exactly three writes.
    FData.AddEntry(*FDB);
    EXPECT_EQ(elements.RecordCount(), count + 1);
    EXPECT_EQ(elements.ChangeMark(), 0);
    EXPECT_EQ(
        RowTexts(*FileTable("tblElement"), "Xq"), (QStringList { "Xq", "300.5", "[Xq300]300.5:100%;", "Quillonium" }));

    Collect(Change, elements, { "Xq", "301.25", "[Xq301]301.25:100%;", "Quillonium II" });
    ASSERT_TRUE(FData.Validate(false));
    FData.ChangeEntry(*FDB);
    EXPECT_EQ(elements.RecordCount(), count + 1);
    EXPECT_EQ(RowTexts(*FileTable("tblElement"), "Xq"),
        (QStringList { "Xq", "301.25", "[Xq301]301.25:100%;", "Quillonium II" }));

    Collect(Delete, elements, { "Xq", "301.25", "[Xq301]301.25:100%;", "Quillonium II" });
    ASSERT_TRUE(FData.Validate(false));
    FData.DeleteEntry(*FDB);
    EXPECT_EQ(elements.RecordCount(), count);
    auto written = FileTable("tblElement");
    EXPECT_LT(written->Locate("Xq"), 0);
    EXPECT_EQ(written->RecordCount(), count);
    EXPECT_EQ(Writes(), 3);
}

TEST_F(ProcDBTest, AFieldThatRefusesItsEntryLeavesNoHalfRow)
{
    // Entries the collector lets through but the table does not take: a 32-bit integer in a 16-bit
    // column, and an empty required column of a type the collector does not check.
    TmMemoryData flags(QStringLiteral("tblFlags"));
    flags.AddFieldDef({ QStringLiteral("Key"), TFieldType::ftString, 10, true });
    flags.AddFieldDef({ QStringLiteral("Flag"), TFieldType::ftBoolean, 0, true });
    flags.Open();
    flags.AppendRow();
    flags.SetText(0, 0, QStringLiteral("k1"));
    flags.SetText(0, 1, QStringLiteral("True"));

    TmMemoryData& options = FDB->tblOpt;
    struct Case
    {
        const char* Name;
        TmMemoryData* Table;
        Mode Op;
        QStringList Entries;
        QString Message;
    };
    // In the tblOpt rows the third entry goes into a 16-bit column, and 70000 does not fit there.
    // The flags table is local and not part of FDB, yet AddEntry and ChangeEntry work on the table
    // given to Init.
    const Case cases[] = {
        { "add, smallint overflow", &options, Add, { "NewPara", "Arial", "70000", "Arial", "8" },
            "'70000' is not a valid integer value" },
        { "change, smallint overflow", &options, Change, { "FontGraph", "Courier", "70000", "Courier", "8" },
            "'70000' is not a valid integer value" },
        { "add, required boolean empty", &flags, Add, { "k2", "" }, "Field 'Flag' must have a value" },
        { "change, boolean not converting", &flags, Change, { "k1", "maybe" }, "'maybe' is not a valid boolean value" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmMemoryData& table = *c.Table;
        const int count = table.RecordCount();
        const QStringList before = RowTexts(table, c.Entries[0]);
        Collect(c.Op, table, c.Entries);
        // The collector lets these entries through, so the failure has to come from the table
        // while the row is being written.
        ASSERT_TRUE(FData.Validate(false)) << Errors().join(u'|').toStdString();
        try {
            if (c.Op == Add)
                FData.AddEntry(*FDB);
            else
                FData.ChangeEntry(*FDB);
            ADD_FAILURE() << "no error";
        } catch (const Corvane::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // The table is rolled back: the row count is unchanged, a changed row keeps its old texts,
        // and ChangeMark 0 leaves nothing pending to save.
        EXPECT_EQ(table.RecordCount(), count);
        EXPECT_EQ(RowTexts(table, c.Entries[0]), before) << "an added row is gone, a changed row keeps its values";
        EXPECT_EQ(table.ChangeMark(), 0);
    }
    EXPECT_EQ(Writes(), 0);
}

TEST_F(ProcDBTest, AFailedWriteKeepsTheChangeInMemoryForTheNextWrite)
{
    // A folder where the file should be: no write can succeed.
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    ASSERT_TRUE(QDir().mkdir(DatabasePath()));
    TmMemoryData& deriv = FDB->tblDeriv;
    Collect(Add, deriv, { "Quillonylation", "123.45" });
    ASSERT_TRUE(FData.Validate(false));
    // The write throws, but the new row stays in memory and ChangeMark stays at 1, so a later
    // write still includes it.
    EXPECT_THROW(FData.AddEntry(*FDB), Corvane::Exception);
    EXPECT_GE(deriv.Locate("Quillonylation"), 0);
    EXPECT_EQ(deriv.ChangeMark(), 1);
}

TEST_F(ProcDBTest, ATableThatIsNotOpenIsAClearError)
{
    TmMemoryData closed(QStringLiteral("tblBroken"));
    // A table that was never opened has no columns, so no entries are collected and Validate
    // passes. The error must then come from AddEntry and name the table.
    Collect(Add, closed, {});
    EXPECT_TRUE(FData.Validate(false));
    try {
        FData.AddEntry(*FDB);
        ADD_FAILURE() << "no error";
    } catch (const Corvane::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("tblBroken: The table is not open."));
    }
}

// A user whose numbers use a decimal comma types them so; the table and its file keep the number.
TEST_F(ProcDBTest, DecimalsTypedInACommaLocaleAreStoredAsNumbers)
{
    bool valid = false;
    {
        // The locale is changed only for this block. AddEntry runs inside the block, so the value
        // is stored while the comma locale is active.
        const Quillon::Test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        Collect(Add, FDB->tblDeriv, { "Glycation", "162,0528" });
        valid = FData.Validate(false);
        if (valid)
            FData.AddEntry(*FDB);
    }
    ASSERT_TRUE(valid) << Errors().join(u' ').toStdString();
    // The file holds the number with a decimal point, whatever locale it was typed in.
    EXPECT_EQ(RowTexts(*FileTable("tblDeriv"), "Glycation"), (QStringList { "Glycation", "162.0528" }));
}
