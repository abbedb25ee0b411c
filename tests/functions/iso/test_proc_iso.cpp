/*
 * Tests the isotope collector and processor directly. Run feeds a TmIsoInput to
 * TmIsoData::CollectInput. On failure it returns nothing and leaves the error text in FErrors;
 * otherwise it processes and copies each kept composition out. The tests check single elements and
 * labels, rows split across duplicates, and that the pruned scan matches full enumeration. They
 * also cover gathered input errors, Monte Carlo sampling, the summary and spectrum, and that
 * reusing one collector gives the same results as a fresh one.
 */
#include "functions/iso/Proc_Iso.h"
#include "support/TestSupport.h"

#include "Progress.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quillon::Logic;

namespace {

// A plain copy of one composition's mass, percent and text, so results outlive the collector.
struct Kept
{
    double MW;
    double Percent;
    QString Seq;
};

class ProcIsoTest : public Quillon::Test::DataFolderFixture
{
protected:
    /** Runs a calculation; the errors of an invalid input come back in place of compositions. */
    std::vector<Kept> Run(const TmIsoInput& input, bool prune = true, TmIsoData* keep = nullptr)
    {
        // Works on a local collector unless the caller passes one in, so the caller can read the
        // collector's other lists after the run.
        TmIsoData own(*FDB);
        TmIsoData& data = keep ? *keep : own;
        // Cleared on every run, so a successful run leaves no earlier errors behind.
        FErrors.clear();
        if (!data.CollectInput(input, false)) {
            FErrors = data.ValidationErrorList.ErrorText();
            return {};
        }
        TmIsoProcessor(data).Process(prune);
        std::vector<Kept> kept;
        for (const TmMWFreqSeqZ& c : data.FMWFreqSeqZList)
            kept.push_back({ c.MW, static_cast<double>(c.Freq), c.Seq });
        return kept;
    }

    // The threshold is passed as text and parsed by CollectInput, just like an entered value, so
    // bad text such as "abc" can be tested.
    static TmIsoInput Input(
        QList<TmIsoElementRow> elements, const char* threshold = "0", QList<TmIsoLabelRow> labels = {})
    {
        TmIsoInput input;
        input.Elements = std::move(elements);
        input.Isotopes = std::move(labels);
        input.Threshold = QLatin1String(threshold);
        return input;
    }

    QString FErrors;
};

} // namespace

TEST_F(ProcIsoTest, CarbonAloneAndALabelledRow)
{
    const auto carbon = Run(Input({ { "C", "1" } }));
    ASSERT_EQ(carbon.size(), 2U);
    EXPECT_EQ(carbon[0].Seq, QStringLiteral("1[C12]"));
    EXPECT_DOUBLE_EQ(carbon[0].Percent, 98.89);
    EXPECT_DOUBLE_EQ(carbon[0].MW, 12.0);
    EXPECT_EQ(carbon[1].Seq, QStringLiteral("1[C13]"));
    EXPECT_DOUBLE_EQ(carbon[1].Percent, 1.11);
    EXPECT_DOUBLE_EQ(carbon[1].MW, 13.00335);

    const auto labelled = Run(Input({}, "0", { { "C", "2", "[C13]13.00335:100%;" } }));
    ASSERT_EQ(labelled.size(), 1U);
    EXPECT_EQ(labelled[0].Seq, QStringLiteral("2[C13*]"));
    EXPECT_DOUBLE_EQ(labelled[0].Percent, 100.0);
}

TEST_F(ProcIsoTest, AnElementOnTwoRowsEqualsOneRowWithTheSum)
{
    // Results are keyed by composition text because the order may differ between split and whole
    // rows. Masses must match exactly, while percents may differ by a relative 1e-12.
    auto byText = [](const std::vector<Kept>& list) {
        std::map<QString, std::pair<double, double>> m;
        for (const Kept& k : list)
            m[k.Seq] = { k.MW, k.Percent };
        return m;
    };
    const auto split = byText(Run(Input({ { "C", "3" }, { "H", "4" }, { "C", "2" } }, "0.0001")));
    const auto whole = byText(Run(Input({ { "C", "5" }, { "H", "4" } }, "0.0001")));
    ASSERT_EQ(split.size(), whole.size());
    for (const auto& [text, values] : whole) {
        ASSERT_TRUE(split.count(text)) << qPrintable(text);
        EXPECT_DOUBLE_EQ(split.at(text).first, values.first) << qPrintable(text);
        EXPECT_NEAR(split.at(text).second, values.second, 1e-12 * values.second) << qPrintable(text);
    }
}

