#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

#include <sys/resource.h>

// A sequence of a million residues through every command that takes one: each either gives its result or
// refuses with a clear message, within the memory of a small machine.

namespace {

using Quillon::Test::cliEnvironment;
using Quillon::Test::Result;

// Amyloid beta 1-40, repeated to a million residues.
constexpr char peptide[] = "DAEFRHDSGYEVHHQKLVFFAEDVGSNKGAIIGLMVGGVV";
constexpr int repeats = 25000;
constexpr int residueCount = 40 * repeats;
// Far beyond what any of these runs needs, far below what the machines running the tests have.
constexpr long peakLimitKb = 1536L * 1024;

const std::map<QChar, QString>& threeLetter()
{
    static const std::map<QChar, QString> codes = { { u'A', "Ala" }, { u'D', "Asp" }, { u'E', "Glu" }, { u'F', "Phe" },
        { u'G', "Gly" }, { u'H', "His" }, { u'I', "Ile" }, { u'K', "Lys" }, { u'L', "Leu" }, { u'M', "Met" },
        { u'N', "Asn" }, { u'Q', "Gln" }, { u'R', "Arg" }, { u'S', "Ser" }, { u'V', "Val" }, { u'Y', "Tyr" } };
    return codes;
}

const QByteArray& oneLetterSequence()
{
    static const QByteArray seq = QByteArray(peptide).repeated(repeats);
    return seq;
}

const QByteArray& threeLetterSequence()
{
    static const QByteArray seq = [] {
        QStringList names;
        names.reserve(residueCount);
        for (const char c : oneLetterSequence())
            names.append(threeLetter().at(QLatin1Char(c)));
        return (QStringLiteral("H-") + names.join(u'-') + QStringLiteral("-OH")).toLatin1();
    }();
    return seq;
}

/** The largest resident size of any child this process has waited for. */
long childPeakKb()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

enum class TnCode { One, Three };

struct LoadCase
{
    const char* Name;
    QStringList Args;
    /** What standard input holds: the sequence itself, or lines of name<TAB>sequence made from it. */
    std::function<QByteArray(const QByteArray& seq)> Input;
    int Exit;
    /** Checks the output (exit 0) or the error text (a refusal). */
    std::function<void(const Result& r, TnCode code)> Check;
};

QByteArray bare(const QByteArray& seq)
{
    return seq + '\n';
}

QByteArray named(const QByteArray& seq)
{
    return "big\t" + seq + '\n';
}

// Two different long sequences: the motif search keeps each sequence once.
QByteArray twoNamed(const QByteArray& seq)
{
    QByteArray second = seq;
    second.replace(0, 1, seq.startsWith("H-") ? "Ac" : "G");
    return "first\t" + seq + "\nsecond\t" + second + '\n';
}

QByteArray expectedSequence(TnCode code)
{
    return code == TnCode::One ? oneLetterSequence() : threeLetterSequence();
}

void refusedWith(const Result& r, const char* text)
{
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(text)) << r.Err.left(2000).toStdString();
}

