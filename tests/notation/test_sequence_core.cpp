/*
 * Exercises the sequence notation helpers in SeqUtility and SeqTransFacade through table-driven
 * cases: repeat expansion, cyclic bracket removal, bridge counts, linear text, token stack lists,
 * average mass, element formulas, the formula gate and isotope list checks. The Stack and Formula
 * helpers read a sequence in the code base GetSeqCodeBase picks for it. Texts then turns each
 * entity list into "Name Count" strings, so whole lists compare as QStringLists. The mass, gate
 * and isotope tests read the FDB tables. The gate test adds rows and deletes them again, so later
 * tests see the tables as they were.
 */
#include "Definition.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;
using Corvane::TmEntityList;

namespace {

class SequenceCoreTest : public Quillon::Test::DataFolderFixture
{
protected:
    /** The stack list of a sequence read in its own code base, as "Name Count" texts. */
    static QStringList Stack(const QString& seq)
    {
        TmEntityList<TmSeqTokenInfo> list;
        // The list starts empty, so the counts belong to this sequence alone. The code base comes
        // from the text itself, so one-letter and three-letter inputs each split the way their
        // cases expect.
        SeqTransFacade::SeqToStackList(list, seq, SeqUtility::GetSeqCodeBase(seq));
        return Texts(list);
    }

    // Keeps list order, so every comparison checks the order of entries as well as their counts;
    // any entity type with Name and Count members works.
    template <class T> static QStringList Texts(const TmEntityList<T>& list)
    {
        QStringList result;
        for (const T& item : list)
            result << item.Name + u' ' + QString::number(item.Count);
        return result;
    }

    // Goes from tokens to element totals in the same two steps as the program. Going by the
    // FormulasOfSequences cases, ResidueListToElementList also accounts for the water lost between
    // residues.
    static QStringList Formula(const QString& seq)
    {
        TmEntityList<TmSeqTokenInfo> tokens;
        SeqTransFacade::SeqToStackList(tokens, seq, SeqUtility::GetSeqCodeBase(seq));
        TmEntityList<TmElementInfo> elements;
        SeqUtility::ResidueListToElementList(tokens, elements);
        return Texts(elements);
    }

    // Catches only Corvane::Exception and returns its message for exact comparison; if nothing is
    // thrown it returns a fixed marker, so a missing error shows up as a text mismatch.
    static QString ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Corvane::Exception& e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    }
};

// An input and its exact expected output or message, shared by the cyclic and formula-gate tables.
struct TextCase
{
    const char* Input;
    const char* Expected;
};

} // namespace

