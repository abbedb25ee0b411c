/*
 * Runs the motif command line end to end and checks its printed result list and its refusals. Each
 * test writes sequences to a file in the fixture folder or feeds them as input for the "-"
 * argument. It then compares the exit code, standard output and error text.
 */
#include "cli/CliTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

namespace {

class CliMotifTest : public CliTest
{
protected:
    // Writes the given bytes to seqs.txt in the fixture folder and returns its path; a second call
    // in the same test would overwrite that same file.
    QString SeqFile(const QByteArray& content)
    {
        const QString path = FDir.filePath(QStringLiteral("seqs.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
};

} // namespace

TEST_F(CliMotifTest, ScanAndPatternsPrintTheResultList)
{
    // Carriage returns, an empty line and blanks inside a sequence are all present here. The text
    // before a tab is a name and never appears among the motifs.
    const QString file = SeqFile("first\tAGKAG\r\n\nsecond\tG K A G A\nagain\tAGKAG\n");
    Result r = Run({ "motif", "--scan", "--from", "2", "--to", "3", file });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    // The repeated sequence is kept once, as in the window's rows; blanks are cleaned away.
    EXPECT_EQ(r.Out, QByteArray("Motifs\tFrequency\nAG\t2\nGK\t2\nKA\t2\nGKA\t2\nKAG\t2\n"));

    // With --threshold 1 the runs met in only one sequence (AGK, GA and AGA) are listed too, after
    // the count-2 runs.
    r = RunIn(FDir.path(), { "motif", "--scan", "--threshold", "1", "-" }, "AGKAG\nGKAGA\n");
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("Motifs\tFrequency\nAG\t2\nGK\t2\nKA\t2\nGKA\t2\nKAG\t2\nAGK\t1\nGA\t1\nAGA\t1\n"));

    // AXG is found in a and d, since .? also allows no residue between A and G. Only b has a
    // residue between Ala and Gly.
    r = RunIn(FDir.path(), { "motif", "--pattern", "AXG", "--pattern", "Ala-Xxx-Gly", "--threshold", "0", "-" },
        "a\tAKG\nb\tH-Ala-Lys-Gly-OH\nc\tH-Ala-Gly-OH\nd\tAG\n");
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("Motifs\tFrequency\nAXG\t2\nAla-Xxx-Gly\t1\n"));
}

TEST_F(CliMotifTest, BadInputIsRefusedWithoutOutput)
{
    const QString file = SeqFile("AGKAG\nGKAGA\n");
    struct Case
    {
        const char* Name;
        QStringList Args;
        QByteArray Input;
        int Exit;
        const char* Err;
    };
    // Usage errors exit with 2, and bad values or bad input exit with 1. Each expected text is
    // matched as a substring of the error output.
    const Case cases[] = {
        { "no mode", { "motif", file }, {}, 2, "Give either --scan or at least one --pattern." },
        { "both modes", { "motif", "--scan", "--pattern", "A", file }, {}, 2,
            "Give either --scan or at least one --pattern." },
        { "a length that is no number", { "motif", "--scan", "--from", "two", file }, {}, 1,
            "From: \"two\" Is Not Integer." },
        { "one sequence to scan", { "motif", "--scan", "-" }, "AGK\n", 1,
            "At least 2 or more sequences must be loaded to perform Scan for motifs." },
        { "an invalid expression", { "motif", "--pattern", "A(G", file }, {}, 1, "missing closing parenthesis" },
        { "a runaway pattern", { "motif", "--pattern", "((A+)*)+$", "-" }, QByteArray(60, 'A') + "C\n", 1,
            "needs too much matching effort" },
        { "unbalanced brackets", { "motif", "--scan", "-" }, "AG(K\nAGK\n", 1, "line 1: " },
        { "a missing file", { "motif", "--scan", FDir.filePath("none.txt") }, {}, 1, "Cannot open file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Result r = RunIn(FDir.path(), c.Args, c.Input);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err.constData();
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.constData();
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
    }
}
