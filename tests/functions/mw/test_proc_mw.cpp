/*
 * Tests input collection in TmMWData and weight formatting in TmMWProcessor directly against the
 * fixture's database, with no window involved. The fixture builds one TmMWData over FDB and keeps
 * it for the whole test. Weigh first collects a TmMWInput, then formats the weight from the same
 * data object. Repeated collections can therefore be checked for fresh database values and for row
 * numbering in error messages. TmMWInput::FromSequence turns a sequence string into rows and
 * bridge settings for the same path.
 */
#include "functions/mw/Proc_MW.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;

namespace {

class ProcMWTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // Built after the base SetUp so that FDB is ready. It is held for the whole test, so every
        // Weigh call reuses the same data object.
        FDataOwner = std::make_unique<TmMWData>(*FDB);
    }

    QString Weigh(const TmMWInput& input)
    {
        // On rejection the messages stay in Data().ValidationErrorList, and the text "<invalid>"
        // lets cases compare it like any other result.
        if (!Data().CollectInput(input, false))
            return QStringLiteral("<invalid>");
        return TmMWProcessor().GetMWString(Data());
    }

    TmMWData& Data() { return *FDataOwner; }

private:
    std::unique_ptr<TmMWData> FDataOwner;
};

} // namespace

TEST_F(ProcMWTest, ResultTexts)
{
    struct Case
    {
        const char* Name;
        QList<TmNameCountText> Residues;
        QList<TmNameCountText> Elements;
        const char* Amide; // null: box unchecked
        const char* Disulfide;
        const char* Expected;
    };
    // Boc alone carries the "Add On :" prefix, while Boc with Gly is 100.1173 + 75.067 = 175.1843
    // with no water taken off. The skipped-rows case is 3 × 75.067 − 2 × 18.01528 = 189.1704, so
    // the blank-name residue row and the empty element row are ignored and " Gly " / " 3 " are
    // trimmed.
    const Case cases[] = {
        { "Ala + Gly", { { "Ala", "1" }, { "Gly", "1" } }, {}, nullptr, nullptr, "  146.1455" },
        { "Boc only", { { "Boc", "1" } }, {}, nullptr, nullptr, "Add On :   100.1173" },
        { "Cys 2 + disulfide", { { "Cys", "2" } }, {}, nullptr, "1", "  222.2764" },
        { "Na element", {}, { { "Na", "1" } }, nullptr, nullptr, "   22.9898" },
        // 2 x 89.0938 - 75.067: the residue count is 1, so no water.
        { "negative count", { { "Ala", "2" }, { "Gly", "-1" } }, {}, nullptr, nullptr, "  103.1206" },
        // 146.1888 + 147.1304 - 2 x 18.01528
        { "amide bridge", { { "Lys", "1" }, { "Glu", "1" } }, {}, " 1 ", nullptr, "  257.2886" },
        { "rows skipped when empty", { { "", "5" }, { " Gly ", " 3 " } }, { { "", "" } }, nullptr, nullptr,
            "  189.1704" },
        { "groups and residues", { { "Boc", "1" }, { "Gly", "1" } }, {}, nullptr, nullptr, "  175.1843" },
        { "nothing", {}, {}, nullptr, nullptr, "Add On :     0.0000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmMWInput input;
        input.Residues = c.Residues;
        input.Elements = c.Elements;
        // A null pointer leaves the bridge unchecked; QLatin1String of null then gives an empty
        // count.
        input.Amide = c.Amide != nullptr;
        input.AmideCount = QLatin1String(c.Amide);
        input.Disulfide = c.Disulfide != nullptr;
        input.DisulfideCount = QLatin1String(c.Disulfide);
        EXPECT_EQ(Weigh(input), QLatin1String(c.Expected));
    }
}

TEST_F(ProcMWTest, ValidationLinesBySection)
{
    TmMWInput input;
    // The blank second row still counts in the numbering, so "X" is reported as row 3. The count
    // 99999999999 does not fit an integer and is reported as not an integer.
    input.Residues = { { "Ala", "1" }, { "", "" }, { "X", "x" }, { "Gly", "99999999999" } };
    input.Elements = { { "Qq", "1" }, { "Na", "" } };
    input.Amide = true;
    input.Disulfide = true;
    input.DisulfideCount = QStringLiteral("0");
    EXPECT_FALSE(Data().CollectInput(input, false));
    const TmValidationErrorList& errors = Data().ValidationErrorList;
    // Sections come in the order Residues, Bridge, Exceptions. A checked amide box with an empty
    // count reports the quoted empty text, while a disulfide count of 0 is not positive.
    EXPECT_EQ(errors.Sections(), (QStringList { "Residues", "Bridge", "Exceptions" }));
    EXPECT_EQ(errors.Errors(QStringLiteral("Residues")),
        (QStringList { "Row 3: \"X\" is not in Amino Acid or Fragment database.", "Row 3 Count: \"x\" Is Not Integer.",
            "Row 4 Count: \"99999999999\" Is Not Integer." }));
    EXPECT_EQ(errors.Errors(QStringLiteral("Bridge")),
        (QStringList {
            "Amide Bridge Count: \"\" Is Not Integer.", "Disulfide Bridge Count: Is Not Positive Integer" }));
    EXPECT_EQ(errors.Errors(QStringLiteral("Exceptions")),
        (QStringList { "Row 1 Element \"Qq\" is not in Element database.", "Row 2 Count: \"\" Is Not Integer." }));
    EXPECT_EQ(Data().ResidueInfoList.Count(), 3) << "every collected row is kept, the bad ones too";

    // A name in both tables takes the group's values and is reported.
    const int row = FDB->tblFrag.AppendRow();
    FDB->tblFrag.SetText(row, 0, QStringLiteral("Gly"));
    FDB->tblFrag.SetText(row, 1, QStringLiteral("57.05"));
    TmMWInput both;
    // Empty rows are skipped but keep the row numbers of the messages.
    both.Residues = QList<TmNameCountText>(6) << TmNameCountText { "Gly", "1" };
    EXPECT_FALSE(Data().CollectInput(both, false));
    EXPECT_EQ(Data().ValidationErrorList.Errors(QStringLiteral("Residues")),
        QStringList { "Row 7: \"Gly\" is in both Amino Acid and Fragment databases." });
    // The collected row takes the fragment's ID 0 and weight 57.05 rather than the amino acid
    // values.
    EXPECT_EQ(Data().ResidueInfoList[0].ID, 0);
    EXPECT_DOUBLE_EQ(Data().ResidueInfoList[0].MW, 57.05);
    FDB->tblFrag.DeleteRow(row);
}

TEST_F(ProcMWTest, AWeightEditedInTheDatabaseCountsAtTheNextCalculation)
{
    // The collector lives as long as its window; the database window may edit a weight in between.
    TmMWInput input;
    // Two A and one Ala, each raised by 1.0 in the table, should add 2 × 1 + 1 × 1 = 3 to the
    // weight.
    input.Residues = { { "A", "2" }, { "Ala", "1" } };
    const QString before = Weigh(input);
    for (const char* name : { "A", "Ala" }) {
        const int row = FDB->tblAmino.FindKey(QLatin1String(name));
        ASSERT_GE(row, 0) << name;
        const int col = FDB->tblAmino.FindField(QStringLiteral("MW"));
        // Writes the new weight back as text with six decimals in the MW column.
        FDB->tblAmino.SetText(row, col, QString::number(FDB->tblAmino.AsFloat(row, col) + 1.0, 'f', 6));
    }
    EXPECT_NEAR(Weigh(input).toDouble(), before.toDouble() + 3.0, 1e-3);
}

TEST_F(ProcMWTest, InputFromSequenceTakesTheStackListAndTheBridges)
{
    // Repeated residues are merged into one row with a summed count, kept in order of first
    // appearance, and the square brackets turn into one disulfide bridge.
    const TmMWInput input = TmMWInput::FromSequence(QStringLiteral("Ac-[Cys-Ala-Cys]-NH2"));
    QStringList rows;
    for (const TmNameCountText& row : input.Residues)
        rows << row.Name + u' ' + row.Count;
    EXPECT_EQ(rows, (QStringList { "Ac 1", "Cys 2", "Ala 1", "NH2 1" }));
    EXPECT_TRUE(input.Disulfide);
    EXPECT_EQ(input.DisulfideCount, QStringLiteral("1"));
    EXPECT_FALSE(input.Amide);
    // An unclosed parenthesis makes FromSequence throw instead of returning rows.
    EXPECT_THROW((void)TmMWInput::FromSequence(QStringLiteral("Lys(Boc")), Corvane::Exception);
    // 2 x 121.1538 + 89.0938 - 2 x 18.01528 + 42.03728 (Ac) - 0.98472 (NH2) - 2.0159 (disulfide)
    EXPECT_EQ(Weigh(input), QStringLiteral("  334.4075"));
}

TEST_F(ProcMWTest, OneLetterGroupsInThreeLetterCodeCountInTheWeight)
{
    struct Case
    {
        const char* Seq;
        const char* Expected;
    };
    const Case cases[] = {
        // Lys 146.1888 + Z 134.13444; before, a Z with nothing after it was dropped and this weighed as Lys.
        { "H-Lys(Z)-OH", "  280.3232" },
        // + Boc 100.11732
        { "Boc-Lys(Z)-OH", "  380.4406" },
        // Inside a chain the one-letter piece prefixes the next token, which no table knows.
        { "Boc-Lys(Z)-Gly-OH", "<invalid>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        // "<invalid>" means CollectInput rejected the rows that FromSequence produced.
        EXPECT_EQ(Weigh(TmMWInput::FromSequence(QLatin1String(c.Seq))), QLatin1String(c.Expected));
    }
}

TEST_F(ProcMWTest, CountsInTheCommaLocaleStillPrintWithAPoint)
{
    // The default locale is switched to German for this test only; the weight must still use a
    // decimal point.
    const Quillon::Test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    TmMWInput input;
    input.Residues = { { "Ala", "1" }, { "Gly", "1" } };
    EXPECT_EQ(Weigh(input), QStringLiteral("  146.1455"));
}
