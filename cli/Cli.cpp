#include "Cli.h"

#include "Definition.h"
#include "FileHelper.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"
#include "data/DatabaseBackup.h"
#include "data/SeqImport.h"
#include "MessageBox.h"
#include "base/FuncDecl.h"
#include "StringGridCells.h"
#include "functions/mw/Proc_MW.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <algorithm>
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

    Database::TmAESeq& Sequences()
    {
        if (!FSequences)
            FSequences = std::make_unique<Database::TmAESeq>(Context().SeqDataDirectory);
        return *FSequences;
    }

    ~Session()
    {
        // The database goes first: it may write changed tables into the data folder.
        FSequences.reset();
        FDatabase.reset();
        FContext.reset();
    }

private:
    std::unique_ptr<TmDataContext> FContext;
    std::unique_ptr<TmAEDB> FDatabase;
    std::unique_ptr<Database::TmAESeq> FSequences;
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
    Logic::TmMWData data(Database::AEDB());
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

const QString dbUsage = QStringLiteral("db path|default|tables|backup|recover");

/**
 * The boxes of the database menu commands on the command line: information on standard output, warnings on
 * standard error; the confirmation is answered with OK, as there is nobody to ask.
 */
class MenuCommandBoxes : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override
    {
        if (request.Type == Corvane::TmMsgDlgType::mtConfirmation)
            return Corvane::TmMsgDlgBtn::mbOK;
        ++Shown;
        if (request.Type == Corvane::TmMsgDlgType::mtInformation)
            outLine(withoutCrLf(request.Text));
        else
            errLines(request.Text);
        return request.DefaultButton;
    }

    int Shown = 0;
};

/** Runs a database menu command with its boxes turned into lines; a failure without a box says silentFailure. */
int runMenuCommand(const std::function<bool()>& command, const QString& silentFailure)
{
    auto boxes = std::make_unique<MenuCommandBoxes>();
    MenuCommandBoxes& shown = *boxes;
    auto previous = Corvane::MessageBox::SetService(std::move(boxes));
    bool ok = false;
    try {
        ok = command();
    } catch (...) {
        Corvane::MessageBox::SetService(std::move(previous));
        throw;
    }
    const bool silent = shown.Shown == 0;
    Corvane::MessageBox::SetService(std::move(previous));
    // The desktop stops a recovery silently when the current file cannot be kept; here the exit status
    // alone would leave the user guessing.
    if (!ok && silent)
        err(silentFailure);
    return ok ? ExitOk : ExitError;
}

int cmdDb(Session& session, const QStringList& args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("db takes one subcommand."), dbUsage);
    const QString& sub = args.first();
    // Backup and recovery copy the file as it lies on disk; the database is not opened, so nothing of it
    // is written back over a recovered file.
    if (sub == QLatin1String("backup")) {
        const QString path = session.Context().QuillonDatabasePathName;
        return runMenuCommand([&path] { return Database::BackupDatabase(path); }, QString());
    }
    if (sub == QLatin1String("recover")) {
        const QString path = session.Context().QuillonDatabasePathName;
        return runMenuCommand([&path] { return Database::RecoverDatabase(path); },
                              QStringLiteral("Recovery stopped: the database file could not be kept as ")
                                  + QFileInfo(path).fileName() + QStringLiteral(".OLD; nothing was changed."));
    }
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

const QString groupUsage = QStringLiteral(
    "group list | show NAME | import FILE --into NAME [--new] [--delimiter D] [--qualifier Q] [--sequence-only] "
    "| delete NAME");

/** The group folder must be there; a data folder that cannot be created leaves it missing. */
bool groupFolderExists(Session& session)
{
    const QString folder = session.Context().SeqDataDirectory;
    if (QFileInfo(folder).isDir())
        return true;
    err(QStringLiteral("Cannot create folder \"%1\". The data folder is missing or not writable.").arg(folder));
    return false;
}