TEST_F(SequenceCoreTest, ExpandRepeatWritesOutEveryRepeat)
{
    struct Case
    {
        const char* Input;
        int CodeBase;
        const char* Expected;
    };
    // The cases fix these rules. A count follows the closing bracket, and nesting expands inner
    // groups first, so ((AG)2K)2 gives AGAGK twice. A bracket with no count stays as a side-chain
    // group. A count of 0 drops the group, and 03 reads as 3. A counted three-letter group becomes
    // dash-separated repeats, as in Lys-Boc-Boc. Leading and doubled dashes collapse.
    const Case cases[] = {
        { "A(GP)3K", 1, "AGPGPGPK" },
        { "Ala-(Gly-Pro)2-Lys", 3, "Ala-Gly-Pro-Gly-Pro-Lys" },
        { "((AG)2K)2", 1, "AGAGKAGAGK" },
        { "Lys(Boc)", 3, "Lys(Boc)" },
        { "A(G)0K", 1, "AK" },
        { "(Gly)2-Ala", 3, "Gly-Gly-Ala" },
        { "Lys(Boc)2", 3, "Lys-Boc-Boc" },
        { "K(Boc)(AG)2", 1, "K(Boc)AGAG" },
        { "A(G)03K", 1, "AGGGK" },
        { "--Ala--Gly", 3, "Ala-Gly" },
        { "K(A(G)2)", 1, "K(AGG)" },
        { "", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        // The code base is passed explicitly here rather than derived from the input.
        EXPECT_EQ(SeqUtility::ExpandRepeat(QLatin1String(c.Input), c.CodeBase), QLatin1String(c.Expected));
    }
}

TEST_F(SequenceCoreTest, ExpandRepeatRefusesBadCountsAndBrackets)
{
    // A count too long to convert throws EConvertError. One just past the int range gives a
    // message that quotes its digits.
    EXPECT_THROW((void)SeqUtility::ExpandRepeat(QStringLiteral("(A)99999999999"), 1), Corvane::EConvertError);
    EXPECT_EQ(ErrorOf([] { (void)SeqUtility::ExpandRepeat(QStringLiteral("(A)2147483648"), 1); }),
        QStringLiteral("'2147483648' is not a valid integer value"));
    // Huge but valid counts, alone or nested, stop with an error instead of eating the memory.
    EXPECT_TRUE(ErrorOf([] {
        (void)SeqUtility::ExpandRepeat(QStringLiteral("(Gly)2000000000"), 3);
    }).startsWith(QStringLiteral("Repeat expansion too long")));
    EXPECT_TRUE(ErrorOf([] {
        (void)SeqUtility::ExpandRepeat(QStringLiteral("((((((((A)99)99)99)99)99)99)99)99"), 1);
    }).startsWith(QStringLiteral("Repeat expansion too long")));
    // The error names the text as it stands when the unclosed bracket is met.
    EXPECT_EQ(ErrorOf([] { (void)SeqUtility::ExpandRepeat(QStringLiteral("(A)2K(B"), 1); }),
        QStringLiteral("Unbalanced enclosing character count: AAK(B"));
}

TEST_F(SequenceCoreTest, ReduceCyclicOpensTheBrackets)
{
    // Three-letter text wrapped whole in one pair gains H- and -OH ends. Any other pair is simply
    // removed, which leaves doubled dashes where end groups touch it. A closing bracket with no
    // opener before it is kept, as A]G[K shows.
    const TextCase cases[] = {
        { "[Cys-Ala-Cys]", "H-Cys-Ala-Cys-OH" },
        { "Ac-[Cys-Ala-Cys]-NH2", "Ac--Cys-Ala-Cys--NH2" },
        { "[CAC]", "CAC" },
        { "[CA[KAE]C]", "CAKAEC" },
        { "A]G[K]", "A]GK" },
        { "AGK", "AGK" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Input);
        QString s = QLatin1String(c.Input);
        // Returns true for any non-blank text, even text with no brackets at all.
        EXPECT_TRUE(SeqUtility::ReduceCyclic(s));
        EXPECT_EQ(s, QLatin1String(c.Expected));
    }
    QString blanks = QStringLiteral("   ");
    // Blank input returns false and is left untouched.
    EXPECT_FALSE(SeqUtility::ReduceCyclic(blanks));
    EXPECT_EQ(blanks, QStringLiteral("   "));

    QString open = QStringLiteral("[CA]G[K");
    // The message shows CAG[K, with the first pair already opened, so pairs are removed before the
    // unclosed one is detected.
    EXPECT_EQ(ErrorOf([&] { SeqUtility::ReduceCyclic(open); }),
        QStringLiteral("Unbalanced enclosing character count: CAG[K"));
}

TEST_F(SequenceCoreTest, BridgeCountsFollowTheResiduesAtTheBracketEnds)
{
    struct Case
    {
        const char* Seq;
        int Amide;
        int Disulfide;
    };
    // Each bracket pair counts as one bridge. It is disulfide when the residues at both ends are
    // Cys, one- or three-letter and in either case, and amide otherwise. [CAK] and [KAC] show that
    // one Cys end is not enough, and [D-Cys-Ala-Cys] counts as amide.
    const Case cases[] = {
        { "[CAC]", 0, 1 },
        { "[KAE]", 1, 0 },
        { "[CAK]", 1, 0 },
        { "[KAC]", 1, 0 },
        { "[CA[KAE]C]", 1, 1 },
        { "[cAc]", 0, 1 },
        { "H-[Cys-Ala-Cys]-OH", 0, 1 },
        { "[D-Cys-Ala-Cys]", 1, 0 },
        { "[Lys-Gly-Glu][Cys-Cys]", 1, 1 },
        { "AGK", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        // Both outputs start at -1, so a case passes only if the call writes both of them.
        std::int32_t amide = -1;
        std::int32_t disulfide = -1;
        SeqUtility::GetBothBridgeCount(QLatin1String(c.Seq), amide, disulfide);
        EXPECT_EQ(amide, c.Amide);
        EXPECT_EQ(disulfide, c.Disulfide);
    }
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    // An unclosed bracket throws instead of returning counts.
    EXPECT_THROW(SeqUtility::GetBothBridgeCount(QStringLiteral("[CAC"), amide, disulfide), Corvane::Exception);
}

TEST_F(SequenceCoreTest, LinearSequenceAndItsResidueList)
{
    struct Case
    {
        const char* Seq;
        const char* Linear;
        QStringList Residues;
    };
    // GetSeqLinear drops groups in parentheses, a salt after *, text in angle brackets and cyclic
    // brackets, and it expands repeats. LinearSeqToList leaves out H- and -OH, keeps D- with its
    // residue and lists other end groups on their own. Read with the code base of the original
    // text, AGK from AG<Orn>K stays one entry.
    const Case cases[] = {
        { "H-Cys(Acm)-Gly-OH*DCHA", "H-Cys-Gly-OH", { "Cys", "Gly" } },
        { "D-Ala-Gly-Lys(Boc)-OH", "D-Ala-Gly-Lys-OH", { "D-Ala", "Gly", "Lys" } },
        { "H-Gly-D-Ala-OH", "H-Gly-D-Ala-OH", { "Gly", "D-Ala" } },
        { "p-Glu-Gly", "p-Glu-Gly", { "p", "Glu", "Gly" } },
        { "A(GP)3K", "AGPGPGPK", { "A", "G", "P", "G", "P", "G", "P", "K" } },
        { "AG<Orn>K", "AGK", { "AGK" } },
        { "[CAC]", "CAC", { "C", "A", "C" } },
        { "Ac-[Cys-Ala-Cys]-NH2", "Ac--Cys-Ala-Cys--NH2", { "Ac", "Cys", "Ala", "Cys", "NH2" } },
        { "H-AGK-OH", "H-AGK-OH", { "A", "G", "K" } },
        { "K(AG)G*DCHA", "KG", { "K", "G" } },
        { "Ala-Gly-d", "Ala-Gly-d", { "Ala", "Gly", "d" } },
        { "", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        const QString seq = QLatin1String(c.Seq);
        const QString linear = SeqTransFacade::GetSeqLinear(seq);
        EXPECT_EQ(linear, QLatin1String(c.Linear));
        QStringList residues;
        SeqTransFacade::LinearSeqToList(linear, residues, SeqUtility::GetSeqCodeBase(seq));
        EXPECT_EQ(residues, c.Residues);
    }
    QStringList groups;
    // In one-letter mode a multi-letter group between dashes stays whole instead of splitting into
    // letters.
    SeqTransFacade::LinearSeqToList(QStringLiteral("AG-Boc-K"), groups, 1);
    EXPECT_EQ(groups, (QStringList { "A", "G", "Boc", "K" })) << "a group between separators is one entry";
}

TEST_F(SequenceCoreTest, StackListsCountEachDistinctToken)
{
    struct Case
    {
        const char* Seq;
        QStringList Stack;
    };
    // The order is first appearance, except that a salt after * and a group in angle brackets come
    // first. H- and -OH are never counted. A one-letter group before a dash joins the following
    // token (G-Lys, Z-Gly), while D and p join only as D-Ala or p-Glu.
    const Case cases[] = {
        { "H-Ala-Gly-Gly-OH", { "Ala 1", "Gly 2" } },
        { "Boc-Lys(Fmoc)-OMe", { "Boc 1", "Lys 1", "Fmoc 1", "OMe 1" } },
        { "H-Gly-D-Ala-OH", { "Gly 1", "D-Ala 1" } },
        { "AGK(Boc)G", { "Boc 1", "A 1", "G 2", "K 1" } },
        { "Ac-[Cys-Ala-Cys]-NH2", { "Ac 1", "Cys 2", "Ala 1", "NH2 1" } },
        { "H-AGK-OH*DCHA", { "DCHA 1", "A 1", "G 1", "K 1" } },
        { "Ala-G-Lys", { "Ala 1", "G-Lys 1" } },
        { "Boc-Lys(Z)-Gly-OH", { "Boc 1", "Lys 1", "Z-Gly 1" } },
        { "Ala-D", { "Ala 1", "D 1" } },
        // A one-letter group at the end has no token to prefix and counts on its own.
        { "H-Lys(Z)-OH", { "Lys 1", "Z 1" } },
        { "Boc-Lys(Z)-OH", { "Boc 1", "Lys 1", "Z 1" } },
        { "D-Ala-Gly", { "D-Ala 1", "Gly 1" } },
        { "Ala-Gly-Ala", { "Ala 2", "Gly 1" } },
        { "p-Glu-His-Pro-NH2", { "p-Glu 1", "His 1", "Pro 1", "NH2 1" } },
        { "K(AG)", { "K 1", "A 1", "G 1" } },
        { "AG<Boc>K", { "Boc 1", "A 1", "G 1", "K 1" } },
        { "Ala-(Gly-Pro)2-Lys", { "Ala 1", "Gly 2", "Pro 2", "Lys 1" } },
        { "H-Lys(Boc)-Gly-OH*DCHA", { "DCHA 1", "Lys 1", "Boc 1", "Gly 1" } },
        { "Boc-Lys(Fmoc)-OMe", { "Boc 1", "Lys 1", "Fmoc 1", "OMe 1" } },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        EXPECT_EQ(Stack(QLatin1String(c.Seq)), c.Stack);
    }

    TmEntityList<TmSeqTokenInfo> list;
    // A pre-filled list shows that counts are added to existing entries, which are kept in their
    // place, and the list is not cleared.
    list.Emplace(QStringLiteral("Gly"), 5);
    SeqTransFacade::SeqToStackList(list, QStringLiteral("H-Ala-Gly-OH"), 3);
    EXPECT_EQ(Texts(list), (QStringList { "Gly 6", "Ala 1" })) << "counts add to the tokens already listed";

    TmEntityList<TmSeqTokenInfo> partial;
    // The salt is stacked before the unclosed bracket throws, and nothing is rolled back.
    EXPECT_THROW(SeqTransFacade::SeqToStackList(partial, QStringLiteral("Ala-Lys(Boc*DCHA"), 3), Corvane::Exception);
    EXPECT_EQ(Texts(partial), QStringList { "DCHA 1" }) << "tokens added before the failure stay";
}

TEST_F(SequenceCoreTest, AverageMassSubtractsOneWaterPerPeptideBond)
{
    struct Case
    {
        QList<std::pair<const char*, int>> Tokens;
        double Expected;
    };
    // Expected values are table masses times counts, less 18.01528 for each bond between residues.
    // Ala with Gly, and Cys 2, each lose one. Boc alone, and Boc with one Gly, lose none. The
    // unknown Xyz adds nothing, and an empty list gives 0.
    const Case cases[] = {
        { { { "Ala", 1 }, { "Gly", 1 } }, 89.0938 + 75.067 - 18.01528 },
        { { { "Cys", 2 } }, 2 * 121.1538 - 18.01528 },
        { { { "Boc", 1 } }, 100.11732 },
        { { { "Boc", 1 }, { "Gly", 1 }, { "Xyz", 3 } }, 100.11732 + 75.067 },
        { {}, 0.0 },
    };
    for (const Case& c : cases) {
        TmEntityList<TmSeqTokenInfo> list;
        for (const auto& [name, count] : c.Tokens)
            list.Emplace(QLatin1String(name), count);
        // A tolerance of 1e-9 means the expected sums must use the exact table values, not rounded
        // ones.
        EXPECT_NEAR(
            SeqTransFacade::StackListToMW(list, FDB->tblAmino, FDB->tblFrag, FDB->tblElement), c.Expected, 1e-9);
    }
}

TEST_F(SequenceCoreTest, ElementListsFromFormulas)
{
    struct Case
    {
        const char* Formula;
        QStringList Elements;
    };
    // A symbol is an upper-case letter plus any lower-case letters, so CL2 is C then L. A missing
    // count is 1, and repeated symbols add up, as CH3CH2 gives C 2 and H 5. Everything after / is
    // subtracted: NH2/OH gives H 2-1=1 and O -1, and /OH alone gives negative counts.
    const Case cases[] = {
        { "NH2/OH", { "N 1", "H 1", "O -1" } },
        { "Cl2", { "Cl 2" } },
        { "CL2", { "C 1", "L 2" } },
        { "C", { "C 1" } },
        { "C1", { "C 1" } },
        { "", {} },
        { "C5H9NO2", { "C 5", "H 9", "N 1", "O 2" } },
        { "C12H23N", { "C 12", "H 23", "N 1" } },
        { "C5H9O2/H", { "C 5", "H 8", "O 2" } },
        { "/OH", { "O -1", "H -1" } },
        { "CH3CH2", { "C 2", "H 5" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Formula);
        TmEntityList<TmElementInfo> list;
        SeqUtility::GetElementList(QLatin1String(c.Formula), list);
        EXPECT_EQ(Texts(list), c.Elements);
    }
    TmEntityList<TmElementInfo> list;
    // A count too large to convert throws EConvertError.
    EXPECT_THROW(SeqUtility::GetElementList(QStringLiteral("C99999999999"), list), Corvane::EConvertError);
}

TEST_F(SequenceCoreTest, FormulasOfSequencesWithWaterAndBridges)
{
    EXPECT_EQ(Formula(QStringLiteral("H-Ala-Gly-OH")), (QStringList { "C 5", "H 10", "N 2", "O 3" }));
    EXPECT_EQ(Formula(QStringLiteral("Boc-Gly-OH")), (QStringList { "C 7", "H 13", "O 4", "N 1" }));
    EXPECT_EQ(Formula(QStringLiteral("Boc-Fmoc")), (QStringList { "C 20", "H 18", "O 4" })) << "groups only: no water";
    // AAA runs the one-letter path through the same conversion.
    EXPECT_EQ(Formula(QStringLiteral("AAA")), (QStringList { "C 9", "H 17", "N 3", "O 4" }));

    TmEntityList<TmElementInfo> elements;
    elements.Emplace(QStringLiteral("C"), 6);
    elements.Emplace(QStringLiteral("H"), 12);
    elements.Emplace(QStringLiteral("O"), 5);
    // Zero bridges leave every count unchanged.
    SeqUtility::SubtractBridgeElement(elements, 0, 0);
    EXPECT_EQ(Texts(elements), (QStringList { "C 6", "H 12", "O 5" }));
    // One amide and one disulfide bridge together take off H 4 and O 1: H goes from 12 to 8, O
    // from 5 to 4, and C stays.
    SeqUtility::SubtractBridgeElement(elements, 1, 1);
    EXPECT_EQ(Texts(elements), (QStringList { "C 6", "H 8", "O 4" }));
}

TEST_F(SequenceCoreTest, FormulaGateStopsAtTheFirstTokenWithoutAFormula)
{
    TmEntityList<TmSeqTokenInfo> good;
    good.Emplace(QStringLiteral("Ala"), 1);
    good.Emplace(QStringLiteral("Boc"), 1);
    // A passing check shows no message box.
    EXPECT_TRUE(SeqUtility::AllFormulaExist(good));
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());

    // One table row of each kind of fault.
    const int both = FDB->tblFrag.AppendRow();
    // Column 0 is the name and column 2 the formula. The expected message shows that Gly is then
    // found in both tables.
    FDB->tblFrag.SetText(both, 0, QStringLiteral("Gly"));
    FDB->tblFrag.SetText(both, 2, QStringLiteral("C2H3NO/H"));
    const int noFormula = FDB->tblAmino.AppendRow();
    FDB->tblAmino.SetText(noFormula, 0, QStringLiteral("Xaa"));
    // A formula of only spaces counts as missing.
    FDB->tblAmino.SetText(noFormula, 2, QStringLiteral("  "));
    const int noGroupFormula = FDB->tblFrag.AppendRow();
    // This fragment row gets a name but no formula at all.
    FDB->tblFrag.SetText(noGroupFormula, 0, QStringLiteral("Grp"));

    const TextCase cases[] = {
        { "Gly", "Residue : 'Gly' is in both Amino Acid and Fragment databases." },
        { "Xaa", "No formula has been provided for residue : 'Xaa' in Amino Acid database." },
        { "Grp", "No formula has been provided for fragment : 'Grp' in Fragment database." },
        { "Qqq", "Residue : 'Qqq' is not in Amino Acid or Fragment database." },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Input);
        (*FBoxes)->Boxes.clear();
        TmEntityList<TmSeqTokenInfo> tokens;
        tokens.Emplace(QStringLiteral("Ala"), 1);
        tokens.Emplace(QLatin1String(c.Input), 1);
        // Zzz would fail too, so a single box proves the check stops at the first fault. Ala
        // before the faulty token passes.
        tokens.Emplace(QStringLiteral("Zzz"), 1);
        EXPECT_FALSE(SeqUtility::AllFormulaExist(tokens));
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1) << "only the first failure is shown";
        EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
        EXPECT_EQ((*FBoxes)->Boxes[0].Text, QLatin1String(c.Expected));
    }
    // Rows are deleted in reverse order of appending, so the saved indexes still point at the
    // right rows.
    FDB->tblFrag.DeleteRow(noGroupFormula);
    FDB->tblAmino.DeleteRow(noFormula);
    FDB->tblFrag.DeleteRow(both);
}

TEST_F(SequenceCoreTest, IsotopeListCheck)
{
    struct Case
    {
        const char* List;
        QStringList Problems;
    };
    // An entry is [name]weight:abundance%, and entries are separated by ;. Numbers may carry a
    // sign and an exponent. A comma, an empty field or an out-of-range value such as 1e400 is
    // reported, in entry order. Unequal bracket counts give their own message, and a second
    // message follows whenever the four mark counts differ.
    const Case cases[] = {
        { "", {} },
        { "[C12]12.0000:98.89%", {} },
        { "[S32]31.97207:95.0%; [S33]32.97146:0.76%; [S34]33.96786:4.22%; [S36]35.96709:0.014%;", {} },
        { "[X]1e2:+5%", {} },
        { "[C12]12,0:98.89%;", { "Isotope Weight: Entry 12,0 is not numeric." } },
        { "[O17]11E994:0%; [O18]18:1e400%;",
            { "Isotope Weight: Entry 11E994 is not numeric.", "Isotope Abundance%: Entry 1e400 is not numeric." } },
        { "[C12]12:x%; [C13]:1%;",
            { "Isotope Abundance%: Entry x is not numeric.", "Isotope Weight: Entry  is not numeric." } },
        { "[C12", { "Count Of \"[\" Is Not Equal To \"]\".", "Count Of \"[\", \"]\", \":\", \"%\" is not the same." } },
        { "[C12]12:1", { "Count Of \"[\", \"]\", \":\", \"%\" is not the same." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        EXPECT_EQ(SeqUtility::CheckIsotopeFormula(QLatin1String(c.List)), c.Problems);
    }
    // Marks out of order must end the check, not loop for ever.
    EXPECT_FALSE(SeqUtility::CheckIsotopeFormula(QStringLiteral("%[]:")).isEmpty());
    EXPECT_FALSE(SeqUtility::CheckIsotopeFormula(QStringLiteral("%%[]:[]:")).isEmpty());
    // Checks each element row's column 2 list under the same rules.
    for (int row = 0; row < FDB->tblElement.RecordCount(); ++row) {
        SCOPED_TRACE(FDB->tblElement.Text(row, 0).toStdString());
        EXPECT_TRUE(SeqUtility::CheckIsotopeFormula(FDB->tblElement.Text(row, 2)).isEmpty())
            << "every default list is valid";
    }
}

TEST_F(SequenceCoreTest, LongAndDeeplyNestedSequencesFinish)
{
    // 50000 Ala-Gly pairs make a text hundreds of thousands of characters long, and the counts
    // must still come out exact.
    const QString residues = QStringLiteral("Ala-Gly-").repeated(50000) + QStringLiteral("Lys");
    const QString longSeq = QStringLiteral("H-") + residues + QStringLiteral("(Boc)-OH");
    // Removing (Boc) takes exactly 5 characters, while H- and -OH stay.
    EXPECT_EQ(SeqTransFacade::GetSeqLinear(longSeq).size(), longSeq.size() - 5);
    EXPECT_EQ(Stack(longSeq), (QStringList { "Ala 50000", "Gly 50000", "Lys 1", "Boc 1" }));

    const QString oneLetter = QStringLiteral("K(Boc)AG").repeated(25000);
    EXPECT_EQ(Stack(oneLetter), (QStringList { "Boc 25000", "K 25000", "A 25000", "G 25000" }));

    // With 1000 nested side-chain groups, the linear text keeps only the outer K, while the stack
    // list still finds Boc and lists it first.
    const QString nested = QStringLiteral("K(").repeated(1000) + QStringLiteral("Boc") + QString(1000, u')');
    EXPECT_EQ(SeqTransFacade::GetSeqLinear(nested), QStringLiteral("K"));
    EXPECT_EQ(Stack(nested).first(), QStringLiteral("Boc 1"));
    const QString nestedRepeats
        = QStringLiteral("(").repeated(1000) + QStringLiteral("A") + QStringLiteral(")1").repeated(1000);
    EXPECT_EQ(SeqUtility::ExpandRepeat(nestedRepeats, 1), QStringLiteral("A"));
    const QString nestedCycles = QStringLiteral("[C").repeated(1000) + QString(1000, u']');
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    // Each of the 1000 nested cyclic pairs adds one bridge of one kind or the other.
    SeqUtility::GetBothBridgeCount(nestedCycles, amide, disulfide);
    EXPECT_EQ(amide + disulfide, 1000);
    const QString unbalanced = QStringLiteral("(").repeated(1000) + QStringLiteral("A");
    // 1000 unclosed brackets must still end in an exception.
    EXPECT_THROW((void)SeqTransFacade::GetSeqLinear(unbalanced), Corvane::Exception);
}