// A result line of every command on a long sequence is compared with the same command on the short one.
QByteArray shortRun(const QStringList& args, const QByteArray& input)
{
    QTemporaryDir dir;
    QProcess process;
    process.setProcessEnvironment(cliEnvironment(dir.path()));
    process.start(QStringLiteral(QUILLON_CLI_PATH), QStringList { "--data-dir", dir.path() } + args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

const LoadCase loadCases[] = {
    { "codebase", { "codebase", "-" }, bare, 0,
        [](const Result& r, TnCode code) { EXPECT_EQ(r.Out, code == TnCode::One ? "1\n" : "3\n"); } },
    { "check", { "check", "-" }, bare, 0, [](const Result& r, TnCode) { EXPECT_TRUE(r.Err.isEmpty()); } },
    { "linear", { "linear", "-" }, bare, 0,
        [](const Result& r, TnCode code) { EXPECT_TRUE(r.Out == expectedSequence(code) + '\n'); } },
    { "tokens", { "tokens", "-" }, bare, 0,
        [](const Result& r, TnCode code) {
            EXPECT_EQ(r.Out.count('\n'), residueCount);
            EXPECT_TRUE(r.Out.startsWith(code == TnCode::One ? "D\nA\nE\nF\n" : "Asp\nAla\nGlu\nPhe\n"));
        } },
    { "stack", { "stack", "-" }, bare, 0,
        [](const Result& r, TnCode code) {
            // Glycine stands 6 times in the peptide.
            EXPECT_TRUE(
                r.Out.contains((code == TnCode::One ? "G\t" : "Gly\t") + QByteArray::number(6 * repeats) + '\n'))
                << r.Out.toStdString();
        } },
    { "convert to three", { "convert", "--to", "3", "-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Out == threeLetterSequence() + '\n'); } },
    { "convert to one", { "convert", "--to", "1", "-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Out == oneLetterSequence() + '\n'); } },
    { "formula", { "formula", "-" }, bare, 0,
        [](const Result& r, TnCode) {
            // 40 residues lose 39 waters, a million lose 999 999: the counts scale exactly.
            EXPECT_TRUE(r.Out.startsWith("C\t" + QByteArray::number(194 * repeats) + '\n')) << r.Out.toStdString();
        } },
    { "bridges", { "bridges", "-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_EQ(r.Out, "amide\t0\ndisulfide\t0\n"); } },
    { "mw", { "mw", "-" }, named, 0,
        [](const Result& r, TnCode) {
            // Each repeat adds the residue masses of the peptide less one water per peptide bond.
            const double single = shortRun({ "mw", peptide }, {}).trimmed().toDouble();
            const double whole = r.Out.mid(r.Out.indexOf('\t') + 1).trimmed().toDouble();
            EXPECT_NEAR(whole, repeats * (single - 18.01528) + 18.01528, 0.5) << r.Out.toStdString();
        } },
    { "ea", { "ea", "-" }, bare, 0,
        [](const Result& r, TnCode) {
            EXPECT_TRUE(r.Out.contains(" Or C" + QByteArray::number(194 * repeats) + "H")) << r.Out.toStdString();
            EXPECT_TRUE(r.Out.contains("\nPercent: C"));
        } },
    { "digest", { "digest", "--method", "Trypsin", "-" }, named, 0,
        [](const Result& r, TnCode) {
            // Trypsin cuts after R5, K16 and K28 of each repeat.
            EXPECT_EQ(r.Out.count('\n'), 3 * repeats + 1);
        } },
    { "helix", { "helix", "--from", "1", "--to", "1000000", "--svg", "@DIR@/net.svg", "-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString(); } },
    { "seqpara", { "seqpara", "-" }, bare, 0,
        [](const Result& r, TnCode) {
            // A row a residue less the averaging window's edges, an empty line, the header and 101 angles.
            EXPECT_GT(r.Out.count('\n'), residueCount - 10);
            EXPECT_TRUE(r.Out.contains("\n\nAngle\tHydrophobic Moment\n80\t"));
        } },
    { "hplc", { "hplc", "--peptide", "big=-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Out.contains("\nbig\t")) << r.Out.toStdString(); } },
    { "motif scan", { "motif", "--scan", "-" }, twoNamed, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Out.startsWith("Motifs\tFrequency\n")); } },
    { "group add", { "group", "add", "Default", "big", "-" }, bare, 0,
        [](const Result& r, TnCode) { EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString(); } },
    // Each element row of the profile may hold up to 999 999 atoms; a million residues hold more.
    { "iso", { "iso", "-" }, bare, 1,
        [](const Result& r, TnCode) { refusedWith(r, "is too large; at most 999999 atoms a row."); } },
    { "frag", { "frag", "-" }, bare, 1,
        [](const Result& r, TnCode) {
            refusedWith(r, "residues and groups; the \"1'\" protocol takes at most 2000.");
        } },
    { "zph", { "zph", "-" }, named, 1,
        [](const Result& r, TnCode) { refusedWith(r, "The peptide may have at most 100000 residues."); } },
};

struct LoadParam
{
    const LoadCase* Case;
    TnCode Code;
};

void PrintTo(const LoadParam& param, std::ostream* os)
{
    *os << param.Case->Name << (param.Code == TnCode::One ? " (one-letter)" : " (three-letter)");
}

class CliLoadTest : public ::testing::TestWithParam<LoadParam>
{
protected:
    QTemporaryDir FDir;
};

TEST_P(CliLoadTest, MillionResiduesGiveAResultOrAClearRefusal)
{
    const LoadCase& c = *GetParam().Case;
    const TnCode code = GetParam().Code;
    QStringList args = c.Args;
    args.replaceInStrings(QStringLiteral("@DIR@"), FDir.path());
    QProcess process;
    QProcessEnvironment environment = cliEnvironment(FDir.path());
    environment.insert(QStringLiteral("QUILLON_PUBLISH_ALL"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLON_CLI_PATH), QStringList { "--data-dir", FDir.path() } + args);
    process.write(c.Input(expectedSequence(code)));
    process.closeWriteChannel();
    // No hang: the bound is far above what a sanitized build needs.
    const bool finished = process.waitForFinished(180000);
    if (!finished)
        process.kill();
    ASSERT_TRUE(finished) << c.Name << " hangs";
    const Result r { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError(),
        process.exitStatus() };
    ASSERT_EQ(r.Status, QProcess::NormalExit) << "crashed: " << r.Err.left(2000).toStdString();
    EXPECT_EQ(r.Exit, c.Exit) << r.Err.left(2000).toStdString();
    c.Check(r, code);
    EXPECT_LT(childPeakKb(), peakLimitKb);
}

std::vector<LoadParam> allCases()
{
    std::vector<LoadParam> params;
    for (const LoadCase& c : loadCases)
        for (const TnCode code : { TnCode::One, TnCode::Three })
            params.push_back({ &c, code });
    return params;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliLoadTest, ::testing::ValuesIn(allCases()), [](const ::testing::TestParamInfo<LoadParam>& info) {
        QString name = QString::fromLatin1(info.param.Case->Name);
        name.replace(u' ', u'_');
        return (name + (info.param.Code == TnCode::One ? QStringLiteral("_one") : QStringLiteral("_three")))
            .toStdString();
    });

} // namespace
