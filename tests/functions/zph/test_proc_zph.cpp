#include "Definition.h"
#include "functions/zph/Proc_ZpH.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillon::Logic;

namespace {

/** The built-in database with every table, tblpKa included. */
class ZpHTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        FCreateOnSetUp = false;
        DataFolderFixture::SetUp();
        qputenv("QUILLON_PUBLISH_ALL", "1");
        CreateStores();
        qunsetenv("QUILLON_PUBLISH_ALL");
        FData = std::make_unique<TmZpHData>(FDB->tblpKa);
    }

    void TearDown() override
    {
        FData.reset();
        DataFolderFixture::TearDown();
    }

    /** Collects the grids and runs the processor; false when the input was refused. */
    bool Run(const TmZpHInput& input)
    {
        if (!FData->CollectInput(input, false))
            return false;
        TmZpHProcessor(*FData).Process();
        return true;
    }

    std::unique_ptr<TmZpHData> FData;
};

// The collector with its row step open, so that each terminal type is checked on one row of its own.
class ZpHRowData : public TmZpHData
{
public:
    using TmZpHData::CollectResidue;
    using TmZpHData::TmZpHData;
};

// Fraction of a basic group still protonated, and of an acidic group dissociated, at a pH.
double basic(double pK, double pH)
{
    return 1.0 / (1.0 + std::pow(10.0, pH - pK));
}
double acidic(double pK, double pH)
{
    return std::pow(10.0, pH - pK) / (1.0 + std::pow(10.0, pH - pK));
}

TEST_F(ZpHTest, TerminalTypesTakeTheirGroups)
{
    // Asp: pKa 1.88, pKb 9.6, side chain pKxa 3.65; Lys: 2.18, 8.95, pKxb 10.53.
    struct Case
    {
        const char* Terminal;
        const char* Residue;
        QStringList Neg;
        QStringList Pos;
    };
    const Case cases[] = {
        { "C-Term", "D", { "1.88", "3.65" }, {} },
        { "Mid", "D", { "3.65" }, {} },
        { "N-Term", "D", { "3.65" }, { "9.6" } },
        { "Single", "D", { "1.88", "3.65" }, { "9.6" } },
        { "C-Term", "K", { "2.18" }, { "10.53" } },
        { "N-Term", "Lys", {}, { "8.95", "10.53" } },
        { "Mid", "G", {}, {} },
    };
    ZpHRowData data(FDB->tblpKa);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Terminal) + " " + c.Residue);
        data.Reset();
        data.CollectResidue(QLatin1String(c.Terminal), 1, QLatin1String(c.Residue), QStringLiteral("1"));
        EXPECT_EQ(data.lstNeg, c.Neg);
        EXPECT_EQ(data.lstPos, c.Pos);
        EXPECT_EQ(data.lstUniqueResidue, QStringList { QLatin1String(c.Residue) });
        EXPECT_TRUE(data.Validate(false));
    }
    EXPECT_THROW(
        data.CollectResidue(QStringLiteral("Middle"), 1, QStringLiteral("D"), QStringLiteral("1")), Corvane::Exception);
}

TEST_F(ZpHTest, MidCountRepeatsTheSideChainAndTotalsAddUp)
{
    TmZpHInput input;
    input.NTerm = { { "K", "1" } };
    input.Mid = { { "E", "2" }, { "", "7" }, { "Y", "1" } };
    input.CTerm = { { "D", "1" } };
    ASSERT_TRUE(Run(input));
    EXPECT_EQ(FData->TotalCount, 5) << "the row without a name is skipped, its count too";
    // Collected C-terminal first, then the mid rows, then the N-terminal row.
    EXPECT_EQ(FData->lstNeg, (QStringList { "1.88", "3.65", "4.25", "4.25", "10.07" }));
    EXPECT_EQ(FData->lstPos, (QStringList { "8.95", "10.53" }));
    EXPECT_EQ(FData->lstUniqueResidue, (QStringList { "D", "E", "Y", "K" }));
    EXPECT_NEAR(FData->pHToCharge(7.0),
        basic(8.95, 7) + basic(10.53, 7) - acidic(1.88, 7) - acidic(3.65, 7) - 2 * acidic(4.25, 7) - acidic(10.07, 7),
        1e-12);
}

TEST_F(ZpHTest, OneResidueCountsAsSingleWhereverItIsTyped)
{
    for (const char* grid : { "N", "Mid", "C" }) {
        SCOPED_TRACE(grid);
        TmZpHInput input;
        QList<TmZpHRowText>& rows = grid[0] == 'N' ? input.NTerm : grid[0] == 'M' ? input.Mid : input.CTerm;
        rows = { { "", "" }, { "D", " 1 " } };
        ASSERT_TRUE(Run(input));
        EXPECT_EQ(FData->lstNeg, (QStringList { "1.88", "3.65" }));
        EXPECT_EQ(FData->lstPos, (QStringList { "9.6" }));
        EXPECT_EQ(FData->TotalCount, 1);
    }
    // Two of them are a dipeptide's side chains only: no single-residue rule.
    TmZpHInput two;
    two.Mid = { { "D", "2" } };
    ASSERT_TRUE(Run(two));
    EXPECT_EQ(FData->lstNeg, (QStringList { "3.65", "3.65" }));
    EXPECT_TRUE(FData->lstPos.isEmpty());
}

