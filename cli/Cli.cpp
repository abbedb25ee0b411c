#include "Cli.h"

#include "Definition.h"
#include "data/AEDB.h"
#include "data/DataContext.h"
#include "MessageBox.h"
#include "functions/mw/Proc_MW.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quillon::Cli {

using Database::TcProgramFolderSet;
using Database::TmAEDB;
using Database::TmDataContext;
using Logic::SeqTransFacade;
using Logic::SeqUtility;
using Logic::TmElementInfo;
using Logic::TmSeqTokenInfo;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;

void out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void outLine(const QString& text)
{
    out(text + u'\n');
}

void err(const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

/** The lines of a message, without the CR LF the boxes use. */
void errLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    err(text);
}

/** Boxes of the logic become lines on standard error; each is answered with its default button. */
class CliMessageBoxService : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override
    {
        errLines(request.Text);
        return request.DefaultButton;
    }
};

/** The stores a command works on, created on first use in the chosen data folder. */
class Session
{
public:
    TmDataContext& Context()
    {
        if (!FContext) {
            // The data folder belongs to the desktop program, so both front ends share it.
            FContext = std::make_unique<TmDataContext>(
                TcProgramFolderSet::Create(QCoreApplication::applicationFilePath(), QStringLiteral("quillon")));
        }
        return *FContext;
    }

    TmAEDB& Database()
    {
        if (!FDatabase) {
            FDatabase = std::make_unique<TmAEDB>(Context().QuillonDatabasePathName);
            if (!FDatabase->OpenError().isEmpty())
                err(QStringLiteral("Error: ") + FDatabase->OpenError());
        }
        return *FDatabase;
    }

    ~Session()
    {
        // The database goes first: it may write changed tables into the data folder.
        FDatabase.reset();
        FContext.reset();
    }

private:
    std::unique_ptr<TmDataContext> FContext;
    std::unique_ptr<TmAEDB> FDatabase;
};

struct Command
{
    QString Name;
    QString Usage;
    QString Summary;
    std::function<int(Session&, const QStringList&)> Run;
};

bool wantsHelp(const QStringList& args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

int usageError(const QString& message, const QString& usage)
{
    err(message);
    err(QStringLiteral("Usage: quillon-cli ") + usage);
    return ExitUsage;
}

int cmdCodebase(Session& session, const QStringList& args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("codebase takes one sequence."), QStringLiteral("codebase SEQ"));
    session.Database();
    outLine(QString::number(SeqUtility::GetSeqCodeBase(args.first())));
    return ExitOk;
}

int cmdCheck(Session&, const QStringList& args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("check takes one sequence."), QStringLiteral("check SEQ"));
    QString message;
    if (SeqUtility::SeqCheck(args.first(), message))
        return ExitOk;
    errLines(message);
    return ExitError;
}

/** Commands that take exactly one sequence, as given. */
int oneSequence(const QStringList& args, const QString& usage, QString& seq)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("Give exactly one sequence."), usage);
    seq = args.first();
    return ExitOk;
}

int cmdLinear(Session& session, const QStringList& args)
{
    QString seq;
    if (const int status = oneSequence(args, QStringLiteral("linear SEQ"), seq))
        return status;
    session.Database();
    outLine(SeqTransFacade::GetSeqLinear(seq));
    return ExitOk;
}

int cmdTokens(Session& session, const QStringList& args)
{
    QString seq;
    if (const int status = oneSequence(args, QStringLiteral("tokens SEQ"), seq))
        return status;
    session.Database();
    QStringList tokens;
    SeqTransFacade::LinearSeqToList(SeqTransFacade::GetSeqLinear(seq), tokens, SeqUtility::GetSeqCodeBase(seq));
    for (const QString& token : tokens)
        outLine(token);
    return ExitOk;
}

Corvane::TmEntityList<TmSeqTokenInfo> stackOf(const QString& seq)
{
    Corvane::TmEntityList<TmSeqTokenInfo> list;
    SeqTransFacade::SeqToStackList(list, seq, SeqUtility::GetSeqCodeBase(seq));
    return list;
}

int cmdStack(Session& session, const QStringList& args)
{
    QString seq;
    if (const int status = oneSequence(args, QStringLiteral("stack SEQ"), seq))
        return status;
    session.Database();
    const auto list = stackOf(seq);
    QString text;
    for (const TmSeqTokenInfo& token : list)
        text += token.Name + u'\t' + QString::number(token.Count) + u'\n';
    out(text);
    return ExitOk;
}

