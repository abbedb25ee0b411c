/*
 * Tests the digest logic directly. TmDigestData::CollectInput checks a sequence, a cleavage
 * pattern and a precision. TmDigestProcessor::Process fills the parallel lists lstMW and
 * lstFragments in the order the fragments are made, and ResultGrid turns them into a header row
 * plus rows sorted by weight. The fixture's Digest helper runs these steps in order and flattens
 * the result into "weight fragment" strings, so each case compares a whole fragment list. Expected
 * weights sum average residue masses, less one water per peptide bond, formatted the way the
 * processor formats them.
 */
#include "Definition.h"
#include "StringHelper.h"
#include "data/AEDB.h"
#include "functions/digest/Proc_Digest.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;

namespace {

// Average masses of the built-in tables (g/mol) and the water of a peptide bond.
constexpr double Gly = 75.067;
constexpr double Ala = 89.0938;
constexpr double Lys = 146.1888;
constexpr double Leu = 131.1742;
constexpr double Arg = 174.2022;
constexpr double Ac = 42.03728;
// Ac and NH2 are the mass changes an acetyl start or an amide end makes to the free peptide, so
// they are added to the residue sum rather than replacing anything.
constexpr double NH2 = -0.98472;
constexpr double Water = 18.01528;

class ProcDigestTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // A fresh data object per test reads its tables from the database prepared by the base
        // SetUp.
        FData = std::make_unique<TmDigestData>(*FDB);
    }

    /** Collects and digests; the fragments as "weight fragment" in the order made, or the errors. */
    QStringList Digest(
        const QString& sequence, const QString& pattern, const QString& precision = QStringLiteral("0.1"))
    {
        // On failure the result is a single "error: ..." entry, which can never equal a list of
        // fragments.
        if (!FData->CollectInput({ sequence, pattern, precision }, false))
            return { QStringLiteral("error: ") + FData->ValidationErrorList.ErrorText() };
        TmDigestProcessor(*FData).Process();
        // lstMW and lstFragments share indices. The weight text is padded, so it is trimmed before
        // joining.
        QStringList rows;
        for (int i = 0; i < FData->lstFragments.size(); ++i)
            rows.append(FData->lstMW[i].trimmed() + u' ' + FData->lstFragments[i]);
        return rows;
    }

    // One decimal by default, matching the default precision "0.1" of Digest.
    static QString Weight(double mass, int decimals = 1)
    {
        return Corvane::LmStringHelper::FormatFixed(mass, decimals);
    }

    // Reused by every case of a test, with CollectInput run again each time.
    std::unique_ptr<TmDigestData> FData;
};

} // namespace

TEST_F(ProcDigestTest, PatternsSplitIntoTermsOfTokens)
{
    Corvane::TmEntityList<QStringList> terms;
    QStringList errors;
    // Commas separate terms, hyphens separate residues, and "/" becomes its own token. Spaces are
    // dropped, and the trailing comma adds no third term.
    TmDigestProcessor::ParsePattern(QStringLiteral("Pro-Xxx/Gly-Pro, Lys / ,"), terms, errors);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(terms.Count(), 2);
    EXPECT_EQ(terms[0], QStringList({ "Pro", "Xxx", "/", "Gly", "Pro" }));
    EXPECT_EQ(terms[1], QStringList({ "Lys", "/" }));
}

