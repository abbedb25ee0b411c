// The exact isotope scan and its row exploration against brute force: every composition of tiny rows listed
// and multiplied out here by hand, sharing no code with the engine, so agreement is evidence.
#include "EngineTestSupport.h"
#include "engine/ExactIsotopeScan.h"
#include "engine/IsotopeMarginal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Quillon::Logic::TmExactIsotopeScan;
using Quillon::Logic::TmIsotopeMarginal;
using Quillon::Logic::TmIsotopeScanRow;
using Quillon::Logic::TmMWFreqSeqZ;
using Quillon::Logic::TmUniqueRNDVarInfo;
using Quillon::Test::ScopedEngineEnvironment;

namespace {

struct Variable
{
    const char* Name;
    double MW;
    double Percent;
};

using Counts = std::vector<std::int32_t>;

// Calls visit for every way of spreading r sites over k alternatives, the first alternatives fullest first: the
// order the row repeater lists a row in.
void EachComposition(int r, std::size_t k, const std::function<void(const Counts&)>& visit)
{
    Counts c(k, 0);
    std::function<void(std::size_t, int)> fill = [&](std::size_t i, int left) {
        if (i + 1 == k) {
            c[i] = left;
            visit(c);
            return;
        }
        for (int n = left; n >= 0; --n) {
            c[i] = n;
            fill(i + 1, left - n);
        }
    };
    fill(0, r);
}

long double Multinomial(const Counts& c)
{
    long double result = 1;
    int placed = 0;
    for (const int n : c)
        for (int i = 1; i <= n; ++i)
            result = result * ++placed / i;
    return result;
}

struct Composition
{
    Counts PerVariable;
    long double Weight;
};

// Every composition of the rows merged by its counts, in the order of the first choice (row 0 first) that gives it.
std::vector<Composition> MultiplyOut(const std::vector<TmIsotopeScanRow>& rows, std::size_t varCount)
{
    std::vector<Composition> product { { Counts(varCount, 0), 1.0L } };
    for (const TmIsotopeScanRow& row : rows) {
        std::vector<Composition> grown;
        std::map<Counts, std::size_t> index;
        for (const Composition& before : product)
            EachComposition(row.Count, row.Variables.size(), [&](const Counts& c) {
                Counts sum = before.PerVariable;
                for (std::size_t i = 0; i < c.size(); ++i)
                    sum[static_cast<std::size_t>(row.Variables[i])] += c[i];
                const auto [at, added] = index.emplace(sum, grown.size());
                if (added)
                    grown.push_back({ sum, 0.0L });
                grown[at->second].Weight += before.Weight * Multinomial(c);
            });
        product = std::move(grown);
    }
    return product;
}

struct Expected
{
    QString Seq;
    double MW;
    long double Percent;
};

std::vector<Expected> BruteForce(
    const std::vector<Variable>& variables, const std::vector<TmIsotopeScanRow>& rows, double threshold)
{
    std::vector<Expected> kept;
    for (const Composition& c : MultiplyOut(rows, variables.size())) {
        long double percent = c.Weight * 100;
        double mw = 0;
        QString text;
        for (std::size_t v = 0; v < variables.size(); ++v) {
            const std::int32_t n = c.PerVariable[v];
            percent *= std::pow(static_cast<long double>(variables[v].Percent) / 100, static_cast<long double>(n));
            mw += n * variables[v].MW;
            if (n != 0)
                text += QString::number(n) + QLatin1String(variables[v].Name);
        }
        if (static_cast<double>(percent) >= threshold && mw >= 0.0001)
            kept.push_back({ text, mw, percent });
    }
    return kept;
}

std::vector<TmMWFreqSeqZ> Scan(
    const std::vector<Variable>& variables, const std::vector<TmIsotopeScanRow>& rows, double threshold)
{
    TmUniqueRNDVarInfo info;
    std::vector<long double> fractions;
    for (const Variable& v : variables) {
        info.RNDVarParaList.Emplace(QLatin1String(v.Name), v.MW, std::int8_t { 0 }, v.Percent);
        fractions.push_back(static_cast<long double>(v.Percent) / 100);
    }
    Corvane::TmEntityList<TmMWFreqSeqZ> list;
    TmExactIsotopeScan(info, fractions, threshold).Scan(rows, list);
    std::vector<TmMWFreqSeqZ> kept;
    for (const TmMWFreqSeqZ& c : list)
        kept.push_back(c);
    return kept;
}

const std::vector<Variable> twoElements = { { "[A1]", 1.0, 90.0 }, { "[A2]", 2.0, 10.0 }, { "[B3]", 3.0, 60.0 },
    { "[B4]", 4.0, 40.0 }, { "[C5]", 5.0, 80.0 }, { "[C6]", 6.0, 20.0 } };

} // namespace

