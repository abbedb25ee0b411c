/*
 * Tests the reference database store, which reads its tables from one XML file, completes missing
 * tables from a built-in default document, and writes changed tables back into the file in place.
 * The fixture opens and closes the store through CreateStores and DestroyStores, so many tests
 * write a file first, then open it, and reopening reads back what the last post or close wrote.
 * The change mark is the contract between caller and store: 1 asks PostModifiedTable or closing to
 * write the table, 0 means clean, and -1 marks a table that was not loaded. Expectations are built
 * by cutting table elements out of the default document with the tag helpers rather than retyping
 * them.
 */
#include "Definition.h"
#include "XmlHelper.h"
#include "data/AEDB.h"
#include "data/AEHelper.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Corvane::LmXmlHelper;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

// The seven tables loaded when no extra function is published, in the order they appear when a
// missing file is rebuilt.
const QStringList loadableInOrder
    = { "tblAmino", "tblDigest", "tblElement", "tbl321", "tblDeriv", "tblFrag", "tblOpt" };

// Text of one table element from its open tag through its close tag, both included, since the
// rebuilt file is compared against these pieces joined by CRLF.
QString element(const QString& doc, const QString& table)
{
    return LmXmlHelper::GetTag(TmAEHelper::TableOpenTag(table), TmAEHelper::TableCloseTag(), doc);
}

QString defaultElement(const QString& table)
{
    return element(TmAEDB::DefaultDocument(), table);
}

QByteArray fileText(const QString& path)
{
    return ReadBytes(path);
}

// A reference database file of one hand-written table (the rest is completed from the default).
QByteArray oneTableFile(const QByteArray& table)
{
    return "<Qlon_Database Name=\"Quillon60\">\r\n" + table + "\r\n</Qlon_Database>";
}

// One four-column table aimed at three reading rules. The second row has five fields, the keys
// differ in case, and the last name exceeds its 30-character size.
const QByteArray smallAmino
    = "<Qlon_Table Name=\"tblAmino\">\r\n<Qlon_Schema>\r\n"
      "<Qlon_ColumnDef><Qlon_DefName>Abbrev</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>10</"
      "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "<Qlon_ColumnDef><Qlon_DefName>MW</Qlon_DefName><Qlon_DefType>ftFloat</Qlon_DefType><Qlon_DefSize>0</"
      "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "<Qlon_ColumnDef><Qlon_DefName>Formula</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>30</"
      "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "<Qlon_ColumnDef><Qlon_DefName>Name</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>30</"
      "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "</Qlon_Schema>\r\n"
      "<Qlon_Row><Qlon_Field>Val</Qlon_Field><Qlon_Field>117.1474</Qlon_Field><Qlon_Field>C5H11NO2</"
      "Qlon_Field><Qlon_Field>Valine</Qlon_Field></Qlon_Row>\r\n"
      "<Qlon_Row><Qlon_Field>ala</Qlon_Field><Qlon_Field>1</Qlon_Field><Qlon_Field>X</Qlon_Field><Qlon_Field>five</"
      "Qlon_Field><Qlon_Field>fields</Qlon_Field></Qlon_Row>\r\n"
      "<Qlon_Row><Qlon_Field>Gly</Qlon_Field><Qlon_Field>75.067</Qlon_Field><Qlon_Field>C2H5NO2</"
      "Qlon_Field><Qlon_Field>Glycine</Qlon_Field></Qlon_Row>\r\n"
      "<Qlon_Row><Qlon_Field>ALA</Qlon_Field><Qlon_Field>89.0938</Qlon_Field><Qlon_Field>C3H7NO2</"
      "Qlon_Field><Qlon_Field>Alanine with a name far longer than thirty characters</Qlon_Field></Qlon_Row>\r\n"
      "</Qlon_Table>";

// First column of every row, in the table's current order.
QStringList keys(const TmMemoryData& table)
{
    QStringList result;
    for (int row = 0; row < table.RecordCount(); ++row)
        result << table.Text(row, 0);
    return result;
}

class AEDBTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Tests decide when the store opens, usually after writing a file of their own.
    AEDBTest() { FCreateOnSetUp = false; }
};

} // namespace

