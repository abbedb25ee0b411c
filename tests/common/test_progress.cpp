/*
 * Tests the progress display state, the stepper that feeds it through the test engine environment,
 * the loop deadlock guard, the seeded random source and the string grid. Each test builds its
 * objects fresh, so the only state shared between tests is the global random seed, which both
 * random tests set before drawing. Table-driven tests loop over a Case array under SCOPED_TRACE so
 * a failure names its case. The stepper and deadlock tests use scoped recorders from the test
 * support, which collect shown positions, events, message boxes and exit codes while they live.
 */
#include "LoopDeadLockMonitor.h"
#include "ProgressState.h"
#include "Random.h"
#include "StringGridCells.h"
#include "engine/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using Corvane::TmProgressState;

TEST(ProgressStateTest, InitMakesTheBarAtLeastOneStepWide)
{
    // One Init call: the bounds requested and the bounds the state should report afterwards. The
    // position is expected to start at expectedMin.
    struct Case
    {
        const char* name;
        int min;
        int max;
        int expectedMin;
        int expectedMax;
    };
    // A maximum not above the minimum becomes minimum + 1. For example, 0..0 gives 0..1 and 10..5
    // gives 10..11. A minimum above the bar's previous maximum is kept as given.
    const Case cases[] = {
        { "empty range 0..0 becomes 0..1", 0, 0, 0, 1 },
        { "ordinary range", 0, 1000000, 0, 1000000 },
        { "minimum above the old maximum", 500, 800, 500, 800 },
        { "maximum below the minimum", 10, 5, 10, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmProgressState state;
        // Init also makes the bar visible and sets the caption, as the checks below confirm.
        state.Init(QStringLiteral("Looping ..."), c.min, c.max);
        EXPECT_EQ(state.Minimum(), c.expectedMin);
        EXPECT_EQ(state.Maximum(), c.expectedMax);
        EXPECT_EQ(state.Position(), c.expectedMin);
        EXPECT_TRUE(state.Visible());
        EXPECT_EQ(state.Caption(), QStringLiteral("Looping ..."));
    }
}

TEST(ProgressStateTest, BarToWrapsAboveTheMaximumAndClampsAtTheMinimum)
{
    // A BarTo argument and the position the 0..100 bar should then show.
    struct Case
    {
        int position;
        int shown;
    };
    // Bar 0..100: 250 − 100 − 100 = 50; exactly the maximum stays; 101 wraps to 1.
    const Case cases[]
        = { { 250, 50 }, { 100, 100 }, { 101, 1 }, { 200, 100 }, { 37, 37 }, { 0, 0 }, { -5, 0 }, { 2000000000, 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TmProgressState state;
        state.Init(QStringLiteral("Scanning ..."), 0, 100);
        // Positions below the minimum clamp to it (-5 gives 0). 200 − 100 lands exactly on the
        // maximum and stops there. 2000000000 is a multiple of 100, so it settles on 100 in the
        // same way.
        state.BarTo(c.position);
        EXPECT_EQ(state.Position(), c.shown);
        EXPECT_TRUE(state.Visible());
    }
}

TEST(ProgressStateTest, WrapUsesTheSpanAboveANonZeroMinimum)
{
    TmProgressState state;
    state.Init(QString(), 10, 20);
    state.BarTo(35); // 35 − 10 − 10 = 15
    EXPECT_EQ(state.Position(), 15);
    // Exactly the minimum is kept as it is, neither wrapped nor clamped.
    state.BarTo(10);
    EXPECT_EQ(state.Position(), 10);
}

TEST(ProgressStateTest, MinusOneEndsTheDisplay)
{
    TmProgressState state;
    state.Init(QStringLiteral("Sampling ..."), 0, 10);
    // -1 is a signal rather than a position: it hides the bar and clears the caption instead of
    // clamping to the minimum 0.
    state.BarTo(-1);
    EXPECT_FALSE(state.Visible());
    EXPECT_TRUE(state.Caption().isEmpty());
    state.BarTo(3); // a later position shows the bar again
    EXPECT_TRUE(state.Visible());
    EXPECT_EQ(state.Position(), 3);
}

TEST(ProgressStateTest, BarToPercentTruncatesAndClamps)
{
    struct Case
    {
        const char* name;
        double max;
        double value;
        int shown;
    };
    // With maximum 0 the divisor counts as 10000, so 50 gives 50 × 100 / 10000 = 0.5, truncated to
    // 0. 2 of 3 is 66.6…, truncated to 66. 500 of 200 clamps to 100, and -5 clamps to 0.
    const Case cases[] = {
        { "maximum 0 counts as 10000", 0, 50, 0 },
        { "a quarter", 200, 50, 25 },
        { "above the maximum", 200, 500, 100 },
        { "integer part", 3, 2, 66 },
        { "negative value", 100, -5, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmProgressState state;
        state.Init(QString(), 0, 100);
        // Moving to 77 first ensures every expected value comes from BarToPercent and not from
        // Init's starting position.
        state.BarTo(77);
        state.BarToPercent(c.max, c.value);
        EXPECT_EQ(state.Position(), c.shown);
    }
}

TEST(ProgressStateTest, EndShowsTheResultAndHidesTheBar)
{
    TmProgressState state;
    state.Init(QStringLiteral("Sorting ..."), 0, 10);
    // End_ replaces the caption with the result text and hides the bar in one call.
    state.End_(QStringLiteral("Done"));
    EXPECT_EQ(state.Caption(), QStringLiteral("Done"));
    EXPECT_FALSE(state.Visible());
}

TEST(ProgressStepperTest, ShowsEveryHundredthStepAndWrapsAboveOneMillion)
{
    Quillon::Test::ScopedEngineEnvironment env;
    Corvane::TmProgressStepper stepper;
    // 1000001 steps is one more than the limit, enough to reach the wrap.
    for (int i = 0; i < 1000001; ++i)
        ASSERT_TRUE(stepper.Step());
    EXPECT_EQ(stepper.ProgressCounter(), 0); // 1 000 001 exceeds the limit and wraps to 0
    const auto& shown = env.Record().Positions;
    // A position is recorded every hundredth step: 100, 200 … 1000000 makes 10000 entries. The
    // wrap to 0 on the last step adds one more, giving 10001.
    ASSERT_EQ(shown.size(), 10001U);
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown[9998], 999900);
    EXPECT_EQ(shown[9999], 1000000);
    EXPECT_EQ(shown.back(), 0);
    // Every step raises one event, whether or not its position is shown.
    EXPECT_EQ(env.EventCount, 1000001);
}

TEST(ProgressStepperTest, AnswersFalseOnceTheFlagIsSetAndKeepsCounting)
{
    Quillon::Test::ScopedEngineEnvironment env;
    // The environment sets the stop flag during the third event, so the third Step already answers
    // false.
    env.StopAtEvent(3);
    Corvane::TmProgressStepper stepper;
    EXPECT_TRUE(stepper.Step());
    EXPECT_TRUE(stepper.Step());
    EXPECT_FALSE(stepper.Step()); // the event of this step set the flag
    EXPECT_FALSE(stepper.Step());
    // The counter still advances on refused steps: four calls give four counts.
    EXPECT_EQ(stepper.ProgressCounter(), 4);
}

TEST(LoopDeadLockMonitorTest, ThirdCheckOfALimitOfThreeWarnsAndEndsTheProgram)
{
    Quillon::Test::ScopedMessageBoxRecorder boxes;
    Quillon::Test::ScopedExitRecorder exits;
    // Create hands out a guard that FreeDeadLockChecker later takes by the variable itself and
    // sets to nullptr, as the last check shows.
    auto guard = Corvane::TmLoopDeadLockMonitor::Create(3, QStringLiteral("StrReplace"));
    EXPECT_TRUE(guard->CheckDeadLock());
    EXPECT_TRUE(guard->CheckDeadLock());
    EXPECT_TRUE(boxes->Boxes.isEmpty());
    EXPECT_TRUE(exits.Codes.empty());
    // The check that reaches the limit answers false, shows one warning box naming the label given
    // to Create, and requests one exit.
    EXPECT_FALSE(guard->CheckDeadLock());
    ASSERT_EQ(boxes->Boxes.size(), 1);
    EXPECT_EQ(boxes->Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(boxes->Boxes[0].Text,
        QStringLiteral("Tellmar Process Monitor has detected a deadlock, operation will "
                       "exit.  Please report error# StrReplace to technical support."));
    EXPECT_EQ(exits.Codes.size(), 1U);

    // ResetChecker starts the count again, so the next check passes.
    guard->ResetChecker();
    EXPECT_TRUE(guard->CheckDeadLock());
    Corvane::TmLoopDeadLockMonitor::FreeDeadLockChecker(guard);
    EXPECT_EQ(guard, nullptr);
}

TEST(LoopDeadLockMonitorTest, LimitOfOneStopsAtTheFirstCheck)
{
    Quillon::Test::ScopedMessageBoxRecorder boxes;
    Quillon::Test::ScopedExitRecorder exits;
    // With limit 1 the very first check reaches it.
    Corvane::TmLoopDeadLockMonitor guard(1, QStringLiteral("x"));
    EXPECT_FALSE(guard.CheckDeadLock());
    EXPECT_EQ(exits.Codes.size(), 1U);
}

TEST(LoopDeadLockMonitorTest, RefusesALimitBelowOne)
{
    // Limits 0 and -4 must throw from the constructor, with the rejected limit appended to the
    // message as a number.
    for (const int limit : { 0, -4 }) {
        SCOPED_TRACE(limit);
        try {
            Corvane::TmLoopDeadLockMonitor guard(limit, QStringLiteral("x"));
            FAIL() << "no error";
        } catch (const Corvane::Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("LoouUpperLimit Must Be Larger Than 0.") + QString::number(limit));
        }
    }
}

TEST(RandomTest, ASeedRepeatsTheSequenceAndEveryValueStaysInRange)
{
    // The generator is global, so this seed fixes every later draw in the test.
    Corvane::LmRandom::SetSeed(42);
    std::vector<std::int64_t> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(Corvane::LmRandom::Random(7));
    Corvane::LmRandom::SetSeed(42);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t value = Corvane::LmRandom::Random(7);
        ASSERT_EQ(value, first[i]);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        seen.insert(value);
    }
    // 1000 draws over 7 values are expected to hit each value at least once.
    EXPECT_EQ(seen.size(), 7U);
    // Ranges 1 and 0 both give 0.
    EXPECT_EQ(Corvane::LmRandom::Random(1), 0);
    EXPECT_EQ(Corvane::LmRandom::Random(0), 0);
}

TEST(RandomTest, DrawsAreUniform)
{
    // 60 000 draws over 6 values: each count within 5 standard deviations (about 450) of 10 000.
    Corvane::LmRandom::SetSeed(7);
    // Indexed directly by the draw, which the previous test checks stays below its range.
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[Corvane::LmRandom::Random(6)];
    for (const int count : counts)
        EXPECT_NEAR(count, 10000, 450);
}

TEST(StringGridCellsTest, ResizingKeepsTheCellsThatStayInside)
{
    // Built with 2 columns and 2 rows. Cells and SetCells take the column first, then the row, as
    // the out-of-range checks below show.
    Corvane::TmStringGridCells grid(2, 2);
    grid.SetCells(0, 0, QStringLiteral("head"));
    grid.SetCells(1, 1, QStringLiteral("b"));
    grid.SetColCount(3);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("head"));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("b"));
    EXPECT_TRUE(grid.Cells(2, 3).isEmpty());
    // Shrinking to one column and growing back leaves the regrown column empty rather than
    // restored.
    grid.SetColCount(1);
    grid.SetColCount(2);
    EXPECT_TRUE(grid.Cells(1, 1).isEmpty()); // dropped with its column
    EXPECT_THROW((void)grid.Cells(2, 0), Corvane::EArgumentOutOfRange);
    EXPECT_THROW(grid.SetCells(0, 4, QString()), Corvane::EArgumentOutOfRange);
}