int cmdConvert(Session& session, const QStringList& argsIn)
{
    const QString usage = QStringLiteral("convert --to 1|3 SEQ");
    QStringList args = argsIn;
    QString target;
    if (args.size() == 3 && args[0] == QLatin1String("--to"))
        target = args[1];
    else if (args.size() == 2 && args[0].startsWith(QLatin1String("--to=")))
        target = args[0].mid(5);
    else
        return usageError(QStringLiteral("convert needs --to 1 or --to 3 and one sequence."), usage);
    if (target != QLatin1String("1") && target != QLatin1String("3"))
        return usageError(QStringLiteral("--to takes 1 or 3."), usage);
    const QString seq = args.last();
    Database::TmAEDB& db = session.Database();
    outLine(target == QLatin1String("1") ? SeqTransFacade::Seq321(seq, db.tbl321) : SeqTransFacade::Seq123(seq, db.tbl321));
    return ExitOk;
}

int cmdFormula(Session& session, const QStringList& args)
{
    QString seq;
    if (const int status = oneSequence(args, QStringLiteral("formula SEQ"), seq))
        return status;
    session.Database();
    const auto tokens = stackOf(seq);
    if (!SeqUtility::AllFormulaExist(tokens))
        return ExitError;
    Corvane::TmEntityList<TmElementInfo> elements;
    SeqUtility::ResidueListToElementList(tokens, elements);
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    SeqUtility::GetBothBridgeCount(seq, amide, disulfide);
    SeqUtility::SubtractBridgeElement(elements, amide, disulfide);
    QString text;
    for (const TmElementInfo& element : elements)
        text += element.Name + u'\t' + QString::number(element.Count) + u'\n';
    out(text);
    return ExitOk;
}

int cmdBridges(Session& session, const QStringList& args)
{
    QString seq;
    if (const int status = oneSequence(args, QStringLiteral("bridges SEQ"), seq))
        return status;
    session.Database();
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    SeqUtility::GetBothBridgeCount(seq, amide, disulfide);
    out(QStringLiteral("amide\t%1\ndisulfide\t%2\n").arg(amide).arg(disulfide));
    return ExitOk;
}

/** A sequence as the main window sends it: blanks and control characters removed, brackets checked. */
bool cleanSequence(const QString& raw, QString& seq, QString& error)
{
    seq = SeqUtility::CleanEntryText(raw);
    if (seq.isEmpty()) {
        error = QStringLiteral("Sequence Work List is empty, click Sequence button to load sequence(s).");
        return false;
    }
    return SeqUtility::SeqCheck(seq, error);
}

QString withoutCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

struct MWOptions
{
    std::optional<QString> Amide;
    std::optional<QString> Disulfide;
    QList<Logic::TmNameCountText> Elements;
    std::optional<QList<Logic::TmNameCountText>> Rows;
};

/** Weighs one input as the window's "=" does. @return false with the error text. */
bool weigh(const Logic::TmMWInput& input, QString& result)
{
    Logic::TmMWData data;
    data.CollectInput(input);
    if (!data.Validate(false)) {
        result = withoutCrLf(data.ValidationErrorList.ErrorText());
        return false;
    }
    result = Logic::TmMWProcessor().GetMWString(data);
    return true;
}

Logic::TmMWInput mwInput(const QString& seq, const MWOptions& options)
{
    Logic::TmMWInput input = seq.isEmpty() ? Logic::TmMWInput() : Logic::TmMWInput::FromSequence(seq);
    if (options.Rows)
        input.Residues = *options.Rows;
    if (options.Amide) {
        input.Amide = true;
        input.AmideCount = *options.Amide;
    }
    if (options.Disulfide) {
        input.Disulfide = true;
        input.DisulfideCount = *options.Disulfide;
    }
    input.Elements = options.Elements;
    return input;
}

const QString mwUsage = QStringLiteral(
    "mw [--bridge amide=N] [--bridge disulfide=N] [--element SYMBOL=COUNT ...] [--rows FILE] [SEQ ... | -]");

