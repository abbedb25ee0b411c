/*
 * Tests the built-in default document and the database read from it. A database opened once per
 * suite in a temporary folder is shared by every test. The first test checks the raw text: ASCII
 * only, CR LF line ends, and the order of the tables. The other tests read fields back through
 * TmAEDB's tables and check them against the element table: fragment add-ons are checked against
 * formula weights, and isotope lists against abundances and average weights.
 */
#include "XmlHelper.h"
#include "data/AEDB.h"
#include "data/AEHelper.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillon::Database;

namespace {

// The default document loaded with every function published, so all ten tables are read.
class DefaultDocumentTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so all tests read the same loaded database; the lambda
    // answers true for every function index.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = new TmAEDB(dir->filePath(QStringLiteral("Quillon.DB")), [](Quillon::Logic::TnFuncIndex) { return true; });
    }
    static void TearDownTestSuite()
    {
        // The database is deleted first, while the temporary folder that holds its file still
        // exists.
        delete db;
        delete dir;
    }

    // Looks up a row by key and returns one column's text by name.
    static QString Field(TmMemoryData& table, const QString& key, const QString& column)
    {
        const int row = table.Locate(key);
        // A key that is not found comes back as the text <missing>. The EXPECT_EQ in the caller
        // then fails and shows that text, and no negative row is ever indexed.
        if (row < 0)
            return QStringLiteral("<missing>");
        return table.Text(row, table.FieldIndex(column));
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline TmAEDB* db = nullptr;
};

// Average formula weight from the element table, for formulas like "C5H9O2".
double formulaWeight(TmMemoryData& elements, const QString& formula)
{
    // Each match is one element symbol (a capital with an optional lower-case letter) with an
    // optional count. For "C5H9O2" the weight is 5·C + 9·H + 2·O, using column 1 of the element
    // table.
    static const QRegularExpression token(QStringLiteral("([A-Z][a-z]?)(\\d*)"));
    double weight = 0;
    for (const auto& m : token.globalMatch(formula)) {
        const int row = elements.Locate(m.captured(1));
        EXPECT_GE(row, 0) << m.captured(1).toStdString();
        // An element with no digits counts once, as the N in "C12H23N".
        const int count = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        weight += count * elements.AsFloat(row, 1);
    }
    return weight;
}

} // namespace

TEST_F(DefaultDocumentTest, IsCrLfAsciiWithTheTablesInDocumentOrder)
{
    const QByteArray bytes = TmAEDB::DefaultDocument().toUtf8();
    ASSERT_FALSE(bytes.isEmpty());
    for (const char c : bytes)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 128) << "ASCII only";
    // If the counts are equal, no bare LF appears without a CR before it.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE(bytes.startsWith("<Qlon_Database Name=\"Quillon60\">\r\n\r\n<Qlon_Table Name=\"tbl321\">\r\n  "
                                 "<Qlon_Schema>\r\n    <Qlon_ColumnDef>"));
    EXPECT_TRUE(bytes.endsWith("</Qlon_Table>\r\n\r\n</Qlon_Database>\r\n"));

    // Each table's opening tag must come after the previous one. Starting at -1 also catches a
    // missing first table, because indexOf then gives -1 and -1 > -1 fails.
    qsizetype last = -1;
    for (const char* table : { "tbl321", "tblAmino", "tblDeriv", "tblDigest", "tblElement", "tblFrag", "tblHPLC",
             "tblSeqPara", "tblOpt", "tblpKa" }) {
        const qsizetype at = bytes.indexOf(QByteArray("<Qlon_Table Name=\"") + table + "\">");
        EXPECT_GT(at, last) << table;
        last = at;
    }
    EXPECT_TRUE(bytes.contains("Adpoc")) << "the apostrophes stand unescaped";
    EXPECT_TRUE(bytes.contains("1-(1'-Adamantyl)-1-methyl-ethoxycarbonyl"));
    EXPECT_TRUE(bytes.contains("4,4'-Dimethyoxydityl/Bis-[4-methoxyphenyl]-methyl"));
}