int groupList(Session& session)
{
    if (!groupFolderExists(session))
        return ExitError;
    QStringList groups;
    Database::GetSeqGroupList(session.Context().SeqDataDirectory, groups);
    groups.removeAll(QString());
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    QString text;
    for (const QString& group : std::as_const(groups))
        text += group + u'\n';
    out(text);
    return ExitOk;
}

int groupShow(Session& session, const QString& name)
{
    if (!groupFolderExists(session))
        return ExitError;
    Database::TmAESeq& store = session.Sequences();
    store.LoadSeqGroup(name);
    // A missing group has shown its warning on standard error and left nothing loaded.
    if (store.CurrentSeqGroupName() != name)
        return ExitError;
    const Database::TmMemoryData& table = store.tblSequence;
    const int nameCol = table.FieldIndex(QStringLiteral("NAME"));
    const int seqCol = table.FieldIndex(QStringLiteral("SEQUENCE"));
    Corvane::TmStringGridCells cells(2, table.RecordCount() + 1);
    cells.SetRows(0, {QStringLiteral("NAME"), QStringLiteral("SEQUENCE")});
    for (int row = 0; row < table.RecordCount(); ++row)
        cells.SetRows(row + 1, {table.Text(row, nameCol), table.Text(row, seqCol)});
    out(Corvane::LmGridText::GridToText(cells, true, QStringLiteral("\n")));
    return ExitOk;
}

