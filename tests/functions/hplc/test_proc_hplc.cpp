/*
 * Tests the HPLC retention logic without the window. TmHPLCData turns sequences into peptide
 * inputs, stores them and collects the options, and TmHPLCProcessor then computes pH 2 and pH 7
 * times and the elution grid. LmHPLCElution sorts that grid, lists peaks in a time window, builds
 * the trace and lays out the axes. The fixture tests follow the window's order:
 * PeptideFromSequence, AddPeptide, CollectInput, then Calculate. Expected times are sums of the
 * coefficient constants below, so each formula can be read off the test.
 */
#include "functions/hplc/HPLCElution.h"
#include "functions/hplc/Proc_HPLC.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillon::Logic;

namespace {

// Retention coefficients of the built-in tblHPLC (pH 2, pH 7) and the terminal terms (minutes).
constexpr double Gly2 = -0.2, Gly7 = -0.2;
constexpr double Phe2 = 8.1, Phe7 = 9.0;
constexpr double Arg2 = -0.6, Arg7 = 0.9;
// Free ends take terminal terms off the time: NTermArg2 replaces NTerm2 when the first residue is
// Arg, and at pH 7 an N-terminal Arg takes nothing off.
constexpr double NTerm2 = 6.9, NTerm7 = 2.4, NTermArg2 = 3.0, CTerm2 = 0.8, CTerm7 = 5.2;

/** The hidden functions' tables are loaded only where the build offers them: the fixture offers them all. */
class ProcHPLCTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        // The variable is set before the base SetUp so that the data folder is loaded with the
        // HPLC table; TearDown unsets it last.
        qputenv("QUILLON_PUBLISH_ALL", "1");
        DataFolderFixture::SetUp();
        FData = std::make_unique<TmHPLCData>(*FDB);
    }
    void TearDown() override
    {
        // FData is released before the base fixture tears down the database it was built from.
        FData.reset();
        DataFolderFixture::TearDown();
        qunsetenv("QUILLON_PUBLISH_ALL");
    }

    /** Loads a named sequence as the window does and adds it; the refusal or the errors on failure. */
    QString Add(const QString& name, const QString& seq)
    {
        // Returns an empty string on success. A refusal comes back in message, and when AddPeptide
        // fails without a message, the reason is taken from the validation list.
        TmHPLCPeptideInput peptide;
        QString message;
        if (!FData->PeptideFromSequence(name, seq, peptide, message))
            return message;
        if (!FData->AddPeptide(peptide, false, message))
            return message.isEmpty() ? FData->ValidationErrorList.ErrorText() : message;
        return {};
    }

    void Run(const TmHPLCInput& options = {})
    {
        // Passing no options uses the defaults; a refused option stops the test and prints the
        // collected errors.
        ASSERT_TRUE(FData->CollectInput(options, false)) << FData->ValidationErrorList.ErrorText().toStdString();
        TmHPLCProcessor(*FData).Calculate();
    }

    // Indexes the stored list, which keeps the order in which peptides were added.
    const TmPepHPLCInfo& Peptide(int i) const { return FData->PepHPLCInfoList[i]; }

    std::unique_ptr<TmHPLCData> FData;
};

} // namespace

