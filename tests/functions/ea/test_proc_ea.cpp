/*
 * Tests the elemental analysis logic. TmEAData::CollectInput checks a TmEAInput. TmEAProcessor
 * then runs PreCalc in theoretical mode or Scan in scan mode, and ResultLines turns the stored
 * matches into text blocks. Matches are kept in IntSerial_EAMatchItemHashList under keys of whole
 * element counts joined with semicolons. Tests therefore compare the keys to see which formulas
 * were found, and the lines to see how they print. The fixture's Run follows this order and leaves
 * the keys or the error text in its fields for the checks.
 */
#include "functions/ea/Proc_EA.h"
#include "support/TestSupport.h"

#include "Progress.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;

namespace {

// Glycine, C2H5NO2, as an analysis would report it (percent by mass).
const QList<TmNameCountText> glycineMeasured
    = { { "C", "32.00" }, { "H", "6.71" }, { "N", "18.66" }, { "O", "42.63" } };
// Counts are given as text because CollectInput parses and checks them.
const QList<TmNameCountText> glycineFormula = { { "C", "2" }, { "H", "5" }, { "N", "1" }, { "O", "2" } };

class ProcEATest : public Quillon::Test::DataFolderFixture
{
protected:
    // Threshold, aggregate and target weight are passed as text, so the error tests can feed
    // values that are not numbers. With the default target "0", the first scan case keeps matches
    // of every weight.
    static TmEAInput ScanInput(QList<TmNameCountText> measured, const char* threshold = "0.5",
        const char* aggregate = "2", const char* target = "0")
    {
        TmEAInput input;
        input.Elements = glycineFormula;
        input.ScanMode = true;
        input.Experimental = std::move(measured);
        input.Threshold = QLatin1String(threshold);
        input.Aggregate = QLatin1String(aggregate);
        input.TargetFormulaWeight = QLatin1String(target);
        return input;
    }

    /** Runs as Exec does; an invalid input gives its error text in place of the result. */
    QStringList Run(const TmEAInput& input)
    {
        TmEAData data(*FDB);
        // Cleared before each collection so that no error from an earlier call remains.
        FErrors.clear();
        if (!data.CollectInput(input, false)) {
            FErrors = data.ValidationErrorList.ErrorText();
            return {};
        }
        TmEAProcessor processor(data);
        // The mode was set by CollectInput from the input and decides which processor step runs.
        if (data.IsScanMode)
            processor.Scan();
        else
            processor.PreCalc();
        FKeys.clear();
        // Keys are read in list order, the order in which the scan found them.
        for (int i = 0; i < data.IntSerial_EAMatchItemHashList.Count(); ++i)
            FKeys << data.IntSerial_EAMatchItemHashList.Strings(i);
        return TmEAProcessor::ResultLines(data);
    }

    QString FErrors;
    QStringList FKeys;
};

} // namespace

TEST_F(ProcEATest, TheoreticalModeGivesWeightAndPercentages)
{
    TmEAInput input;
    input.Elements = glycineFormula;
    // Hand calculation: 2 × 12.011 + 5 × 1.00794 + 14.00674 + 2 × 15.9994 = 75.06724.
    EXPECT_EQ(Run(input),
        (QStringList { "C2.00H5.00N1.00O2.00 Or C2H5N1O2", "FW:      75.07",
            "Percent: C32.001%; H6.714%; N18.659%; O42.627%; ", "" }));
    EXPECT_EQ(FKeys, QStringList { QString() }) << "the theoretical item sits under the empty key";

    TmEAData data(*FDB);
    ASSERT_TRUE(data.CollectInput(input, false));
    // The columns are the formula's elements in order, plus Ash.
    EXPECT_EQ(TmEAProcessor::ExperimentalColumns(data), (QStringList { "C", "H", "N", "O", "Ash" }));
}

