/*
 * Tests the amino acid analysis processor without any window. optimize() runs CollectInput to
 * validate the text rows. When that fails it returns only the error text; otherwise it runs
 * Optimize and reads back BestFactor and the static ResultGrid. Each row is name, count and peak,
 * and Method picks the fitting criterion. Exp. is the peak times the factor, and Error% compares
 * Exp. with the count.
 */
#include "functions/aaa/Proc_AAA.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;

namespace {

struct Optimized
{
    bool Valid = false;
    QString Errors;
    double Factor = 0.0;
    Corvane::TmStringGridCells Grid;
};

Optimized optimize(const TmAAAInput& input)
{
    TmAAAData data;
    Optimized result;
    result.Valid = data.CollectInput(input, false);
    result.Errors = data.ValidationErrorList.ErrorText();
    // On invalid input Factor and Grid keep their defaults, so only Errors carries meaning.
    if (!result.Valid)
        return result;
    TmAAAProcessor processor;
    processor.Optimize(data);
    result.Factor = processor.BestFactor();
    result.Grid = TmAAAProcessor::ResultGrid(data);
    return result;
}

// Joins each grid row with '|' so that a whole row compares as one string.
QStringList rows(const Corvane::TmStringGridCells& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.RowCount(); ++row)
        lines << grid.Rows(row).join(u'|');
    return lines;
}

} // namespace

// Every peak is exactly twice its count, so all three criteria settle on 0.5 with zero error. The
// excluded W gets 10 × 0.5 = 5.00 against a count of 1, which is +400%.
TEST(ProcAAATest, ProportionalPeaksGiveTheStartFactorAndNoErrorWithEveryMethod)
{
    for (const int method : { 0, 1, 2 }) {
        SCOPED_TRACE(method);
        TmAAAInput input;
        input.Method = method;
        input.Optimized = { { "A", "2", "4" }, { "G", "3", "6" }, { "L", "1", "2" } };
        // An excluded row is reported but does not move the factor.
        input.NotOptimized = { { "W", "1", "10" } };
        const Optimized result = optimize(input);
        ASSERT_TRUE(result.Valid) << result.Errors.toStdString();
        EXPECT_DOUBLE_EQ(result.Factor, 0.5);
        EXPECT_EQ(rows(result.Grid),
            (QStringList { "Name|Calc.|Exp.|Error%", "A|2|    2.00|      0.00", "G|3|    3.00|      0.00",
                "L|1|    1.00|      0.00", "W*|1|    5.00|    400.00" }));
    }
}

TEST(ProcAAATest, EachCriterionFindsItsOwnFactorOnTheGrid)
{
    // Two rows, A: 2 expected from peak 1, B: 1 from peak 3; a = 3 / 4. Worked by hand:
    //   least square     10x² − 10x + 5 is least at 0.5; the grid's nearest is 6667 × a / 10000;
    //   least difference 4x − 3 is 0 at a itself;
    //   weighted         3.5x − 2 is closest to 0 at 7619 × a / 10000.
    struct Case
    {
        int Method;
        double Factor;
        QStringList Rows;
    };
    // Least square: the factor is 0.500025, so A gets 0.50 (−74.99%, shown as −75.00) and B gets
    // 1.500075 (+50.01%). Weighted: the factor is 0.571425, so B gets 1.714275, which is +71.43%.
    const Case cases[] = {
        { 0, 6667 * 0.75 / 10000, { "A|2|    0.50|    -75.00", "B|1|    1.50|     50.01" } },
        { 1, 0.75, { "A|2|    0.75|    -62.50", "B|1|    2.25|    125.00" } },
        { 2, 7619 * 0.75 / 10000, { "A|2|    0.57|    -71.43", "B|1|    1.71|     71.43" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        TmAAAInput input;
        input.Method = c.Method;
        input.Optimized = { { "A", "2", "1" }, { "B", "1", "3" } };
        const Optimized result = optimize(input);
        ASSERT_TRUE(result.Valid);
        EXPECT_DOUBLE_EQ(result.Factor, c.Factor);
        EXPECT_EQ(rows(result.Grid).mid(1), c.Rows);
    }
}

// With one row the start factor is count / peak = 7 / 3.3, and least difference keeps it. Exp. in
// column 2 is then 3.3 × 7 / 3.3 = 7.00.
TEST(ProcAAATest, LeastDifferenceWithOneResidueKeepsTheStartFactor)
{
    TmAAAInput input;
    input.Method = 1;
    input.Optimized = { { "K", "7", "3.3" } };
    const Optimized result = optimize(input);
    EXPECT_DOUBLE_EQ(result.Factor, 7 / 3.3);
    EXPECT_EQ(result.Grid.Cells(2, 1), QStringLiteral("    7.00"));
}

// CollectInput gathers every error before returning. Errors are grouped by section, lines end in
// CRLF, and a blank line ends each section.
TEST(ProcAAATest, InputErrorsAreReportedTogether)
{
    struct Case
    {
        const char* Name;
        TmAAAInput Input;
        QString Errors;
    };
    TmAAAInput onlyExcluded;
    onlyExcluded.NotOptimized = { { "A", "1", "2" } };
    TmAAAInput zeroPeaks;
    // The peak total here is 5, but all of it sits in the excluded grid, so only the check on the
    // optimised peaks fails.
    zeroPeaks.Optimized = { { "A", "1", "0" }, { "G", "1", "0" } };
    TmAAAInput zeroIncluded;
    zeroIncluded.Optimized = { { "A", "1", "0" } };
    zeroIncluded.NotOptimized = { { "G", "1", "5" } };
    TmAAAInput badRows;
    // The wholly empty row 2 raises no error, and only row 1's count and row 3's fields are
    // reported. The excluded L row is reported for its empty peak.
    badRows.Optimized = { { "A", "0", "1" }, { "", "", "" }, { "G", "x", "1,5" } };
    badRows.NotOptimized = { { "L", "2", "" } };
    const Case cases[] = {
        { "only excluded rows", onlyExcluded,
            "Section: General\r\nAt least one residue (To Be Optimized) should be entered.\r\n\r\n" },
        { "all peaks 0", zeroPeaks, "Section: General\r\nSum of peak Height or Area must be larger than 0.\r\n\r\n" },
        // Regression: the factor divided by the included peaks, which the total check did not look at.
        { "included peaks 0", zeroIncluded,
            "Section: General\r\nSum of peak Height or Area (To Be Optimized) must be larger than 0.\r\n\r\n" },
        { "bad rows", badRows,
            "Section: To Be Optimized\r\nRow 1 Count: Must be larger than 0.\r\nRow 3 Count: Entry x is not "
            "numeric.\r\n"
            "Row 3 Peak HT/Area: Entry 1,5 is not numeric.\r\n\r\n"
            "Section: Not To Be Optimized\r\nRow 1 Peak HT/Area: Entry  is not numeric.\r\n\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Optimized result = optimize(c.Input);
        EXPECT_FALSE(result.Valid);
        EXPECT_EQ(result.Errors, c.Errors);
    }
}
