/*
 * Checks the sequence-text utilities: residue, group and element lookups, the acid test for
 * groups, and the choice of one- or three-letter code. It also checks the rewrites that strip
 * termini, D-/L- prefixes, salts, side chains and pseudo residues, the bracket-count check, and
 * the pair finder that locates an opener and its partner. Stepwise helpers rebuild the salt,
 * prefix and bracket rewrites from plain string operations and the pair finder; a random test
 * compares each rewrite with them. Other tests push huge and deeply nested input through the same
 * calls. Unclosed brackets surface as a Corvane::Exception whose message carries the text as
 * rewritten when the error arose.
 */
#include "Definition.h"
#include "MessageBox.h"
#include "data/MemoryData.h"
#include "notation/EnclosePairFinder.h"
#include "notation/SeqUtility.h"
#include "support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using Quillon::Database::TFieldType;
using Quillon::Database::TmMemoryData;
using Quillon::Logic::SeqUtility;
using Quillon::Logic::TmEnclosePairFinder;

namespace {

// Expected SeqCheck lines; each ends in CR LF, and failures are concatenated in the order
// parenthesis, square, angle.
const QString ParenLine = QStringLiteral("Count Of \"(\" Is Not Equal To \")\".\r\n");
const QString SquareLine = QStringLiteral("Count Of \"[\" Is Not Equal To \"]\".\r\n");
const QString AngleLine = QStringLiteral("Count Of \"<\" Is Not Equal To \">\".\r\n");

// The message the rewrites and the pair finder raise for an unclosed opener, followed by the text
// at that moment.
QString Unbalanced(const QString& text)
{
    return QStringLiteral("Unbalanced enclosing character count: ") + text;
}

// Runs an operation that must raise the structural error and hands back its message.
QString MessageOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const Corvane::Exception& e) {
        return e.Message();
    }
    // Non-fatal, and the empty return also fails the caller's comparison.
    ADD_FAILURE() << "no Corvane::Exception raised";
    return {};
}

// Works on a copy because the rewrite edits its argument in place.
QString Applied(void (*rewrite)(QString&), const QString& text)
{
    QString s = text;
    rewrite(s);
    return s;
}

struct RewriteCase
{
    QString input;
    QString expected;
};

void CheckRewrites(void (*rewrite)(QString&), std::initializer_list<RewriteCase> cases)
{
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(Applied(rewrite, c.input), c.expected);
    }
}

} // namespace

class SeqUtilityTest : public Quillon::Test::DataFolderFixture
{
};

TEST_F(SeqUtilityTest, LookupsMatchKeysExactlyAndCaseSensitively)
{
    struct Case
    {
        bool (*lookup)(const QString&);
        const char* table;
        QString key;
        bool expected;
    };
    // Keys must match exactly: case, a trailing blank and a partial name all miss. A name from
    // another table, such as Boc in the amino table or Ala in the fragment table, is not found.
    const Case cases[] = {
        { &SeqUtility::IsAmino, "amino", "Ala", true },
        { &SeqUtility::IsAmino, "amino", "A", true },
        { &SeqUtility::IsAmino, "amino", "D-Ala", true },
        { &SeqUtility::IsAmino, "amino", "L-Ala", true },
        { &SeqUtility::IsAmino, "amino", "p-Glu", true },
        { &SeqUtility::IsAmino, "amino", "Hyp", true },
        { &SeqUtility::IsAmino, "amino", "Orn", true },
        { &SeqUtility::IsAmino, "amino", "Nle", true },
        { &SeqUtility::IsAmino, "amino", "Sar", true },
        { &SeqUtility::IsAmino, "amino", "ala", false },
        { &SeqUtility::IsAmino, "amino", "ALA", false },
        { &SeqUtility::IsAmino, "amino", "P-Glu", false },
        { &SeqUtility::IsAmino, "amino", "Al", false },
        { &SeqUtility::IsAmino, "amino", "Ala ", false },
        { &SeqUtility::IsAmino, "amino", "Boc", false },
        { &SeqUtility::IsAmino, "amino", "", false },
        { &SeqUtility::IsGroup, "frag", "Boc", true },
        { &SeqUtility::IsGroup, "frag", "Fmoc", true },
        { &SeqUtility::IsGroup, "frag", "Ac", true },
        { &SeqUtility::IsGroup, "frag", "NH2", true },
        { &SeqUtility::IsGroup, "frag", "OMe", true },
        { &SeqUtility::IsGroup, "frag", "DCHA", true },
        { &SeqUtility::IsGroup, "frag", "Trt", true },
        { &SeqUtility::IsGroup, "frag", "Acm", true },
        { &SeqUtility::IsGroup, "frag", "boc", false },
        { &SeqUtility::IsGroup, "frag", "Ala", false },
        { &SeqUtility::IsGroup, "frag", "OH", false },
        { &SeqUtility::IsGroup, "frag", "", false },
        { &SeqUtility::IsElement, "element", "C", true },
        { &SeqUtility::IsElement, "element", "Cl", true },
        { &SeqUtility::IsElement, "element", "H", true },
        { &SeqUtility::IsElement, "element", "cl", false },
        { &SeqUtility::IsElement, "element", "CL", false },
        { &SeqUtility::IsElement, "element", "Ala", false },
        { &SeqUtility::IsElement, "element", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.table), c.key).toStdString());
        EXPECT_EQ(c.lookup(c.key), c.expected);
    }
}