// The scan that leaves improbable compositions unbuilt keeps exactly what multiplying everything out keeps,
// number for number and in the same order.
TEST_F(ProcIsoTest, PrunedScanEqualsFullEnumeration)
{
    struct Case
    {
        const char* Name;
        QList<TmIsoElementRow> Elements;
        QList<TmIsoLabelRow> Labels;
    };
    const Case cases[] = {
        { "glucose", { { "C", "6" }, { "H", "12" }, { "O", "6" } }, {} },
        { "sulfur and chlorine", { { "C", "4" }, { "S", "3" }, { "Cl", "2" } }, {} },
        { "mono-isotopic phosphorus", { { "C", "10" }, { "H", "16" }, { "N", "5" }, { "O", "13" }, { "P", "3" } }, {} },
        { "labelled rows", { { "C", "5" }, { "N", "2" } },
            { { "C", "2", "[C13]13.00335:99%; [C12]12.0000:1%;" },
                { "N", "1", "[N15]15.00011:98%; [N14]14.00307:2%;" } } },
        { "duplicated rows", { { "C", "3" }, { "O", "2" }, { "C", "4" }, { "O", "1" } }, {} },
        { "duplicated isotope in a definition", { { "H", "3" } },
            { { "C", "2", "[C13]13.00335:50%; [C13]13.00335:50%;" } } },
        { "rows out of isotope order", { { "O", "3" }, { "S", "1" }, { "H", "8" }, { "C", "4" } }, {} },
        { "labelled row listed backwards", { { "H", "6" } }, { { "C", "3", "[C13]13.00335:99%; [C12]12.0000:1%;" } } },
    };
    for (const Case& c : cases) {
        // The thresholds run from keeping every composition (0) to keeping only a few (50).
        for (const char* threshold : { "0", "0.001", "1", "50" }) {
            SCOPED_TRACE(std::string(c.Name) + " at " + threshold);
            TmIsoData prunedData(*FDB);
            TmIsoData fullData(*FDB);
            const auto pruned = Run(Input(c.Elements, threshold, c.Labels), true, &prunedData);
            const auto full = Run(Input(c.Elements, threshold, c.Labels), false, &fullData);
            ASSERT_EQ(pruned.size(), full.size());
            for (std::size_t i = 0; i < full.size(); ++i) {
                EXPECT_EQ(pruned[i].Seq, full[i].Seq);
                EXPECT_EQ(pruned[i].MW, full[i].MW);
                EXPECT_EQ(pruned[i].Percent, full[i].Percent);
            }
            const auto& a = prunedData.RatioFreq123Seq123MarkedList;
            const auto& b = fullData.RatioFreq123Seq123MarkedList;
            ASSERT_EQ(a.Count(), b.Count());
            for (int p = 0; p < a.Count(); ++p) {
                EXPECT_EQ(a[p].Ratio, b[p].Ratio);
                // Each peak is compared by its ratio, the sum of its three frequencies and the
                // joined first and third texts.
                EXPECT_EQ(a[p].Freq_1 + a[p].Freq_2 + a[p].Freq_3, b[p].Freq_1 + b[p].Freq_2 + b[p].Freq_3);
                EXPECT_EQ(a[p].Seq_1 + a[p].Seq_3, b[p].Seq_1 + b[p].Seq_3);
            }
            EXPECT_EQ(prunedData.WeightedAverageFormulaWeight, fullData.WeightedAverageFormulaWeight);
        }
    }
}

