/*
 * Implements the mw command, which weighs sequences, residue-row files and element rows. The
 * options are read once into an MWOptions, and each input is then turned into a TmMWInput by
 * mwInput and weighed by weigh. One TmMWData collects the inputs, and a single TmMWData serves
 * either the lone rows-only run or every line of a batch. The result is one of three things: the
 * average weight string, a monoisotopic mass, or a z<TAB>m/z line for each charge.
 */
#include "BatchInput.h"
#include "BridgeOption.h"
#include "CommandDecl.h"
#include "Console.h"
#include "ElementOption.h"
#include "MassOption.h"
#include "Session.h"
#include "data/AEDB.h"
#include "functions/mw/Proc_MW.h"

#include <QFile>

#include <optional>

namespace Quillon::Cli::Commands {

namespace {

// Holds the parsed options that run fills in before any weighing, so every batch line shares the
// same settings.
struct MWOptions
{
    TmBridgeOptions Bridges;
    QList<Logic::TmNameCountText> Elements;
    // Is empty without --rows. When set, its rows replace the residues taken from each sequence,
    // even if the file held no rows.
    std::optional<QList<Logic::TmNameCountText>> Rows;
    bool Mono = false;
    // The charges of --charges, first and last; none without it.
    int FirstCharge = 0;
    // Is only nonzero after readCharges succeeds, so weigh uses FirstCharge == 0 to mean that no
    // --charges was given.
    int LastCharge = 0;
    bool Negative = false;
    // Is only a starting value: run always overwrites it through TmMassOptions::Proton once the
    // charge options have been checked.
    double Proton = Logic::ProtonMW;
};

/** Reads --charges Z or Z1-Z2 (1 ≤ Z1 ≤ Z2 ≤ 100). @return false when it is neither. */
bool readCharges(const QString& sText, MWOptions& options)
{
    // For "2-4", dash is 1, so FirstCharge is 2 and LastCharge is 4. For "3" there is no dash, so
    // both are 3. "4-2" and "-3" are refused, the second because its empty left part does not
    // parse.
    const qsizetype dash = sText.indexOf(u'-');
    bool okFirst = false;
    bool okLast = false;
    options.FirstCharge = (dash < 0 ? sText : sText.left(dash)).trimmed().toInt(&okFirst);
    options.LastCharge = dash < 0 ? options.FirstCharge : sText.mid(dash + 1).trimmed().toInt(&okLast);
    // A single Z has no second number to parse, so its success is the first number's success.
    if (dash < 0)
        okLast = okFirst;
    return okFirst && okLast && options.FirstCharge >= 1 && options.FirstCharge <= options.LastCharge
        && options.LastCharge <= 100;
}

/**
 * Weighs one input as the window's "=" does, or gives its monoisotopic mass or the m/z of its charges; one
 * collector serves a whole batch. @return false with the error text.
 */
bool weigh(Logic::TmMWData& data, const Logic::TmMWInput& input, const MWOptions& options, QString& result)
{
    // On failure the collector's validation text becomes the result, so the caller reports it in
    // place of a weight.
    if (!data.CollectInput(input, false)) {
        result = data.ValidationErrorList.ErrorText();
        return false;
    }
    const Logic::TmMWProcessor processor;
    // Without --mono or --charges, the processor's own average-weight string is printed unchanged.
    if (!options.Mono && options.FirstCharge == 0) {
        result = processor.GetMWString(data);
        return true;
    }
    double mass = 0.0;
    // Under --mono, GetMonoMW may fail; it then leaves its error text in result, which is passed
    // back with false.
    if (!options.Mono)
        mass = processor.GetMW(data);
    else if (!processor.GetMonoMW(data, mass, result))
        return false;
    // --mono without --charges prints only the mass.
    if (options.FirstCharge == 0) {
        result = Logic::TmMWProcessor::MassText(mass);
        return true;
    }
    result.clear();
    // With charges 2-4 this gives three lines, "2\t…", "3\t…" and "4\t…". Newlines go only between
    // lines, so there is no trailing newline.
    for (int z = options.FirstCharge; z <= options.LastCharge; ++z) {
        if (z > options.FirstCharge)
            result.append(u'\n');
        result.append(QString::number(z) + u'\t'
            + Logic::TmMWProcessor::MassText(Logic::IonMZ(mass, z, options.Negative, options.Proton)));
    }
    return true;
}

Logic::TmMWInput mwInput(const QString& seq, const MWOptions& options)
{
    // An empty sequence gives a default input, which is the rows-and-elements-only case from run.
    Logic::TmMWInput input = seq.isEmpty() ? Logic::TmMWInput() : Logic::TmMWInput::FromSequence(seq);
    // --rows replaces the residues that FromSequence derived from the sequence.
    if (options.Rows)
        input.Residues = *options.Rows;
    // Each bridge option is optional. When given, it turns its bridge on and sets its count, and
    // an absent one leaves the input's defaults.
    if (options.Bridges.Amide) {
        input.Amide = true;
        input.AmideCount = *options.Bridges.Amide;
    }
    if (options.Bridges.Disulfide) {
        input.Disulfide = true;
        input.DisulfideCount = *options.Bridges.Disulfide;
    }
    // Element rows are always copied, so they are added to every sequence in a batch.
    input.Elements = options.Elements;
    return input;
}

/** Residue rows from a file: Name<TAB>Count a line. @return false when it cannot be read. */
bool readRows(const QString& path, QList<Logic::TmNameCountText>& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LmConsole::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return false;
    }
    // The whole file is read at once and split on LF. A trailing CR is chopped, so CRLF files read
    // the same.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString text = line;
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        const qsizetype tab = text.indexOf(u'\t');
        // "Ala\t3" becomes {"Ala", "3"}. A line without a tab becomes a row whose whole text is
        // the name and whose count text is empty. The count is kept as text and not checked here.
        rows.append({ tab < 0 ? text : text.left(tab), tab < 0 ? QString() : text.mid(tab + 1) });
    }
    return true;
}