TEST_F(SeqUtilityTest, LookupsAnswerExactlyAndLeaveTheCurrentRowAlone)
{
    // The cursor is put on the first row first, so any move by a lookup would show as a changed
    // RecNo.
    FDB->tblAmino.First();
    const int current = FDB->tblAmino.RecNo();
    EXPECT_TRUE(SeqUtility::IsAmino("Gly"));
    EXPECT_TRUE(SeqUtility::IsAmino("Orn"));
    // Keys are compared exactly: case matters, and an empty name is never found.
    EXPECT_FALSE(SeqUtility::IsAmino("orn"));
    EXPECT_FALSE(SeqUtility::IsAmino(""));
    EXPECT_FALSE(SeqUtility::IsAmino("Xyz"));
    EXPECT_EQ(FDB->tblAmino.RecNo(), current) << "a lookup must not move the table's cursor";

    EXPECT_NEAR(FDB->tblAmino.FloatOf("Gly", "MW").value_or(0), 75.067, 5e-4);
    // Column names ignore case while keys do not: "mw" finds the column, "orn" finds no row.
    EXPECT_NEAR(FDB->tblAmino.FloatOf("Orn", "mw").value_or(0), 132.162, 5e-4) << "columns by name ignore case";
    EXPECT_EQ(FDB->tblAmino.TextOf("Orn", "Formula"), std::optional<QString>("C5H12N2O2"));
    EXPECT_EQ(FDB->tblAmino.FloatOf("orn", "MW"), std::nullopt);
    EXPECT_EQ(FDB->tblAmino.FloatOf("Orn", "NoSuchColumn"), std::nullopt);

    EXPECT_TRUE(SeqUtility::IsGroup("Boc"));
    EXPECT_FALSE(SeqUtility::IsGroup("Ala"));
    // Group formulas read "added/removed": Boc adds C5H9O2 in place of one H.
    EXPECT_EQ(FDB->tblFrag.TextOf("Boc", "Formula"), std::optional<QString>("C5H9O2/H"));
    EXPECT_NEAR(FDB->tblFrag.FloatOf("Boc", "Add_On").value_or(0), 100.11732, 5e-6);

    EXPECT_TRUE(SeqUtility::IsElement("Cl"));
    EXPECT_FALSE(SeqUtility::IsElement("Q"));
    EXPECT_NEAR(FDB->tblElement.FloatOf("Cl", "AW").value_or(0), 35.4527, 5e-5);
}