TEST_F(ProcIsoTest, OxygenAndChlorineCarryTheirHeavyIsotopes)
{
    // A chlorine atom gives its M+2 peak of about a third of the main one; water sums to 100 %.
    const auto chlorine = Run(Input({ { "Cl", "1" } }));
    ASSERT_EQ(chlorine.size(), 2U);
    // 24.47 / 75.53 is roughly one third.
    EXPECT_NEAR(chlorine[1].Percent / chlorine[0].Percent, 24.47 / 75.53, 1e-12);
    double sum = 0;
    // With threshold 0 every composition of H2O is kept, so the percents must add up to 100.
    for (const Kept& k : Run(Input({ { "H", "2" }, { "O", "1" } })))
        sum += k.Percent;
    EXPECT_NEAR(sum, 100.0, 1e-9);
}

TEST_F(ProcIsoTest, InputErrorsAreCollectedTogether)
{
    // A threshold error, a resolution error, an unknown symbol, an element without isotopes and a
    // malformed label weight are all reported from the same collect.
    TmIsoInput input = Input({ { "C", "0" }, { "Xx", "1" }, { "As", "2" }, { "H", "x" } }, "abc",
        { { "C", "1", "[C13]13,00335:100%;" }, { "N", "0", "[N15]15.0001:100%;" } });
    input.Resolution = QStringLiteral("fine");
    Run(input);
    for (const char* line :
        { "Section: Threshold", "Freqency%: Entry abc is not numeric.", "Resolution: Entry fine is not numeric.",
            "Row 2 Symbol Xx is not in Element database.", "Row 3 Symbol As has no isotope in Element database.",
            "Row 1 Symbol C Definition is not valid -- Isotope Weight: Entry 13,00335 is not numeric." })
        EXPECT_TRUE(FErrors.contains(QLatin1String(line))) << line << "\n" << qPrintable(FErrors);

    // Counts are checked once the isotopes are right.
    Run(Input({ { "C", "0" }, { "H", "x" }, { "N", "1000000" } }, "1", { { "C", "-2", "[C13]13.00335:100%;" } }));
    for (const char* line : { "Row 1 Count: Is Not Positive Integer", "Row 2 Count: \"x\" Is Not Integer.",
             "Row 3 Count: 1000000 is too large; at most 999999 atoms a row." })
        EXPECT_TRUE(FErrors.contains(QLatin1String(line))) << line << "\n" << qPrintable(FErrors);

    TmIsoInput sampled = Input({ { "C", "10" } });
    sampled.Method = TmRandomProcType::rndMonteCarlo;
    sampled.SampleCount = QStringLiteral("0");
    Run(sampled);
    EXPECT_TRUE(FErrors.contains(QLatin1String("Sample Count: Is Not Positive Integer"))) << qPrintable(FErrors);

    // Keeping every composition of a protein would not fit in memory: the threshold must rise.
    Run(Input({ { "C", "378" }, { "H", "630" }, { "N", "105" }, { "O", "118" }, { "S", "1" } }, "0"));
    EXPECT_TRUE(FErrors.contains(QLatin1String("raise the threshold"))) << qPrintable(FErrors);

    Run(Input({}));
    EXPECT_TRUE(FErrors.contains(QLatin1String("All variant entries are empty."))) << qPrintable(FErrors);
}

TEST_F(ProcIsoTest, MonteCarloDrawsByWholePercentAndRescales)
{
    TmIsoInput input = Input({ { "H", "20" } });
    input.Method = TmRandomProcType::rndMonteCarlo;
    input.SampleCount = QStringLiteral("2000");
    // A fixed seed makes the draw repeatable. H2 at 0.015 % rounds to 0 whole percent, so only
    // 20[H1] is drawn, rescaled to 100 %.
    Corvane::LmRandom::SetSeed(7);
    const auto sampled = Run(input);
    ASSERT_EQ(sampled.size(), 1U) << "[H2] at 0.015 % is never drawn";
    EXPECT_EQ(sampled[0].Seq, QStringLiteral("20[H1]"));
    EXPECT_DOUBLE_EQ(sampled[0].Percent, 100.0);

    // Every isotope rounding to 0 % leaves nothing to draw.
    TmIsoInput empty = Input({}, "0", { { "X", "1", "[A1]1.0:0.2%; [A2]2.0:0.3%;" } });
    empty.Method = TmRandomProcType::rndMonteCarlo;
    Run(empty);
    EXPECT_TRUE(FErrors.contains(QLatin1String("Monte Carlo Sampling has nothing to draw"))) << qPrintable(FErrors);
}

