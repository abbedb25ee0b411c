/*
 * Checks the command-line "mw" command through the CliTest fixture, whose Run returns the exit
 * code and the raw bytes of standard output and standard error. The expected weights are the same
 * texts the window shows, padded to ten characters with four decimals. With several sequences,
 * each line starts with its input and a tab. Input errors go to standard error grouped under
 * "Section:" headers with exit 1, while a missing sequence or an unknown bridge kind exits 2. A
 * failed write to standard output and counts above 999999 must also end with exit 1.
 */
#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, MolecularWeightAsTheWindowShowsIt)
{
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    // Each case gives the exact bytes printed. A lone protecting group carries the "Add On :"
    // prefix. Blanks and tabs inside the sequence argument are ignored, so " H-Ala- Gly-OH\t"
    // weighs the same as H-Ala-Gly-OH.
    const Case cases[] = {
        { { "mw", "H-Ala-Gly-OH" }, "  146.1455\n" },
        { { "mw", "Boc" }, "Add On :   100.1173\n" },
        { { "mw", "--element", "Na=1" }, "   22.9898\n" },
        { { "mw", "H-Cys-Cys-OH", "--bridge", "disulfide=1" }, "  222.2764\n" },
        { { "mw", "[Cys-Cys]", "--bridge", "disulfide=2" }, "  220.2605\n" },
        { { "mw", " H-Ala- Gly-OH\t" }, "  146.1455\n" },
        { { "mw", "AG", "Boc" }, "AG\t  146.1455\nBoc\tAdd On :   100.1173\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        // Standard error is printed on failure so a rejected case shows its message.
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}

TEST_F(CliTest, MolecularWeightOfRows)
{
    const QString rows = FDir.filePath(QStringLiteral("rows.txt"));
    // Tab-separated name and count with CRLF endings and a trailing blank line; the blank line is
    // skipped, and Ala plus Gly sum to the H-Ala-Gly-OH weight.
    Quillon::Test::WriteBytes(rows, "Ala\t1\r\nGly\t1\r\n\r\n");
    const Result r = Run({ "mw", "--rows", rows });
    EXPECT_EQ(r.Out, QByteArray("  146.1455\n"));
}

TEST_F(CliTest, MolecularWeightInputErrorsGoToStandardError)
{
    // A bad residue and a bad element in one run are both reported, with a blank line between
    // sections and nothing on standard output.
    Result r = Run({ "mw", "H-Ala-Xyz-OH", "--element", "Qq=x" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err,
        QByteArray("Section: Residues\nRow 2: \"Xyz\" is not in Amino Acid or Fragment database.\n\n"
                   "Section: Exceptions\nRow 1 Element \"Qq\" is not in Element database.\n"
                   "Row 1 Count: \"x\" Is Not Integer.\n"));
    r = Run({ "mw", "AG", "--bridge", "amide=0" });
    EXPECT_EQ(r.Err, QByteArray("Section: Bridge\nAmide Bridge Count: Is Not Positive Integer\n"));
    // Usage errors (exit 2) are kept apart from input errors (exit 1).
    EXPECT_EQ(Run({ "mw" }).Exit, 2);
    EXPECT_EQ(Run({ "mw", "--bridge", "loop=1", "AG" }).Exit, 2);
    // The parentheses balance in number but close before they open, which the parser rejects.
    r = Run({ "mw", "Ala)-(Gly" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("Unbalanced enclosing character count: Ala)-(Gly\n"));
}

// A result that never reached standard output (a full disk) used to exit 0 as if it had been printed.
TEST_F(CliTest, MolecularWeightIntoAFullDeviceIsAnError)
{
    // Every write to /dev/full fails with no space left on the device, so the command must report
    // this and exit 1.
    const Result r = RunToFile({ "mw", "AG" }, QStringLiteral("/dev/full"));
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("Cannot write to standard output: No space left on device\n"));
}

// A bridge count near the 32-bit limit printed a mass of the wrong sign with exit 0; counts keep to six digits.
TEST_F(CliTest, MolecularWeightCountsBeyondSixDigitsAreInputErrors)
{
    const QString rows = FDir.filePath(QStringLiteral("rows.txt"));
    Quillon::Test::WriteBytes(rows, "Ala\t1000000\n");
    struct Case
    {
        QStringList Args;
        const char* Err;
    };
    // Each of the four count sources (disulfide bridge, amide bridge, residue row from --rows,
    // element row) is capped at 999999, and none of them prints a mass.
    const Case cases[] = {
        { { "mw", "AGK", "--bridge", "disulfide=2147483647" },
            "Section: Bridge\nDisulfide Bridge Count: Is Above 999999\n" },
        { { "mw", "AGK", "--bridge", "amide=1000000" }, "Section: Bridge\nAmide Bridge Count: Is Above 999999\n" },
        { { "mw", "--rows", rows }, "Section: Residues\nRow 1 Count: Is Above 999999\n" },
        { { "mw", "AG", "--element", "C=1000000" }, "Section: Exceptions\nRow 1 Count: Is Above 999999\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        EXPECT_EQ(r.Err, QByteArray(c.Err));
    }
    // 999999 is the largest accepted count.
    EXPECT_EQ(Run({ "mw", "[Cys-Cys]", "--bridge", "disulfide=999999" }).Exit, 0) << "six digits are allowed";
}