TEST_F(SeqUtilityTest, IsAcidTellsGroupsReplacingAHydrogenFromEsters)
{
    struct Case
    {
        QString res;
        bool expected;
    };
    // The cases show IsAcid is false when the part after the slash is OH and true when it is H. A
    // group with no slash counts as acid too. A key missing from the table gives false.
    const Case cases[] = {
        { "Boc", true }, // C5H9O2/H
        { "Acm", true }, // C3H6NO/H
        { "DCHA", true }, // a salt, no "/"
        { "OMe", false }, // CH3O/OH
        { "NH2", false }, // NH2/OH
        { "Ala", false }, // a residue, no group
        { "boc", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res.toStdString());
        EXPECT_EQ(SeqUtility::IsAcid(c.res, FDB->tblFrag), c.expected);
    }
}

TEST_F(SeqUtilityTest, IsAcidReadsTheRemovedPartAfterTheFirstSlash)
{
    // A small table of the same shape as the fragment table; the cases fill Abbrev (column 0) and
    // Formula (column 2) only.
    TmMemoryData groups(QStringLiteral("tblGroups"));
    groups.AddFieldDef({ QStringLiteral("Abbrev"), TFieldType::ftString, 20, true });
    groups.AddFieldDef({ QStringLiteral("Add_On"), TFieldType::ftFloat, 0, false });
    groups.AddFieldDef({ QStringLiteral("Formula"), TFieldType::ftString, 30, false });
    groups.Open();
    struct Case
    {
        QString abbrev;
        QString formula;
        bool expected;
    };
    // Only an exact, upper-case "OH" as the removed part makes the answer false: "oh", "OH/H" and
    // an empty part all count as acid.
    const Case cases[] = {
        { "OHOnly", "OH", false }, // no "/": the whole formula is the removed part
        { "TwoSlash", "C2/OH/H", true }, // after the first "/" comes "OH/H"
        { "Lower", "CH3O/oh", true },
        { "EmptyPart", "C2/", true },
        { "Ester", "C2H5O/OH", false },
    };
    for (const Case& c : cases) {
        const int row = groups.AppendRow();
        groups.SetText(row, 0, c.abbrev);
        groups.SetText(row, 2, c.formula);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        EXPECT_EQ(SeqUtility::IsAcid(c.abbrev, groups), c.expected);
    }
}