// Cases where the cut sites, the window rule or the order of the terms decide the fragments.
TEST_F(ProcDigestTest, TermsCutInOrderAndNoWindowEndsOnTheLastResidue)
{
    // For example, Ala-Lys is 89.0938 + 146.1888 − 18.01528 = 217.26732, which formats as "217.3".
    const QString alaLys = Weight(Ala + Lys - Water);
    const QString glyArg = Weight(Gly + Arg - Water);
    const QString alaArg = Weight(Ala + Arg - Water);
    struct Case
    {
        const char* Name;
        QString Sequence;
        QString Pattern;
        QStringList Fragments;
    };
    // Xxx matches any residue in these patterns, and 115.1316 is the Pro mass. In "Arg/Gly at the
    // end", the second Arg-Gly match would end on the last residue, so only the first is cut.
    // Swapping Lys/ and Xxx/Lys turns three fragments into four, so the order of the terms decides
    // which cuts are made.
    const Case cases[] = {
        // The last Lys ends no window: no empty fragment after it.
        { "Lys/, Arg/ with Lys at the end", "H-Ala-Lys-Gly-Arg-Ala-Lys-OH", "Lys/, Arg/",
            { alaLys + " H-Ala-Lys-OH", glyArg + " H-Gly-Arg-OH", alaLys + " H-Ala-Lys-OH" } },
        { "Arg/Gly at the end is not cut", "H-Ala-Arg-Gly-Ala-Arg-Gly-OH", "Arg/Gly",
            { alaArg + " H-Ala-Arg-OH", Weight(2 * Gly + Ala + Arg - 3 * Water) + " H-Gly-Ala-Arg-Gly-OH" } },
        // The second window starts inside the first: the scan goes on at the cut, not after the window.
        { "Pro-Xxx/Gly-Pro", "H-Pro-Ala-Gly-Pro-Ala-Gly-Pro-Ala-OH", "Pro-Xxx/Gly-Pro",
            { Weight(115.1316 + Ala - Water) + " H-Pro-Ala-OH",
                Weight(Gly + 115.1316 + Ala - 2 * Water) + " H-Gly-Pro-Ala-OH",
                Weight(Gly + 115.1316 + Ala - 2 * Water) + " H-Gly-Pro-Ala-OH" } },
        { "a later term does not match across an earlier cut", "H-Ala-Lys-Gly-Ala-OH", "Lys/, Lys-Gly/",
            { alaLys + " H-Ala-Lys-OH", Weight(Gly + Ala - Water) + " H-Gly-Ala-OH" } },
        { "Lys/ first", "H-Ala-Lys-Lys-Gly-OH", "Lys/, Xxx/Lys",
            { alaLys + " H-Ala-Lys-OH", Weight(Lys) + " H-Lys-OH", Weight(Gly) + " H-Gly-OH" } },
        { "Xxx/Lys first", "H-Ala-Lys-Lys-Gly-OH", "Xxx/Lys, Lys/",
            { Weight(Ala) + " H-Ala-OH", Weight(Lys) + " H-Lys-OH", Weight(Lys) + " H-Lys-OH",
                Weight(Gly) + " H-Gly-OH" } },
        // One-letter sequences take the same three-letter patterns, converted token by token.
        { "one-letter code", "AKGRAK", "Lys/, Arg/", { alaLys + " AK", glyArg + " GR", alaLys + " AK" } },
        { "one-letter code with free termini", "H-AKGRAK-OH", "Lys/, Arg/",
            { alaLys + " AK", glyArg + " GR", alaLys + " AK" } },
        { "acetyl and amide ends", "Ac-Ala-Lys-Gly-NH2", "Lys/",
            { Weight(Ac + Ala + Lys - Water) + " Ac-Ala-Lys-OH", Weight(Gly + NH2) + " H-Gly-NH2" } },
        // A group cut off alone is weighed as the free molecule: the amide end becomes ammonia.
        { "a lone end group", "H-Ala-Lys-NH2", "Lys/",
            { alaLys + " H-Ala-Lys-OH", Weight(NH2 + 1.0079 + 17.0073) + " H-NH2" } },
        { "no site", "H-Gly-Ala-OH", "Lys/", { Weight(Gly + Ala - Water) + " H-Gly-Ala-OH" } },
        // A D- residue stays whole and is not the L- residue of the rule.
        { "D-Leu is one residue", "H-Gly-D-Leu-Ala-OH", "Xxx/Leu, Xxx/Phe",
            { Weight(Gly + Leu + Ala - 2 * Water) + " H-Gly-D-Leu-Ala-OH" } },
        { "Leu is cut before", "H-Gly-Leu-Ala-OH", "Xxx/Leu, Xxx/Phe",
            { Weight(Gly) + " H-Gly-OH", Weight(Leu + Ala - Water) + " H-Leu-Ala-OH" } },
        // Two cuts in one place make no empty fragment.
        { "a doubled cut", "H-Ala-Lys-Gly-Ala-OH", "Lys//Gly",
            { alaLys + " H-Ala-Lys-OH", Weight(Gly + Ala - Water) + " H-Gly-Ala-OH" } },
    };
    // Every case runs at the default precision of 0.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Digest(c.Sequence, c.Pattern), c.Fragments);
    }
}