int groupImport(Session& session, const QStringList& argsIn)
{
    const QString usage = QStringLiteral(
        "group import FILE --into NAME [--new] [--delimiter D] [--qualifier Q] [--sequence-only]");
    QStringList args = argsIn;
    QStringList files;
    std::optional<QString> into;
    bool createGroup = false;
    Database::TmSeqImportSettings settings;
    settings.Delimiter = QStringLiteral(",");
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        std::optional<QString> value;
        const auto option = [&](const QString& name) {
            if (arg.startsWith(name + u'=')) {
                value = arg.mid(name.size() + 1);
                return true;
            }
            if (arg != name)
                return false;
            if (!args.isEmpty())
                value = args.takeFirst();
            return true;
        };
        if (arg == QLatin1String("--new")) {
            createGroup = true;
        } else if (arg == QLatin1String("--sequence-only")) {
            settings.Mode = Database::TnSeqImportMode::simSeqOnly;
        } else if (option(QStringLiteral("--into"))) {
            if (!value)
                return usageError(QStringLiteral("--into needs a group name."), usage);
            into = value;
        } else if (option(QStringLiteral("--delimiter"))) {
            if (!value)
                return usageError(QStringLiteral("--delimiter needs a delimiter."), usage);
            const QString word = value->toLower();
            if (word == QLatin1String("tab") || word == QLatin1String("{tab}"))
                settings.Delimiter = QStringLiteral("\t");
            else if (word == QLatin1String("space") || word == QLatin1String("{space}"))
                settings.Delimiter = QStringLiteral(" ");
            else
                settings.Delimiter = *value;
        } else if (option(QStringLiteral("--qualifier"))) {
            if (!value)
                return usageError(QStringLiteral("--qualifier needs a text qualifier."), usage);
            settings.Qualifier = *value;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            return usageError(QStringLiteral("Unknown option: ") + arg, usage);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return usageError(QStringLiteral("group import takes one file."), usage);
    if (!into)
        return usageError(QStringLiteral("group import needs --into NAME."), usage);
    if (!settings.HasDelimiter())
        return usageError(Database::LmSeqImport::NoDelimiterText, usage);
    if (createGroup) {
        QString error;
        if (!Corvane::LmFileHelper::IsValidFileName(*into, error)) {
            errLines(error);
            return ExitError;
        }
    }
    if (!groupFolderExists(session))
        return ExitError;

    QString text;
    QString error;
    if (!Database::LmSeqImport::LoadImportFile(files.first(), text, error)) {
        err(error);
        return ExitError;
    }
    Corvane::TmEntityList<Logic::TmNameSeq> entries;
    Database::LmSeqImport::ParseText(text, settings, entries);
    const auto result = Database::LmSeqImport::FinishImport(session.Sequences(), *into, createGroup, settings.Mode, entries);
    if (!result.Done)
        return ExitError;
    QString report = QStringLiteral("Added %1 sequence(s) to group \"%2\".\n").arg(result.Added).arg(*into);
    if (result.Skipped > 0)
        report += QStringLiteral("Skipped %1 sequence(s) whose name the group already holds.\n").arg(result.Skipped);
    out(report);
    return ExitOk;
}

int groupDelete(Session& session, const QString& name)
{
    if (name == QLatin1String("Default")) {
        err(QStringLiteral("Default sequence group should not be deleted?"));
        return ExitError;
    }
    if (!groupFolderExists(session))
        return ExitError;
    Database::TmAESeq& store = session.Sequences();
    if (!store.IsSeqGroupExist(name)) {
        err(QStringLiteral("Sequence group file: ") + name + QStringLiteral(" not found."));
        return ExitError;
    }
    store.DelSeqGroup(name);
    if (store.IsSeqGroupExist(name)) {
        err(QStringLiteral("Cannot delete file \"%1\". The folder is not writable.").arg(store.SeqGroupFilePathName(name)));
        return ExitError;
    }
    return ExitOk;
}

int cmdGroup(Session& session, const QStringList& argsIn)
{
    QStringList args = argsIn;
    if (args.isEmpty())
        return usageError(QStringLiteral("group takes a subcommand."), groupUsage);
    const QString sub = args.takeFirst();
    if (sub == QLatin1String("list")) {
        if (!args.isEmpty())
            return usageError(QStringLiteral("group list takes no arguments."), QStringLiteral("group list"));
        return groupList(session);
    }
    if (sub == QLatin1String("import"))
        return groupImport(session, args);
    if (sub == QLatin1String("show") || sub == QLatin1String("delete")) {
        const QString usage = QStringLiteral("group ") + sub + QStringLiteral(" NAME");
        if (args.size() != 1 || args.first().isEmpty())
            return usageError(QStringLiteral("Give one group name."), usage);
        return sub == QLatin1String("show") ? groupShow(session, args.first()) : groupDelete(session, args.first());
    }
    return usageError(QStringLiteral("Unknown group subcommand: ") + sub, groupUsage);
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
                        "the loaded tables with their row counts (tables); backup copies the file to Quillon.DB.BAK, "
                        "recover keeps the file as Quillon.DB.OLD and puts the backup in its place (as the File menu "
                        "does, but without asking: the confirmation is answered with OK)."),
         cmdDb},
        {QStringLiteral("group"), groupUsage,
         QStringLiteral("Sequence groups: list the groups (sorted without regard to case), show a group as "
                        "NAME<TAB>SEQUENCE lines under a header, import a delimited text file into a group, delete a "
                        "group (never Default). Import: one name and sequence per line cut at the delimiter (default \",\"; "
                        "tab and space by name), fields optionally enclosed in the qualifier; --sequence-only takes "
                        "one sequence per line and names it Seq_k with the next free k; pairs whose name the group "
                        "holds are skipped; --new creates the group when missing, otherwise it must exist."),
         cmdGroup},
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
    const auto describe = [&text](const Command& command) {
        text += QStringLiteral("  %1\n      %2\n").arg(command.Usage, command.Summary);
    };
    for (const Command& command : commands())
        if (!Logic::TmFuncCatalog::FindCommand(command.Name))
            describe(command);
    // The functions' commands, under the functions' own names, in the order of the Modules menu.
    text += QStringLiteral("\nFunctions:\n");
    for (const Logic::TmFuncDecl& decl : Logic::TmFuncCatalog::Items()) {
        if (decl.Commands.isEmpty())
            continue;
        text += u' ' + decl.Caption + u'\n';
        for (const QString& name : decl.Commands)
            for (const Command& command : commands())
                if (command.Name == name)
                    describe(command);
    }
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