TEST_F(SeqUtilityTest, IsProtectionGroupIgnoresTheFreeTermini)
{
    struct Case
    {
        QString content;
        bool expected;
    };
    // "H-" and "-OH" are stripped first, then what remains must be one group key. "Boc(Z)" holds
    // more than that, "H-OH" leaves nothing, and lower-case "h-" is not stripped.
    const Case cases[] = {
        { "H-Boc-OH", true },
        { "Boc", true },
        { "H-Boc", true },
        { "Fmoc-OH", true },
        { "H-Ala-OH", false },
        { "H-OH", false },
        { "Boc(Z)", false },
        { "", false },
        { "h-Boc", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        EXPECT_EQ(SeqUtility::IsProtectionGroup(c.content), c.expected);
    }
}

TEST_F(SeqUtilityTest, CodeBaseFollowsTheResiduesAndGroupsInTheText)
{
    struct Case
    {
        QString seq;
        int expected;
        const char* why;
    };
    // The pieces are split at "-", brackets, "<>", "*" and ".", and D-/L- prefixes are removed
    // first. The cases show a one-letter residue piece gives 1 and a three-letter residue gives 3.
    // Groups with no residue give 3, and text with nothing recognised gives 1.
    const Case cases[] = {
        { "H-Ala-Gly-OH", 3, "Ala is a three-letter residue" },
        { "AGK", 1, "one-letter residues" },
        { "H-AGK-OH", 1, "H is histidine" },
        { "Boc-Fmoc", 3, "only groups" },
        { "Fmoc", 3, "a single group" },
        { "Ac-AGK-NH2", 3, "no residue piece, two group pieces" },
        { "", 1, "empty text" },
        { "D-Ala-Gly", 3, "Ala remains after the chirality prefix goes" },
        { "L-Ala", 3, "Ala remains" },
        { "D-A", 1, "A is a one-letter residue" },
        { "AG<Orn>K", 3, "Orn is a three-letter residue" },
        { "AG<Boc>K", 1, "Boc is no residue, K is" },
        { "Lys(Boc)", 3, "brackets separate pieces" },
        { "K(Boc)G", 1, "K and G are residues" },
        { "(Gly-Pro)3", 3, "a repeat unit" },
        { "[Cys-Ala-Cys]", 3, "a cyclic bridge" },
        { "H-Ala-OH*DCHA", 3, "the salt is a piece of its own" },
        { "Gly.Ala", 3, "a period separates" },
        { "p-Glu-His-Pro-NH2", 3, "His is a three-letter residue" },
        { "ala-gly", 1, "lower case is no residue" },
        { "xyz", 1, "neither residue nor group" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seq.toStdString() << ": " << c.why);
        EXPECT_EQ(SeqUtility::GetSeqCodeBase(c.seq), c.expected);
    }
}

TEST(SeqUtilityTextTest, RemoveTerm3StripsOnlyTheExactFreeTermini)
{
    struct Case
    {
        QString input;
        QString both;
        bool bothResult;
        QString left;
        QString right;
    };
    // Each case lists the result of stripping both ends, whether any change was made, then the
    // left-only and right-only results.
    const Case cases[] = {
        { "H-Ala-Gly-OH", "Ala-Gly", true, "Ala-Gly-OH", "H-Ala-Gly" },
        // "H-" goes first; the "OH" left over is too short to be "-OH".
        { "H-OH", "OH", true, "OH", "H" },
        { "H-", "", true, "", "H-" },
        { "-OH", "", true, "-OH", "" },
        { "Ala", "Ala", false, "Ala", "Ala" },
        { "OH", "OH", false, "OH", "OH" },
        { "h-Ala-oh", "h-Ala-oh", false, "h-Ala-oh", "h-Ala-oh" },
        { " H-Ala-OH ", " H-Ala-OH ", false, " H-Ala-OH ", " H-Ala-OH " },
        { "", "", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QString both = c.input;
        EXPECT_EQ(SeqUtility::RemoveTerm3(both), c.bothResult);
        EXPECT_EQ(both, c.both);

        QString left = c.input;
        const bool leftResult = SeqUtility::RemoveTerm3L(left);
        EXPECT_EQ(left, c.left);
        // Only the both-ends call is checked for its own return value; for one end, the return
        // must say whether the text changed.
        EXPECT_EQ(leftResult, c.left != c.input);

        QString right = c.input;
        const bool rightResult = SeqUtility::RemoveTerm3R(right);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(rightResult, c.right != c.input);
    }
}

TEST(SeqUtilityTextTest, RemoveDL3DeletesPrefixesUntilNoneIsLeft)
{
    CheckRewrites(&SeqUtility::RemoveDL3,
        {
            { "D-Ala-L-Lys-Gly", "Ala-Lys-Gly" },
            { "D-Ala-D-Ala", "Ala-Ala" },
            // Deleting the first "D-" brings a new one together: "DD--" → "D-" → "".
            { "DD--", "" },
            { "DDD---Gly", "Gly" },
            { "LD--", "" },
            { "LL--D-", "" },
            // Every "D-" goes before any "L-", so a "D-" that appears later stays.
            { "DL--", "D-" },
            { "D-L-Ala", "Ala" },
            // The raw text: a one-letter sequence loses the characters "D-" as well.
            { "AD-K", "AK" },
            { "Ac-GLD-NH2", "Ac-GLNH2" },
            { "Asp-Gly-Leu", "Asp-Gly-Leu" },
            { "d-Ala-l-Ala", "d-Ala-l-Ala" },
            { "", "" },
        });
}

TEST(SeqUtilityTextTest, TrimAllWhiteSpaceRemovesOnlyBlanks)
{
    // Only the space character goes: tabs, CR, LF and the no-break space stay.
    CheckRewrites(&SeqUtility::TrimAllWhiteSpace,
        {
            { " H-Ala - Gly-OH  ", "H-Ala-Gly-OH" },
            { "A\tG\r\nK", "A\tG\r\nK" },
            { "A G\tK \n", "AG\tK\n" },
            { QStringLiteral("A\u00A0G"), QStringLiteral("A\u00A0G") },
            { "   ", "" },
        });
}

TEST(SeqUtilityTextTest, DeleteSaltRemovesFromEachStarToTheNextCloser)
{
    // Each "*" removes everything up to, but not including, the next ")", or to the end if none
    // follows. A later "*" in the same stretch goes with it, as "A*B*C" → "A" shows.
    CheckRewrites(&SeqUtility::DeleteSalt,
        {
            { "H-Ala-OH*DCHA", "H-Ala-OH" },
            { "Lys(Boc*X)Gly", "Lys(Boc)Gly" },
            { "Lys(Boc*X)Gly*DCHA", "Lys(Boc)Gly" },
            { "Lys(Boc*X)Orn(Z*Y)Gly", "Lys(Boc)Orn(Z)Gly" },
            { "A*B*C", "A" },
            { "Lys(Boc)-Ala*HCl", "Lys(Boc)-Ala" },
            // The closer may belong to a later structure; everything up to it goes.
            { "Ala*HCl-Lys(Boc)", "Ala)" },
            { "*", "" },
            { "Lys(*)", "Lys()" },
            { "H-Ala-OH", "H-Ala-OH" },
        });
}

TEST(SeqUtilityTextTest, DeleteSideChainAndPseudoRemoveWholeBracketedParts)
{
    // An outermost parenthesis pair goes with all it holds, nested pairs included; a closer with
    // no opener before it stays, and other bracket kinds are untouched.
    CheckRewrites(&SeqUtility::DeleteSideChain,
        {
            { "Lys(Boc(Z))Gly", "LysGly" },
            { "Lys(Boc)-Glu(OtBu)-Cys(Trt)-OH", "Lys-Glu-Cys-OH" },
            { "((A)(B))C(D)", "C" },
            { "()", "" },
            // A closer before any opener is no bracket pair and stays.
            { ")Lys(Boc)", ")Lys" },
            { "Ala)Gly", "Ala)Gly" },
            { "AG<Orn>K[C]", "AG<Orn>K[C]" },
            { "", "" },
        });
    // The same rule for angle brackets.
    CheckRewrites(&SeqUtility::DeletePseudo,
        {
            { "AG<Orn>K", "AGK" },
            { "<A<B>>C<D>E", "CE" },
            { ">A<B>", ">A" },
            { "Lys(Boc)", "Lys(Boc)" },
        });
}

TEST(SeqUtilityTextTest, UnclosedBracketRaisesWithTheTextAsRewrittenSoFar)
{
    struct Case
    {
        void (*rewrite)(QString&);
        QString input;
        QString shownText;
    };
    // Complete pairs to the left are gone by the time the unclosed one is met.
    const Case cases[] = {
        { &SeqUtility::DeleteSideChain, "A(B)C(D", "AC(D" },
        { &SeqUtility::DeleteSideChain, "Lys(Boc", "Lys(Boc" },
        { &SeqUtility::DeleteSideChain, "A(B(C)D", "A(B(C)D" },
        { &SeqUtility::DeleteSideChain, "(A)(B)x(C(D)", "x(C(D)" },
        { &SeqUtility::DeleteSideChain, ")(", ")(" },
        { &SeqUtility::DeletePseudo, "<A>B<C", "B<C" },
    };
    // The outer opener of "A(B(C)D" is never closed, so nothing is removed before the error; in
    // "(A)(B)x(C(D)" the two closed pairs go first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QString s = c.input;
        EXPECT_EQ(MessageOf([&] { c.rewrite(s); }), Unbalanced(c.shownText));
    }
}

TEST(SeqUtilityTextTest, SeqCheckReportsEachUnbalancedKindInOrder)
{
    struct Case
    {
        QString seq;
        QString message;
    };
    // Only the counts of each kind are compared, so ")(" passes while "<))>(]" fails for
    // parentheses and squares.
    const Case cases[] = {
        { "H-Ala-Gly-OH", "" },
        { "", "" },
        { "Lys(Boc)-[Cys-Ala-Cys]-AG<Orn>K", "" },
        // Counts only: a closer before its opener passes here.
        { ")(", "" },
        { "((A)", ParenLine },
        { "[A]]", SquareLine },
        { "A<B", AngleLine },
        { "(A[B<C", ParenLine + SquareLine + AngleLine },
        { "<))>(]", ParenLine + SquareLine },
        { "A)B<C", ParenLine + AngleLine },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seq.toStdString());
        // The message is replaced on every call, and cleared on success, and the return is true
        // exactly when it ends empty.
        QString message = QStringLiteral("stale text from an earlier check");
        EXPECT_EQ(SeqUtility::SeqCheck(c.seq, message), c.message.isEmpty());
        EXPECT_EQ(message, c.message);
    }
}