TEST_F(ZpHTest, GlycineIsNeutralHalfwayBetweenItsTwoGroups)
{
    // The stored pKb of the amino group is used as it stands: (2.34 + 9.6) / 2 = 5.97, not the 3.37 that
    // reading it as 14 − 9.6 gave.
    TmZpHInput input;
    input.NTerm = { { "G", "1" } };
    ASSERT_TRUE(Run(input));
    EXPECT_DOUBLE_EQ(FData->ISpH, 5.97);
    EXPECT_NEAR(FData->ISCharge, 0.0, 1e-3);
    EXPECT_NEAR(FData->PosMax, basic(9.6, 0), 1e-12);
    EXPECT_NEAR(FData->NegMax, -acidic(2.34, 14), 1e-12);
    EXPECT_NEAR(FData->pHToCharge(0.0), 1.0, 0.01);
    EXPECT_NEAR(FData->pHToCharge(14.0), -1.0, 0.01);
}

TEST_F(ZpHTest, IsoelectricPointOfKnownPeptides)
{
    // Hand calculation with the table's pK values: the grid point beside the zero crossing.
    TmZpHInput lys;
    lys.NTerm = { { "K", "1" } };
    ASSERT_TRUE(Run(lys)); // pKb 8.95 and side chain 10.53: (8.95 + 10.53) / 2 = 9.74
    EXPECT_DOUBLE_EQ(FData->ISpH, 9.74);

    TmZpHInput asp;
    asp.NTerm = { { "D", "1" } };
    // pKa 1.88 and side chain 3.65 cross zero at (1.88 + 3.65) / 2 = 2.765, a hair lower for the amino
    // group's last protonated fraction: +0.0023485 at 2.76 against −0.0023488 at 2.77.
    ASSERT_TRUE(Run(asp));
    EXPECT_DOUBLE_EQ(FData->ISpH, 2.76);
    EXPECT_NEAR(FData->ISCharge, 0.0023485, 1e-7);
}

