/*
 * Tests the engine's count codes and the residue parameter list they are read against. TmBinCode
 * holds a row of integer counts, built from a vector or from fixed-width text, and ReadFields
 * decodes it at a given width. TmBinFreq pairs a code with a frequency, and TmHashedStringList
 * gives each distinct code text an index. The fixture fills FInfo with three residues and one
 * group in a fixed order, and every count array in the mass and name tests is indexed in that
 * order.
 */
#include "EngineTestSupport.h"
#include "engine/HashedStringList.h"
#include "engine/UniqueRNDVarInfo.h"

#include <gtest/gtest.h>

#include <vector>

using Quillon::Logic::TmBinCode;
using Quillon::Logic::TmBinFreq;
using Quillon::Logic::TmRNDVarPara;
using Quillon::Logic::TmUniqueRNDVarInfo;
using Quillon::Test::CodeText;

namespace {

// Free amino acids (average masses) and a group, as the composition and library functions enter them.
class UniqueRNDVarInfoTest : public ::testing::Test
{
protected:
    // Order matters: Ala is field 0, Gly 1, Ser 2 and Ac 3 in every count array below. Per the
    // mass cases, an entry whose last argument is 1 joins by a peptide bond and costs one water,
    // while an entry with 0 adds its mass only.
    void SetUp() override
    {
        FInfo.RNDVarParaList.Emplace(QStringLiteral("Ala"), 89.0938, 1);
        FInfo.RNDVarParaList.Emplace(QStringLiteral("Gly"), 75.067, 1);
        FInfo.RNDVarParaList.Emplace(QStringLiteral("Ser"), 105.0932, 1);
        FInfo.RNDVarParaList.Emplace(QStringLiteral("Ac"), 42.0367, 0);
    }

    TmUniqueRNDVarInfo FInfo;
};

} // namespace

// At width 6 each count is padded on the left to six characters, so {12, 3} gives "    12"
// followed by "     3". A default-built code renders as empty text.
TEST(BinCodeTest, FieldsAreRightAlignedToTheWidth)
{
    const std::vector<std::int32_t> counts = { 12, 3 };
    EXPECT_EQ(TmBinCode(counts, 6).ToText(), QStringLiteral("    12     3"));
    const std::vector<std::int32_t> zero = { 0 };
    EXPECT_EQ(TmBinCode(zero, 6).ToText(), QStringLiteral("     0"));
    EXPECT_EQ(TmBinCode().ToText(), QString());
    // Large, negative and many counts take the wider stored forms and come back unchanged.
    std::vector<std::int32_t> mixed = { 999999, 70000, 300, -5, 0 };
    for (int i = 0; i < 20; ++i)
        mixed.push_back(i * 13);
    // CodeText takes a vector of int, so the counts are copied across before being passed in.
    std::vector<int> expected(mixed.begin(), mixed.end());
    const TmBinCode code(mixed, 6);
    EXPECT_EQ(code.ToText(), CodeText(expected));
    EXPECT_EQ(TmBinCode(code).ToText(), CodeText(expected)); // copies keep the counts
    for (int i = 0; i < code.FieldCount(); ++i)
        EXPECT_EQ(code.Field(i), mixed[i]);
}