TEST_F(DefaultDocumentTest, RowCountsAndColumns)
{
    // rows[i] is the expected record count of the i-th entry of Tables(). SCOPED_TRACE names that
    // table if a count or a Required flag is wrong.
    const int rows[] = { 81, 18, 84, 20, 36, 56, 8, 40, 40, 40 };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(db->Tables()[i]->TableName().toStdString());
        EXPECT_EQ(db->Tables()[i]->RecordCount(), rows[i]);
        for (const TmFieldDef& def : db->Tables()[i]->FieldDefs())
            EXPECT_TRUE(def.Required) << def.Name.toStdString();
    }
    const QList<TmFieldDef>& frag = db->tblFrag.FieldDefs();
    ASSERT_EQ(frag.size(), 4);
    EXPECT_EQ(frag[0].Name, QStringLiteral("Abbrev"));
    EXPECT_EQ(frag[0].Size, 20);
    EXPECT_EQ(frag[1].DataType, TFieldType::ftFloat);
    EXPECT_EQ(frag[3].Size, 100);
    EXPECT_EQ(db->tblOpt.FieldDefs()[2].DataType, TFieldType::ftSmallint);
    EXPECT_EQ(db->tblElement.FieldDefs()[2].Size, 250);
}

TEST_F(DefaultDocumentTest, GivenValuesAndQuirks)
{
    struct Case
    {
        TmMemoryData* Table;
        const char* Key;
        const char* Column;
        const char* Expected;
    };
    // Each case gives a table, a row key, a column name and the exact stored text. Empty and
    // single-blank values are included, so "no value" and "a blank" are told apart.
    const Case cases[] = {
        { &db->tblAmino, "Gly", "MW", "75.067" },
        { &db->tblAmino, "D-Ala", "Name", "D-Alanine" },
        { &db->tblAmino, "L-Tyr", "Formula", "C9H11NO3" },
        { &db->tblAmino, "p-Glu", "Name", "Pyroglutamic Acid" },
        { &db->tblAmino, "W", "MW", "204.228" },
        { &db->tbl321, "Asp", "Code1", "D" },
        { &db->tblDeriv, "Disulphide bond formation", "Difference", "-2.0157" },
        { &db->tblDigest, "Chymotrypsin", "Pattern", "Phe/, Tyr/,  Trp/" },
        { &db->tblDigest, "Ancrod", "Detail", "" },
        { &db->tblDigest, "Cyanogen", "Detail", "Cyanogen B" },
        { &db->tblElement, "O", "Isotope", "[O16]15.99491:99.759%; [O17]16.99913:0.037%; [O18]17.99916:0.204%;" },
        { &db->tblElement, "C", "Isotope", "[C12]12.0000:98.89%; [C13]13.00335:1.11%;" },
        { &db->tblElement, "H", "Isotope", "[H1]1.007825:99.985%; [H2]2.0140:0.015%;" },
        { &db->tblElement, "N", "Isotope", "[N14]14.00307:99.63%; [N15]15.00011:0.37%;" },
        { &db->tblElement, "S", "Isotope",
            "[S32]31.97207:95.0%; [S33]32.97146:0.76%; [S34]33.96786:4.22%; [S36]35.96709:0.014%;" },
        { &db->tblElement, "Cl", "Isotope", "[Cl35]34.96885:75.53%; [Cl37]36.96590:24.47%;" },
        { &db->tblElement, "As", "Isotope", "" },
        { &db->tblElement, "U", "Isotope", "" },
        { &db->tblElement, "Al", "Name", "Aluminum" },
        { &db->tblElement, "Cs", "Name", "Cesium" },
        { &db->tblElement, "S", "Name", "Sulfur" },
        { &db->tblElement, "Dy", "AW", "162.5" },
        { &db->tblFrag, "Boc", "Add_On", "100.11732" },
        { &db->tblFrag, "OMe", "Add_On", "14.02688" },
        { &db->tblFrag, "NH2", "Add_On", "-0.98472" },
        { &db->tblFrag, "DCHA", "Add_On", "181.32136" },
        { &db->tblFrag, "DCHA", "Formula", "C12H23N" },
        { &db->tblOpt, "LineGraphWidth", "ScrName", " " },
        { &db->tblOpt, "MarkerSize", "PrnSize", "12" },
        { &db->tblOpt, "FontOther", "ScrSize", "10" },
        { &db->tblHPLC, "Asp", "pH7", "-2.6" },
        { &db->tblHPLC, "Asp", "Name", "" },
        { &db->tblpKa, "Y", "pKxa", "10.07" },
        { &db->tblSeqPara, "Arg", "Hydrophob", "-2.53" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Column);
        EXPECT_EQ(Field(*c.Table, QLatin1String(c.Key), QLatin1String(c.Column)), QLatin1String(c.Expected));
    }

    // Mo's list has no closing ';', and Sn's list has a double blank before its last entry. These
    // irregular lists are pinned here because the isotope regex still has to read them.
    const QString mo = Field(db->tblElement, QStringLiteral("Mo"), QStringLiteral("Isotope"));
    EXPECT_TRUE(mo.startsWith(u'[') && !mo.endsWith(u';')) << "Mo ends without the final ';'";
    const QString sn = Field(db->tblElement, QStringLiteral("Sn"), QStringLiteral("Isotope"));
    EXPECT_EQ(sn.count(QStringLiteral("%;  [")), 1) << "Sn has two blanks before its last entry";
    EXPECT_TRUE(sn.endsWith(u';'));

    // The name is stored twice. A lookup by key yields only one row, so the rows are counted by
    // scanning column 0.
    int amyl = 0;
    for (int row = 0; row < db->tblDeriv.RecordCount(); ++row)
        amyl += db->tblDeriv.Text(row, 0) == QLatin1String("t-Amyloxycarbonyl");
    EXPECT_EQ(amyl, 2);
}

