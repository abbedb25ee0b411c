/*
 * Tests the motif processor directly: validation of the input, scanning for runs, pattern matching
 * with X replacement, choosing and colouring sequences for display, and stopping mid-scan. The
 * fixture's Search helper fills a TmMotifInput and passes it through CollectInput into FData. It
 * then runs TmMotifProcessor on that data and reads back MotifFreqList, so CollectInput must
 * succeed before Process is called.
 */
#include "functions/motif/Proc_Motif.h"
#include "support/TestSupport.h"

#include "Definition.h"
#include "Progress.h"

#include <gtest/gtest.h>

using namespace Quillon::Logic;

namespace {

class ProcMotifTest : public Quillon::Test::DataFolderFixture
{
protected:
    /** Runs a search and returns its motifs as "motif=frequency", in list order. */
    QStringList Search(
        bool scan, const QStringList& seqs, const QString& from, const QString& to, const QStringList& patterns = {})
    {
        // The fields are, in order: scan mode, From, To, threshold, sequences and patterns. Each
        // sequence is added with an empty name.
        TmMotifInput input { scan, from, to, QStringLiteral("1"), {}, patterns };
        for (const QString& seq : seqs)
            input.Sequences.append({ QString(), seq });
        EXPECT_TRUE(FData.CollectInput(input, false)) << FData.ValidationErrorList.ErrorText().toStdString();
        TmMotifProcessor(FData).Process();
        QStringList found;
        // MotifFreqList is read as it stands, so the threshold given above filters nothing here; W
        // with 0 still shows. The threshold takes effect in MotifResultCells.
        for (const TmMotifFreq& freq : FData.MotifFreqList)
            found << freq.sMotif + u'=' + QString::number(freq.iFreq);
        return found;
    }

    static QStringList Listed(const Corvane::TmStringGridCells& cells)
    {
        QStringList rows;
        for (int row = 0; row < cells.RowCount(); ++row)
            rows << cells.Rows(row).join(u'\t');
        return rows;
    }

    TmMotifData FData;
};

// A pattern that backtracks without end on a run of A not followed by what it wants.
const QString runaway = QStringLiteral("((A+)*)+$");

QString longRunOfA()
{
    return QString(60, u'A') + u'C';
}

} // namespace

// Lengths 2 to 3 of AGKAG give AG, GK, KA, AGK, GKA and KAG. Those of GKAGA give GK, KA, AG, GA,
// GKA, KAG and AGA, so every run met in both sequences counts 2.
TEST_F(ProcMotifTest, ScanCountsEachRunOncePerSequence)
{
    // AG occurs twice in AGKAG but counts once; ties keep the order the runs were first met.
    EXPECT_EQ(Search(true, { "AGKAG", "GKAGA" }, "2", "3"),
        (QStringList { "AG=2", "GK=2", "KA=2", "GKA=2", "KAG=2", "AGK=1", "GA=1", "AGA=1" }));
    // MotifResultCells keeps the header and the rows whose count reaches the threshold: with 2,
    // the five runs met in both sequences.
    FData.iFreqThreshold = 2;
    EXPECT_EQ(Listed(TmMotifProcessor::MotifResultCells(FData)),
        (QStringList { "Motifs\tFrequency", "AG\t2", "GK\t2", "KA\t2", "GKA\t2", "KAG\t2" }));
    FData.iFreqThreshold = 1;
    // Nine rows are the header plus all eight runs.
    EXPECT_EQ(Listed(TmMotifProcessor::MotifResultCells(FData)).size(), 9) << "threshold 1 lists AGK, GA and AGA too";
}