TEST(SeqUtilityTextTest, SeqCheckShowsOneValidationBoxOnlyWhenAsked)
{
    // The recorder collects message boxes instead of showing them, so the test can count them.
    Quillon::Test::ScopedMessageBoxRecorder boxes;

    EXPECT_FALSE(SeqUtility::SeqCheck(QStringLiteral("(A[B"), false));
    EXPECT_TRUE(SeqUtility::SeqCheck(QStringLiteral("(A)"), true));
    EXPECT_TRUE(boxes->Boxes.isEmpty());

    // With the flag set, a failed check shows one box holding the same lines the message variant
    // would return.
    EXPECT_FALSE(SeqUtility::SeqCheck(QStringLiteral("(A[B"), true));
    ASSERT_EQ(boxes->Boxes.size(), 1);
    const Corvane::TmMessageBoxRequest& box = boxes->Boxes.first();
    EXPECT_EQ(box.Caption, "Validation Error");
    EXPECT_EQ(box.Text, ParenLine + SquareLine);
    EXPECT_EQ(box.Buttons, Corvane::TmMsgDlgButtons({ Corvane::TmMsgDlgBtn::mbOK }));
}

TEST(EnclosePairFinderTest, CreationNeedsSingleCharacters)
{
    struct Case
    {
        QString start;
        QString end;
    };
    // Start and end must each be exactly one character; the message repeats both as given, empty
    // ones included.
    const Case cases[] = { { "((", ")" }, { "(", "))" }, { "", ")" }, { "(", "" }, { "", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " " + c.end).toStdString());
        EXPECT_EQ(MessageOf([&] { TmEnclosePairFinder finder(c.start, c.end); }),
            "Enclose Start/End Must Be Single Character: " + c.start + "/" + c.end);
    }
    EXPECT_NO_THROW(TmEnclosePairFinder("<", ">"));
}

