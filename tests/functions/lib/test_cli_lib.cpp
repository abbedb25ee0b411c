/*
 * Command-line tests of the lib subcommand. Each call runs the program through the CLI fixture and
 * checks the exit code, standard output and standard error. A successful run prints one of two
 * outputs: the spectrum table with its summary line, or, with --compositions, one line of mass,
 * weight and composition per composition. Refused input exits with 1 and an exact sectioned error.
 * Malformed options exit with 2 and a usage message.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, LibraryPrintsItsSpectrumOrItsCompositions)
{
    // Two sites of G or A: 2G, 1A1G and 2A with weights 1, 2, 1.
    Result r = Run({ "lib", "--site", "2:G,A" });
    // The nine rows are the three compositions at charges 3, 2 and 1, and the total 4 is the
    // weights 1 + 2 + 1.
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out,
        QByteArray("m/Z\tFrequency\tRandom Section Combinations\n"
                   "45.0\t1\tZ/3: 2G;    \n"
                   "49.7\t2\tZ/3: 1A1G;    \n"
                   "54.4\t1\tZ/3: 2A;    \n"
                   "67.1\t1\tZ/2: 2G;    \n"
                   "74.1\t2\tZ/2: 1A1G;    \n"
                   "81.1\t1\tZ/2: 2A;    \n"
                   "133.1\t1\tZ/1: 2G;    \n"
                   "147.2\t2\tZ/1: 1A1G;    \n"
                   "161.2\t1\tZ/1: 2A;    \n"
                   "    Actual 3 occurrences out of total 4 with weighted average formula weight 146.1\n"));

    // A fixed Gly and an amide bridge: + 75.067 - 18.01528 - 18.01528.
    r = Run({ "lib", "--site", "2:G,A", "--fixed", "G=1", "--bridge", "amide=1", "--compositions" });
    // Worked mass: 2G is 132.11872, plus 75.067 for the fixed Gly, minus two waters of 18.01528,
    // giving 171.15516.
    EXPECT_EQ(r.Exit, 0);
    // The fixed residue is not listed in the compositions.
    EXPECT_EQ(r.Out, QByteArray("171.15516\t1\t2G\n185.18196\t2\t1A1G\n199.20876\t1\t2A\n"));

    // The same seed gives the same sample; the total is the sample count.
    const QStringList sampled = { "lib", "--site", "3:G,A,K", "--monte-carlo", "500", "--seed", "42" };
    // The sampled total equals the --monte-carlo count, here 500.
    r = Run(sampled);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.contains(" out of total 500 with ")) << r.Out.toStdString();
    // A second run with the same seed must print exactly the same output, byte for byte.
    EXPECT_EQ(Run(sampled).Out, r.Out);
}

TEST_F(CliTest, LibraryInputErrors)
{
    struct Case
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
    const Case cases[] = {
        { { "lib", "--site", "0:G" }, 1, "Section: Random Sites\nRow 1 Repeat: Is Not Positive Integer\n" },
        { { "lib", "--site", "1:G,Xyz", "--fixed", "Ala=x" }, 1,
            "Section: Random Sites\nRow 1 Xyz is not in Amino Acid or Fragment database.\n" },
        { { "lib", "--site", "1:G", "--fixed", "Ala=x" }, 1,
            "Section: Residues\nRow 1 Count: \"x\" Is Not Integer.\n" },
        { { "lib", "--site", "1:G", "--monte-carlo", "0" }, 1,
            "Section: Methods\nSample Count: Is Not Positive Integer\n" },
        { { "lib", "--site", "1000000:G" }, 1,
            "Section: Random Sites\nThe random sites add up to 1000000; at most 999999 are allowed.\n" },
        { { "lib", "--site", "1:" }, 1, "Section: Random Sites\nNo Random Variants are entered.\n" },
        { { "lib" }, 2, "lib needs --site TIMES:V1,V2,....\n" },
        { { "lib", "--site", "G,A" }, 2, "--site takes TIMES:V1,V2,...\n" },
        { { "lib", "--site", "1:G", "--fixed", "G" }, 2, "--fixed takes NAME=COUNT.\n" },
        { { "lib", "--site", "1:G", "--seed", "x" }, 2,
            "--seed takes a whole number from 0 to 18446744073709551615.\n" },
        { { "lib", "--site", "1:G", "--bridge", "loop=1" }, 2, "--bridge takes amide=N or disulfide=N.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        // Every refused call must print nothing on standard output.
        EXPECT_TRUE(r.Out.isEmpty());
        // Exit 1 is a validation error whose text is compared whole. Exit 2 is an argument error,
        // where only the start of the text is compared.
        if (c.Exit == 1) {
            EXPECT_EQ(r.Err, QByteArray(c.Err));
        } else {
            EXPECT_TRUE(r.Err.startsWith(c.Err)) << r.Err.toStdString();
        }
    }
}