TEST(StringGridCellsTest, RowsMoveAndSwapWhole)
{
    Corvane::TmStringGridCells grid(2, 4);
    for (int row = 0; row < 4; ++row)
        grid.SetRows(row, { QString::number(row), QStringLiteral("x") + QString::number(row) });
    // MoveRow(1, 3) takes row 1 out and inserts it at 3, shifting the rows between up by one:
    // 0,1,2,3 becomes 0,2,3,1.
    grid.MoveRow(1, 3);
    EXPECT_EQ(grid.Rows(1), QStringList({ "2", "x2" }));
    EXPECT_EQ(grid.Rows(2), QStringList({ "3", "x3" }));
    EXPECT_EQ(grid.Rows(3), QStringList({ "1", "x1" }));
    // Moving upward shifts the rows between down: 0,2,3,1 becomes 1,0,2,3. The exchange then swaps
    // only the two ends, giving 3,0,2,1.
    grid.MoveRow(3, 0);
    EXPECT_EQ(grid.Rows(0), QStringList({ "1", "x1" }));
    EXPECT_EQ(grid.Rows(1), QStringList({ "0", "x0" }));
    grid.ExchangeRows(0, 3);
    EXPECT_EQ(grid.Rows(0), QStringList({ "3", "x3" }));
    EXPECT_EQ(grid.Rows(3), QStringList({ "1", "x1" }));
    // Clear empties the text but keeps the grid's size.
    grid.Clear();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_TRUE(grid.Cells(1, 3).isEmpty());
}