TEST(EnclosePairFinderTest, FindsTheFirstOpenerAtOrAfterTheStartAndItsPartner)
{
    struct Case
    {
        QString source;
        int searchStart;
        int start;
        int end;
        QString content;
    };
    // Positions count from 1.
    const Case cases[] = {
        { "Lys(Boc)Gly", 1, 4, 8, "Boc" },
        { "A(B(C)D)E", 1, 2, 8, "B(C)D" },
        { "A(B(C)D)E", 3, 4, 6, "C" },
        { "A(B)C(D)", 2, 2, 4, "B" },
        { "A(B)C(D)", 3, 6, 8, "D" },
        { "()", 1, 1, 2, "" },
        { "A)B(C)", 1, 4, 6, "C" },
        { "(((x)))", 1, 1, 7, "((x))" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.toStdString() << " from " << c.searchStart);
        // Positions count from 1. Find takes the first opener at or after searchStart and tracks
        // depth to its partner. A stray closer before it is skipped, as in "A)B(C)".
        TmEnclosePairFinder finder("(", ")");
        ASSERT_TRUE(finder.Find(c.source, c.searchStart));
        EXPECT_EQ(finder.iEncloseStart, c.start);
        EXPECT_EQ(finder.iEncloseEnd, c.end);
        EXPECT_EQ(finder.EncloseContent, c.content);
    }
}