TEST_F(AEDBTest, MissingFileIsRebuiltFromTheDefaultWithTheLoadableTablesInOrder)
{
    // No file exists beforehand, so every loadable table must be created.
    CreateStores();
    QString expected;
    for (const QString& table : loadableInOrder)
        expected += QStringLiteral("\r\n") + defaultElement(table) + QStringLiteral("\r\n");
    EXPECT_EQ(fileText(DatabasePath()), expected.toUtf8());
    EXPECT_EQ(FDB->FileWriteCount(), 7) << "the file is written once per inserted table";
    EXPECT_TRUE(FDB->OpenError().isEmpty());

    // Row counts of the default tables, in loadableInOrder's order.
    const int expectedRows[] = { 81, 18, 84, 20, 36, 56, 8 };
    for (int i = 0; i < loadableInOrder.size(); ++i) {
        SCOPED_TRACE(loadableInOrder[i].toStdString());
        const TmMemoryData* table = FDB->TableByName(loadableInOrder[i]);
        EXPECT_EQ(table->RecordCount(), expectedRows[i]);
        EXPECT_EQ(table->ChangeMark(), 0);
    }
    // These three are loaded only when their functions are published, as the ten-table test shows.
    // Here they stay inactive with mark -1.
    for (const char* excluded : { "tblHPLC", "tblpKa", "tblSeqPara" }) {
        SCOPED_TRACE(excluded);
        const TmMemoryData* table = FDB->TableByName(QLatin1String(excluded));
        EXPECT_EQ(table->ChangeMark(), -1);
        EXPECT_FALSE(table->Active());
    }
}

TEST_F(AEDBTest, MissingTablesAreInsertedBeforeTheClosingRootTagInVisitingOrder)
{
    // Only the root element exists, so every table must go inside it, before its closing tag.
    WriteBytes(DatabasePath(), "<Qlon_Database Name=\"Quillon60\">\r\n</Qlon_Database>");
    CreateStores();
    QString expected = QStringLiteral("<Qlon_Database Name=\"Quillon60\">\r\n");
    // The expected order is the reverse of loadableInOrder, unlike the missing-file case.
    for (const char* table : { "tblOpt", "tblFrag", "tblDeriv", "tbl321", "tblElement", "tblDigest", "tblAmino" })
        expected += QStringLiteral("\r\n") + defaultElement(QLatin1String(table)) + QStringLiteral("\r\n");
    expected += QStringLiteral("</Qlon_Database>");
    EXPECT_EQ(fileText(DatabasePath()), expected.toUtf8());
    EXPECT_EQ(FDB->FileWriteCount(), 7);
    EXPECT_EQ(FDB->tblAmino.RecordCount(), 81);
}

TEST_F(AEDBTest, CompleteFileIsReadButNeverWrittenAtStart)
{
    // The default document holds every table, so nothing is missing and the file must keep its
    // exact bytes.
    const QByteArray original = TmAEDB::DefaultDocument().toUtf8();
    WriteBytes(DatabasePath(), original);
    CreateStores();
    EXPECT_EQ(FDB->FileWriteCount(), 0);
    EXPECT_EQ(fileText(DatabasePath()), original);
}

TEST_F(AEDBTest, ReadingSkipsRowsOfTheWrongWidthSortsWithoutCaseAndCutsLongTexts)
{
    WriteBytes(DatabasePath(), oneTableFile(smallAmino));
    CreateStores();
    // The comparison ignores case, so ALA sorts before Gly and Val.
    EXPECT_EQ(keys(FDB->tblAmino), (QStringList { "ALA", "Gly", "Val" }))
        << "five-field row skipped, sorted without case";
    EXPECT_EQ(FDB->tblAmino.Text(0, 3), QStringLiteral("Alanine with a name far longer")) << "cut to 30 characters";
    EXPECT_EQ(FDB->tblAmino.ChangeMark(), 0);
    // After loading, the cursor is on the first row and the table is clean.
    EXPECT_EQ(FDB->tblAmino.RecNo(), 0);
    // The file keeps the user's table as it was.
    EXPECT_TRUE(fileText(DatabasePath()).contains(smallAmino));
}

