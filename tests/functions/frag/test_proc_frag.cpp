/*
 * Tests the fragmentation engine directly. Each test fills a TmFragInput and lets TmFragData
 * collect and validate it against the test database. It then runs TmFragProcessor and inspects the
 * generated list of mass, weight, text and charge, along with the grid and spectrum built from
 * that list and the validation errors. Expected masses are built from the average masses below
 * plus fixed ion corrections. Entries() folds the list by fragment text so that repeated texts
 * from the All protocol can be counted and their weights summed.
 */
#include "engine/EngineTestSupport.h"
#include "functions/frag/Proc_Frag.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quillon::Logic;

namespace {

// Average masses of the built-in tables (g/mol).
constexpr double Gly = 75.067;
constexpr double Ala = 89.0938;
constexpr double Lys = 146.1888;
constexpr double Boc = 100.11732;
constexpr double Z = 134.13444;
constexpr double NH2 = -0.98472;
constexpr double Water = 18.01528;
constexpr double CutAtGroup = 18.0152;

class ProcFragTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // FData is rebuilt for each test, and later Run calls within one test reuse the same
        // object.
        FData = std::make_unique<TmFragData>(*FDB);
    }

    /** Collects and runs; false when the inputs are refused. */
    bool Run(const QString& sequence, bool all = false, const QString& resolution = QStringLiteral("0.1"))
    {
        TmFragInput input;
        input.Sequence = sequence;
        input.CleaveAll = all;
        input.Resolution = resolution;
        // On refusal the processor never runs, and the reasons stay in ValidationErrorList.
        if (!FData->CollectInput(input, false))
            return false;
        TmFragProcessor(*FData).Process();
        return true;
    }

    /** The entries by text: mass, summed weight, Z and how often the text occurs. */
    struct Seen
    {
        double MW = 0;
        long double Freq = 0;
        int Z = 0;
        int Copies = 0;
    };
    // MW and Z come from the last entry with a given text, while Freq is summed and Copies
    // counted. Nine copies of weight 4 therefore give Copies 9 and Freq 36.
    std::map<QString, Seen> Entries() const
    {
        std::map<QString, Seen> seen;
        for (const TmMWFreqSeqZ& e : FData->FMWFreqSeqZList) {
            Seen& s = seen[e.Seq];
            s.MW = e.MW;
            s.Freq += e.Freq;
            s.Z = e.Z;
            ++s.Copies;
        }
        return seen;
    }

    std::unique_ptr<TmFragData> FData;
};

} // namespace

TEST_F(ProcFragTest, PrimaryCleavageGivesSixIonsPerBondAndTheMolecule)
{
    ASSERT_TRUE(Run(QStringLiteral("AGK")));
    const auto& list = FData->FMWFreqSeqZList;
    // Each of AGK's 2 bonds gives 6 ions, plus one entry for the intact molecule: 13.
    ASSERT_EQ(list.Count(), 6 * (3 - 1) + 1);
    // Per cut: b, a, c of the N-terminal piece, then y, x, z of the C-terminal one.
    const QString texts[] = { "A(-CO/)", "A(-CH/)", "A(-NH/)", "(/NH-)GK", "(/CO-)GK", "(/CH-)GK", "AG(-CO/)",
        "AG(-CH/)", "AG(-NH/)", "(/NH-)K", "(/CO-)K", "(/CH-)K", "AGK" };
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].Seq, texts[i]);
        // Ions carry charge 1 and weight 1, and the molecule charge 0 and weight 6, so SumFreq is
        // 12 + 6 = 18.
        EXPECT_EQ(list[i].Z, i < 12 ? 1 : 0);
        EXPECT_EQ(list[i].Freq, i < 12 ? 1.0L : 6.0L);
    }
    const double ag = Ala + Gly - Water;
    const double gk = Gly + Lys - Water;
    // Corrections by label: b −17.0073, a −45.0177 and c +0.0232 on the N-terminal piece; y
    // +1.0079, x +27.0025 and z −16.0226 on the C-terminal one. Each piece weighs its residues
    // minus one water per bond inside it.
    EXPECT_NEAR(list[6].MW, ag - 17.0073, 1e-9);
    EXPECT_NEAR(list[7].MW, ag - 45.0177, 1e-9);
    EXPECT_NEAR(list[8].MW, ag + 0.0232, 1e-9);
    EXPECT_NEAR(list[3].MW, gk + 1.0079, 1e-9);
    EXPECT_NEAR(list[4].MW, gk + 27.0025, 1e-9);
    EXPECT_NEAR(list[5].MW, gk - 16.0226, 1e-9);
    EXPECT_NEAR(list[12].MW, Ala + Gly + Lys - 2 * Water, 1e-9);
    EXPECT_EQ(FData->SumFreq, 18.0L);
}