// Each case takes another way through the scan: rows explored on their own (in and out of variable order),
// rows merged because they share a variable, a row naming one variable twice, rows whose variables interleave,
// an isotope that never occurs. Threshold 0 keeps everything and cuts nothing.
TEST(ExactIsotopeScanTest, KeepsWhatMultiplyingOutKeepsInItsOrder)
{
    struct Case
    {
        const char* Name;
        std::vector<Variable> Variables;
        std::vector<TmIsotopeScanRow> Rows;
    };
    const Case cases[] = {
        { "one row", twoElements, { { 4, { 0, 1 } } } },
        { "rows in variable order", twoElements, { { 3, { 0, 1 } }, { 2, { 2, 3 } }, { 2, { 4, 5 } } } },
        { "rows out of variable order", twoElements, { { 2, { 4, 5 } }, { 3, { 2, 3 } }, { 3, { 0, 1 } } } },
        { "a row listed backwards", twoElements, { { 3, { 1, 0 } }, { 2, { 3, 2 } } } },
        { "rows sharing a variable", twoElements, { { 2, { 0, 1 } }, { 3, { 2, 3 } }, { 2, { 1, 0 } } } },
        { "a shared variable beside a row of its own", twoElements,
            { { 2, { 0, 1 } }, { 2, { 1, 2 } }, { 3, { 4, 5 } } } },
        { "a variable listed twice", twoElements, { { 2, { 2, 3 } }, { 3, { 0, 0, 1 } } } },
        { "interleaving variables", twoElements, { { 3, { 0, 2 } }, { 2, { 1, 3 } } } },
        { "an isotope that never occurs", { { "[D1]", 1.0, 70.0 }, { "[D2]", 2.0, 0.0 }, { "[D3]", 3.0, 30.0 } },
            { { 4, { 0, 1, 2 } } } },
    };
    for (const Case& c : cases)
        for (const double threshold : { 0.0, 0.07, 0.9, 6.3, 31.0 }) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(threshold) + " %");
            const auto expected = BruteForce(c.Variables, c.Rows, threshold);
            const auto kept = Scan(c.Variables, c.Rows, threshold);
            ASSERT_EQ(kept.size(), expected.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i].Seq, expected[i].Seq) << i;
                EXPECT_NEAR(kept[i].MW, expected[i].MW, 1e-9) << i;
                EXPECT_NEAR(static_cast<double>(kept[i].Freq), static_cast<double>(expected[i].Percent),
                    1e-12 * static_cast<double>(expected[i].Percent) + 1e-300)
                    << i;
                EXPECT_EQ(kept[i].Z, 0);
            }
        }
}

TEST(ExactIsotopeScanTest, RowsWithoutSitesOrVariablesKeepNothingAndUnknownVariablesThrow)
{
    EXPECT_TRUE(Scan(twoElements, {}, 0.0).empty());
    EXPECT_TRUE(Scan(twoElements, { { 2, { 0, 1 } }, { 0, { 2, 3 } } }, 1.0).empty());
    EXPECT_TRUE(Scan(twoElements, { { 2, { 0, 1 } }, { 1, {} } }, 0.0).empty());
    EXPECT_THROW((void)Scan(twoElements, { { 2, { 0, 6 } } }, 1.0), Corvane::Exception);
    EXPECT_THROW((void)Scan(twoElements, { { 2, { -1, 1 } } }, 1.0), Corvane::Exception);
}