TEST_F(AEDBTest, ValueThatDoesNotConvertStopsReadingThatTableOnly)
{
    QString opt = defaultElement(QStringLiteral("tblOpt"));
    // The fourth row of the default tblOpt is FontYAxis; break its screen size.
    const QString row = QStringLiteral("<Qlon_Field>FontYAxis</Qlon_Field>\r\n    <Qlon_Field>MS Sans "
                                       "Serif</Qlon_Field>\r\n    <Qlon_Field>8</Qlon_Field>");
    // Guards against a change in the default text: without a match, the replace below would do
    // nothing and the test would prove nothing.
    ASSERT_TRUE(opt.contains(row));
    opt.replace(row,
        QStringLiteral("<Qlon_Field>FontYAxis</Qlon_Field>\r\n    <Qlon_Field>MS Sans Serif</Qlon_Field>\r\n    "
                       "<Qlon_Field>x</Qlon_Field>"));
    WriteBytes(DatabasePath(), oneTableFile(opt.toUtf8()));
    CreateStores();
    // Putting x where an integer belongs stops reading tblOpt at that row. The three rows read
    // before it remain, and the other tables still load.
    EXPECT_EQ(keys(FDB->tblOpt), (QStringList { "FontGraph", "FontOther", "FontXAxis" }))
        << "rows before the bad one stay";
    EXPECT_EQ(FDB->tblFrag.RecordCount(), 56);
}

