/*
 * Runs the helix command, which draws a stretch of one sequence as a helical wheel and a helical
 * net. The sequence argument is cleaned and turned into residues, and the optional from and to
 * bounds are added before TmHelixData validates the input. TmHelixProcessor draws the wheel first
 * because both modes need it. --positions prints each wheel spot as tab-separated text and
 * excludes --svg and --png. Otherwise the net is drawn as well, and each picture goes to its own
 * file in each requested format. All pictures take the screen graphic option's font, line width
 * and marker size and the processor's fixed picture size.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Session.h"
#include "functions/helix/HelixPainter.h"
#include "functions/helix/Proc_Helix.h"
#include "paint/GraphicOption.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Quillon::Cli::Commands {

namespace {

/** "pic.svg" gives "pic-wheel.svg" and "pic-net.svg"; a name without the suffix gets it. */
QString pictureFile(const QString& path, const QString& picture, const QString& suffix)
{
    // The suffix test ignores case, so "pic.SVG" becomes "pic" and then "pic-wheel.svg". "out"
    // keeps its whole name and gives "out-wheel.svg", and "out.png" given for svg gives
    // "out.png-wheel.svg".
    QString stem = path;
    if (stem.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        stem.chop(suffix.size() + 1);
    return stem + u'-' + picture + u'.' + suffix;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. Commit runs
    // only after the whole content was written, so a short write leaves any old file in place.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    LmConsole::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
    return false;
}

int run(TmCommandContext& context)
{
    const TmParsedArgs& args = context.Args;
    const bool positions = args.Has(QStringLiteral("positions"));
    const auto svg = args.Value(QStringLiteral("svg"));
    const auto png = args.Value(QStringLiteral("png"));
    // --positions and the picture options exclude each other.
    if (positions && (svg || png))
        return context.UsageError(QStringLiteral("--positions prints the positions instead of writing pictures."));
    // At least one mode must be chosen, or nothing would be produced.
    if (!positions && !svg && !png)
        return context.UsageError(QStringLiteral("Give --svg FILE, --png FILE or --positions."));

    QString seq;
    QString error;
    // The declaration asks for exactly one argument, the sequence, which is why first() is taken.
    if (!TmBatchInput::CleanSequence(args.Arguments().first(), seq, error)) {
        LmConsole::ErrorLines(error);
        return ExitError;
    }
    // Called only for its effect; the returned database is not used here.
    context.Session.Database();
    Logic::TmHelixInput input;
    input.Residues = Logic::TmHelixData::ResiduesOfSequence(seq);
    // A sequence that cleans to no residues is refused before the stretch is checked.
    if (input.Residues.isEmpty()) {
        LmConsole::Error(QStringLiteral("No residues have been entered."));
        return ExitError;
    }
    // Absent bounds become empty text; the help text gives blank as "the first" and "the last".
    input.From = args.Value(QStringLiteral("from")).value_or(QString());
    input.To = args.Value(QStringLiteral("to")).value_or(QString());
    Logic::TmHelixData data;
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }

    // The choices are in the order of the mark modes; --mark has no other values.
    const QStringList marks
        = { QStringLiteral("none"), QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("both") };
    const auto chosen = static_cast<Logic::TnHelixMark>(
        std::max<qsizetype>(0, marks.indexOf(args.Value(QStringLiteral("mark")).value_or(QStringLiteral("name")))));
    const Logic::TmHelixProcessor processor(data);
    // The processor may replace the chosen mode; the summary describes a stretch of more than 51
    // residues being marked by number.
    const Logic::TnHelixMark mark = processor.EffectiveMark(chosen);

    // The window's chart options and sizes, so that the pictures are the window's.
    const Presentation::TmGraphicOption option(Presentation::TmGraphicOption::TmTarget::Screen, 1.0);
    const Logic::TmHelixStyle style
        = Presentation::HelixStyle(option.FontGraph, option.LineGraphWidth, option.MarkerSize);
    constexpr int width = Logic::TmHelixProcessor::PictureWidth;
    constexpr int height = Logic::TmHelixProcessor::PictureHeight;
    const Logic::TmHelixPicture wheel = processor.Wheel(mark, style, width, height);

    if (positions) {
        context.Out.Line(QStringLiteral("Label\tAngle\tX\tY"));
        // One line per wheel spot follows the header; the net is never drawn in this mode.
        for (const Logic::TmHelixSpot& spot : wheel.Spots)
            context.Out.Line(QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(spot.Label)
                                 .arg(spot.AngleDegrees)
                                 .arg(spot.Dot.x())
                                 .arg(spot.Dot.y()));
        return ExitOk;
    }

    const Logic::TmHelixPicture net = processor.Net(mark, style, width, height);
    const bool colour = !args.Has(QStringLiteral("black-white"));
    // Wheel comes before net, so if the net's file fails, the wheel's files are already written.
    const std::pair<QString, const Logic::TmHelixPicture*> pictures[]
        = { { QStringLiteral("wheel"), &wheel }, { QStringLiteral("net"), &net } };
    // For each picture the SVG is written before the PNG, and the first failure ends the command
    // with ExitError.
    for (const auto& [name, picture] : pictures) {
        if (svg) {
            // SVG output gets the font as family and point size, whereas the PNG image takes the
            // QFont itself.
            const QString text
                = Logic::HelixPictureSvg(*picture, colour, option.FontGraph.family(), option.FontGraph.pointSize());
            if (!writeFile(pictureFile(*svg, name, QStringLiteral("svg")), text.toUtf8()))
                return ExitError;
        }
        if (png) {
            const QString path = pictureFile(*png, name, QStringLiteral("png"));
            // The PNG is written into the QSaveFile device directly, so a failed save or commit
            // leaves no partial file.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)
                || !Presentation::HelixImage(*picture, option.FontGraph, colour).save(&file, "PNG") || !file.commit()) {
                LmConsole::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
                return ExitError;
            }
        }
    }
    return ExitOk;
}

} // namespace

// NeedsGui is set because the PNG path paints an image with fonts.
TmCommandDecl Helix()
{
    return {
        .Name = QStringLiteral("helix"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Draw a stretch of the sequence as the Helix Wheel/Net window does: the helical wheel (its first 18 "
            "residues) and the helical net, each written to its own file; a stretch of more than 51 residues is "
            "marked by number."),
        .Options = {
            {.Name = QStringLiteral("from"), .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("first residue of the stretch (blank or out of range: 1)")},
            {.Name = QStringLiteral("to"), .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("last residue of the stretch (blank or out of range: the last); below --from the two swap")},
            {.Name = QStringLiteral("mark"), .ValueName = QStringLiteral("MODE"),
             .Help = QStringLiteral("label the residues by none, name (default), number or both"),
             .Choices = {QStringLiteral("none"), QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("both")}},
            {.Name = QStringLiteral("svg"), .ValueName = QStringLiteral("FILE"),
             .Help = QStringLiteral("write SVG pictures named after FILE: pic.svg gives pic-wheel.svg and pic-net.svg")},
            {.Name = QStringLiteral("png"), .ValueName = QStringLiteral("FILE"),
             .Help = QStringLiteral("write PNG pictures named after FILE: pic.png gives pic-wheel.png and pic-net.png")},
            {.Name = QStringLiteral("black-white"), .Help = QStringLiteral("draw in black and white instead of colour")},
            {.Name = QStringLiteral("positions"),
             .Help = QStringLiteral("print each residue on the wheel instead: Label, Angle (degrees, clockwise from the "
                                    "right), X and Y of its dot in pixels from the top left")},
        },
        .NeedsDatabase = true,
        .NeedsGui = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