TEST(EnclosePairFinderTest, NoOpenerReturnsFalseAndKeepsTheLastResult)
{
    // A search from past the end, an empty source, or a source with no opener from the start
    // position returns false and leaves the earlier 2, 5 and "ab".
    TmEnclosePairFinder finder("[", "]");
    ASSERT_TRUE(finder.Find("x[ab]", 1));
    for (const auto& [source, searchStart] : { std::pair { QStringLiteral("abc"), 1 }, { QStringLiteral("a]b"), 1 },
             { QStringLiteral("[a]b"), 2 }, { QStringLiteral("[a]"), 10 }, { QString(), 1 } }) {
        SCOPED_TRACE(testing::Message() << source.toStdString() << " from " << searchStart);
        EXPECT_FALSE(finder.Find(source, searchStart));
        EXPECT_EQ(finder.iEncloseStart, 2);
        EXPECT_EQ(finder.iEncloseEnd, 5);
        EXPECT_EQ(finder.EncloseContent, "ab");
    }
}

TEST(EnclosePairFinderTest, UnclosedOpenerRaisesAfterSettingTheStart)
{
    TmEnclosePairFinder finder("(", ")");
    // For an unclosed opener the start is set to 3 before the throw, while the end and content
    // keep the values from "X(Y)".
    ASSERT_TRUE(finder.Find("X(Y)", 1));
    EXPECT_EQ(MessageOf([&] { finder.Find("AB(C(D)", 1); }), Unbalanced("AB(C(D)"));
    EXPECT_EQ(finder.iEncloseStart, 3);
    EXPECT_EQ(finder.iEncloseEnd, 4);
    EXPECT_EQ(finder.EncloseContent, "Y");

    // A character that both opens and closes never brings the depth back to 0.
    TmEnclosePairFinder bars("|", "|");
    EXPECT_EQ(MessageOf([&] { bars.Find("a|b|c", 1); }), Unbalanced("a|b|c"));
    EXPECT_EQ(bars.iEncloseStart, 2);
}

namespace {

// The rewrites written out step by step: each removal is done on the text as it stands, with the pair
// finder for brackets. Slow, but it shares nothing with the one-pass rewrites.
QString StepwiseDL3(QString s)
{
    // Removes every "D-", each time on the changed text, before any "L-".
    for (const QString& pattern : { QStringLiteral("D-"), QStringLiteral("L-") })
        while (s.contains(pattern))
            s.remove(s.indexOf(pattern), 2);
    return s;
}

// For each first "*", removes up to the next ")" or cuts the text there.
QString StepwiseSalt(QString s)
{
    while (s.contains(u'*')) {
        const qsizetype star = s.indexOf(u'*');
        const qsizetype close = s.indexOf(u')', star);
        if (close >= 0)
            s.remove(star, close - star);
        else
            s.truncate(star);
    }
    return s;
}

QString StepwiseEnclosed(QString s, const QString& open, const QString& close)
{
    TmEnclosePairFinder finder(open, close);
    // Finder positions are 1-based and inclusive, so "A(B)" with start 2 and end 4 becomes
    // remove(1, 3), giving "A".
    while (finder.Find(s, 1))
        s.remove(finder.iEncloseStart - 1, finder.iEncloseEnd - finder.iEncloseStart + 1);
    return s;
}

// The text, or the message of the error raised.
QString Outcome(const std::function<QString()>& rewrite)
{
    // The returned text and the error text share one QString, so a result and an error compare as
    // different.
    try {
        return rewrite();
    } catch (const Corvane::Exception& e) {
        return "error: " + e.Message();
    }
}

} // namespace