TEST_F(ProcEATest, ScanFindsEachIntegerFormulaOnceInScanOrder)
{
    // Expected blocks from an independent re-calculation of the walk (0.9 to 2.1 by 1e-6).
    const QStringList lines = Run(ScanInput(glycineMeasured, "3"));
    EXPECT_EQ(FKeys, (QStringList { "2;5;1;2;", "4;9;2;4;", "4;10;2;4;" }));
    EXPECT_EQ(lines,
        (QStringList { "C2.00H5.00N1.00O2.00 Or C2H5N1O2", "FW:      75.07",
            "Percent: C32.001%; H6.714%; N18.659%; O42.627%; ", "Dif: C0.001%; H0.004%; N-0.001%; O-0.003%; ", "",
            // H is 9.4999..: the kept multiplier is the one closest to whole counts.
            "C3.80H9.50N1.90O3.80 Or C4H9N2O4", "FW:     149.13", "Percent: C32.217%; H6.083%; N18.785%; O42.915%; ",
            "Dif: C0.217%; H-0.627%; N0.125%; O0.285%; ", "", "C4.00H10.00N2.00O4.00 Or C4H10N2O4", "FW:     150.13",
            "Percent: C32.001%; H6.714%; N18.659%; O42.627%; ", "Dif: C0.001%; H0.004%; N-0.001%; O-0.003%; ", "" }));

    // A target weight keeps the multiples that weigh within 5 of it; C4H9N2O4 weighs 149.13, but as the
    // multiple 1.9 of the empirical formula only 142.6.
    Run(ScanInput(glycineMeasured, "3", "2", "150"));
    // With a target of 150 only the doubled glycine is kept.
    EXPECT_EQ(FKeys, QStringList { "4;10;2;4;" });

    // A tight threshold leaves the glycine formula and its double.
    Run(ScanInput(glycineMeasured, "0.3"));
    EXPECT_EQ(FKeys, (QStringList { "2;5;1;2;", "4;10;2;4;" }));

    const QStringList none = Run(ScanInput({ { "C", "50" }, { "H", "50" } }, "0.01"));
    // A formula with 50 % each of C and H is far from glycine's shares at a 0.01 threshold, so
    // only the no-match line is printed.
    EXPECT_EQ(none, QStringList { "No match has been found. Increate [Threshold%] and try again." });
}

TEST_F(ProcEATest, AggregateZeroOrNegativeTestsOnlyTheFirstMultiplier)
{
    // In pure carbon every multiplier gives 100 %, so the printed counts show which multiplier was
    // tested. "C0.90" shows it was only the first, rounded to C1.
    for (const char* aggregate : { "0", "-3" }) {
        SCOPED_TRACE(aggregate);
        TmEAInput input = ScanInput({ { "C", "100" } }, "20", aggregate);
        input.Elements = { { "C", "1" } };
        const QStringList lines = Run(input);
        ASSERT_FALSE(lines.isEmpty()) << FErrors.toStdString();
        EXPECT_EQ(lines.front(), QStringLiteral("C0.90 Or C1"));
        EXPECT_EQ(FKeys, QStringList { "1;" });
    }
    // With more steps the same formula is kept at the multiplier closest to whole counts.
    TmEAInput input = ScanInput({ { "C", "100" } }, "20", "1");
    input.Elements = { { "C", "1" } };
    // With aggregate 1 the walk reaches a multiplier giving C1.00 exactly, and that multiplier
    // replaces 0.90.
    EXPECT_EQ(Run(input).front(), QStringLiteral("C1.00 Or C1"));
}

TEST_F(ProcEATest, AshInAnyLetterCaseIsTakenOutOfTheMeasuredPercentages)
{
    // Glycine in a sample with 10 % ash: every element reads 0.9 times its share.
    const QList<TmNameCountText> withAsh = { { "C", "28.80" }, { "H", "6.039" }, { "N", "16.794" }, { "O", "38.367" } };
    // The ash column is recognised whatever its letter case.
    for (const char* ash : { "Ash", "ASH", "aSh" }) {
        SCOPED_TRACE(ash);
        QList<TmNameCountText> measured = withAsh;
        measured.append(TmNameCountText { QLatin1String(ash), "10" });
        const QStringList lines = Run(ScanInput(measured, "0.3"));
        // Regression: the ash once cancelled out and the formula was compared with the raw percentages.
        EXPECT_EQ(FKeys, (QStringList { "2;5;1;2;", "4;10;2;4;" })) << FErrors.toStdString();
        ASSERT_GE(lines.size(), 4);
        // lines[3] is the Dif line of the first block, glycine itself.
        EXPECT_EQ(lines[3], QStringLiteral("Dif: C0.001%; H0.004%; N-0.001%; O-0.003%; "));
    }
    // Without the ash column the same numbers match nothing.
    EXPECT_EQ(Run(ScanInput(withAsh, "0.3")).front(),
        QStringLiteral("No match has been found. Increate [Threshold%] and try again."));
}

