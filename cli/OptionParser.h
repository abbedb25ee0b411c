#pragma once

#include "CommandDecl.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Quillon::Cli {

/** @brief What parsing one level of the command line gave. */
struct TmParseResult
{
    TmParsedArgs Args;
    /** @brief The reason the words do not fit the options; empty when they do. */
    QString Error;
    /** @brief --help (or -h) was given before "--": the help is shown whatever else is wrong. */
    bool Help = false;
    /** @brief With StopAtArgument: the words after the first argument, untouched, for the command it names. */
    QStringList Rest;
};

/**
 * @brief The one option parser of every command: `--name VALUE` and `--name=VALUE`, flags, repeated options
 * kept in order, options and arguments in any order, `--` ends the options (a later `--x` is an argument),
 * and a lone `-` or any word with one dash is an argument.
 */
class LmOptionParser
{
public:
    LmOptionParser() = delete;

    enum class TnMode {
        /** @brief Every word belongs to this level. */
        pmAll,
        /** @brief The first argument names a command; the parser stops there and hands on the rest. */
        pmStopAtArgument,
    };

    /**
     * @brief Parses the words against the declared options. An unknown option, a missing value, a value given
     * to a flag, a value outside the option's choices and a second value of an option that is not repeatable
     * are errors. The number of arguments and the required options are the caller's to check.
     */
    [[nodiscard]] static TmParseResult Parse(
        const std::vector<TmOptionDecl>& aOptions, const QStringList& aWords, TnMode nMode = TnMode::pmAll);
};

} // namespace Quillon::Cli