TEST_F(ProcDigestTest, PrecisionGivesTheDecimalsOfTheWeights)
{
    const double alaLys = Ala + Lys - Water;
    for (const auto& [precision, decimals] :
        { std::pair { "1", 0 }, std::pair { "0.1", 1 }, std::pair { "0.01", 2 }, std::pair { "0.0001", 4 } }) {
        SCOPED_TRACE(precision);
        // value(0) yields an empty string when nothing was made, so a failure shows as a mismatch
        // and does not crash.
        EXPECT_EQ(Digest(QStringLiteral("AKG"), QStringLiteral("Lys/"), QLatin1String(precision)).value(0),
            Weight(alaLys, decimals) + QStringLiteral(" AK"));
        // The stored text is right-aligned in nine characters.
        EXPECT_EQ(FData->lstMW.value(0), Corvane::LmStringHelper::FormatFixed(alaLys, decimals, 9));
    }
}

TEST_F(ProcDigestTest, WeightsAgreeWithTheStackedFragments)
{
    // The fragments' texts weighed by the stack list of each, an independent path to the same masses.
    for (const QString& sequence :
        { QStringLiteral("Ac-Ala-Arg-Gly-Lys-Pro-Lys-Ala-Gly-Arg-Phe-NH2"), QStringLiteral("GAKRPKAGRWHKA") }) {
        SCOPED_TRACE(sequence.toStdString());
        // Four decimals make the comparison with the independently summed mass strict.
        ASSERT_TRUE(FData->CollectInput({ sequence, QStringLiteral("Lys/, Arg/"), QStringLiteral("0.0001") }, false))
            << FData->ValidationErrorList.ErrorText().toStdString();
        TmDigestProcessor(*FData).Process();
        ASSERT_GT(FData->lstFragments.size(), 3);
        // The notation is detected on the whole sequence, so each fragment is parsed in the same
        // code as the input.
        const int codeBase = SeqUtility::GetSeqCodeBase(sequence);
        for (int i = 0; i < FData->lstFragments.size(); ++i) {
            Corvane::TmEntityList<TmSeqTokenInfo> stack;
            SeqTransFacade::SeqToStackList(stack, FData->lstFragments[i], codeBase);
            double mass = SeqTransFacade::StackListToMW(stack, FDB->tblAmino, FDB->tblFrag, FDB->tblElement);
            // A lone group that is not an amino acid gets 1.0079 + 17.0073 added, as in the "a
            // lone end group" case, so the sums match the processor's.
            if (stack.Count() == 1 && !SeqUtility::IsAmino(stack[0].Name))
                mass += 1.0079 + 17.0073;
            EXPECT_EQ(FData->lstMW[i], Corvane::LmStringHelper::FormatFixed(mass, 4, 9))
                << FData->lstFragments[i].toStdString();
        }
    }
}

TEST_F(ProcDigestTest, ResultGridIsSortedByWeight)
{
    // The returned rows are ignored. The call only fills FData for ResultGrid.
    Digest(QStringLiteral("H-Gly-Arg-Ala-Lys-Gly-OH"), QStringLiteral("Lys/, Arg/"));
    const Corvane::TmStringGridCells grid = TmDigestProcessor::ResultGrid(*FData);
    // The made order is Gly-Arg, Ala-Lys, Gly; after the header, the grid lists them by rising
    // weight: 75.1, 217.3, 231.3.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Rows(0), QStringList({ "MW", "Sequence" }));
    EXPECT_EQ(grid.Rows(1), QStringList({ Weight(Gly), "H-Gly-OH" }));
    EXPECT_EQ(grid.Rows(2), QStringList({ Weight(Ala + Lys - Water), "H-Ala-Lys-OH" }));
    EXPECT_EQ(grid.Rows(3), QStringList({ Weight(Gly + Arg - Water), "H-Gly-Arg-OH" }));
}