int cmdMW(Session& session, const QStringList& argsIn)
{
    MWOptions options;
    QStringList sequences;
    QStringList args = argsIn;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        const auto value = [&](const QString& option) -> std::optional<QString> {
            if (arg.startsWith(option + u'='))
                return arg.mid(option.size() + 1);
            if (arg == option && !args.isEmpty())
                return args.takeFirst();
            return std::nullopt;
        };
        if (arg == QLatin1String("--bridge") || arg.startsWith(QLatin1String("--bridge="))) {
            const std::optional<QString> bridge = value(QStringLiteral("--bridge"));
            const qsizetype eq = bridge ? bridge->indexOf(u'=') : -1;
            const QString kind = eq < 0 ? QString() : bridge->left(eq).trimmed().toLower();
            if (kind == QLatin1String("amide"))
                options.Amide = bridge->mid(eq + 1);
            else if (kind == QLatin1String("disulfide"))
                options.Disulfide = bridge->mid(eq + 1);
            else
                return usageError(QStringLiteral("--bridge takes amide=N or disulfide=N."), mwUsage);
        } else if (arg == QLatin1String("--element") || arg.startsWith(QLatin1String("--element="))) {
            const std::optional<QString> element = value(QStringLiteral("--element"));
            const qsizetype eq = element ? element->indexOf(u'=') : -1;
            if (eq < 0)
                return usageError(QStringLiteral("--element takes SYMBOL=COUNT."), mwUsage);
            options.Elements.append({element->left(eq), element->mid(eq + 1)});
        } else if (arg == QLatin1String("--rows") || arg.startsWith(QLatin1String("--rows="))) {
            const std::optional<QString> file = value(QStringLiteral("--rows"));
            if (!file)
                return usageError(QStringLiteral("--rows needs a file."), mwUsage);
            QFile rowsFile(*file);
            if (!rowsFile.open(QIODevice::ReadOnly)) {
                err(QStringLiteral("Cannot open file \"%1\". %2").arg(*file, rowsFile.errorString()));
                return ExitError;
            }
            QList<Logic::TmNameCountText> rows;
            for (const QString& line : QString::fromUtf8(rowsFile.readAll()).split(u'\n')) {
                QString text = line;
                if (text.endsWith(u'\r'))
                    text.chop(1);
                if (text.trimmed().isEmpty())
                    continue;
                const qsizetype tab = text.indexOf(u'\t');
                rows.append({tab < 0 ? text : text.left(tab), tab < 0 ? QString() : text.mid(tab + 1)});
            }
            options.Rows = rows;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            return usageError(QStringLiteral("Unknown option: ") + arg, mwUsage);
        } else {
            sequences.append(arg);
        }
    }
    session.Database();

    // Batch input: "-" reads one sequence (or name<TAB>sequence) per line from standard input.
    QList<std::pair<QString, QString>> batch;
    bool named = sequences.size() > 1;
    for (const QString& arg : std::as_const(sequences)) {
        if (arg != QLatin1String("-")) {
            batch.append({arg, arg});
            continue;
        }
        named = true;
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line)) {
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            batch.append({tab < 0 ? line : line.left(tab), tab < 0 ? line : line.mid(tab + 1)});
        }
    }

    if (batch.isEmpty()) {
        if (!options.Rows && options.Elements.isEmpty())
            return usageError(QStringLiteral("Give a sequence, - for standard input, or rows and elements."), mwUsage);
        QString result;
        if (!weigh(mwInput(QString(), options), result)) {
            err(result);
            return ExitError;
        }
        outLine(result);
        return ExitOk;
    }

    int status = ExitOk;
    QString output;
    for (const auto& [name, raw] : std::as_const(batch)) {
        QString seq;
        QString result;
        bool ok = cleanSequence(raw, seq, result);
        if (ok) {
            try {
                ok = weigh(mwInput(seq, options), result);
            } catch (const Corvane::Exception& e) {
                result = e.Message();
                ok = false;
            }
        }
        if (!ok) {
            status = ExitError;
            err(named ? name + QStringLiteral(": ") + withoutCrLf(result).replace(u'\n', QStringLiteral("\n") + name + QStringLiteral(": "))
                      : withoutCrLf(result));
            continue;
        }
        output += named ? name + u'\t' + result + u'\n' : result + u'\n';
    }
    out(output);
    return status;
}

const QString dbUsage = QStringLiteral("db path|default|tables");

int cmdDb(Session& session, const QStringList& args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("db takes one subcommand."), dbUsage);
    const QString& sub = args.first();
    if (sub == QLatin1String("path")) {
        outLine(session.Context().QuillonDatabasePathName);
        return ExitOk;
    }
    if (sub == QLatin1String("default")) {
        out(TmAEDB::DefaultDocument());
        return ExitOk;
    }
    if (sub == QLatin1String("tables")) {
        TmAEDB& db = session.Database();
        for (const Database::TmMemoryData* table : db.Tables())
            if (TmAEDB::IsLoadableTable(*table))
                outLine(table->TableName() + u'\t' + QString::number(table->RecordCount()));
        return ExitOk;
    }
    return usageError(QStringLiteral("Unknown db subcommand: ") + sub, dbUsage);
}

