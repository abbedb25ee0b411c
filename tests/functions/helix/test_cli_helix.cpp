/*
 * Runs the helix command-line subcommand through CliTest::Run and checks the exit code, stdout and
 * stderr it returns. --positions prints a tab-separated list of the wheel's residues, while --svg
 * and --png write a wheel file and a net file. pngSize lets the tests check a PNG's stated size
 * from its header bytes, without decoding the image. The failure cases fix which errors exit with
 * 2 and which with 1.
 */
#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

namespace {

/** The width and height a PNG file states in its header, or (0, 0) for another file. */
std::pair<int, int> pngSize(const QByteArray& bytes)
{
    // After the PNG signature, the width and height are big-endian 32-bit words at offsets 16 and
    // 20, so at least 24 bytes are needed to read both.
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.size() < 24)
        return { 0, 0 };
    // Builds a big-endian word from four bytes; the unsigned char cast keeps bytes of 0x80 and
    // above from sign-extending.
    const auto word = [&bytes](int at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16)
            | (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return { word(16), word(20) };
}

} // namespace

TEST_F(CliTest, HelixPositionsListTheWheelResidues)
{
    // 22 residues go in, but the wheel, and so the list, holds only the first 18.
    Result r = Run({ "helix", "AELKAKLAELKAKLAELKAKLA", "--positions" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    QList<QByteArray> lines = r.Out.split('\n');
    // The 20th element is the empty piece after the final '\n'.
    ASSERT_EQ(lines.size(), 1 + 18 + 1) << "header, the first 18 residues, and the final line end";
    EXPECT_EQ(lines[0], QByteArray("Label\tAngle\tX\tY"));
    // Centre (151, 151), dot radius 85: residue 1 at 10°, residue 2 at 110°, residue 5 at 410° = 50°.
    EXPECT_EQ(lines[1], QByteArray("A\t10\t235\t166"));
    // Residue 2 at 110°: x = 151 + 85·cos 110° ≈ 151 − 29 = 122, y = 151 + 85·sin 110° ≈ 151 + 80
    // = 231, with y pointing downwards.
    EXPECT_EQ(lines[2], QByteArray("E\t110\t122\t231"));
    EXPECT_EQ(lines[5], QByteArray("A\t50\t206\t216"));

    // --from 5 --to 3 is swapped to the stretch 3..5; "both" labels each residue as position:name,
    // and residue 3 stands at 10 + 2·100 = 210°.
    r = Run({ "helix", "AELKAKLAELKAKL", "--from", "5", "--to", "3", "--mark", "both", "--positions" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("Label\tAngle\tX\tY\n3:L\t210\t77\t108\n4:K\t310\t206\t86\n5:A\t50\t206\t216\n"));

    // Beyond 51 residues the labels are numbers whatever was asked.
    r = Run({ "helix", QString(60, u'G'), "--mark", "name", "--positions" });
    ASSERT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.contains("\n1\t10\t235\t166\n")) << r.Out.constData();
}

TEST_F(CliTest, HelixWritesTheWheelAndTheNet)
{
    // The output folder is created first; the unwritable-file case in HelixRefusesBadInput shows
    // that a missing folder is an error.
    const QString base = FDir.filePath(QStringLiteral("pictures/pic"));
    QDir().mkpath(FDir.filePath(QStringLiteral("pictures")));
    const QString seq
        = QStringLiteral("H-Ala-Glu-Leu-Lys-Ala-Lys-Leu-Ala-Glu-Leu-Lys-Ala-Lys-Leu-Ala-Glu-Leu-Lys-Ala-Lys-OH");
    // One --svg and one --png name produce four files: "-wheel" and "-net" are inserted before
    // each suffix. Nothing is printed when writing files.
    Result r = Run({ "helix", seq, "--svg", base + ".svg", "--png", base + ".png", "--mark", "both" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_TRUE(r.Out.isEmpty());
    for (const char* name : { "wheel", "net" }) {
        SCOPED_TRACE(name);
        const QByteArray svg = Quillon::Test::ReadBytes(base + u'-' + QLatin1String(name) + QStringLiteral(".svg"));
        EXPECT_TRUE(svg.contains("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\""));
        EXPECT_TRUE(svg.contains("fill=\"lime\""));
        // The H- and -OH end groups are not residues, so the first label is 1:Ala.
        EXPECT_TRUE(svg.contains(">1:Ala</text>"));
        const auto [width, height]
            = pngSize(Quillon::Test::ReadBytes(base + u'-' + QLatin1String(name) + QStringLiteral(".png")));
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 300);
    }
    // The wheel holds 18 of the 20 residues, the net all of them.
    EXPECT_EQ(Quillon::Test::ReadBytes(base + QStringLiteral("-wheel.svg")).count("<circle "), 18);
    EXPECT_EQ(Quillon::Test::ReadBytes(base + QStringLiteral("-net.svg")).count("<circle "), 20);

    // A name without the suffix gets it; black and white has no colour.
    r = Run({ "helix", "AGK", "--svg", base + "bw", "--black-white", "--mark", "none" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    const QByteArray bw = Quillon::Test::ReadBytes(base + QStringLiteral("bw-wheel.svg"));
    EXPECT_TRUE(bw.contains("fill=\"black\""));
    EXPECT_FALSE(bw.contains("lime"));
    EXPECT_FALSE(bw.contains("<text"));
}

// Usage mistakes (no output chosen, conflicting outputs, an unknown mark word) exit with 2; errors
// in the input and file-write errors exit with 1. Each prints only to stderr.
TEST_F(CliTest, HelixRefusesBadInput)
{
    struct Case
    {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Err;
    };
    const QString file = FDir.filePath(QStringLiteral("x.svg"));
    const Case cases[] = {
        { "no output chosen", { "helix", "AGK" }, 2, "Give --svg FILE, --png FILE or --positions." },
        { "positions and a file", { "helix", "AGK", "--positions", "--svg", file }, 2, "--positions prints" },
        { "unknown mark", { "helix", "AGK", "--mark", "all", "--positions" }, 2,
            "--mark takes none, name, number or both." },
        { "from not a number", { "helix", "AGK", "--from", "abc", "--to", "2x", "--positions" }, 1,
            "From: \"abc\" Is Not Integer.\nTo: \"2x\" Is Not Integer." },
        { "only end groups", { "helix", "Ac-OH", "--positions" }, 1, "No residues have been entered." },
        { "unbalanced", { "helix", "Ala)-(Gly", "--positions" }, 1, "Unbalanced" },
        { "unwritable file", { "helix", "AGK", "--svg", FDir.filePath(QStringLiteral("missing/x.svg")) }, 1,
            "Cannot write file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
    }
    // The case that gives both --positions and --svg is refused before anything is written.
    EXPECT_FALSE(QFile::exists(file));
}