TEST_F(AEDBTest, BrokenSchemasLeaveTheTableEmptyAndTheOthersLoaded)
{
    struct Case
    {
        const char* Name;
        QString From;
        QString To;
    };
    // ftDouble is not a type the reader knows, and "zero" is not a number. Either fault in the
    // tblDeriv schema leaves that table empty without affecting tblAmino.
    const Case cases[] = {
        { "unknown type", QStringLiteral("<Qlon_DefType>ftFloat</Qlon_DefType>"),
            QStringLiteral("<Qlon_DefType>ftDouble</Qlon_DefType>") },
        { "size not an integer", QStringLiteral("<Qlon_DefSize>0</Qlon_DefSize>"),
            QStringLiteral("<Qlon_DefSize>zero</Qlon_DefSize>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QString deriv = defaultElement(QStringLiteral("tblDeriv"));
        deriv.replace(c.From, c.To);
        WriteBytes(DatabasePath(), oneTableFile(deriv.toUtf8()));
        CreateStores();
        EXPECT_EQ(FDB->tblDeriv.RecordCount(), 0);
        EXPECT_EQ(FDB->tblAmino.RecordCount(), 81);
        // The check comes after the close, so closing must not rewrite a table that failed to
        // load.
        DestroyStores();
        EXPECT_TRUE(fileText(DatabasePath()).contains(deriv.toUtf8())) << "the user's table is never rewritten";
    }
}

TEST_F(AEDBTest, LowerCaseTrueMakesAColumnOptional)
{
    QString deriv = defaultElement(QStringLiteral("tblDeriv"));
    // Empties one required float so that the first load stops early.
    deriv.replace(QStringLiteral("<Qlon_Field>0.984</Qlon_Field>"), QStringLiteral("<Qlon_Field></Qlon_Field>"));
    WriteBytes(DatabasePath(), oneTableFile(deriv.toUtf8()));
    CreateStores();
    EXPECT_LT(FDB->tblDeriv.RecordCount(), 36) << "a required float without a value stops the reading";
    DestroyStores();

    // Only the exact text True marks a column required. Lowercase true makes Difference optional,
    // so the empty value is accepted and all 36 rows load.
    deriv.replace(QStringLiteral("<Qlon_DefName>Difference</Qlon_DefName><Qlon_DefType>ftFloat</"
                                 "Qlon_DefType><Qlon_DefSize>0</Qlon_DefSize><Qlon_DefRequired>True"),
        QStringLiteral("<Qlon_DefName>Difference</Qlon_DefName><Qlon_DefType>ftFloat</Qlon_DefType><Qlon_DefSize>0</"
                       "Qlon_DefSize><Qlon_DefRequired>true"));
    WriteBytes(DatabasePath(), oneTableFile(deriv.toUtf8()));
    CreateStores();
    EXPECT_EQ(FDB->tblDeriv.RecordCount(), 36);
}

TEST_F(AEDBTest, GarbageAndTruncatedFilesLoadWhatTheyCanAndKeepTheirText)
{
    // The explicit size keeps the leading zero byte, at which a plain C-string constructor would
    // stop.
    const QByteArray garbage("\x00\x01garbage <Qlon_Table Name=\"tblAmino\"> no end \xff\xfe", 42);
    WriteBytes(DatabasePath(), garbage);
    CreateStores();
    EXPECT_EQ(FDB->tblAmino.RecordCount(), 81) << "a table that cannot be read comes from the default";
    EXPECT_EQ(FDB->tblElement.RecordCount(), 84);
    EXPECT_FALSE(FDB->LoadReport().isEmpty());
    DestroyStores();
    // The unreadable file is left byte for byte as it was, even after the store closes.
    EXPECT_EQ(fileText(DatabasePath()), garbage);

    const QByteArray defaults = TmAEDB::DefaultDocument().toUtf8();
    // Cut 2000 bytes past the start of the tblElement element, so that table ends partway through
    // its rows.
    const QByteArray truncated = defaults.left(defaults.indexOf("<Qlon_Table Name=\"tblElement\">") + 2000);
    WriteBytes(DatabasePath(), truncated);
    CreateStores();
    EXPECT_GT(FDB->tblElement.RecordCount(), 0) << "the rows before the cut";
    EXPECT_LT(FDB->tblElement.RecordCount(), 84);
    EXPECT_EQ(FDB->tblFrag.RecordCount(), 56);
    // Even with a table incomplete, opening writes nothing.
    EXPECT_EQ(FDB->FileWriteCount(), 0);
    DestroyStores();
    EXPECT_EQ(fileText(DatabasePath()), truncated) << "a cut-off file is not completed on disk";
}

TEST_F(AEDBTest, WritingAChangedTableLeavesEveryOtherByteOfTheFile)
{
    const QString original = TmAEDB::DefaultDocument();
    WriteBytes(DatabasePath(), original.toUtf8());
    CreateStores();
    TmMemoryData& deriv = FDB->tblDeriv;
    // Locate searches the first column and gives -1 when the text is absent, which a later test
    // relies on.
    const int row = deriv.Locate(QStringLiteral("Formyl"));
    ASSERT_GE(row, 0);
    // Characters that XML must escape, used to check both the escaping and that nothing outside
    // tblDeriv moves.
    deriv.SetText(row, 0, QStringLiteral("Formyl <&'' \"x\">"));
    // Mark 1 selects the table for writing, and the post drops it to 0.
    deriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    EXPECT_EQ(deriv.ChangeMark(), 0);

    const QString written = QString::fromUtf8(fileText(DatabasePath()));
    const QString open = TmAEHelper::TableOpenTag(QStringLiteral("tblDeriv"));
    const qsizetype oldStart = original.indexOf(open);
    // +13 moves past the close tag, which in the files above is the 13-character </Qlon_Table>, so
    // oldEnd and newEnd point just after the element.
    const qsizetype oldEnd = original.indexOf(TmAEHelper::TableCloseTag(), oldStart) + 13;
    const qsizetype newStart = written.indexOf(open);
    const qsizetype newEnd = written.indexOf(TmAEHelper::TableCloseTag(), newStart) + 13;
    // Everything before and after the tblDeriv element must be identical to the original text.
    EXPECT_EQ(written.left(newStart), original.left(oldStart));
    EXPECT_EQ(written.mid(newEnd), original.mid(oldEnd));
    // Apostrophes become &apos; and quotes become &quot;, in addition to &lt;, &amp; and &gt;.
    EXPECT_TRUE(
        written.contains(QStringLiteral("<Qlon_Field>Formyl &lt;&amp;&apos;&apos; &quot;x&quot;&gt;</Qlon_Field>")));

    DestroyStores();
    CreateStores();
    EXPECT_GE(FDB->tblDeriv.Locate(QStringLiteral("Formyl <&'' \"x\">")), 0) << "the value reads back unchanged";
    EXPECT_EQ(FDB->tblDeriv.RecordCount(), 36);
}

TEST_F(AEDBTest, EscapedReferenceTextReadsBackAsText)
{
    CreateStores();
    const int row = FDB->tblDeriv.Locate(QStringLiteral("Methyl"));
    // Text that already looks like an entity is escaped again on write (&amp;lt;) and reads back
    // as those four characters, not as <.
    FDB->tblDeriv.SetText(row, 0, QStringLiteral("&lt;"));
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    EXPECT_TRUE(fileText(DatabasePath()).contains("<Qlon_Field>&amp;lt;</Qlon_Field>"));
    DestroyStores();
    CreateStores();
    EXPECT_GE(FDB->tblDeriv.Locate(QStringLiteral("&lt;")), 0);
    EXPECT_EQ(FDB->tblDeriv.Locate(QStringLiteral("<")), -1);
}

TEST_F(AEDBTest, NothingMarkedMeansTheFileIsNotTouched)
{
    CreateStores();
    const QDateTime before = QFileInfo(DatabasePath()).lastModified();
    const int writes = FDB->FileWriteCount();
    // Removing the file makes any write visible, even of an empty file.
    QFile::remove(DatabasePath());
    FDB->PostModifiedTable();
    EXPECT_EQ(FDB->FileWriteCount(), writes);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath())) << "no write at all, not even of an empty file";
    (void)before;
}