const std::vector<Command>& commands()
{
    static const std::vector<Command> list = {
        {QStringLiteral("codebase"), QStringLiteral("codebase SEQ"),
         QStringLiteral("Print the code base of a sequence: 1 (one-letter) or 3 (three-letter)."), cmdCodebase},
        {QStringLiteral("check"), QStringLiteral("check SEQ"),
         QStringLiteral("Check that the brackets of a sequence are balanced; the problems go to standard error."), cmdCheck},
        {QStringLiteral("linear"), QStringLiteral("linear SEQ"),
         QStringLiteral("Print the linear chain: salt, side chains, cyclic brackets and pseudo residues removed, repeats written out."),
         cmdLinear},
        {QStringLiteral("tokens"), QStringLiteral("tokens SEQ"),
         QStringLiteral("Print the residues of the linear chain, one per line."), cmdTokens},
        {QStringLiteral("stack"), QStringLiteral("stack SEQ"),
         QStringLiteral("Print each distinct token (residue, group, pseudo residue, salt) with its count: Name<TAB>Count."), cmdStack},
        {QStringLiteral("convert"), QStringLiteral("convert --to 1|3 SEQ"),
         QStringLiteral("Convert a sequence to one-letter (1) or three-letter (3) code."), cmdConvert},
        {QStringLiteral("formula"), QStringLiteral("formula SEQ"),
         QStringLiteral("Print the elemental formula, peptide bonds and cyclic bridges accounted for: Symbol<TAB>Count."), cmdFormula},
        {QStringLiteral("bridges"), QStringLiteral("bridges SEQ"),
         QStringLiteral("Print the number of amide and disulfide bridges of the cyclic brackets."), cmdBridges},
        {QStringLiteral("mw"), mwUsage,
         QStringLiteral("Print the average molecular weight as the Molecular Weight window shows it; several sequences "
                        "(or - for one per line, optionally name<TAB>sequence) give name<TAB>result lines."),
         cmdMW},
        {QStringLiteral("db"), dbUsage,
         QStringLiteral("The reference database: its file (path), the built-in default document (default), "
                        "the loaded tables with their row counts (tables)."),
         cmdDb},
    };
    return list;
}

QString mainHelp()
{
    QString text = QStringLiteral(
        "Usage: quillon-cli [--data-dir DIR] COMMAND [ARGS]\n"
        "Peptide calculations of Quillon from the command line.\n\n"
        "Options:\n"
        "  --data-dir DIR  use DIR as the data folder (reference database and sequence groups)\n"
        "  --help          show this help; COMMAND --help shows a command's help\n"
        "  --version       show the version\n\n"
        "Commands:\n");
    for (const Command& command : commands())
        text += QStringLiteral("  %1\n      %2\n").arg(command.Usage, command.Summary);
    return text;
}

} // namespace

int Run(const QStringList& argsIn)
{
    QStringList args = argsIn;
    std::optional<QString> dataDir;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help")) {
            out(mainHelp());
            return ExitOk;
        }
        if (option == QLatin1String("--version")) {
            outLine(QStringLiteral("quillon-cli ") + QStringLiteral(QUILLON_VERSION));
            return ExitOk;
        }
        if (option == QLatin1String("--data-dir")) {
            if (args.isEmpty())
                return usageError(QStringLiteral("--data-dir needs a folder."), QStringLiteral("--data-dir DIR COMMAND"));
            dataDir = args.takeFirst();
            continue;
        }
        if (option.startsWith(QLatin1String("--data-dir="))) {
            dataDir = option.mid(11);
            continue;
        }
        return usageError(QStringLiteral("Unknown option: ") + option, QStringLiteral("[--data-dir DIR] COMMAND [ARGS]"));
    }
    if (args.isEmpty()) {
        err(mainHelp());
        return ExitUsage;
    }
    if (dataDir)
        qputenv("QUILLON_DATA_DIR", QFileInfo(*dataDir).absoluteFilePath().toUtf8());
    Corvane::MessageBox::SetService(std::make_unique<CliMessageBoxService>());

    const QString name = args.takeFirst();
    for (const Command& command : commands()) {
        if (command.Name != name)
            continue;
        if (wantsHelp(args)) {
            outLine(QStringLiteral("Usage: quillon-cli ") + command.Usage);
            outLine(command.Summary);
            return ExitOk;
        }
        try {
            Session session;
            return command.Run(session, args);
        } catch (const Corvane::Exception& e) {
            errLines(e.Message());
            return ExitError;
        }
    }
    return usageError(QStringLiteral("Unknown command: ") + name, QStringLiteral("[--data-dir DIR] COMMAND [ARGS]"));
}

} // namespace Quillon::Cli