TEST_F(ProcFragTest, FragmentMassesAreThoseOfTheirTextsAsSequences)
{
    // The stack list of a fragment's own text is an independent route to its mass.
    ASSERT_TRUE(Run(QStringLiteral("H-Ala-Gly-Lys-Glu-OH")));
    const Quillon::Database::TmAEDB& db = *FDB;
    const auto weigh = [&db](const QString& text) {
        Corvane::TmEntityList<TmSeqTokenInfo> stack;
        SeqTransFacade::SeqToStackList(stack, text, 3);
        return SeqTransFacade::StackListToMW(stack, db.tblAmino, db.tblFrag, db.tblElement);
    };
    int checked = 0;
    for (const TmMWFreqSeqZ& e : FData->FMWFreqSeqZList) {
        SCOPED_TRACE(e.Seq.toStdString());
        // chopped(6) and mid(6) strip the six-character label, leaving text the stack list can
        // weigh. Equality is exact, so both routes must reach the same double.
        if (e.Seq.endsWith(QStringLiteral("(-CO/)"))) {
            EXPECT_EQ(e.MW, weigh(e.Seq.chopped(6)) - 17.0073);
            ++checked;
        } else if (e.Seq.startsWith(QStringLiteral("(/NH-)"))) {
            EXPECT_EQ(e.MW, weigh(e.Seq.mid(6)) + 1.0079);
            ++checked;
        } else if (e.Z == 0) {
            EXPECT_EQ(e.MW, weigh(e.Seq));
            ++checked;
        }
    }
    // Four residues give 3 b ions, 3 y ions and the molecule, which is the only Z 0 entry.
    EXPECT_EQ(checked, 3 + 3 + 1);
}

TEST_F(ProcFragTest, ThreeLetterFragmentsCarryTheFreeTermini)
{
    ASSERT_TRUE(Run(QStringLiteral("H-Ala-Gly-OH")));
    const auto seen = Entries();
    EXPECT_TRUE(seen.contains(QStringLiteral("H-Ala(-CO/)")));
    EXPECT_TRUE(seen.contains(QStringLiteral("(/CH-)Gly-OH")));
    EXPECT_TRUE(seen.contains(QStringLiteral("H-Ala-Gly-OH")));
    // One bond gives six ions plus the molecule.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(ProcFragTest, CutsAtAGroupAddWaterAndDropTheZIon)
{
    // The last cut lies before the amide group.
    ASSERT_TRUE(Run(QStringLiteral("A-G-NH2")));
    const auto seen = Entries();
    // A-G-NH2 has two cuts, and the cut before NH2 drops the z ion: 6 + 5 + 1.
    EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 6 + 5 + 1);
    EXPECT_FALSE(seen.contains(QStringLiteral("(/CH-)NH2")));
    // −0.98472 + 1.0079 + 18.0152 = 18.03838.
    EXPECT_NEAR(seen.at(QStringLiteral("(/NH-)NH2")).MW, NH2 + 1.0079 + CutAtGroup, 1e-9);
    EXPECT_NEAR(seen.at(QStringLiteral("(/CO-)NH2")).MW, NH2 + 27.0025 + CutAtGroup, 1e-9);
    // A cut after a group gives the N-terminal piece the water as well.
    ASSERT_TRUE(Run(QStringLiteral("Boc-A-G")));
    EXPECT_NEAR(Entries().at(QStringLiteral("Boc(-CO/)")).MW, Boc - 17.0073 + CutAtGroup, 1e-9);
}