TEST_F(AEDBTest, ExcludedTableKeepsItsElementInAnExistingFile)
{
    QString doc = TmAEDB::DefaultDocument();
    // The edited document is the reference: after tblDeriv is written, the file's tblHPLC element
    // must still match it, though tblHPLC was never loaded.
    doc.replace(QStringLiteral("<Qlon_Field>-2.1</Qlon_Field>"), QStringLiteral("<Qlon_Field>-9.9</Qlon_Field>"));
    WriteBytes(DatabasePath(), doc.toUtf8());
    CreateStores();
    EXPECT_EQ(FDB->tblHPLC.RecordCount(), 0);
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    EXPECT_EQ(element(QString::fromUtf8(fileText(DatabasePath())), QStringLiteral("tblHPLC")),
        element(doc, QStringLiteral("tblHPLC")));
}

TEST_F(AEDBTest, PublishingEveryFunctionLoadsAllTenTables)
{
    // A publish callback that answers true for every function adds three more tables, ten in all,
    // each written into the new file. The last three hold 40 rows each.
    TmAEDB db(DatabasePath(), [](Quillon::Logic::TnFuncIndex) { return true; });
    const int expectedRows[] = { 81, 18, 84, 20, 36, 56, 8, 40, 40, 40 };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(db.Tables()[i]->TableName().toStdString());
        EXPECT_EQ(db.Tables()[i]->RecordCount(), expectedRows[i]);
    }
    EXPECT_EQ(db.FileWriteCount(), 10);
}

TEST_F(AEDBTest, AfterLoadingResiduesAreOrderedWithoutRegardToCase)
{
    CreateStores();
    const QStringList amino = keys(FDB->tblAmino);
    // The first and last keys, and p-Glu directly after P, show the case-insensitive order of the
    // default residues.
    EXPECT_EQ(amino.first(), QStringLiteral("A"));
    EXPECT_EQ(amino.last(), QStringLiteral("Y"));
    EXPECT_EQ(amino.indexOf(QStringLiteral("p-Glu")), amino.indexOf(QStringLiteral("P")) + 1);
    EXPECT_LT(amino.indexOf(QStringLiteral("D")), amino.indexOf(QStringLiteral("D-Ala")));
    EXPECT_LT(amino.indexOf(QStringLiteral("D-Tyr")), amino.indexOf(QStringLiteral("E")));
}

TEST_F(AEDBTest, DataToXMLWritesTheExactTableText)
{
    // Built by hand instead of from a file, so DataToXML is checked alone.
    TmMemoryData table(QStringLiteral("tblSmall"));
    table.AddFieldDef({ QStringLiteral("Key"), TFieldType::ftString, 10, true });
    table.AddFieldDef({ QStringLiteral("Value"), TFieldType::ftFloat, 0, false });
    table.AddFieldDef({ QStringLiteral("Size"), TFieldType::ftSmallint, 0, true });
    table.Open();
    // Appended in the order b, A<. The expected text lists A< first because DataToXML sorts the
    // rows, in memory as well.
    for (const auto& [key, value, size] : { std::tuple { "b", "-0.98472", "3" }, std::tuple { "A<", "", "-2" } }) {
        const int row = table.AppendRow();
        table.SetText(row, 0, QLatin1String(key));
        table.SetText(row, 1, QLatin1String(value));
        table.SetText(row, 2, QLatin1String(size));
    }
    table.SetRecNo(1);
    QString xml;
    ASSERT_TRUE(TmAEDB::DataToXML(table, QStringLiteral("tblSmall"), xml));
    // Column definitions are indented two spaces, rows two and fields four, with CRLF throughout.
    // Required is written as True or False, and an empty float as an empty field.
    const QString expected = QStringLiteral(
        "<Qlon_Table Name=\"tblSmall\">\r\n"
        "<Qlon_Schema>\r\n"
        "  "
        "<Qlon_ColumnDef><Qlon_DefName>Key</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>10</"
        "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
        "  "
        "<Qlon_ColumnDef><Qlon_DefName>Value</Qlon_DefName><Qlon_DefType>ftFloat</Qlon_DefType><Qlon_DefSize>0</"
        "Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
        "  "
        "<Qlon_ColumnDef><Qlon_DefName>Size</Qlon_DefName><Qlon_DefType>ftSmallint</Qlon_DefType><Qlon_DefSize>0</"
        "Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
        "</Qlon_Schema>\r\n"
        "  <Qlon_Row>\r\n"
        "    <Qlon_Field>A&lt;</Qlon_Field>\r\n"
        "    <Qlon_Field></Qlon_Field>\r\n"
        "    <Qlon_Field>-2</Qlon_Field>\r\n"
        "  </Qlon_Row>\r\n"
        "  <Qlon_Row>\r\n"
        "    <Qlon_Field>b</Qlon_Field>\r\n"
        "    <Qlon_Field>-0.98472</Qlon_Field>\r\n"
        "    <Qlon_Field>3</Qlon_Field>\r\n"
        "  </Qlon_Row>\r\n"
        "</Qlon_Table>");
    EXPECT_EQ(xml, expected);
    EXPECT_EQ(table.Text(0, 0), QStringLiteral("A<")) << "the rows in memory are sorted too";
}