TEST(SeqUtilityTextTest, RewritesMatchTheirStepByStepDefinitionOnRandomText)
{
    // Characters chosen to form the D-/L- prefixes, all three kinds of bracket stuff and salts;
    // texts run from 0 to 14 characters.
    const QString alphabet = QStringLiteral("DL-()<>*A");
    // A fixed seed makes every run draw the same 20000 texts, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += alphabet.at(pick(random));
        SCOPED_TRACE(text.toStdString());
        // ASSERT stops at the first mismatch, and the scoped trace shows the text that caused it.
        ASSERT_EQ(Applied(&SeqUtility::RemoveDL3, text), StepwiseDL3(text));
        ASSERT_EQ(Applied(&SeqUtility::DeleteSalt, text), StepwiseSalt(text));
        // Both sides go through Outcome, so the two must agree on whether an error is raised and
        // on its message.
        ASSERT_EQ(Outcome([&] { return Applied(&SeqUtility::DeleteSideChain, text); }),
            Outcome([&] { return StepwiseEnclosed(text, "(", ")"); }));
        ASSERT_EQ(Outcome([&] { return Applied(&SeqUtility::DeletePseudo, text); }),
            Outcome([&] { return StepwiseEnclosed(text, "<", ">"); }));
    }
}

TEST_F(SeqUtilityTest, HugeAndDeeplyNestedInputEndsWithTheRightResult)
{
    // 100000 residues and nesting 1000 deep check that long or deep input still gives the same
    // result.
    const int residues = 100000;
    const QString threeLetter = QStringLiteral("Ala-").repeated(residues - 1) + QStringLiteral("Gly");
    const QString oneLetter = QStringLiteral("A").repeated(residues);
    EXPECT_EQ(SeqUtility::GetSeqCodeBase(threeLetter), 3);
    EXPECT_EQ(SeqUtility::GetSeqCodeBase(oneLetter), 1);
    EXPECT_EQ(SeqUtility::GetSeqCodeBase(QStringLiteral("D-").repeated(residues) + "A"), 1);

    const int depth = 1000;
    const QString nested = QString(depth, u'(') + "Boc" + QString(depth, u')');
    EXPECT_EQ(SeqUtility::GetSeqCodeBase("Lys" + nested + "Gly"), 3);
    EXPECT_EQ(Applied(&SeqUtility::DeleteSideChain, "Lys" + nested + "Gly"), "LysGly");
    EXPECT_EQ(
        Applied(&SeqUtility::DeleteSideChain, QStringLiteral("K(Boc)").repeated(residues)), QString(residues, u'K'));
    EXPECT_EQ(Applied(&SeqUtility::DeletePseudo, QString(depth, u'<') + "Orn" + QString(depth, u'>') + "K"), "K");
    // Only "*X" is removed, since the first ")" follows it directly.
    EXPECT_EQ(Applied(&SeqUtility::DeleteSalt, QString(depth, u'(') + "Boc*X" + QString(depth, u')')), nested);
    EXPECT_EQ(
        Applied(&SeqUtility::RemoveDL3, QStringLiteral("(D-").repeated(depth) + "Boc" + QString(depth, u')')), nested);
    TmEnclosePairFinder finder("(", ")");
    ASSERT_TRUE(finder.Find(nested, 1));
    EXPECT_EQ(finder.iEncloseStart, 1);
    EXPECT_EQ(finder.iEncloseEnd, nested.size());
    EXPECT_EQ(Applied(&SeqUtility::DeleteSalt, QStringLiteral("K(Boc*X)").repeated(residues)),
        QStringLiteral("K(Boc)").repeated(residues));
    EXPECT_EQ(Applied(&SeqUtility::DeleteSalt, oneLetter + QStringLiteral("*DCHA").repeated(residues)), oneLetter);
    // As with "DD--", each removal joins a new "D-", so the whole text vanishes.
    EXPECT_EQ(Applied(&SeqUtility::RemoveDL3, QString(residues, u'D') + QString(residues, u'-')), "");
    EXPECT_EQ(Applied(&SeqUtility::RemoveDL3, QStringLiteral("D-Ala-").repeated(residues)),
        QStringLiteral("Ala-").repeated(residues));

    // Nothing closes, so the error shows the full text unchanged. The count check reports only the
    // parenthesis line, because no other bracket kind is present.
    QString unclosed = QString(depth, u'(') + "A";
    EXPECT_EQ(MessageOf([&] { SeqUtility::DeleteSideChain(unclosed); }), Unbalanced(QString(depth, u'(') + "A"));
    QString message;
    EXPECT_FALSE(SeqUtility::SeqCheck(unclosed, message));
    EXPECT_EQ(message, ParenLine);
}