int run(TmCommandContext& context)
{
    MWOptions options;
    // Bridges and elements are read first, and a malformed value stops the command with that
    // option's own usage text.
    if (!options.Bridges.Read(context.Args))
        return context.UsageError(TmBridgeOptions::UsageText);
    if (!TmElementOption::Read(context.Args, options.Elements))
        return context.UsageError(TmElementOption::UsageText);
    options.Mono = TmMassOptions::Mono(context.Args);
    options.Negative = context.Args.Has(QStringLiteral("negative"));
    if (const auto charges = context.Args.Value(QStringLiteral("charges"))) {
        if (!readCharges(*charges, options))
            return context.UsageError(QStringLiteral("--charges takes Z or Z1-Z2, from 1 to 100."));
    } else if (options.Negative || context.Args.Has(QStringLiteral("proton"))) {
        return context.UsageError(QStringLiteral("--negative and --proton go with --charges."));
    }
    // This must run after Mono is known: the default proton mass is the exact one under --mono and
    // the atom's otherwise.
    options.Proton = TmMassOptions::Proton(context.Args, options.Mono);
    if (const auto rowsFile = context.Args.Value(QStringLiteral("rows"))) {
        // emplace makes Rows set before reading, so an empty file still replaces the sequence's
        // residues with no rows.
        options.Rows.emplace();
        if (!readRows(*rowsFile, *options.Rows))
            return ExitError;
    }

    Logic::TmMWData data(context.Session.Database());
    const TmBatchInput batch(context.Args.Arguments());
    // An empty batch comes either from standard input with no lines, or from no arguments at all.
    if (batch.IsEmpty()) {
        // Standard input without a line is an empty list: nothing to weigh.
        if (batch.ReadsStandardInput())
            return ExitOk;
        // With no arguments there is only something to weigh when --rows or --element supplies it.
        if (!options.Rows && options.Elements.isEmpty())
            return context.UsageError(QStringLiteral("Give a sequence, - for standard input, or rows and elements."));
        QString result;
        if (!weigh(data, mwInput(QString(), options), options, result)) {
            LmConsole::ErrorLines(result);
            return ExitError;
        }
        context.Out.Line(result);
        return ExitOk;
    }

    // Each batch item is cleaned and weighed in turn, and every item shares the same data and
    // options.
    return batch.Run(
        context.Out,
        [&options, &data](const QString& raw, QString& result) {
            QString seq;
            // The && stops at a refused sequence, leaving CleanSequence's error in result in place
            // of a weight.
            return TmBatchInput::CleanSequence(raw, seq, result) && weigh(data, mwInput(seq, options), options, result);
        },
        true);
}

} // namespace

// The declaration is written so run also handles having no arguments, which is the empty-batch
// branch above.
TmCommandDecl MW()
{
    return {
        .Name = QStringLiteral("mw"),
        .Arguments = QStringLiteral("[SEQ ... | -]"),
        .MaxArguments = -1,
        .Summary = QStringLiteral(
            "Print the average molecular weight as the Molecular Weight window shows it; several sequences "
            "(or - for one per line, optionally name<TAB>sequence) give name<TAB>result lines."),
        .Options = {
            TmBridgeOptions::Decl(QStringLiteral("amide=N or disulfide=N: N bridges of that kind, as the window's bridge boxes")),
            TmElementOption::Decl(QStringLiteral("an element row: COUNT atoms of SYMBOL added")),
            {.Name = QStringLiteral("rows"),
             .ValueName = QStringLiteral("FILE"),
             .Help = QStringLiteral("residue rows from FILE, Name<TAB>Count a line, in place of the sequence's")},
            TmMassOptions::MonoDecl(QStringLiteral(
                "the monoisotopic mass (4 decimals), from the formulas and each element's most abundant isotope")),
            {.Name = QStringLiteral("charges"),
             .ValueName = QStringLiteral("Z1-Z2"),
             .Help = QStringLiteral("the m/z of [M+zH]z+ for z from Z1 to Z2 (or one Z): z<TAB>m/z a line")},
            {.Name = QStringLiteral("negative"),
             .Help = QStringLiteral("with --charges: [M-zH]z-, each charge removing a proton")},
            TmMassOptions::ProtonDecl(QStringLiteral("with --charges; exact with --mono, atom without")),
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