TEST_F(AEDBTest, DecimalSeparatorOfTheLocaleDoesNotMatter)
{
    {
        // A German locale uses a comma as decimal separator. The store is opened while it is
        // active, and the value read then must still be 75.067.
        const Quillon::Test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        CreateStores();
    }
    ASSERT_GE(FDB->tblAmino.Locate(QStringLiteral("Gly")), 0);
    // Locate moves the current row, which FieldByName then reads.
    EXPECT_DOUBLE_EQ(FDB->tblAmino.FieldByName(QStringLiteral("MW")).toDouble(), 75.067);
}

// Faults the store guards against: a file that cannot be written or vanishes must not cost the user data.
TEST_F(AEDBTest, UnwritableDataFolderGivesAnErrorButLoadsTheDefaults)
{
    // A plain file with a folder's role makes any path beneath it impossible to create.
    const QString blocker = FDir.filePath(QStringLiteral("afile"));
    WriteBytes(blocker, "x");
    // Opening reports an error text, yet the tables still come from the default.
    TmAEDB db(blocker + QStringLiteral("/Quillon.DB"));
    EXPECT_TRUE(db.OpenError().startsWith(QStringLiteral("Cannot create file"))) << db.OpenError().toStdString();
    EXPECT_EQ(db.tblAmino.RecordCount(), 81);

    db.tblDeriv.SetChangeMark(1);
    // Writing then throws as well.
    EXPECT_THROW(db.PostModifiedTable(), Corvane::EFileError);
    EXPECT_EQ(db.tblDeriv.ChangeMark(), 1) << "a change that could not be written is kept for the next write";
}

TEST_F(AEDBTest, FileThatVanishedGetsTheChangedTableBack)
{
    CreateStores();
    // With the file gone, posting writes the changed table into a new file. On reopening, the
    // other tables come from the default again.
    QFile::remove(DatabasePath());
    const int row = FDB->tblDeriv.Locate(QStringLiteral("Methyl"));
    FDB->tblDeriv.SetText(row, 1, QStringLiteral("14.5"));
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    DestroyStores();
    CreateStores();
    ASSERT_GE(FDB->tblDeriv.Locate(QStringLiteral("Methyl")), 0);
    EXPECT_DOUBLE_EQ(FDB->tblDeriv.FieldByName(QStringLiteral("Difference")).toDouble(), 14.5);
    EXPECT_EQ(FDB->tblAmino.RecordCount(), 81);
}

TEST_F(AEDBTest, ChangedTablesAreWrittenWhenTheDatabaseCloses)
{
    CreateStores();
    const int row = FDB->tbl321.Locate(QStringLiteral("Gly"));
    FDB->tbl321.SetText(row, 2, QStringLiteral("Glycocoll"));
    FDB->tbl321.SetChangeMark(1);
    // No explicit post: closing the store writes the marked table.
    DestroyStores();
    EXPECT_TRUE(fileText(DatabasePath()).contains("<Qlon_Field>Glycocoll</Qlon_Field>"));
}