TEST_F(ProcIsoTest, SummaryAndSpectrumOfARun)
{
    TmIsoData data(*FDB);
    TmIsoInput input = Input({ { "C", "1" } });
    input.Resolution = QStringLiteral("0.0001");
    ASSERT_TRUE(data.CollectInput(input, false));
    TmIsoProcessor processor(data);
    processor.Process();
    // 12 x 0.9889 + 13.00335 x 0.0111
    EXPECT_EQ(
        processor.SummaryText(), QStringLiteral("    2 occurrences with weighted average formula weight 12.0111"));
    const TmSpectrumResult result = processor.SpectrumResult();
    EXPECT_EQ(result.Creator, TnFuncIndex::FNC_Iso);
    // The first peak is 1[C12] at charge 3: (12 + 3 x 1.00794) / 3.
    EXPECT_EQ(result.Peaks[0].Ratio.trimmed(), QStringLiteral("5.0079"));
    EXPECT_EQ(result.From, -5);
    EXPECT_EQ(result.To, 24);

    TmIsoInput input2 = Input({ { "C", "20" } });
    // With the stop flag set, CollectInput gives up and returns false. The flag is cleared at once
    // so later tests are not stopped.
    Corvane::LmStopFlag::Set();
    const bool collected = data.CollectInput(input2, false);
    Corvane::LmStopFlag::Clear();
    EXPECT_FALSE(collected) << "a stop while building rows ends the run";
}

// A window runs the profile again and again on one collector, whose compositions' items and texts serve the next
// run: every run, whichever way it goes, gives what a fresh collector gives.
TEST_F(ProcIsoTest, ARunOnAUsedCollectorEqualsAFreshOne)
{
    TmIsoInput peptide = Input({ { "C", "60" }, { "H", "98" }, { "N", "16" }, { "O", "18" }, { "S", "1" } }, "0.001");
    TmIsoInput glucose = Input({ { "C", "6" }, { "H", "12" }, { "O", "6" } }, "0.0001");
    TmIsoInput sampled = Input({ { "C", "3" }, { "H", "4" } });
    sampled.Method = TmRandomProcType::rndMonteCarlo;
    sampled.SampleCount = QStringLiteral("500");
    struct Step
    {
        const char* Name;
        const TmIsoInput* Input;
        bool Prune;
    };
    const Step steps[]
        = { { "peptide", &peptide, true }, { "glucose", &glucose, true }, { "glucose in full", &glucose, false },
              { "sampled", &sampled, true }, { "peptide again", &peptide, true }, { "glucose again", &glucose, true } };
    // A single collector serves every step. The seed is reset to 11 before both the reused and the
    // fresh run, so the sampled step draws the same numbers in each.
    TmIsoData used(*FDB);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Corvane::LmRandom::SetSeed(11);
        const auto again = Run(*step.Input, step.Prune, &used);
        Corvane::LmRandom::SetSeed(11);
        const auto fresh = Run(*step.Input, step.Prune);
        ASSERT_FALSE(fresh.empty());
        ASSERT_EQ(again.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(again[i].Seq, fresh[i].Seq);
            EXPECT_EQ(again[i].MW, fresh[i].MW);
            EXPECT_EQ(again[i].Percent, fresh[i].Percent);
        }
        // After any run on the reused collector, every kept composition has a charge Z of 0.
        for (const TmMWFreqSeqZ& c : used.FMWFreqSeqZList)
            EXPECT_EQ(c.Z, 0);
    }
}