TEST_F(ProcHPLCTest, GlyGlyAtPH2TakesBothTerminalTerms)
{
    TmHPLCPeptideInput peptide;
    QString message;
    ASSERT_TRUE(FData->PeptideFromSequence(QStringLiteral("GG"), QStringLiteral("H-Gly-Gly-OH"), peptide, message));
    EXPECT_EQ(peptide.NTerminalType, QStringLiteral("a-amino(not from Arg)"));
    EXPECT_EQ(peptide.CTerminalType, QStringLiteral("a-COOH"));
    // The free ends become terminal types, and the two glycines become one row with the count "2".
    ASSERT_EQ(peptide.Residues.size(), 1) << "the free termini H and OH are not residues";
    EXPECT_EQ(peptide.Residues[0].Name, QStringLiteral("Gly"));
    EXPECT_EQ(peptide.Residues[0].sCount, QStringLiteral("2"));

    ASSERT_TRUE(FData->AddPeptide(peptide, false, message));
    TmHPLCInput options;
    // BasicTs is added to each time, so pH 2 gives -0.4 + 1.5 - 6.9 - 0.8 = -6.6.
    options.BasicTs = QStringLiteral("1.5");
    Run(options);
    EXPECT_NEAR(Peptide(0).TimePH2, 2 * Gly2 + 1.5 - NTerm2 - CTerm2, 1e-9);
    EXPECT_NEAR(Peptide(0).TimePH7, 2 * Gly7 + 1.5 - NTerm7 - CTerm7, 1e-9);

    // Without corrections the gradient is 1: the organic phase column equals the time column.
    const Corvane::TmStringGridCells grid = TmHPLCProcessor::ElutionGrid(*FData);
    EXPECT_EQ(grid.Rows(0), (QStringList { "Name", "Mark", "Time", "CH3CN%", "Height" }));
    // Height 2 is the residue count, which is used while 220 nm is left on (see the heights test).
    EXPECT_EQ(grid.Rows(1), (QStringList { "GG", "", "-6.6", "-6.6", "2" }));
}