TEST_F(DefaultDocumentTest, EveryGroupAddOnIsItsFormulaWeightFromTheElementTable)
{
    TmMemoryData& frag = db->tblFrag;
    for (int row = 0; row < frag.RecordCount(); ++row) {
        const QString formula = frag.Text(row, 2);
        SCOPED_TRACE(frag.Text(row, 0).toStdString() + " " + formula.toStdString());
        // A formula written "A/B" means A's weight minus B's weight. A formula without '/' is a
        // single part, so no subtraction is made.
        const QStringList parts = formula.split(u'/');
        double expected = formulaWeight(db->tblElement, parts[0]);
        if (parts.size() > 1)
            expected -= formulaWeight(db->tblElement, parts[1]);
        // The tolerance of 1e-9 means each stored add-on must equal the sum computed from the
        // element table almost exactly, not merely to a few decimals.
        EXPECT_NEAR(frag.AsFloat(row, 1), expected, 1e-9);
    }
}

TEST_F(DefaultDocumentTest, IsotopeListsFitTheirColumnAndAddUpToAHundredPercent)
{
    // The captures are the symbol, the mass number, the exact mass and the percentage. For
    // "[C13]13.00335:1.11%" they are C, 13, 13.00335 and 1.11.
    static const QRegularExpression entry(QStringLiteral("\\[([A-Z][a-z]?)(\\d+)\\]([0-9.]+):([0-9.]+)%"));
    TmMemoryData& elements = db->tblElement;
    for (int row = 0; row < elements.RecordCount(); ++row) {
        const QString symbol = elements.Text(row, 0);
        const QString list = elements.Text(row, 2);
        SCOPED_TRACE(symbol.toStdString() + " " + list.toStdString());
        // 250 is the Size of the element table's third field, checked in RowCountsAndColumns.
        EXPECT_LE(list.size(), 250);
        // Elements with no list have nothing to sum. O and Cl are compared whole against their
        // expected text in GivenValuesAndQuirks.
        if (list.isEmpty() || symbol == QLatin1String("O") || symbol == QLatin1String("Cl"))
            continue;
        double abundance = 0;
        double averageMass = 0;
        for (const auto& m : entry.globalMatch(list)) {
            EXPECT_EQ(m.captured(1), symbol);
            abundance += m.captured(4).toDouble();
            // For carbon the sum is 12.0000·0.9889 + 13.00335·0.0111 ≈ 12.011. The abundances add
            // to 98.89 + 1.11 = 100.
            averageMass += m.captured(3).toDouble() * m.captured(4).toDouble() / 100;
        }
        EXPECT_NEAR(abundance, 100.0, 0.02);
        // The isotopes must agree with the element's average weight.
        EXPECT_NEAR(averageMass, elements.AsFloat(row, 1), 0.05);
    }
}