// A one-letter fragment holding a group was written "BocA" and weighed as the letters B, o, c and A; a
// three-letter one-character group ("Z-Gly") was read as one unknown token. Both lost the group's mass.
TEST_F(ProcFragTest, FragmentsKeepTheirGroups)
{
    ASSERT_TRUE(Run(QStringLiteral("Boc-A-G")));
    auto seen = Entries();
    ASSERT_TRUE(seen.contains(QStringLiteral("Boc-A(-CO/)")));
    EXPECT_NEAR(seen.at(QStringLiteral("Boc-A(-CO/)")).MW, Boc + Ala - 17.0073, 1e-9);
    EXPECT_NEAR(seen.at(QStringLiteral("Boc-A-G")).MW, Boc + Ala + Gly - Water, 1e-9);

    ASSERT_TRUE(Run(QStringLiteral("Z-Gly-Ala-OH")));
    seen = Entries();
    ASSERT_TRUE(seen.contains(QStringLiteral("Z-Gly(-CO/)")));
    EXPECT_NEAR(seen.at(QStringLiteral("Z-Gly(-CO/)")).MW, Z + Gly - 17.0073, 1e-9);
    EXPECT_NEAR(seen.at(QStringLiteral("Z-Gly-Ala-OH")).MW, Z + Gly + Ala - Water, 1e-9);
}