TEST_F(ProcDigestTest, BadInputIsReportedBySection)
{
    struct Case
    {
        const char* Name;
        QString Sequence;
        QString Pattern;
        QString Precision;
        QString Section;
        QString Line;
    };
    const Case cases[] = {
        { "empty sequence", "  ", "Lys/", "0.1", "Sequence", "Sequence is empty." },
        { "unbalanced bracket", "AG(K", "Lys/", "0.1", "Sequence", "Count Of \"(\" Is Not Equal To \")\"." },
        { "brackets out of order", "AG)K(", "Lys/", "0.1", "Sequence", "Unbalanced enclosing character count: AG)K(" },
        { "unknown residue", "H-Ala-Xyz-Lys-OH", "Lys/", "0.1", "Sequence",
            "\"Xyz\" is not in Amino Acid or Fragment database." },
        { "empty pattern", "AGK", "", "0.1", "Pattern", "Cleavage Pattern is not valid." },
        { "pattern without a cut", "AGK", "Lys", "0.1", "Pattern", "Cleavage Pattern is not valid." },
        { "term without a cut", "AGK", "Lys/, Arg", "0.1", "Pattern",
            "Term 2 (\"Arg\") has no \"/\" to mark its cut." },
        { "empty term", "AGK", "Lys/, , Arg/", "0.1", "Pattern", "Term 2 (\"\") has no \"/\" to mark its cut." },
        { "term starting with a cut", "AGK", "/Lys", "0.1", "Pattern",
            "Term 1 (\"/Lys\") needs a residue before its first \"/\"." },
        { "misspelt residue", "AGK", "Lyz/", "0.1", "Pattern", "\"Lyz\" is not in Amino Acid or Fragment database." },
        { "precision not a number", "AGK", "Lys/", "abc", "Precision",
            "Precision \"abc\" is not a number such as 0.1." },
        { "precision with a comma", "AGK", "Lys/", "0,1", "Precision",
            "Precision \"0,1\" is not a number such as 0.1." },
    };
    // Each bad input fails collection and leaves exactly one message under its section. A
    // one-letter "Lys" pattern and an empty one give the generic message, while a bad term among
    // good ones is named with its number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(FData->CollectInput({ c.Sequence, c.Pattern, c.Precision }, false));
        EXPECT_EQ(FData->ValidationErrorList.Errors(c.Section), QStringList { c.Line });
    }
    // A sequence kept in brackets after linearising: none can be, since linearising removes every pair.
    EXPECT_TRUE(
        FData->CollectInput({ QStringLiteral("A[CGC]K"), QStringLiteral("Lys/"), QStringLiteral("0.1") }, false));
    EXPECT_EQ(FData->Sequence, QStringLiteral("ACGCK"));
}

TEST_F(ProcDigestTest, TermsThatCannotCutAreRefusedInsteadOfStalling)
{
    // Run without collecting first: the scan itself refuses such a term rather than staying on one place.
    for (const char* pattern : { "Lys/, Arg", "/Lys", "Lys/, , Arg/" }) {
        SCOPED_TRACE(pattern);
        // Reset clears what the previous pass stored before the fields are set by hand, without
        // CollectInput checking them.
        FData->Reset();
        FData->Sequence = QStringLiteral("H-Ala-Lys-Arg-Gly-OH");
        FData->Pattern = QLatin1String(pattern);
        FData->Precision = QStringLiteral("0.1");
        EXPECT_THROW(TmDigestProcessor(*FData).Process(), Corvane::Exception);
    }
    // No Reset here: the sequence stays from the last pass and the pattern is valid, so only the
    // precision conversion can throw.
    FData->Precision = QStringLiteral("x");
    FData->Pattern = QStringLiteral("Lys/");
    EXPECT_THROW(TmDigestProcessor(*FData).Process(), Corvane::EConvertError);
}

TEST_F(ProcDigestTest, MethodsComeFromTheDigestTable)
{
    // Methods come back in table order, so Ancrod comes first.
    const QList<TmDigestMethod> methods = TmDigestData::Methods(*FDB);
    ASSERT_FALSE(methods.isEmpty());
    EXPECT_EQ(methods.front().Method, QStringLiteral("Ancrod"));
    EXPECT_EQ(methods.front().Pattern, QStringLiteral("Arg/"));
    EXPECT_EQ(TmDigestData::MethodPattern(*FDB, QStringLiteral("Trypsin")), QStringLiteral("Lys/, Arg/"));
    // A lookup with another letter case finds nothing and returns an empty optional.
    EXPECT_FALSE(TmDigestData::MethodPattern(*FDB, QStringLiteral("trypsin")).has_value());
    // Every built-in rule digests without a pattern error.
    for (const TmDigestMethod& method : methods) {
        SCOPED_TRACE(method.Method.toStdString());
        // The sequence holds many kinds of residue, and only the absence of an error row is
        // checked, not the fragments themselves.
        EXPECT_FALSE(
            Digest(QStringLiteral("H-Ala-Arg-Gly-Lys-Pro-Phe-Leu-Trp-Met-Asn-Gly-Tyr-Cys-Ala-OH"), method.Pattern)
                .value(0)
                .startsWith(QStringLiteral("error")));
    }
}
