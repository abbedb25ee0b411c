/*
 * Implements the seqpara command, which profiles one cleaned sequence. The residues go into a
 * TmSeqInput with the optional --from, --to and --window. TmSeqData, built on tblSeqPara, collects
 * and validates them, and TmSeqProcessor::Calculate fills its lists. run then prints one
 * tab-separated row per profiled residue, an empty line, and an Angle<TAB>Hydrophobic Moment
 * table.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Session.h"
#include "data/AEDB.h"
#include "functions/seq/Proc_Seq.h"
#include "notation/Proc_Mass.h"

namespace Quillon::Cli::Commands {

namespace {

// Writes numbers with a '.' decimal point whatever the locale, so the output can be read by other
// programs.
QString number(double value)
{
    return Logic::FloatToStrGeneral15(value, u'.');
}

int run(TmCommandContext& context)
{
    const TmParsedArgs& args = context.Args;
    QString seq;
    QString error;
    // Only the first argument is cleaned. A refused sequence prints its error lines and ends the
    // command.
    if (!TmBatchInput::CleanSequence(args.Arguments().first(), seq, error)) {
        LmConsole::ErrorLines(error);
        return ExitError;
    }
    const Database::TmAEDB& db = context.Session.Database();
    Logic::TmSeqInput input;
    // A sequence that cleans to no residues is refused here, before collecting.
    input.Residues = Logic::TmSeqData::ResiduesOfSequence(seq);
    if (input.Residues.isEmpty()) {
        LmConsole::Error(QStringLiteral("No residues have been entered."));
        return ExitError;
    }
    // An absent --from or --to becomes an empty string, which the declared help treats as the
    // sequence's first or last residue.
    input.From = args.Value(QStringLiteral("from")).value_or(QString());
    input.To = args.Value(QStringLiteral("to")).value_or(QString());
    // The window's "Avg Window" starts at 5.
    input.Window = args.Value(QStringLiteral("window")).value_or(input.Window);
    Logic::TmSeqData data(db.tblSeqPara);
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    Logic::TmSeqProcessor(data).Calculate();

    // One row a profiled residue; a series shorter than the stretch leaves its last cells empty.
    const QList<double>* series[] = { &data.lstAggregAvg, &data.lstAmphiAvg, &data.lstAlphaAvg, &data.lstSheetAvg,
        &data.lstTurnAvg, &data.lstCoilAvg, &data.lstDifSeq };
    context.Out.Line(QStringLiteral("Position\tResidue\tAggregation\tAmphipathicity\ta - Helix\t\u00DF - Sheet\t"
                                    "\u00DF - Turn\tRandom Coil\tDifficult Seq"));
    // Built in place and handed on a block at a time: a profile of a million residues is tens of megabytes.
    QString& out = context.Out.Text();
    // The position is counted from AvgStart. With AvgStart 3, row k = 0 is residue 3 and row k = 1
    // is residue 4.
    for (int k = 0; k < data.lstName.size(); ++k) {
        out += QString::number(data.AvgStart + k);
        out += u'\t';
        out += data.lstName[k];
        for (const QList<double>* values : series) {
            out += u'\t';
            if (k < values->size())
                out += number(values->at(k));
        }
        out += u'\n';
        // Flush empties the text once it reaches TmOutput::Block, which keeps memory bounded for
        // long sequences.
        if (out.size() >= TmOutput::Block)
            context.Out.Flush();
    }
    // The empty line separates the residue table from the angle table.
    context.Out.Line(QString());
    context.Out.Line(QStringLiteral("Angle\tHydrophobic Moment"));
    // Row i is the angle FirstAngle + i, so the angles run in steps of one.
    for (int i = 0; i < data.lstHydroMoment.size(); ++i)
        context.Out.Line(
            QString::number(Logic::TmSeqProcessor::FirstAngle + i) + u'\t' + number(data.lstHydroMoment[i]));
    return ExitOk;
}

} // namespace

TmCommandDecl SeqPara()
{
    return {
        .Name = QStringLiteral("seqpara"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Profile a stretch of the sequence as the Sequence Parameters window does: per residue the moving "
            "averages of aggregation, amphipathicity, alpha-helix, beta-sheet, beta-turn and random-coil "
            "propensity and the five-residue aggregation average (above 1.1: a difficult stretch), then after "
            "an empty line the hydrophobic moment at every angle from 80 to 180 degrees."),
        .Options = {
            {.Name = QStringLiteral("from"), .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("first residue of the stretch (blank or out of range: 1)")},
            {.Name = QStringLiteral("to"), .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("last residue of the stretch (blank or out of range: the last); below --from the two swap")},
            {.Name = QStringLiteral("window"), .ValueName = QStringLiteral("W"),
             .Help = QStringLiteral("residues a moving average spans (default 5; 0 or less, or wider than the stretch: 1)")},
        },
        .NeedsDatabase = true,
        .NeedsAllTables = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
