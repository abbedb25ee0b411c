/*
 * Implements the motif command, which counts motifs shared across the sequences of one file or of
 * standard input. readSequenceFile gives each line's name, raw sequence and line number. run then
 * checks that --scan and --pattern exclude each other, and cleans and deduplicates the sequences.
 * It hands them in a TmMotifInput to TmMotifData, runs TmMotifProcessor and prints the result
 * grid. The stop flag is cleared before processing and checked after it.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Progress.h"
#include "Session.h"
#include "functions/motif/Proc_Motif.h"

#include <QFile>
#include <QSet>

namespace Quillon::Cli::Commands {

namespace {

// Line is the 1-based line of the source, kept so a cleaning error can name the line it came from.
struct SeqLine
{
    QString Name;
    QString Seq;
    int Line = 0;
};

/** The lines of the sequence file, name<TAB>sequence or a bare sequence, blank lines skipped. @return false when it
 * cannot be read. */
bool readSequenceFile(const QString& path, QList<SeqLine>& lines)
{
    // "-" is read through TmBatchInput so standard input is split into named or bare lines the
    // same way the batch commands split it.
    if (path == QLatin1String("-")) {
        const TmBatchInput batch(QStringList { path });
        for (const TmBatchItem& item : batch.Items()) {
            // Name is only taken as a separate name when its view does not start where the
            // sequence text starts. A bare line leaves the name empty.
            const bool named = item.Name.data() != item.Text.data();
            lines.append({ named ? item.Name.toString() : QString(), item.Text.toString(), item.Line });
        }
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LmConsole::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return false;
    }
    // number counts every line read, blank ones included, so reported line numbers match the file.
    int number = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        ++number;
        // A loop, not a single chop, removes both characters of a CRLF ending.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // "P1\tACDE" gives name "P1" and sequence "ACDE". A line with no tab gives an empty name
        // and the whole line as the sequence.
        lines.append({ tab < 0 ? QString() : line.left(tab), tab < 0 ? line : line.mid(tab + 1), number });
    }
    return true;
}

int run(TmCommandContext& context)
{
    const bool scan = context.Args.Has(QStringLiteral("scan"));
    const QStringList patterns = context.Args.Values(QStringLiteral("pattern"));
    // This is true when both modes are given (true == true) or when neither is (false == false),
    // so exactly one mode is accepted.
    if (scan == !patterns.isEmpty())
        return context.UsageError(QStringLiteral("Give either --scan or at least one --pattern."));
    if (!scan && (context.Args.Has(QStringLiteral("from")) || context.Args.Has(QStringLiteral("to"))))
        return context.UsageError(QStringLiteral("--from and --to go with --scan."));

    QList<SeqLine> lines;
    // front() relies on the declared single argument, the sequence file path or "-".
    if (!readSequenceFile(context.Args.Arguments().front(), lines))
        return ExitError;

    Logic::TmMotifInput input;
    input.Scan = scan;
    // An option that is absent keeps the default that TmMotifInput already holds.
    input.From = context.Args.Value(QStringLiteral("from")).value_or(input.From);
    input.To = context.Args.Value(QStringLiteral("to")).value_or(input.To);
    input.Threshold = context.Args.Value(QStringLiteral("threshold")).value_or(input.Threshold);
    input.Patterns = patterns;
    // Sequences are cleaned as the main window sends them, and kept once each, as the window's rows are.
    QSet<QString> taken;
    bool failed = false;
    // Every line is checked before giving up, so all refused sequences are reported in one run.
    for (const SeqLine& line : lines) {
        QString seq;
        QString error;
        if (!TmBatchInput::CleanSequence(line.Seq, seq, error)) {
            LmConsole::Error(QStringLiteral("line %1: %2").arg(line.Line).arg(LmConsole::WithoutCrLf(error)));
            failed = true;
            continue;
        }
        // Duplicates are compared after cleaning. The first line's name is kept, and later copies
        // are dropped silently.
        if (taken.contains(seq))
            continue;
        taken.insert(seq);
        input.Sequences.append({ line.Name, seq });
    }
    // If any sequence is refused, the command exits with an error before collecting, even when
    // others were fine.
    if (failed)
        return ExitError;
    Logic::TmMotifData data;
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }

    // The flag is cleared first so that a stop left over from before does not swallow this run's
    // output.
    Corvane::LmStopFlag::Clear();
    Logic::TmMotifProcessor(data).Process();
    // A stop comes from Ctrl+C only, and the command line then prints nothing.
    if (Corvane::LmStopFlag::IsSet())
        return ExitOk;
    // The grid is only written when processing ran to its end.
    context.Out.WriteGrid(Logic::TmMotifProcessor::MotifResultCells(data));
    return ExitOk;
}

} // namespace

TmCommandDecl Motif()
{
    return {
        .Name = QStringLiteral("motif"),
        .Arguments = QStringLiteral("SEQFILE"),
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Search motifs shared by the sequences of SEQFILE (name<TAB>sequence a line, - for standard input) and "
            "print the Motifs<TAB>Frequency table of the Motif Result window: every run of --from to --to residues "
            "(--scan), or every --pattern, with the number of sequences it occurs in."),
        .Options = {
            {.Name = QStringLiteral("scan"), .Help = QStringLiteral("count every run of residues")},
            {.Name = QStringLiteral("from"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("the shortest run, in residues (default 2)")},
            {.Name = QStringLiteral("to"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("the longest run, in residues (default 3)")},
            {.Name = QStringLiteral("pattern"),
             .ValueName = QStringLiteral("P"),
             .Help = QStringLiteral("a regular expression to count, X (Xxx in three-letter code) standing for any residue or none"),
             .Repeatable = true},
            {.Name = QStringLiteral("threshold"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("the lowest frequency a motif needs to be listed (default 2)")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
