/*
 * Checks the monoisotopic mode of the command-line frag tool against b and y ion masses computed
 * here from a residue table. It also checks that --ions only adds a label column to the grid. Grid
 * output is parsed as tab-separated rows. The plain spectrum output is searched as raw text for
 * each fragment's charge-1 line and its charge-2 line, from which the m/z is read back.
 */
#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

namespace {

// Rows of a tab-separated table after its header.
QList<QList<QByteArray>> rowsOf(const QByteArray& table)
{
    QList<QList<QByteArray>> rows;
    QList<QByteArray> lines = table.split('\n');
    // Starting at 1 skips the header line, and the empty piece after the final newline is dropped.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            rows.append(lines[i].split('\t'));
    return rows;
}

} // namespace

// b and y ions of a 10-mer against sums of the standard monoisotopic residue masses, at charges 1 and 2; the
// spectrum's charge-1 m/z is the grid's.
TEST_F(CliTest, FragmentationByMonoisotopicMassesGivesTheMeasuredBAndYIons)
{
    const std::map<char, double> residue
        = { { 'G', 57.02146 }, { 'A', 71.03711 }, { 'S', 87.03203 }, { 'P', 97.05276 }, { 'V', 99.06841 },
              { 'T', 101.04768 }, { 'L', 113.08406 }, { 'N', 114.04293 }, { 'D', 115.02694 }, { 'K', 128.09496 } };
    const double water = 18.010565;
    const double proton = 1.007276467;
    const QByteArray peptide = "GASPVTLNDK";
    std::map<QByteArray, double> expected;
    double nSum = 0.0;
    double cSum = 0.0;
    // Cut k gives b_k from the first k residues and y_k from the last k. For GASPVTLNDK, b1 =
    // 57.02146 + 1.007276467 = 58.02874 and y1 = 128.09496 + 18.010565 + 1.007276467 = 147.11280.
    // k stops short of the full length, so 9 cuts give 18 ions.
    for (int k = 1; k < peptide.size(); ++k) {
        nSum += residue.at(peptide[k - 1]);
        cSum += residue.at(peptide[peptide.size() - k]);
        expected["b" + QByteArray::number(k)] = nSum + proton;
        expected["y" + QByteArray::number(k)] = cSum + water + proton;
    }

    const Result grid
        = Run({ "frag", "--mono", "--grid", "--ions", "--resolution", "0.0001", QString::fromLatin1(peptide) });
    ASSERT_EQ(grid.Exit, 0) << grid.Err.toStdString();
    ASSERT_TRUE(grid.Out.startsWith("m/Z\tFragment\tIon\n"));
    const QByteArray spectrum = Run({ "frag", "--mono", "--resolution", "0.0001", QString::fromLatin1(peptide) }).Out;
    int checked = 0;
    for (const QList<QByteArray>& row : rowsOf(grid.Out)) {
        ASSERT_EQ(row.size(), 3);
        const auto it = expected.find(row[2]);
        // Rows whose ion label has no computed mass here are skipped.
        if (it == expected.end())
            continue;
        SCOPED_TRACE(row[2].toStdString());
        ++checked;
        EXPECT_NEAR(row[0].trimmed().toDouble(), it->second, 0.001);
        // The spectrum lists each fragment at charges 1, 2 and 3.
        const QByteArray one = row[0].trimmed() + "\t1\tZ/1: " + row[1] + ";";
        EXPECT_TRUE(spectrum.contains(one)) << one.toStdString();
        const qsizetype at = spectrum.indexOf("\tZ/2: " + row[1] + ";");
        ASSERT_GE(at, 0);
        // Walks back from the Z/2 entry to the start of its line, where the m/z sits before the
        // first tab.
        const qsizetype lineStart = spectrum.lastIndexOf('\n', at) + 1;
        const double twice = spectrum.mid(lineStart, spectrum.indexOf('\t', lineStart) - lineStart).toDouble();
        // The charge-2 m/z adds a second proton to the charge-1 value and halves the sum.
        EXPECT_NEAR(twice, (it->second + proton) / 2, 0.001);
    }
    // 9 b ions plus 9 y ions; a lower count means labels went missing from the grid.
    EXPECT_EQ(checked, 18);
}

TEST_F(CliTest, FragmentationIonNamesAreAColumnOnRequest)
{
    const Result plain = Run({ "frag", "--grid", "H-Ala-Gly-Phe-OH" });
    EXPECT_TRUE(plain.Out.startsWith("m/Z\tFragment\n"));
    const Result named = Run({ "frag", "--grid", "--ions", "H-Ala-Gly-Phe-OH" });
    ASSERT_EQ(named.Exit, 0);
    // The same rows, each with its ion names.
    const QList<QList<QByteArray>> plainRows = rowsOf(plain.Out);
    const QList<QList<QByteArray>> namedRows = rowsOf(named.Out);
    ASSERT_EQ(plainRows.size(), namedRows.size());
    // Comparing the first two columns shows that --ions changes neither the order nor the text of
    // any row.
    for (qsizetype i = 0; i < plainRows.size(); ++i)
        EXPECT_EQ(namedRows[i].mid(0, 2), plainRows[i]);
    EXPECT_TRUE(named.Out.contains("\tH-Ala-Gly(-CO/)\tb2\n"));
    EXPECT_TRUE(named.Out.contains("\t(/NH-)Phe-OH\ty1\n"));
    // Internal ions of the "All" protocol name their two series and the residues they span.
    const QByteArray all = Run({ "frag", "--grid", "--ions", "--all", "H-Ala-Gly-Phe-Leu-OH" }).Out;
    EXPECT_TRUE(all.contains("\t(/NH-)Gly-Phe(-CO/); (/CH-)Gly-Phe(-NH/)\tyb(2-3); zc(2-3)\n"));
    // --ions without --grid is a usage error with exit code 2.
    EXPECT_EQ(Run({ "frag", "--ions", "H-Ala-Gly-Phe-OH" }).Exit, 2);
}