// Each case decodes `fields` values at `width` into an output array and compares them with the
// expected counts. Compact codes and text codes must give the same numbers, and reading at a
// different width falls back to slicing the text.
TEST(BinCodeTest, ReadingFieldsMatchesDecodingTheText)
{
    struct Case
    {
        const char* name;
        TmBinCode code;
        int width;
        int fields;
        std::vector<std::int32_t> expected;
    };
    // 1234567 has seven digits, so the text is "1234567     2". The first six-character field is
    // "123456", because fields are cut by width and not by value.
    const std::vector<std::int32_t> wide = { 1234567, 2 }; // the first field widens the text
    const Case cases[] = {
        { "compact, same layout", TmBinCode(std::vector<std::int32_t> { 4, 0, 7 }, 6), 6, 3, { 4, 0, 7 } },
        { "compact, fewer fields read", TmBinCode(std::vector<std::int32_t> { 4, 0, 7 }, 6), 6, 2, { 4, 0 } },
        { "text code", TmBinCode(QStringLiteral("     2    10")), 6, 2, { 2, 10 } },
        { "text with signs", TmBinCode(QStringLiteral("    -2    +1")), 6, 2, { -2, 1 } },
        { "other width reads the text", TmBinCode(std::vector<std::int32_t> { 4, 7 }, 1), 2, 1, { 47 } },
        { "widened field shifts the next", TmBinCode(wide, 6), 6, 1, { 123456 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array is filled with -99 so that any slot ReadFields leaves unwritten shows up as a
        // mismatch.
        std::vector<std::int32_t> read(c.fields, -99);
        c.code.ReadFields(c.width, c.fields, read.data());
        EXPECT_EQ(read, c.expected);
    }
}

// Each six-character field must hold one whole signed integer after optional leading blanks.
// Letters, inner blanks, an all-blank field, a short trailing field and a decimal point all throw
// EConvertError.
TEST(BinCodeTest, BadFieldsRaiseAConversionError)
{
    const char* bad[] = { "     x", "  1 2 ", "      ", "     1     ", "  1.5 " };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::vector<std::int32_t> read(2);
        EXPECT_THROW(TmBinCode(QString::fromLatin1(text)).ReadFields(6, 2, read.data()), Corvane::EConvertError);
    }
    // Read at another width, "  4  7" is one field with inner blanks.
    std::vector<std::int32_t> one(1);
    EXPECT_THROW(TmBinCode(std::vector<std::int32_t> { 4, 7 }, 3).ReadFields(6, 1, one.data()), Corvane::EConvertError);
    // A compact code with fewer fields than asked for is a text too short.
    std::vector<std::int32_t> read(3);
    EXPECT_THROW(
        TmBinCode(std::vector<std::int32_t> { 1, 2 }, 6).ReadFields(6, 3, read.data()), Corvane::EConvertError);
}

// Text given directly is kept as the serial, inner blanks included. Setting a compact code
// replaces it with that code's padded text.
TEST(BinFreqTest, CodeSetAsTextReadsBackAsTheSameText)
{
    TmBinFreq bin(QStringLiteral("  a b "), 2.5L);
    EXPECT_EQ(bin.BinSerial(), QStringLiteral("  a b "));
    EXPECT_EQ(bin.Freq, 2.5L);
    bin.SetBinCode(TmBinCode(std::vector<std::int32_t> { 1 }, 6));
    EXPECT_EQ(bin.BinSerial(), QStringLiteral("     1"));
}

// The name is cut to 255 characters, and the fourth argument is stored as RNDVarPercent.
TEST(RNDVarParaTest, NamesLongerThan255CharactersAreCut)
{
    const TmRNDVarPara para(QString(300, u'x'), 1.0, 0, 12.5);
    EXPECT_EQ(para.Name.size(), 255);
    EXPECT_EQ(para.RNDVarPercent, 12.5);
}

// Each residue adds its mass, and 18.01528 is taken off for every bond, meaning n − 1 times for n
// residues. Group counts add mass but no bonds.
TEST_F(UniqueRNDVarInfoTest, MassSubtractsOneWaterPerPeptideBond)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> counts;
        double mass;
    };
    const Case cases[] = {
        { "nothing", { 0, 0, 0, 0 }, 0.0 },
        { "one residue, no water", { 0, 1, 0, 0 }, 75.067 },
        { "three glycines, two waters", { 0, 3, 0, 0 }, 3 * 75.067 - 2 * 18.01528 },
        { "a group adds its mass only", { 0, 0, 0, 2 }, 2 * 42.0367 },
        { "group and two residues", { 1, 0, 1, 1 }, 89.0938 + 105.0932 + 42.0367 - 18.01528 },
        { "short array: the rest counts 0", { 0, 2 }, 2 * 75.067 - 18.01528 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FInfo.CountArrayToMW(c.counts), c.mass, 1e-9);
    }
    // Worked: 3 × 75.067 = 225.201, minus 2 × 18.01528 = 36.03056, gives 189.17044.
    EXPECT_NEAR(FInfo.CountArrayToMW(std::vector<std::int32_t> { 0, 3, 0, 0 }), 189.17044, 1e-9);
}