TEST_F(ProcMotifTest, ScanLengthsAndCodeBases)
{
    struct Case
    {
        const char* Name;
        QStringList Seqs;
        const char* From;
        const char* To;
        QStringList Expected;
    };
    // In the case-folding case, AGag yields AG, Ga and ag; ag repeats AG apart from case and is
    // dropped within that sequence. The ag of the second sequence is still counted apart from AG.
    // In the last case H- and -OH are no runs, so Ala-Gly and Gly-D-Leu come from both sequences.
    const Case cases[] = {
        { "a sequence shorter than From adds nothing and leaves the others' lengths", { "AG", "AGKAG", "GKAGA" }, "3",
            "3", { "GKA=2", "KAG=2", "AGK=1", "AGA=1" } },
        { "To beyond the longest sequence stops at its length", { "AGK", "AGK" }, "3", "18", { "AGK=2" } },
        { "From above To scans nothing", { "AGKAG", "GKAGA" }, "3", "2", {} },
        { "a run never is empty: From 0 starts at one residue", { "AG", "GA" }, "0", "1", { "A=2", "G=2" } },
        { "runs are kept once per sequence without regard to case, then counted as written", { "AGag", "ag" }, "2", "2",
            { "AG=1", "Ga=1", "ag=1" } },
        { "three-letter runs are joined by - and keep D- with its residue",
            { "H-Ala-Gly-D-Leu-OH", "Ala-Gly-D-Leu-Lys" }, "2", "2", { "Ala-Gly=2", "Gly-D-Leu=2", "D-Leu-Lys=1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Search(true, c.Seqs, c.From, c.To), c.Expected);
    }
}

TEST_F(ProcMotifTest, PatternsTakeTheXReplacementOfEachSequencesCodeBase)
{
    // X becomes .? once per letter of the given code base. With 3, Xxx becomes .?.?.?; with 1,
    // only the X is replaced and the xx stays literal.
    EXPECT_EQ(TmMotifProcessor::MotifExpression("AXG", 1), QStringLiteral("A.?G"));
    EXPECT_EQ(TmMotifProcessor::MotifExpression("Ala-Xxx-Gly", 3), QStringLiteral("Ala-.?.?.?-Gly"));
    EXPECT_EQ(TmMotifProcessor::MotifExpression("Ala-Xxx-Gly", 1), QStringLiteral("Ala-.?xx-Gly"));

    // A match may sit anywhere in the sequence, and .? allows at most one residue, so AKKG with
    // two residues between A and G is refused.
    EXPECT_TRUE(LmMotifPatternMatch::IsPatternMatch("A.?G", "AG"));
    EXPECT_TRUE(LmMotifPatternMatch::IsPatternMatch("A.?G", "PAKGP"));
    EXPECT_FALSE(LmMotifPatternMatch::IsPatternMatch("A.?G", "AKKG"));
    EXPECT_FALSE(LmMotifPatternMatch::IsPatternMatch("a.?g", "AG")) << "the search is case-sensitive";

    // The separators stay in the three-letter expression: Ala-Gly has no room for a residue between them.
    EXPECT_EQ(Search(false, { "AG", "AKG", "AKKG", "H-Ala-Lys-Gly-OH", "H-Ala-Gly-OH" }, "2", "3",
                  { "Ala-Xxx-Gly", "AXG", " axg ", "W" }),
        (QStringList { "AXG=2", "Ala-Xxx-Gly=1", "W=0" }))
        << "a pattern typed twice in other case is counted once, and counts sort highest first";
}

// Errors are kept per field name: a bad From is filed under Options, and a too small sequence
// count under General.
TEST_F(ProcMotifTest, InputErrorsAreFiledByField)
{
    const TmNameSeq one("one", "AGK");
    EXPECT_FALSE(FData.CollectInput({ true, "abc", "3", "2", { one }, {} }, false));
    EXPECT_EQ(FData.ValidationErrorList.Errors("Options"), QStringList { "From: \"abc\" Is Not Integer." });
    EXPECT_TRUE(FData.ValidationErrorList.Errors("General").isEmpty())
        << "the count is checked only when the options are fine";

    // With valid options, a single sequence fails the scan's minimum of two.
    EXPECT_FALSE(FData.CollectInput({ true, "2", "3", "2", { one }, {} }, false));
    EXPECT_EQ(FData.ValidationErrorList.Errors("General"),
        QStringList { "At least 2 or more sequences must be loaded to perform Scan for motifs." });

    // A row without a sequence is no sequence.
    EXPECT_FALSE(FData.CollectInput({ false, "2", "3", "2", { { "empty", " " } }, { "AXG" } }, false));
    EXPECT_EQ(FData.ValidationErrorList.Errors("General"),
        QStringList { "At least 1 or more sequences must be loaded to perform Pattern Match for motifs." });
    EXPECT_TRUE(FData.CollectInput({ false, "2", "3", "2", { one }, { "AXG" } }, false));
}

TEST_F(ProcMotifTest, BadPatternsStopTheSearchWithAMessage)
{
    // CollectInput does not reject the malformed A(G; it fails only once Process runs.
    ASSERT_TRUE(FData.CollectInput({ false, "2", "3", "1", { { "one", "AGK" } }, { "A(G" } }, false));
    try {
        TmMotifProcessor(FData).Process();
        ADD_FAILURE() << "an invalid pattern must raise";
    } catch (const Corvane::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Invalid pattern \"A(G\": missing closing parenthesis"))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith("at offset 3."))
            << "the offset is the typed pattern's: " << e.Message().toStdString();
    }

    // A pattern that backtracks without end gives up with a message instead of holding the program.
    TmMotifInput input { false, "2", "3", "1", {}, { runaway } };
    for (int i = 0; i < 50; ++i)
        input.Sequences.append({ QString::number(i), longRunOfA() });
    ASSERT_TRUE(FData.CollectInput(input, false));
    try {
        TmMotifProcessor(FData).Process();
        ADD_FAILURE() << "the runaway pattern must raise";
    } catch (const Corvane::Exception& e) {
        EXPECT_TRUE(e.Message().contains("needs too much matching effort")) << e.Message().toStdString();
    }
    // Matches raises the same kind of exception for a single such sequence, without the processor.
    EXPECT_THROW((void)LmMotifPatternMatch::Matches(runaway, longRunOfA()), Corvane::Exception);
}