TEST_F(ProcHPLCTest, TerminalTypesFollowTheEndsOfTheSequence)
{
    struct Case
    {
        const char* Seq;
        const char* NType;
        const char* CType;
        const char* Residues;
    };
    // Residue rows keep the spelling given and are grouped in the order of first appearance (GGK
    // gives G2 K1). Ac and NH2 ends give the type other, and the salt after * is ignored.
    const Case cases[] = {
        { "GGK", "a-amino(not from Arg)", "a-COOH", "G2 K1" },
        { "RGG", "a-amino(from Arg)", "a-COOH", "R1 G2" },
        { "H-Arg-Gly-OH", "a-amino(from Arg)", "a-COOH", "Arg1 Gly1" },
        { "Arg-Gly", "a-amino(from Arg)", "a-COOH", "Arg1 Gly1" },
        { "Ac-Gly-Phe-NH2", "other", "other", "Gly1 Phe1" },
        { "H-Gly-Phe-NH2", "a-amino(not from Arg)", "other", "Gly1 Phe1" },
        { "H-Gly-Phe-OH*TFA", "a-amino(not from Arg)", "a-COOH", "Gly1 Phe1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        TmHPLCPeptideInput peptide;
        QString message;
        ASSERT_TRUE(FData->PeptideFromSequence(QString(), QLatin1String(c.Seq), peptide, message));
        EXPECT_EQ(peptide.NTerminalType, QLatin1String(c.NType));
        EXPECT_EQ(peptide.CTerminalType, QLatin1String(c.CType));
        QStringList rows;
        for (const TmNameCount& row : peptide.Residues)
            rows << row.Name + row.sCount;
        EXPECT_EQ(rows.join(u' '), QLatin1String(c.Residues));
    }

    // Side-chain branches and bracketed cycles are refused with NotLinearMessage.
    for (const char* branched : { "H-Lys(Ac)-Gly-OH", "H-[Cys-Gly-Cys]-OH" }) {
        TmHPLCPeptideInput peptide;
        QString message;
        EXPECT_FALSE(FData->PeptideFromSequence(QString(), QLatin1String(branched), peptide, message)) << branched;
        EXPECT_EQ(message, TmHPLCData::NotLinearMessage);
    }
}

TEST_F(ProcHPLCTest, ArginineAndCappedEndsChangeTheTerminalTerms)
{
    ASSERT_EQ(Add(QStringLiteral("R"), QStringLiteral("RGG")), QString());
    ASSERT_EQ(Add(QStringLiteral("capped"), QStringLiteral("Ac-Gly-Phe-NH2")), QString());
    Run();
    // An N-terminal Arg takes 3.0 off at pH 2 and nothing at pH 7.
    EXPECT_NEAR(Peptide(0).TimePH2, Arg2 + 2 * Gly2 - NTermArg2 - CTerm2, 1e-9);
    EXPECT_NEAR(Peptide(0).TimePH7, Arg7 + 2 * Gly7 - CTerm7, 1e-9);
    // Acetyl and amide ends take nothing off.
    EXPECT_NEAR(Peptide(1).TimePH2, Gly2 + Phe2, 1e-9);
    EXPECT_NEAR(Peptide(1).TimePH7, Gly7 + Phe7, 1e-9);
    // Minimum and maximum are kept for each pH: at pH 2, R is earliest (-0.6 - 0.4 - 3.0 - 0.8 =
    // -4.8) and the capped peptide latest (-0.2 + 8.1 = 7.9).
    EXPECT_NEAR(FData->TimeMinPH2, Peptide(0).TimePH2, 1e-9);
    EXPECT_NEAR(FData->TimeMaxPH2, Peptide(1).TimePH2, 1e-9);
    EXPECT_NEAR(FData->TimeMaxPH7, Peptide(1).TimePH7, 1e-9);

    QString from, to;
    TmHPLCProcessor::TimeRange(*FData, from, to);
    // The range pads the pH 2 extremes by 5 minutes: -4.8 - 5 = -9.8 and 7.9 + 5 = 12.9.
    EXPECT_EQ(from, QStringLiteral("-9.8"));
    EXPECT_EQ(to, QStringLiteral("12.9"));
}

TEST_F(ProcHPLCTest, CorrectionsApplyInTurn)
{
    ASSERT_EQ(Add(QStringLiteral("FF"), QStringLiteral("H-Phe-Phe-OH")), QString());
    const double base = 2 * Phe2 - NTerm2 - CTerm2; // 8.5
    TmHPLCInput options;
    options.GradientCorrection = true;
    options.GradientTg = QStringLiteral("2");
    options.GradientX = QStringLiteral("0.5");
    Run(options);
    // The gradient step is tg + (t - tg) / x = 2 + 6.5 / 0.5 = 15, and the organic phase is 15 ×
    // 0.5 = 7.5.
    const double gradient = 2 + (base - 2) / 0.5;
    EXPECT_NEAR(Peptide(0).TimePH2, gradient, 1e-9);
    // The organic phase is the time times the gradient.
    EXPECT_EQ(TmHPLCProcessor::ElutionGrid(*FData).Cells(colElutionPercent, 1), QStringLiteral("7.5"));

    options.FlowRateCorrection = true;
    options.FlowRateTg = QStringLiteral("2");
    options.FlowRateY = QStringLiteral("2");
    Run(options);
    // The flow step replaces tg minutes by tg / y: 15 - 2 + 2 / 2 = 14.
    const double flow = gradient - 2 + 2 / 2.0;
    EXPECT_NEAR(Peptide(0).TimePH2, flow, 1e-9);

    options.LengthCorrection = true;
    options.LengthM = QStringLiteral("0.1");
    options.LengthB = QStringLiteral("1");
    Run(options);
    // The length term is ln(N) × slope × coefficient sum + intercept, with N = 2 residues.
    EXPECT_NEAR(Peptide(0).TimePH2, std::log(2.0) * 0.1 * 2 * Phe2 + flow + 1, 1e-9);
    // pH 7 runs the same chain from its own base 18.0 - 2.4 - 5.2 = 10.4, and -1 is the flow step.
    EXPECT_NEAR(Peptide(0).TimePH7,
        std::log(2.0) * 0.1 * 2 * Phe7 + (2 + (2 * Phe7 - NTerm7 - CTerm7 - 2) / 0.5) - 1 + 1, 1e-9);

    // The flow correction alone uses its own elapsed time (the gradient's is not collected then).
    options = {};
    options.FlowRateCorrection = true;
    options.FlowRateTg = QStringLiteral("2");
    options.FlowRateY = QStringLiteral("2");
    Run(options);
    // 8.5 - 2 + 2 / 2 = 7.5.
    EXPECT_NEAR(Peptide(0).TimePH2, base - 2 + 1, 1e-9);
}

TEST_F(ProcHPLCTest, HeightsAreResidueCountsOrUnsaturation)
{
    // Phe C9H11NO2: (18 - 11 + 1) / 2 = 4; Trp C11H12N2O2: 5.5 rounds to 6; Arg C6H14N4O2: -0.5 counts 0.
    ASSERT_EQ(Add(QStringLiteral("p"), QStringLiteral("H-Phe-Trp-Arg-Gly-Gly-OH")), QString());
    const TmPepHPLCInfo& peptide = Peptide(0);
    // Phe, Trp, Arg and two Gly make five residues.
    EXPECT_EQ(peptide.GetTotalResidueCount(), 5);
    EXPECT_EQ(peptide.GetTotalUnsaturation(*FDB), 2 * (4 + 6) + 2);
    TmHPLCInput options;
    options.WaveLength220 = false;
    Run(options);
    // With 220 nm off, the height column holds the total unsaturation, 22, instead of the residue
    // count 5.
    EXPECT_EQ(TmHPLCProcessor::ElutionGrid(*FData).Cells(colElutionHeight, 1), QStringLiteral("22"));
}

TEST_F(ProcHPLCTest, PeptideListRefusesBlankAndDuplicateNames)
{
    // A name of spaces counts as blank, so names are trimmed before they are checked.
    EXPECT_EQ(Add(QStringLiteral("  "), QStringLiteral("GG")), QStringLiteral("Please enter peptide name."));
    EXPECT_EQ(Add(QStringLiteral("P1"), QStringLiteral("GG")), QString());
    EXPECT_EQ(
        Add(QStringLiteral("P1"), QStringLiteral("FF")), QStringLiteral("P1: This peptide is already in the list."));
    // Case differs, so p1 is stored as a second peptide.
    EXPECT_EQ(Add(QStringLiteral("p1"), QStringLiteral("FF")), QString()) << "names are compared exactly";
    ASSERT_EQ(FData->PepHPLCInfoList.Count(), 2);

    TmHPLCPeptideInput changed;
    changed.Name = QStringLiteral(" P1 ");
    changed.NTerminalType = TmHPLCData::TermOther;
    changed.CTerminalType = TmHPLCData::CTermCOOH;
    // The row without a name is dropped, so the sum is 3 × 8.1 = 24.3.
    changed.Residues = { { QStringLiteral("Phe"), QStringLiteral("3"), 0 }, { QString(), QStringLiteral("9"), 0 } };
    QString message;
    // The name " P1 " is trimmed and so matches the stored P1.
    ASSERT_TRUE(FData->ChangePeptide(changed, false, message));
    EXPECT_EQ(FData->IndexOfPeptide(QStringLiteral("P1")), 0) << "a change keeps the place in the list";
    EXPECT_EQ(Peptide(0).NameCountList.Count(), 1) << "a row without a name is left out";
    EXPECT_NEAR(Peptide(0).SumRc2, 3 * Phe2, 1e-9);
    EXPECT_EQ(Peptide(0).NTerminalType, QStringLiteral("other"));

    changed.Name = QStringLiteral("P9");
    EXPECT_FALSE(FData->ChangePeptide(changed, false, message));
    EXPECT_EQ(message, QStringLiteral("This peptide is not in the list."));
    EXPECT_FALSE(FData->DeletePeptide(QStringLiteral("P9"), message));
    EXPECT_EQ(message, QStringLiteral("This peptide is not in the list."));
    // The name is trimmed here too, so P1 is deleted and p1 is left.
    EXPECT_TRUE(FData->DeletePeptide(QStringLiteral(" P1"), message));
    EXPECT_EQ(FData->PepHPLCInfoList.Count(), 1);
    EXPECT_EQ(Peptide(0).PeptideName, QStringLiteral("p1"));
}

TEST_F(ProcHPLCTest, BadPeptidesAreNotStored)
{
    struct Case
    {
        QList<TmNameCount> Rows;
        const char* Line;
    };
    const Case cases[] = {
        { { { "Xyz", "1", 0 } }, "Amino Acid Xyz Is Not In HPLC Para Database." },
        { { { "Gly", "x", 0 } }, "Count: \"x\" Is Not Integer." },
        // Nothing to retain, and ln(0) for the length correction.
        { {}, "empty: A peptide needs at least one residue." },
        { { { "Gly", "0", 0 } }, "empty: A peptide needs at least one residue." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TmHPLCPeptideInput peptide { QStringLiteral("empty"), TmHPLCData::NTermNotFromArg, TmHPLCData::CTermCOOH,
            c.Rows };
        QString message;
        // Data errors leave message empty and go to the validation list under "Peptides", which is
        // what Add falls back to.
        EXPECT_FALSE(FData->AddPeptide(peptide, false, message));
        EXPECT_TRUE(message.isEmpty());
        EXPECT_EQ(FData->ValidationErrorList.Errors(QStringLiteral("Peptides")), QStringList { QLatin1String(c.Line) });
        // A refused peptide is never stored, so the count stays 0.
        EXPECT_EQ(FData->PepHPLCInfoList.Count(), 0);
    }
}

TEST_F(ProcHPLCTest, OptionsRefuseZeroGradientAndFlow)
{
    struct Case
    {
        TmHPLCInput Options;
        const char* Section;
        const char* Line;
    };
    TmHPLCInput zeroGradient;
    zeroGradient.GradientCorrection = true;
    zeroGradient.GradientX = QStringLiteral("0");
    TmHPLCInput negativeTime = zeroGradient;
    negativeTime.GradientX = QStringLiteral("1");
    negativeTime.GradientTg = QStringLiteral("-1");
    TmHPLCInput zeroFlow;
    zeroFlow.FlowRateCorrection = true;
    zeroFlow.FlowRateY = QStringLiteral("0");
    TmHPLCInput badSlope;
    badSlope.LengthCorrection = true;
    badSlope.LengthM = QStringLiteral("abc");
    TmHPLCInput badTime;
    badTime.BasicTs = QStringLiteral("");
    // Each bad option is reported as one line under its own section of the validation list.
    const Case cases[] = {
        { zeroGradient, "Options: Gradient Correction", "Gradient Should Be Positive." },
        { negativeTime, "Options: Gradient Correction", "Gradient Elapsed Time Should Be Positive." },
        { zeroFlow, "Options: Flow Rate Correction", "Flow Rate Should Be Positive." },
        { badSlope, "Options: Length Correction", "Slope: Entry abc is not numeric." },
        { badTime, "Options: Basic", "Time Correction: Entry  is not numeric." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_FALSE(FData->CollectInput(c.Options, false));
        EXPECT_EQ(FData->ValidationErrorList.Errors(QLatin1String(c.Section)), QStringList { QLatin1String(c.Line) });
    }
    // A zero elapsed time is fine; a gradient left over from a refused run is not kept when the box is off.
    TmHPLCInput fine;
    fine.GradientCorrection = true;
    fine.GradientTg = QStringLiteral("0");
    fine.FlowRateCorrection = true;
    fine.FlowRateTg = QStringLiteral("0");
    EXPECT_TRUE(FData->CollectInput(fine, false));
    // After a refused zero gradient, collecting the defaults sets GradientX back to 1 instead of
    // keeping 0.
    EXPECT_FALSE(FData->CollectInput(zeroGradient, false));
    EXPECT_TRUE(FData->CollectInput({}, false));
    EXPECT_EQ(FData->GradientX, 1.0);

    // The processor guards itself too: a zero that slipped past the collector is an error, not infinity.
    ASSERT_EQ(Add(QStringLiteral("GG"), QStringLiteral("GG")), QString());
    // Setting the fields directly skips the collector; Calculate must then throw instead of
    // dividing by zero.
    FData->GradientCorrectionEnabled = true;
    FData->GradientX = 0;
    EXPECT_THROW(TmHPLCProcessor(*FData).Calculate(), Corvane::Exception);
}

TEST(HPLCElutionTest, SortingListingAndPeakTable)
{
    // Five columns (Name, Mark, Time, CH3CN%, Height); row 0 is left for the headings.
    Corvane::TmStringGridCells elution(5, 4);
    elution.SetRows(1, { "late", "*", "12.34", "24.68", "3" });
    elution.SetRows(2, { "early", "", "-8.1", "-8.1", "2" });
    elution.SetRows(3, { "mid", "", "4", "8", "5" });
    // Sorting is numeric: as text, "12.34" would sort before "4".
    LmHPLCElution::SortByTime(elution);
    EXPECT_EQ(elution.Rows(1), (QStringList { "early", "", "-8.1", "-8.1", "2" }));
    EXPECT_EQ(elution.Rows(2), (QStringList { "mid", "", "4", "8", "5" }));
    EXPECT_EQ(elution.Rows(3), (QStringList { "late", "*", "12.34", "24.68", "3" })) << "whole rows move, marks too";

    // Only peaks whose time falls in 0 to 20 are listed, so -8.1 is left out. Times are shown with
    // one decimal, padded to four characters (" 4.0"), and Row points back to the grid row.
    const std::vector<TmHPLCListedPeak> listed = LmHPLCElution::ListPeaks(elution, 0, 20);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].TimeText, QStringLiteral(" 4.0"));
    EXPECT_EQ(listed[1].TimeText, QStringLiteral("12.3"));
    EXPECT_EQ(listed[1].PercentText, QStringLiteral("24.7"));
    EXPECT_EQ(listed[1].Row, 3);
    // YMax is the largest height among the listed peaks.
    EXPECT_EQ(LmHPLCElution::YMax(listed), 5);
    const Corvane::TmStringGridCells table = LmHPLCElution::PeakTable(listed);
    EXPECT_EQ(table.Rows(0), (QStringList { "Name", "Time", "CH3CN%" }));
    EXPECT_EQ(table.Rows(2), (QStringList { "late", "12.3", "24.7" }));

    // A window without a peak: an empty table, a height scale of 1 and a flat trace.
    const std::vector<TmHPLCListedPeak> none = LmHPLCElution::ListPeaks(elution, 30, 40);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(LmHPLCElution::YMax(none), 1);
    long long first = 0;
    // At 100 samples per minute, the trace starts at sample 30 × 100 = 3000 and spans 10 × 100 + 1
    // = 1001 samples.
    const std::vector<double> flat = LmHPLCElution::Trace(elution, none, 30, 40, 1, 100, first);
    EXPECT_EQ(first, 3000);
    ASSERT_EQ(flat.size(), 1001U);
    for (const double v : flat)
        ASSERT_EQ(v, 0.0);
}

TEST(HPLCElutionTest, CoelutingPeaksAddUpToTheHighestSingleHeight)
{
    Corvane::TmStringGridCells elution(5, 3);
    elution.SetRows(1, { "a", "", "10", "10", "2" });
    elution.SetRows(2, { "b", "", "10", "10", "7" });
    const std::vector<TmHPLCListedPeak> listed = LmHPLCElution::ListPeaks(elution, 5, 15);
    const double yMax = LmHPLCElution::YMax(listed);
    long long first = 0;
    const std::vector<double> trace = LmHPLCElution::Trace(elution, listed, 5, 15, yMax, 100, first);
    // The trace starts at 5 × 100 = 500, so index 1000 - 500 is the point at 10 minutes.
    EXPECT_EQ(first, 500);
    EXPECT_NEAR(trace[1000 - 500], 7.0, 1e-12) << "the sum is scaled to the larger height";
    EXPECT_NEAR(*std::max_element(trace.begin(), trace.end()), 7.0, 1e-12);
    // Width in samples (0 + 10) × 25 / (10 + 10) = 12.5: one width away the trace is e^-0.5 of its top.
    EXPECT_NEAR(trace[1000 - 500 + 25] / 7.0, std::exp(-2.0), 1e-12);
    EXPECT_EQ(trace.front(), 0.0) << "five minutes away a peak stops";
}

TEST(HPLCElutionTest, AxesAndLayout)
{
    // Ticks are the multiples of the interval inside the range, here multiples of 5 from -3.1 to
    // 22.4.
    EXPECT_EQ(LmHPLCElution::TimeTicks(-3.1, 22.4), (std::vector<long long> { 0, 5, 10, 15, 20 }));
    // The interval steps up as the range grows: 50 minutes gives 5, and just past 50 gives 10.
    EXPECT_EQ(LmHPLCElution::TimeTickInterval(50), 5);
    EXPECT_EQ(LmHPLCElution::TimeTickInterval(50.5), 10);
    EXPECT_EQ(LmHPLCElution::TimeTickInterval(1000.5), 250);

    // Up to 25 %: the axis at the right end, decades 0 to 3 (25 / 10 + 0.5 = 3).
    TmHPLCOrganicAxis axis = LmHPLCElution::OrganicAxis(1, -5, 25);
    EXPECT_TRUE(axis.Shown);
    EXPECT_FALSE(axis.AtHundredPercent);
    EXPECT_EQ(axis.BottomDecade, 0);
    EXPECT_EQ(axis.TopDecade, 3);
    EXPECT_EQ(axis.BottomPercent, 0);
    // Past 100 %: the axis moves to the time 100 % is reached and ends at 100.
    axis = LmHPLCElution::OrganicAxis(4, 10, 40);
    EXPECT_TRUE(axis.AtHundredPercent);
    EXPECT_EQ(axis.HundredPercentTime, 25);
    EXPECT_EQ(axis.TopDecade, 10);
    EXPECT_EQ(axis.TopPercent, 100);
    EXPECT_EQ(axis.BottomDecade, 4);
    // Starting at exactly 100 %, the two decades would meet: one decade is kept.
    axis = LmHPLCElution::OrganicAxis(10, 10, 12);
    EXPECT_TRUE(axis.Shown);
    EXPECT_EQ(axis.TopDecade - axis.BottomDecade, 1);
    // Starting at 10.5 minutes is already past 100 %, and the last case never rises above 0 %, so
    // neither axis is shown.
    EXPECT_FALSE(LmHPLCElution::OrganicAxis(10, 10.5, 12).Shown);
    EXPECT_FALSE(LmHPLCElution::OrganicAxis(1, -10, 0).Shown);

    const TmHPLCOutLayout layout(800, 400, 1.0, 20, -5, 15, 4);
    EXPECT_EQ(layout.LeftSpace, 24);
    EXPECT_EQ(layout.ChromaWidth, 680);
    EXPECT_EQ(layout.RightSpace, 44);
    EXPECT_EQ(layout.Axis_y, 340);
    EXPECT_EQ(layout.PeakBottom_y, 320);
    EXPECT_EQ(layout.ChromaHeight, 280);
    // X maps the ends of the time range to the chart's edges, and Y maps height 0 to the peak
    // bottom and the largest height, 4, to the peak top.
    EXPECT_EQ(layout.X(-5), layout.LeftSpace);
    EXPECT_EQ(layout.X(15), layout.LeftSpace + layout.ChromaWidth);
    EXPECT_EQ(layout.Y(0), layout.PeakBottom_y);
    EXPECT_EQ(layout.Y(4), layout.PeakTop_y);
    // A wide, low picture keeps the trace below the top margin.
    const TmHPLCOutLayout wide(1200, 300, 1.0, 20, 0, 10, 1);
    EXPECT_GE(wide.PeakTop_y, wide.TopSpace);
}