TEST_F(ZpHTest, TheSearchKeepsTheSignedChargeAndVisitsBothEnds)
{
    struct Case
    {
        const char* Name;
        QList<TmZpHRowText> Mid;
        double ISpH;
    };
    const Case cases[] = {
        // Positive and falling everywhere: the last grid point, pH 14.00.
        { "two lysine side chains", { { "K", "2" } }, 14.0 },
        // Negative already at pH 0: the first point is kept, no later one replaces it.
        { "two aspartate side chains", { { "D", "2" } }, 0.0 },
        // No charge at all: zero at pH 0 is kept.
        { "no side chains", { { "G", "1" }, { "A", "1" } }, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmZpHInput input;
        input.Mid = c.Mid;
        ASSERT_TRUE(Run(input));
        EXPECT_DOUBLE_EQ(FData->ISpH, c.ISpH);
        EXPECT_DOUBLE_EQ(FData->ISCharge, FData->pHToCharge(c.ISpH));
    }
    // With no acidic group the lower bound is 0, and with no basic group the upper one.
    TmZpHInput basicOnly;
    basicOnly.Mid = { { "K", "2" } };
    ASSERT_TRUE(Run(basicOnly));
    EXPECT_EQ(FData->NegMax, 0.0);
    EXPECT_NEAR(FData->PosMax, 2 * basic(10.53, 0), 1e-12);
    TmZpHInput acidicOnly;
    acidicOnly.Mid = { { "D", "2" } };
    ASSERT_TRUE(Run(acidicOnly));
    EXPECT_EQ(FData->PosMax, 0.0);
    // The charge at pH 14 itself (10^(14 − pK)), not 10^pK, which gives −1.99955 here.
    EXPECT_NEAR(FData->NegMax, -2 * acidic(3.65, 14), 1e-9);
    EXPECT_NEAR(FData->NegMax, -2.0, 1e-9);
}

TEST_F(ZpHTest, BadRowsAreReportedTogether)
{
    TmZpHInput input;
    input.NTerm = { { "gly", "1" } };
    input.Mid = { { "E", "abc" }, { "K", "0" }, { "X", "-2" } };
    input.CTerm = { { "Ala", "200000" } };
    EXPECT_FALSE(FData->CollectInput(input, false));
    EXPECT_EQ(FData->ValidationErrorList.Errors(QStringLiteral("Residues")),
        (QStringList { "C-Term 1 Count: The peptide may have at most 100000 residues.",
            "Mid 1 Count: \"abc\" Is Not Integer.", "Mid 2 Count: Is Not Positive Integer",
            "Mid 3 Count: Is Not Positive Integer", "N-Term 1 Residue gly Is Not In pKa Database." }));
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
    EXPECT_TRUE(FData->CollectInput(TmZpHInput { { { "Ala", "100000" } }, {}, {} }, false));
}

TEST_F(ZpHTest, SequencesFillTheGrids)
{
    struct Case
    {
        const char* Seq;
        QStringList NTerm;
        QStringList Mid; // name:count
        QStringList CTerm;
    };
    const Case cases[] = {
        { "DRVYIHPF", { "D" }, { "R:1", "V:1", "Y:1", "I:1", "H:1", "P:1" }, { "F" } },
        { "H-Lys-Gly-Gly-Lys-Glu-OH", { "Lys" }, { "Gly:2", "Lys:1" }, { "Glu" } },
        // Ends that are not in tblpKa stay empty; mid tokens are listed all the same.
        { "Ac-Ala-Xyz-Ala-NH2", {}, { "Ala:2", "Xyz:1" }, {} },
        { "AK<Psi>G*HCl", { "A" }, { "K:1" }, { "G" } },
        // One residue goes into the N-terminal grid only.
        { "G", { "G" }, {}, {} },
        { "H-Asp-OH", { "Asp" }, {}, {} },
        { "KE", { "K" }, {}, { "E" } },
        { "", {}, {}, {} },
    };
    const auto names = [](const QList<TmZpHRowText>& rows, bool withCount) {
        QStringList list;
        for (const TmZpHRowText& row : rows)
            list << (withCount ? row.Name + u':' + row.Count : row.Name);
        return list;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        const auto input = TmZpHInput::FromSequence(QLatin1String(c.Seq), FDB->tblpKa);
        ASSERT_TRUE(input.has_value());
        EXPECT_EQ(names(input->NTerm, false), c.NTerm);
        EXPECT_EQ(names(input->Mid, true), c.Mid);
        EXPECT_EQ(names(input->CTerm, false), c.CTerm);
        for (const TmZpHRowText& row : input->NTerm + input->CTerm)
            EXPECT_EQ(row.Count, QStringLiteral("1"));
    }
    for (const char* seq : { "AK(Ac)G", "A[K]G", "cyclo(AKG)", "A)" })
        EXPECT_FALSE(TmZpHInput::FromSequence(QLatin1String(seq), FDB->tblpKa).has_value()) << seq;
}

TEST_F(ZpHTest, ASingleResidueFromASequenceCountsItsSideChainOnce)
{
    // Loaded into both grids it would count the side chain twice and never be a single residue.
    const auto input = TmZpHInput::FromSequence(QStringLiteral("K"), FDB->tblpKa);
    ASSERT_TRUE(Run(*input));
    EXPECT_EQ(FData->lstPos, (QStringList { "8.95", "10.53" }));
    EXPECT_EQ(FData->lstNeg, (QStringList { "2.18" }));
}

TEST_F(ZpHTest, CurveRunsFromPh0To14InSteps)
{
    TmZpHInput input;
    input.NTerm = { { "G", "1" } };
    ASSERT_TRUE(Run(input));
    const QList<QPointF> curve = TmZpHProcessor::Curve(*FData);
    ASSERT_EQ(curve.size(), 281);
    EXPECT_DOUBLE_EQ(curve.first().x(), 0.0);
    EXPECT_DOUBLE_EQ(curve[20].x(), 1.0);
    EXPECT_DOUBLE_EQ(curve.last().x(), 14.0);
    for (qsizetype i = 1; i < curve.size(); ++i)
        EXPECT_LT(curve[i].y(), curve[i - 1].y()) << "the net charge falls with the pH";
    EXPECT_DOUBLE_EQ(curve[100].y(), FData->pHToCharge(5.0));
}

TEST_F(ZpHTest, ExtremePKValuesGiveFiniteCharges)
{
    // An edited table may hold any number: with pK −900 a power of ten overflows, and the charge must
    // still be the whole group (not inf / inf).
    Quillon::Database::TmMemoryData& table = FDB->tblpKa;
    const int row = table.AppendRow();
    table.SetText(row, 0, QStringLiteral("Zz"));
    for (const auto& [column, value] :
        { std::pair { "pKa", "-900" }, { "pKb", "-900" }, { "pKxa", "0" }, { "pKxb", "0" } })
        table.SetText(row, table.FieldIndex(QLatin1String(column)), QLatin1String(value));
    TmZpHInput input;
    input.NTerm = { { "Zz", "1" } };
    ASSERT_TRUE(Run(input));
    for (const double pH : { 0.0, 7.0, 14.0 })
        EXPECT_DOUBLE_EQ(FData->pHToCharge(pH), -1.0) << "the carboxyl group fully charged, the amino group not";
    EXPECT_DOUBLE_EQ(FData->NegMax, -1.0);
    EXPECT_DOUBLE_EQ(FData->PosMax, 0.0);
}

} // namespace
