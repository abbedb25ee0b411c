/*
 * Turns the arguments of a sequence command into a list of batch items, reads standard input to
 * its end, writes an item's error with its line and name, and cleans and checks a sequence. Each
 * item is a pair of views into either the argument list or FStandardInput. For that reason the
 * constructor stores all of standard input in the member before it takes any view into it.
 */
#include "BatchInput.h"

#include "notation/SeqUtility.h"

#include <QByteArray>

#include <cerrno>

#include <unistd.h>

namespace Quillon::Cli {

TmBatchInput::TmBatchInput(const QStringList& aArguments)
{
    // Standard input is read in full here, before the loop, so the views taken below point into
    // text the object keeps.
    FReadsStandardInput = aArguments.contains(QStringLiteral("-"));
    if (FReadsStandardInput)
        FStandardInput = ReadStandardInput();
    // A single argument prints a bare result; a second argument or any use of standard input puts
    // names on the results.
    FNamed = FReadsStandardInput || aArguments.size() > 1;

    bool inputTaken = false;
    for (const QString& argument : aArguments) {
        if (argument != QLatin1String("-")) {
            FItems.push_back({ argument, argument, 0 });
            continue;
        }
        // Standard input is read once; a second "-" finds it used up.
        if (inputTaken)
            continue;
        inputTaken = true;
        const QStringView input(FStandardInput);
        // One item per newline, plus one for a last line that has no newline.
        FItems.reserve(FItems.size() + static_cast<std::size_t>(input.count(u'\n')) + 1);
        int lineNumber = 0;
        // For "a\r\nb", the first pass finds the newline at 2 and gives "a\r", which is chopped to
        // "a". The second finds none, takes the end as 4 and gives "b". Setting from to 5 then
        // ends the loop.
        for (qsizetype from = 0; from < input.size();) {
            qsizetype end = input.indexOf(u'\n', from);
            if (end < 0)
                end = input.size();
            QStringView line = input.mid(from, end - from);
            from = end + 1;
            // The count goes up before blank lines are skipped, so error prefixes match the real
            // line numbers of the input.
            ++lineNumber;
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            // Only the first tab splits the line, so "p1\tDRVY" gives the name "p1" and the text
            // "DRVY".
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0)
                FItems.push_back({ line, line, lineNumber });
            else
                FItems.push_back({ line.left(tab), line.mid(tab + 1), lineNumber });
        }
    }
}

QString TmBatchInput::ReadStandardInput()
{
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        // A count of 0 is end of input, and a failed read without EINTR also ends the loop. Either
        // way the bytes already read are kept.
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            bytes.append(chunk, count);
            continue;
        }
        // Ctrl+C while waiting for a line typed at the terminal ends the reading.
        if (count < 0 && errno == EINTR && !LmInterrupt::Requested())
            continue;
        break;
    }
    return QString::fromUtf8(bytes);
}

void TmBatchInput::ReportError(const TmBatchItem& aItem, const QString& sError) const
{
    QString prefix;
    if (aItem.Line > 0)
        prefix = QStringLiteral("line %1: ").arg(aItem.Line);
    if (FNamed) {
        prefix += aItem.Name;
        prefix += QStringLiteral(": ");
    }
    QString text = LmConsole::WithoutCrLf(sError);
    if (!prefix.isEmpty())
        text = prefix + text.replace(u'\n', u'\n' + prefix);
    LmConsole::Error(text);
}

bool TmBatchInput::CleanSequence(const QString& sRaw, QString& sSeq, QString& sError)
{
    sSeq = Logic::SeqUtility::CleanEntryText(sRaw);
    // A raw text of only blanks or control characters cleans to nothing and gets the work-list
    // message instead of a bracket check.
    if (sSeq.isEmpty()) {
        sError = QStringLiteral("Sequence Work List is empty, click Sequence button to load sequence(s).");
        return false;
    }
    return Logic::SeqUtility::SeqCheck(sSeq, sError);
}

} // namespace Quillon::Cli
