/*
 * Parses one level of a command line against a command's declared options and answers lookups on
 * what it found. Parse walks the words once. Option words go through findOption and the flag,
 * value, choice and repeat checks into TmParsedArgs, and every other word becomes an argument. The
 * first error stops the walk. TmParsedArgs keeps options in the order given, so Value returns the
 * first and Values returns all of them. Each lookup first checks the name against the declared
 * list, which Parse fills through SetDeclared before any option is added.
 */
#include "OptionParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Quillon::Cli {

namespace {

bool isHelp(const QString& word)
{
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

const TmOptionDecl* findOption(const std::vector<TmOptionDecl>& options, QStringView name)
{
    const auto it
        = std::find_if(options.begin(), options.end(), [name](const TmOptionDecl& o) { return o.Name == name; });
    return it == options.end() ? nullptr : &*it;
}

// Joins the choices for an error message: {"square", "difference", "weighted"} gives "square,
// difference or weighted", and a single choice is shown alone. Parse calls it only when Choices is
// not empty.
QString choicesText(const QStringList& choices)
{
    if (choices.size() == 1)
        return choices.first();
    return choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + choices.last();
}

} // namespace

void TmParsedArgs::SetDeclared(const std::vector<TmOptionDecl>& aOptions)
{
    FDeclared.clear();
    for (const TmOptionDecl& option : aOptions)
        FDeclared.append(option.Name);
}

void TmParsedArgs::CheckDeclared(const QString& sName) const
{
    if (FDeclared.contains(sName))
        return;
    std::fprintf(stderr, "quillon-cli: internal error: option --%s is read but the command does not declare it.\n",
        qPrintable(sName));
    // abort rather than an exception, so no catch in a command can swallow the mistake and carry
    // on.
    std::abort();
}

bool TmParsedArgs::Has(const QString& sName) const
{
    CheckDeclared(sName);
    return std::any_of(FOptions.begin(), FOptions.end(), [&sName](const Given& g) { return g.Name == sName; });
}

std::optional<QString> TmParsedArgs::Value(const QString& sName) const
{
    CheckDeclared(sName);
    // With a repeated option, the first value given is the one returned.
    for (const Given& given : FOptions)
        if (given.Name == sName)
            return given.Value;
    return std::nullopt;
}

QStringList TmParsedArgs::Values(const QString& sName) const
{
    CheckDeclared(sName);
    QStringList values;
    for (const Given& given : FOptions)
        if (given.Name == sName)
            values.append(given.Value);
    return values;
}

TmParseResult LmOptionParser::Parse(const std::vector<TmOptionDecl>& aOptions, const QStringList& aWords, TnMode nMode)
{
    TmParseResult result;
    result.Args.SetDeclared(aOptions);
    bool optionsEnded = false;
    qsizetype i = 0;
    for (; i < aWords.size(); ++i) {
        const QString& word = aWords[i];
        // A bare "--" passes the prefix test but fails the size test, and a lone "-" fails the
        // prefix test; both fall to the checks below, where "--" ends the options and "-" is an
        // argument.
        const bool isOption = !optionsEnded && word.startsWith(QLatin1String("--")) && word.size() > 2;
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isHelp(word)) {
            result.Help = true;
            return result;
        }
        if (!isOption) {
            result.Args.AddArgument(word);
            // In pmStopAtArgument the first argument names a subcommand, and the words after it go
            // untouched to that subcommand's own parse, so this level never checks them against
            // its options.
            if (nMode == TnMode::pmStopAtArgument) {
                result.Rest = aWords.mid(i + 1);
                return result;
            }
            continue;
        }

        const qsizetype eq = word.indexOf(u'=');
        // For "--method=square", eq is 8, so mid(2, 6) gives "method". Without '=', mid(2, -1)
        // takes the rest of the word.
        const QStringView name = QStringView(word).mid(2, eq < 0 ? -1 : eq - 2);
        const TmOptionDecl* option = findOption(aOptions, name);
        const QString shown = QStringLiteral("--") + name.toString();
        if (option == nullptr) {
            result.Error = QStringLiteral("Unknown option: ") + shown;
            break;
        }
        QString value;
        if (option->IsFlag()) {
            if (eq >= 0) {
                result.Error = QStringLiteral("Option %1 takes no value.").arg(shown);
                break;
            }
        } else if (eq >= 0) {
            // "--row=" gives an empty value, which is accepted unless Choices rules it out.
            value = word.mid(eq + 1);
        } else if (i + 1 < aWords.size()) {
            // The next word is the value whatever it looks like, so a value may start with a dash.
            value = aWords[++i];
        } else {
            result.Error = QStringLiteral("Option %1 needs a value: %2.").arg(shown, option->ValueName);
            break;
        }
        if (!option->Choices.isEmpty() && !option->Choices.contains(value)) {
            result.Error = QStringLiteral("Option %1 takes %2.").arg(shown, choicesText(option->Choices));
            break;
        }
        // Has runs CheckDeclared, which passes here because option->Name comes from the same list
        // handed to SetDeclared above.
        if (!option->Repeatable && result.Args.Has(option->Name)) {
            result.Error = QStringLiteral("Option %1 is given more than once.").arg(shown);
            break;
        }
        result.Args.AddOption(option->Name, value);
    }
    // Help wins over a mistake before it: a user who asks for help gets it. A command's words are not
    // this level's, so the look stops at the first word that may name one.
    if (!result.Error.isEmpty()) {
        // The scan resumes after the word that failed, or after its value when one was read; for a
        // missing value i is already at the end, so nothing is scanned.
        for (++i; i < aWords.size() && aWords[i] != QLatin1String("--"); ++i) {
            if (nMode == TnMode::pmStopAtArgument && !aWords[i].startsWith(u'-'))
                break;
            if (isHelp(aWords[i])) {
                result.Help = true;
                break;
            }
        }
    }
    // After an error, Args still holds the options and arguments read before it.
    return result;
}

} // namespace Quillon::Cli