// A stop anywhere leaves the list empty rather than holding part of the profile.
TEST(ExactIsotopeScanTest, AStopKeepsNothing)
{
    const std::vector<Variable> isotopes = { { "[C12]", 12.0, 98.89 }, { "[C13]", 13.00335, 1.11 },
        { "[H1]", 1.007825, 99.985 }, { "[H2]", 2.0140, 0.015 }, { "[O16]", 15.99491, 99.759 },
        { "[O17]", 16.99913, 0.037 }, { "[O18]", 17.99916, 0.204 } };
    struct Case
    {
        const char* Name;
        std::vector<TmIsotopeScanRow> Rows;
    };
    const Case cases[] = {
        { "rows on their own", { { 300, { 0, 1 } }, { 500, { 2, 3 } }, { 90, { 4, 5, 6 } } } },
        { "rows sharing a variable", { { 300, { 0, 1 } }, { 5, { 2, 3 } }, { 4, { 3, 2 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        long long events = 0;
        {
            ScopedEngineEnvironment env;
            ASSERT_FALSE(Scan(isotopes, c.Rows, 0.001).empty());
            events = env.EventCount;
        }
        ASSERT_GT(events, 2);
        for (const long long at : { 1LL, events / 2, events }) {
            SCOPED_TRACE(at);
            ScopedEngineEnvironment env;
            env.StopAtEvent(at);
            EXPECT_TRUE(Scan(isotopes, c.Rows, 0.001).empty());
        }
    }
}

// The exploration from the most probable composition outwards finds every composition above the floor once,
// with its probability, and climbs to the true mode; the weight is the multinomial coefficient.
TEST(IsotopeMarginalTest, FindsEveryCompositionAboveItsFloor)
{
    struct Case
    {
        const char* Name;
        int Sites;
        std::vector<long double> Fractions;
        long double Floor;
    };
    const Case cases[] = {
        { "one site", 1, { 0.3L, 0.7L }, -100.0L },
        { "carbon", 40, { 0.9889L, 0.0111L }, std::log(1e-6L) },
        { "three isotopes", 12, { 0.2L, 0.5L, 0.3L }, std::log(1e-3L) },
        { "an isotope that never occurs", 9, { 0.6L, 0.0L, 0.4L }, -1000.0L },
        { "a floor above the mode", 6, { 0.5L, 0.5L }, 0.0L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t k = c.Fractions.size();
        std::map<Counts, long double> above;
        long double best = -INFINITY;
        EachComposition(c.Sites, k, [&](const Counts& counts) {
            long double logP = std::log(Multinomial(counts));
            for (std::size_t i = 0; i < k; ++i)
                logP += counts[i] == 0 ? 0 : counts[i] * std::log(c.Fractions[i]);
            best = std::max(best, logP);
            if (logP >= c.Floor)
                above[counts] = logP;
        });
        const TmIsotopeMarginal marginal(c.Sites, c.Fractions);
        EXPECT_NEAR(static_cast<double>(marginal.LogBest()), static_cast<double>(best), 1e-12);
        Corvane::TmProgressStepper stepper;
        const auto found = marginal.Explore(c.Floor, stepper);
        ASSERT_EQ(found.LogP.size(), above.size());
        std::map<Counts, long double> seen;
        for (std::size_t i = 0; i < found.LogP.size(); ++i) {
            const Counts counts(found.Counts.begin() + static_cast<std::ptrdiff_t>(i * k),
                found.Counts.begin() + static_cast<std::ptrdiff_t>((i + 1) * k));
            ASSERT_TRUE(above.count(counts));
            EXPECT_TRUE(seen.emplace(counts, found.LogP[i]).second) << "found twice";
            EXPECT_NEAR(static_cast<double>(found.LogP[i]), static_cast<double>(above[counts]), 1e-12);
            EXPECT_NEAR(static_cast<double>(marginal.Weight(counts.data())), static_cast<double>(Multinomial(counts)),
                1e-12 * static_cast<double>(Multinomial(counts)));
        }
    }
}