// FullBinSerialToMW and FullBinSerialToNameSerial first decode the code at the given width and
// then work as the count-array functions do. The name serial writes count then name for each
// non-zero count in list order, so all-zero counts give an empty string.
TEST_F(UniqueRNDVarInfoTest, CodesDecodeToMassAndNames)
{
    const QString code = CodeText({ 2, 0, 1, 0 });
    EXPECT_NEAR(FInfo.FullBinSerialToMW(code, 6), 2 * 89.0938 + 105.0932 - 2 * 18.01528, 1e-9);
    EXPECT_EQ(FInfo.FullBinSerialToNameSerial(code, 6), QStringLiteral("2Ala1Ser"));
    EXPECT_EQ(FInfo.FullBinSerialToNameSerial(CodeText({ 0, 0, 0, 0 }), 6), QString());
    EXPECT_EQ(FInfo.FullBinSerialToMW(CodeText({ 0, 0, 0, 0 }), 6), 0.0);
    EXPECT_EQ(FInfo.FullBinSerialToNameSerial(CodeText({ 0, 12, 0, 1 }), 6), QStringLiteral("12Gly1Ac"));
    // Counts given as they are read the same; a short vector counts the rest as 0, a negative count keeps its sign.
    EXPECT_EQ(FInfo.CountArrayToNameSerial(std::vector<std::int32_t> { 0, 12, 0, 1 }), QStringLiteral("12Gly1Ac"));
    EXPECT_EQ(FInfo.CountArrayToNameSerial(std::vector<std::int32_t> { 2 }), QStringLiteral("2Ala"));
    EXPECT_EQ(FInfo.CountArrayToNameSerial(std::vector<std::int32_t> { -3, 0, 1000000, 0 }),
        QStringLiteral("-3Ala1000000Ser"));
    // The compact form decodes to the same values.
    const TmBinCode compact(std::vector<std::int32_t> { 2, 0, 1, 0 }, 6);
    EXPECT_EQ(FInfo.FullBinSerialToMW(compact, 6), FInfo.FullBinSerialToMW(code, 6));
    EXPECT_EQ(FInfo.FullBinSerialToNameSerial(compact, 6), QStringLiteral("2Ala1Ser"));
    // Two fields are read against four list entries, so the text is too short and decoding throws.
    EXPECT_THROW((void)FInfo.FullBinSerialToMW(CodeText({ 1, 1 }), 6), Corvane::EConvertError);
}

// GetRNDVarList returns a reference to one member list that it rebuilds from RNDVarParaList on
// each call. A reference kept from an earlier call therefore sees the new contents.
TEST_F(UniqueRNDVarInfoTest, NameListIsOneObjectRefilledOnEachCall)
{
    QStringList& first = FInfo.GetRNDVarList();
    EXPECT_EQ(first, QStringList({ "Ala", "Gly", "Ser", "Ac" }));
    FInfo.RNDVarParaList.Emplace(QStringLiteral("Ala"), 89.0938, 1); // a name appended twice stays twice
    const QStringList& second = FInfo.GetRNDVarList();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, QStringList({ "Ala", "Gly", "Ser", "Ac", "Ala" }));
}

// "aib" lands between "Ac" and "Ala" because it folds to "AIB", and 'I' comes before 'L'. A plain
// code-point comparison would put the lower-case name after all the capitalised ones.
TEST_F(UniqueRNDVarInfoTest, SortByVarNameIgnoresAsciiCaseOnly)
{
    FInfo.RNDVarParaList.Emplace(QStringLiteral("aib"), 103.12, 1);
    FInfo.RNDVarParaList.Emplace(QStringLiteral("[C13]"), 13.00335, 0);
    FInfo.RNDVarParaList.Emplace(QStringLiteral("Boc"), 100.0, 0);
    FInfo.SortByVarName();
    // Letters fold to upper case: '[' (0x5B, just above 'Z') sorts after every letter.
    EXPECT_EQ(FInfo.GetRNDVarList(), QStringList({ "Ac", "aib", "Ala", "Boc", "Gly", "Ser", "[C13]" }));
}

// Add returns the index a text already holds, or appends the text and returns its new index.
// Entries are matched by text, so a text code equal to the compact code's rendering finds index 1,
// and IndexOf returns -1 when the text is absent.
TEST(HashedStringListTest, KeepsFirstInsertionOrderAndFindsTexts)
{
    Quillon::Logic::TmHashedStringList list;
    EXPECT_EQ(list.Add(QStringLiteral("b")), 0);
    EXPECT_EQ(list.AppendNew(TmBinCode(std::vector<std::int32_t> { 3 }, 6)), 1);
    EXPECT_EQ(list.Add(QStringLiteral("a")), 2);
    EXPECT_EQ(list.Add(QStringLiteral("b")), 0);
    EXPECT_EQ(list.Add(TmBinCode(QStringLiteral("     3"))), 1); // same text as the compact code
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("     3")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("c")), -1);
    EXPECT_EQ(list[2], QStringLiteral("a"));
}