TEST_F(ProcEATest, InputErrorsAndZeroDivisionsAreRefused)
{
    struct Case
    {
        const char* name;
        TmEAInput input;
        QString expected;
    };
    TmEAInput unknown;
    unknown.Elements = { { "Xx", "1" }, { "C", "one" } };
    TmEAInput weightless;
    weightless.Elements = { { "C", "0" }, { "H", "0" } };
    TmEAInput foreign = ScanInput({ { "C", "30" }, { "S", "5" } });
    QList<TmNameCountText> allAsh = glycineMeasured;
    allAsh.append(TmNameCountText { "ash", "100" });
    // Expected texts use CRLF line ends and end each section with a blank line. Several sections
    // appear in one text, for example Entry and then General for an unknown element.
    const Case cases[] = {
        { "unknown element", unknown,
            "Section: Entry\r\nRow 1 Name: Xx is not in Element database.\r\nRow 2 Count: \"one\" Is Not "
            "Integer.\r\n\r\n"
            "Section: General\r\nAtomic Weight for Element: Xx is not found. \r\n\r\n" },
        { "formula weight 0", weightless, "Section: General\r\nFormula weight must be larger than 0.\r\n\r\n" },
        { "element not in the formula", foreign,
            "Section: Exp. Composition\r\nS element is not in original formula.\r\n\r\n" },
        { "ash 100", ScanInput(allAsh), "Section: Exp. Composition\r\nash: Must be less than 100.\r\n\r\n" },
        { "percentages 0", ScanInput({ { "C", "0" }, { "H", "0" } }),
            "Section: General\r\nSum of element percentages must be larger than 0.\r\n\r\n" },
        { "percentage out of range", ScanInput({ { "C", "-1" }, { "H", "101" } }),
            "Section: Exp. Composition\r\nC: Must be between 0 and 100.\r\nH: Must be between 0 and 100.\r\n\r\n" },
        { "options", ScanInput(glycineMeasured, "x", "1.5", ""),
            "Section: Options\r\nTarget Formula Weight: Entry  is not numeric.\r\nMaxAggregateCount: \"1.5\" Is Not "
            "Integer.\r\n"
            "Threshold: Entry x is not numeric.\r\n\r\n" },
        { "aggregate too large", ScanInput(glycineMeasured, "0.5", "1001"),
            "Section: Options\r\nMaxAggregateCount: Must not be larger than 1000.\r\n\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An invalid input gives no lines, and the whole error text is compared.
        EXPECT_TRUE(Run(c.input).isEmpty());
        EXPECT_EQ(FErrors, c.expected);
    }
}

TEST_F(ProcEATest, ScanModeWithoutExperimentalColumnsIsTurnedOff)
{
    // The only measured entry has no name, so the percentages sum to nothing and the scan mode is
    // not kept.
    TmEAInput input = ScanInput({ { "", "12" } });
    TmEAData data(*FDB);
    EXPECT_FALSE(data.CollectInput(input, false));
    EXPECT_FALSE(data.ScanModeKept);
    EXPECT_EQ(data.ValidationErrorList.Errors(QStringLiteral("General")),
        QStringList { "Sum of element percentages must be larger than 0." });
    // The next collection of the same collector tells afresh.
    EXPECT_TRUE(data.CollectInput(ScanInput(glycineMeasured), false));
    EXPECT_TRUE(data.ScanModeKept);
}

TEST_F(ProcEATest, AStoppedScanKeepsWhatItFound)
{
    // The user stops at the 200 000th step (x near 1.1): glycine (x = 1) is found, its double is not.
    class StopAfter : public Corvane::IEventPump
    {
    public:
        void ProcessPendingEvents() override
        {
            // The stop flag is set on the 200 000th pump call, partway through the walk.
            if (++FCalls == 200000)
                Corvane::LmStopFlag::Set();
        }
        int FCalls = 0;
    };
    TmEAData data(*FDB);
    ASSERT_TRUE(data.CollectInput(ScanInput(glycineMeasured, "0.3"), false));
    // SetEventPump hands back the previous pump, which is restored after the scan. The stop flag
    // is cleared so that later scans run to the end.
    auto previous = Corvane::LmProgress::SetEventPump(std::make_unique<StopAfter>());
    TmEAProcessor(data).Scan();
    Corvane::LmProgress::SetEventPump(std::move(previous));
    Corvane::LmStopFlag::Clear();
    // The match found before the stop stays in the list.
    ASSERT_EQ(data.IntSerial_EAMatchItemHashList.Count(), 1);
    EXPECT_EQ(data.IntSerial_EAMatchItemHashList.Strings(0), QStringLiteral("2;5;1;2;"));
}

TEST_F(ProcEATest, DecimalSeparatorsFollowTheLocale)
{
    // The locale is held for the rest of the test, so the formatted numbers use the German decimal
    // comma.
    const Quillon::Test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    TmEAInput input;
    input.Elements = glycineFormula;
    const QStringList lines = Run(input);
    // The theoretical mode still gives four lines, and only the separator changes.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("FW:      75,07"));
    EXPECT_EQ(lines[2], QStringLiteral("Percent: C32,001%; H6,714%; N18,659%; O42,627%; "));
}
