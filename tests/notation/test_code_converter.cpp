#include "notation/SeqTrans_BaseCodeConverter.h"

#include "Definition.h"
#include "data/MemoryData.h"
#include "notation/EnclosePairFinder.h"
#include "support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

using Quillon::Database::TFieldType;
using Quillon::Database::TmMemoryData;
using Quillon::Logic::TmEnclosePairFinder;
using Quillon::Logic::TmSeqTrans_BaseCodeConverter;

namespace {

struct ConversionCase
{
    QString input;
    QString expected;
};

class CodeConverterTest : public Quillon::Test::DataFolderFixture
{
protected:
    QString Seq123(const QString& seq) const { return TmSeqTrans_BaseCodeConverter().Seq123(seq, FDB->tbl321); }
    QString Seq321(const QString& seq) const { return TmSeqTrans_BaseCodeConverter().Seq321(seq, FDB->tbl321); }

    // Runs a conversion that must raise the structural error and hands back its message.
    static QString ErrorOf(const std::function<void()>& conversion)
    {
        try {
            conversion();
        } catch (const Corvane::Exception& e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    }
};

} // namespace

TEST_F(CodeConverterTest, ConvertsBothWaysWithoutLoss)
{
    // Pairs that carry no chirality prefix and write the free termini exactly where one-to-three adds
    // them, so each side converts into the other.
    const ConversionCase cases[] = {
        { "AGK", "H-Ala-Gly-Lys-OH" },
        { "K(Boc)G", "H-Lys(Boc)-Gly-OH" },
        { "A(GP)3K", "H-Ala(Gly-Pro)3-Lys-OH" }, // no "-" before a parenthesis
        { "K(Boc)", "H-Lys(Boc)" }, // nothing added after a closing parenthesis
        { "K(AG)", "H-Lys(Ala-Gly-OH)" }, // a branch is a chain with its own C-terminus
        { "[CAC]", "[Cys-Ala-Cys]" }, // nothing added around the cyclic brackets
        { "A[CAC]G", "H-Ala-[Cys-Ala-Cys]-Gly-OH" },
        { "K(Boc)G*DCHA", "H-Lys(Boc)-Gly-OH*DCHA" }, // the salt stays behind the C-terminus
        { "Ac-K(Boc)-NH2", "Ac-Lys(Boc)-NH2" }, // groups at both ends: no free termini
        { "Boc-A-NH2", "Boc-Ala-NH2" },
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(Seq123(c.input), c.expected);
        EXPECT_EQ(Seq321(c.expected), c.input);
    }
}

TEST_F(CodeConverterTest, Seq321DropsTerminiAndChiralityAndKeepsGroups)
{
    const ConversionCase cases[] = {
        { "H-Ala-Gly-OH*DCHA", "AG*DCHA" }, // "OH" before the salt is dropped as a token
        { "Ac-Ala-Gly-NH2", "Ac-AG-NH2" },
        { "Ala-(Gly-Pro)2-Lys", "A(GP)2K" },
        { "H-Ala-(Gly-(Pro)2)3-OH", "A(G(P)2)3" }, // a repeat inside a repeat
        { "D-Ala-L-Lys-OH", "AK" },
        { "Boc-Lys(Fmoc)-OH", "Boc-K(Fmoc)" },
        { "Ala-<Orn>-Gly", "A<Orn>G" }, // a pseudo residue is copied as written
        { "H-Ala-Hyp-Gly-OH", "A-Hyp-G" }, // a residue without a one-letter code is kept between separators
        { "H-Ala-Gly-Hyp-OH", "AG-Hyp" },
        { "Ac-Ala-NH2*DCHA", "Ac-A-NH2*DCHA" }, // no separator is left before the salt
        { "H-Lys(Boc)-Hyp-OH", "K(Boc)-Hyp" },
        // Not three-letter code: returned as given.
        { "AGK", "AGK" },
        { "A(GP)3K", "A(GP)3K" },
        { "", "" },
        { "  ", "  " },
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(Seq321(c.input), c.expected);
    }
}

TEST_F(CodeConverterTest, Seq123AddsFreeTerminiOnlyWhereNoGroupStands)
{
    const ConversionCase cases[] = {
        { "Boc-A", "Boc-Ala-OH" }, // a group in front: only the C-terminus is added
        { "A-NH2", "H-Ala-NH2" }, // a group behind: only the N-terminus is added
        { "K(Boc)-NH2", "H-Lys(Boc)-NH2" }, // the cut behind the side chain
        { "AXG", "H-Ala-X-Gly-OH" }, // a letter without a three-letter code is kept
        { "AG<Boc>K", "H-Ala-Gly<Boc>Lys-OH" }, // a pseudo residue is copied without separators
        { "((AG)2K)2", "((Ala-Gly)2-Lys)2-OH" },
        // Read as three-letter code (a group and no residue piece, or a three-letter residue): unchanged.
        { "AG*DCHA", "AG*DCHA" }, { "Ac-AGK-NH2", "Ac-AGK-NH2" }, { "H-Ala-Gly-OH", "H-Ala-Gly-OH" }, { "", "" },
        { "  ", "" }, // nothing left to convert
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(Seq123(c.input), c.expected);
    }
}

TEST_F(CodeConverterTest, ConvertsThroughTheCodeTableItIsGiven)
{
    TmMemoryData table(QStringLiteral("tbl321"));
    table.AddFieldDef({ QStringLiteral("Code3"), TFieldType::ftString, 3, true });
    table.AddFieldDef({ QStringLiteral("Code1"), TFieldType::ftString, 1, true });
    table.AddFieldDef({ QStringLiteral("Name"), TFieldType::ftString, 30, true });
    table.Open();
    const int row = table.AppendRow();
    table.SetText(row, 0, QStringLiteral("Ala"));
    table.SetText(row, 1, QStringLiteral("A"));

    const TmSeqTrans_BaseCodeConverter converter;
    EXPECT_EQ(converter.Seq321(QStringLiteral("H-Ala-Gly-Ala-OH"), table), "A-Gly-A");
    EXPECT_EQ(converter.Seq123(QStringLiteral("AGA"), table), "H-Ala-G-Ala-OH");
}

TEST_F(CodeConverterTest, UnclosedBracketsRaiseTheUnbalancedError)
{
    // The message names the text the converter was scanning when it met the open bracket.
    EXPECT_EQ(ErrorOf([&] { (void)Seq123(QStringLiteral("A(G")); }), TmEnclosePairFinder::UnbalancedMessage("A(G"));
    EXPECT_EQ(
        ErrorOf([&] { (void)Seq123(QStringLiteral("Boc-K(AG")); }), TmEnclosePairFinder::UnbalancedMessage("K(AG"));
    EXPECT_EQ(
        ErrorOf([&] { (void)Seq123(QStringLiteral("AK(G(P)")); }), TmEnclosePairFinder::UnbalancedMessage("AK(G(P)"));
    EXPECT_EQ(ErrorOf([&] { (void)Seq123(QStringLiteral("A>G<K")); }), TmEnclosePairFinder::UnbalancedMessage("A>G<K"));
    EXPECT_EQ(ErrorOf([&] { (void)Seq321(QStringLiteral("H-Ala-(Gly-OH")); }),
        TmEnclosePairFinder::UnbalancedMessage("Ala-(Gly"));
    EXPECT_EQ(
        ErrorOf([&] { (void)Seq321(QStringLiteral("Ala-<Orn")); }), TmEnclosePairFinder::UnbalancedMessage("Ala-<Orn"));
}

TEST_F(CodeConverterTest, NestingUpToTheLimitConvertsAndDeeperRaises)
{
    // K(K(…K(G)…)) and its three-letter form H-Lys(Lys(…Lys(Gly-OH)…)).
    const auto nested = [](int depth, const QString& open, const QString& inner, const QString& prefix) {
        return prefix + open.repeated(depth) + inner + QString(u')').repeated(depth);
    };
    const int limit = TmSeqTrans_BaseCodeConverter::MaxNestingDepth;
    const QString one = nested(limit, "K(", "G", "");
    const QString three = nested(limit, "Lys(", "Gly-OH", "H-");
    EXPECT_EQ(Seq123(one), three);
    EXPECT_EQ(Seq321(three), one);

    const QString deepOne = nested(limit + 1, "K(", "G", "");
    const QString deepThree = nested(limit + 1, "Lys(", "Gly-OH", "H-");
    EXPECT_TRUE(ErrorOf([&] { (void)Seq123(deepOne); }).contains("nested too deeply"));
    EXPECT_TRUE(ErrorOf([&] { (void)Seq321(deepThree); }).contains("nested too deeply"));
    EXPECT_TRUE(ErrorOf([&] { (void)Seq123(nested(limit + 1, "(", "G", "") + "2"); }).contains("nested too deeply"));
}

TEST_F(CodeConverterTest, MalformedTextEitherConvertsOrRaisesTheStructuralError)
{
    // Brackets out of order, stray separators and counts, blanks: nothing may crash or hang.
    const QString inputs[] = {
        ")",
        ")AG",
        ")Ala-Gly",
        "(",
        "(((",
        "()",
        "()2",
        "<",
        ">",
        "<>",
        "[",
        "]",
        "*",
        "-",
        "--",
        "H-",
        "-OH",
        "A G K",
        " Ala - Gly ",
        "Lys(",
        "Lys)2Gly",
        "Ala-)2-Gly",
        "K(Boc)2",
        "A(G)99999999999K",
        "Ala(Gly)Pro",
        "[[[A",
        "A]]]",
        "Boc-*",
        "Ala-Gly*",
        "A<",
        "Ala-<",
    };
    const auto convertOrRaise = [](const std::function<QString()>& conversion) {
        try {
            (void)conversion();
        } catch (const Corvane::Exception&) {
            // The structural error is an accepted outcome; any other exception fails the test.
        }
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        convertOrRaise([&] { return Seq123(input); });
        convertOrRaise([&] { return Seq321(input); });
    }
}

TEST_F(CodeConverterTest, LongSequenceConvertsBothWays)
{
    const int residues = 100'000;
    QString one;
    QString three = QStringLiteral("H-");
    const QString letters = QStringLiteral("AGK");
    const QString codes[] = { QStringLiteral("Ala"), QStringLiteral("Gly"), QStringLiteral("Lys") };
    for (int i = 0; i < residues; ++i) {
        one += letters.at(i % 3);
        three += codes[i % 3] + u'-';
    }
    three += QStringLiteral("OH");
    EXPECT_EQ(Seq123(one), three);
    EXPECT_EQ(Seq321(three), one);
}