TEST_F(ProcMotifTest, ShowSelectsWithAndOrAndColoursLongestFirst)
{
    const QList<TmNameSeq> seqs
        = { { "s1", "AGKAG" }, { "s2", "GKAGA" }, { "s3", "PPP" }, { "s4", "H-Cys(Acm)-Gly-OH" } };
    const auto scan = TmMotifSearchingMode::mtfScan;
    // With Or (false), a sequence containing any listed motif is selected; with And (true), only
    // one containing all of them. AGKAG has AG but not GA, while GKAGA has both.
    EXPECT_EQ(TmMotifProcessor::SelectSequences(seqs, { "AG", "GA" }, false, scan), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(TmMotifProcessor::SelectSequences(seqs, { "AG", "GA" }, true, scan), (std::vector<int> { 1 }));
    EXPECT_TRUE(TmMotifProcessor::SelectSequences(seqs, {}, false, scan).empty());
    // A scanned run is taken as written: its brackets are no expression.
    EXPECT_EQ(TmMotifProcessor::SelectSequences(seqs, { "Cys(Acm)-Gly" }, false, scan), (std::vector<int> { 3 }));
    // Patterns get the X replacement for each sequence.
    EXPECT_EQ(
        TmMotifProcessor::SelectSequences(seqs, { "GXA", "Cys.*-Xxx-OH" }, true, TmMotifSearchingMode::mtfPatternMatch),
        (std::vector<int> {}));
    // GXA becomes G.?A in the one-letter sequences and matches GKA in both. Cys.*-Xxx-OH becomes
    // Cys.*-.?.?.?-OH for s4 and matches Cys(Acm)-Gly-OH. No sequence has both, so And finds none
    // while Or finds 0, 1 and 3.
    EXPECT_EQ(TmMotifProcessor::SelectSequences(
                  seqs, { "GXA", "Cys.*-Xxx-OH" }, false, TmMotifSearchingMode::mtfPatternMatch),
        (std::vector<int> { 0, 1, 3 }));

    QStringList motifs;
    // Builds runs of A with lengths 1 to 16; reversing the list puts the longest first.
    for (int i = 1; i <= 16; ++i)
        motifs << QString(i, u'A');
    std::reverse(motifs.begin(), motifs.end());
    motifs.move(15, 0); // "A" first: the order is by length, not by ticking
    const std::vector<TmMotifHilight> order = TmMotifProcessor::HilightOrder(motifs, scan);
    // The order runs longest first. The colours come from a list that restarts after fifteen, so
    // index 15 is red again like index 0.
    ASSERT_EQ(order.size(), 16U);
    EXPECT_EQ(order[0].Expression, QString(16, u'A'));
    EXPECT_EQ(order[0].Color, 0xFF0000U);
    EXPECT_EQ(order[1].Color, 0xFF00FFU);
    EXPECT_EQ(order[14].Color, 0xC0C0C0U);
    EXPECT_EQ(order[15].Expression, QStringLiteral("A"));
    EXPECT_EQ(order[15].Color, 0xFF0000U) << "the sixteenth starts the colours again";
    // For this three-letter motif, the highlight expression gets the X replacement of code base 3.
    EXPECT_EQ(TmMotifProcessor::HilightOrder({ "Ala-Xxx-Gly" }, TmMotifSearchingMode::mtfPatternMatch)[0].Expression,
        QStringLiteral("Ala-.?.?.?-Gly"));
}

TEST_F(ProcMotifTest, MatchesContinueAfterThePreviousOne)
{
    // A.?A on AAAKAGA first matches AAA at 0, with .? taking the middle A. The search resumes at
    // 3, so the next match is AGA at 4, and overlapping matches starting at 1 or 2 are not
    // reported.
    const std::vector<TmMotifMatch> matches = LmMotifPatternMatch::Matches("A.?A", "AAAKAGA");
    ASSERT_EQ(matches.size(), 2U);
    EXPECT_EQ(matches[0].Position, 0);
    EXPECT_EQ(matches[0].Length, 3);
    EXPECT_EQ(matches[1].Position, 4);
    EXPECT_EQ(matches[1].Length, 3);
    EXPECT_TRUE(LmMotifPatternMatch::Matches("X?", "AG").empty()) << "empty matches colour nothing and do not loop";
}

TEST_F(ProcMotifTest, AStoppedScanKeepsItsCountsSoFar)
{
    // The user's Stop arrives while the second sequence is about to be scanned.
    class StopOnSecond : public Corvane::IEventPump
    {
    public:
        void ProcessPendingEvents() override
        {
            // Counting the calls lets the first one pass and stops on the second.
            if (++FCalls == 2)
                Corvane::LmStopFlag::Set();
        }

    private:
        int FCalls = 0;
    };
    // SetEventPump returns the pump it replaces. That pump is put back right after the search, and
    // the stop flag is cleared so later tests run unstopped.
    auto previous = Corvane::LmProgress::SetEventPump(std::make_unique<StopOnSecond>());
    const QStringList found = Search(true, { "AGK", "GKA", "GKA" }, "2", "2");
    Corvane::LmProgress::SetEventPump(std::move(previous));
    Corvane::LmStopFlag::Clear();
    // Only AGK was scanned, so AG and GK count once, and no run of the GKA sequences appears.
    EXPECT_EQ(found, (QStringList { "AG=1", "GK=1" }));
}