TEST_F(ProcFragTest, AllProtocolWeighsEveryPieceNineTimes)
{
    ASSERT_TRUE(Run(QStringLiteral("AGK"), true));
    // AGK has six pieces (A, G, K, AG, GK and AGK), and each is entered nine times: 54.
    EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 6 * 9);
    const auto seen = Entries();
    // Whole molecule: weight 4, nine copies; end pieces: weight 2, three copies per label; internal: 1.
    EXPECT_EQ(seen.at(QStringLiteral("AGK")).Copies, 9);
    EXPECT_EQ(seen.at(QStringLiteral("AGK")).Freq, 36.0L);
    EXPECT_EQ(seen.at(QStringLiteral("A(-CO/)")).Copies, 3);
    EXPECT_EQ(seen.at(QStringLiteral("A(-CO/)")).Freq, 6.0L);
    EXPECT_EQ(seen.at(QStringLiteral("(/CH-)GK")).Freq, 6.0L);
    const Seen internal = seen.at(QStringLiteral("(/NH-)G(-CO/)"));
    EXPECT_EQ(internal.Copies, 1);
    EXPECT_EQ(internal.Z, 2);
    // 75.067 + 1.0079 − 17.0073 = 59.0676.
    EXPECT_NEAR(internal.MW, Gly + 1.0079 - 17.0073, 1e-9);
    // Each of the four end pieces gives 3 labels × 3 copies × weight 2 = 18, for 72 in all. The
    // internal G adds 9 × 1 and the molecule 36, for a total of 117.
    EXPECT_EQ(FData->SumFreq, 36.0L + 2 * 18 + 2 * 18 + 9);

    // The grid shows an internal fragment at half its mass.
    const auto grid = TmFragProcessor::ResultGrid(*FData);
    bool found = false;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Cells(1, r).contains(QStringLiteral("(/NH-)G(-CO/)"))) {
            EXPECT_EQ(grid.Cells(0, r), QStringLiteral("   29.5")); // 59.0676 / 2
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(ProcFragTest, ResultGridMergesFragmentsOfOneMZAndSortsNumerically)
{
    ASSERT_TRUE(Run(QStringLiteral("AG"), false, QStringLiteral("0.1")));
    const auto grid = TmFragProcessor::ResultGrid(*FData);
    // Rows are sorted by m/z, not by generation order, which starts with 72.0865.
    EXPECT_EQ(Corvane::LmGridText::GridToText(grid, true, QStringLiteral("\n")),
        QStringLiteral("m/Z\tFragment\n"
                       "   44.1\tA(-CH/)\n"
                       "   59.0\t(/CH-)G\n"
                       "   72.1\tA(-CO/)\n"
                       "   76.1\t(/NH-)G\n"
                       "   89.1\tA(-NH/)\n"
                       "  102.1\t(/CO-)G\n"));

    // Internal AG and GA weigh the same, and a y/b pair of labels weighs as much as a z/c pair (-15.9994):
    // one row, in list order; the second internal A is not repeated.
    ASSERT_TRUE(Run(QStringLiteral("GAGAG"), true));
    const auto merged = TmFragProcessor::ResultGrid(*FData);
    int rows = 0;
    for (int r = 1; r < merged.RowCount(); ++r) {
        const QString cell = merged.Cells(1, r);
        if (cell.contains(QStringLiteral("(/NH-)AG(-CO/)"))) {
            ++rows;
            // Internal AG: 146.14552 + 1.0079 − 17.0073 = 130.14612, halved for charge 2 to
            // 65.07306, shown as 65.1.
            EXPECT_EQ(merged.Cells(0, r), QStringLiteral("   65.1"));
            EXPECT_EQ(cell, QStringLiteral("(/NH-)AG(-CO/); (/CH-)AG(-NH/); (/NH-)GA(-CO/); (/CH-)GA(-NH/)"));
        }
        if (cell.contains(QStringLiteral("(/NH-)A(-CO/)"))) {
            EXPECT_EQ(cell.count(QStringLiteral("(/NH-)A(-CO/)")), 1);
        }
    }
    EXPECT_EQ(rows, 1);
    double previous = -1e300;
    for (int r = 1; r < merged.RowCount(); ++r) {
        EXPECT_LE(previous, merged.Cells(0, r).toDouble());
        previous = merged.Cells(0, r).toDouble();
    }
}

TEST_F(ProcFragTest, OneResidueGivesOnlyTheMolecule)
{
    ASSERT_TRUE(Run(QStringLiteral("G")));
    ASSERT_EQ(FData->FMWFreqSeqZList.Count(), 1);
    // With no bond, the grid holds only its header row, while the molecule still gives three
    // peaks, one per charge.
    EXPECT_EQ(TmFragProcessor::ResultGrid(*FData).RowCount(), 1);
    EXPECT_EQ(FData->RatioFreq123Seq123MarkedList.Count(), 3);
}

TEST_F(ProcFragTest, SpectrumResultOfARun)
{
    ASSERT_TRUE(Run(QStringLiteral("AG")));
    // Weights 1 for six ions and 6 for the molecule; masses by hand from the ion corrections.
    const double weighted = (Ala - 17.0073) + (Ala - 45.0177) + (Ala + 0.0232) + (Gly + 1.0079) + (Gly + 27.0025)
        + (Gly - 16.0226) + 6 * (Ala + Gly - Water);
    // Seven masses whose weights sum to 12: six of 1 and one of 6.
    EXPECT_NEAR(FData->WeightedAverageFormulaWeight, weighted / 12, 1e-9);
    const TmSpectrumResult result = TmFragProcessor::SpectrumResult(*FData);
    EXPECT_EQ(result.Creator, TnFuncIndex::FNC_Frag);
    // 7 is the count of distinct entries, 12 is their total weight, and 109.9 is the weighted
    // average above.
    EXPECT_EQ(result.Summary,
        QStringLiteral("    Actual 7 occurrences out of total 12 with weighted average formula weight 109.9"));
    // Lowest peak: the a ion at charge 3, (44.0761 + 3.02382 - 1) / 3 = 15.4; highest: the molecule at charge 1.
    EXPECT_DOUBLE_EQ(FData->XMin, 15.4);
    // 146.14552 + 1.00794 = 147.15346, rounded to 147.2.
    EXPECT_DOUBLE_EQ(FData->XMax, 147.2);
    EXPECT_EQ(result.From, 5);
    EXPECT_EQ(result.To, 157);
    EXPECT_EQ(result.Peaks.Count(), FData->RatioFreq123Seq123MarkedList.Count());
}

TEST_F(ProcFragTest, InputErrorsAreCollectedBySection)
{
    struct Case
    {
        const char* Name;
        const char* Sequence;
        const char* Resolution;
        bool All;
        const char* Errors;
    };
    // 201 residues, one more than the All protocol takes.
    const QString longChain(201, u'G');
    const Case cases[] = {
        { "nothing entered", "  ", "abc", false,
            "Section: Sequence\r\nNo sequence is entered.\r\n\r\n"
            "Section: Option\r\nResolution: Entry abc is not numeric.\r\n\r\n" },
        { "brackets", "A(G", "0.1", false, "Section: General\r\nCount Of \"(\" Is Not Equal To \")\".\r\n\r\n" },
        { "unknown residue", "H-Ala-Xyz-Gly-OH", "0.1", false,
            "Section: Sequence\r\n\"Xyz\" is not in Amino Acid or Fragment database.\r\n\r\n" },
        { "no residue", "-", "0.1", false, "Section: Sequence\r\nNo residue is found in the sequence.\r\n\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(Run(QLatin1String(c.Sequence), c.All, QLatin1String(c.Resolution)));
        // Errors are grouped by section, and each section ends with a blank line and uses CR LF. A
        // bad resolution is reported alongside a sequence error, not instead of it.
        EXPECT_EQ(FData->ValidationErrorList.ErrorText(), QLatin1String(c.Errors));
        EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 0);
    }
    EXPECT_FALSE(Run(longChain, true));
    EXPECT_EQ(FData->ValidationErrorList.Errors(QStringLiteral("Sequence")),
        QStringList { "The sequence has 201 residues and groups; the \"All\" protocol takes at most 200." });
    // The primary protocol accepts the same 201 residues.
    EXPECT_TRUE(Run(longChain, false));
}

TEST_F(ProcFragTest, LinearSequenceAndDecimals)
{
    // Side chains and salts go; the resolution's decimals set every m/z text.
    ASSERT_TRUE(Run(QStringLiteral("H-Cys(Acm)-Gly-OH*DCHA"), false, QStringLiteral("0.001")));
    // The (Acm) side chain and the *DCHA salt are removed from the working sequence.
    EXPECT_EQ(FData->strSequence, QStringLiteral("H-Cys-Gly-OH"));
    EXPECT_EQ(FData->DeciWidth, 3);
    // The first peak's m/z text has three decimals, matching DeciWidth.
    EXPECT_EQ(FData->RatioFreq123Seq123MarkedList[0].Ratio.section(u'.', 1).size(), 3);
}

TEST_F(ProcFragTest, StopEndsGenerationAndBuildsNoPeaks)
{
    Quillon::Test::ScopedEngineEnvironment env;
    env.StopAtEvent(2);
    ASSERT_TRUE(Run(QStringLiteral("AGKAG")));
    // The first cut was made; the molecule still closes the list.
    EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 6 + 1);
    // A stopped run builds no peaks even though its list holds entries.
    EXPECT_EQ(FData->RatioFreq123Seq123MarkedList.Count(), 0);
    ASSERT_FALSE(env.Record().Captions.isEmpty());
    EXPECT_EQ(env.Record().Captions.first(), QStringLiteral("Fragmenting ..."));
    EXPECT_EQ(env.Record().Ranges.front(), std::make_pair(0, 5));
}
