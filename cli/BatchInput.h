#pragma once

#include "Console.h"
#include "Interrupt.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <vector>

namespace Quillon::Cli {

/** @brief One item of a batch: views into the argument list or into the text read from standard input. */
struct TmBatchItem
{
    /** @brief The name the results and errors carry: the text before a tab, else the item itself. */
    QStringView Name;
    QStringView Text;
    /** @brief The line of standard input it came from; 0 for an argument. */
    int Line = 0;
};

/**
 * @brief The items a command that takes sequences works through: its arguments in order, `-` standing for
 * the lines of standard input (blank lines skipped, CR LF read as LF), each line an item or
 * `name<TAB>item`.
 *
 * Results are printed as `name<TAB>result` lines when there are several items or standard input was read,
 * and a lone item prints just its result. An item that fails prints its error on standard error, each line
 * prefixed with `line N: NAME: ` for standard input and `NAME: ` for named arguments, and the others go on.
 */
class TmBatchInput
{
public:
    /**
     * @brief Takes the items of the arguments, reading standard input (once) where one of them is `-`. The
     * items look into the list, which must outlive the batch.
     */
    explicit TmBatchInput(const QStringList& aArguments);

    [[nodiscard]] bool IsEmpty() const { return FItems.empty(); }
    [[nodiscard]] const std::vector<TmBatchItem>& Items() const { return FItems; }
    /** @return whether results carry their names. */
    [[nodiscard]] bool Named() const { return FNamed; }
    /** @return whether standard input was read (it may have held no line). */
    [[nodiscard]] bool ReadsStandardInput() const { return FReadsStandardInput; }

    /**
     * @brief Runs aCalc(item, result) for each item, in order: true with the result text, or false with the
     * error text (in CR LF lines as the logic gives them, or LF). An exception thrown for one item is its
     * error. Stops when Ctrl+C was pressed. With bNameEachLine, every line of a result of several lines
     * carries the name.
     * @return 0 when every item gave a result, else 1.
     */
    template <class Calc> int Run(TmOutput& aOut, Calc&& aCalc, bool bNameEachLine = false) const;

    /**
     * @brief Cleans a sequence as the main window's entry line does (blanks and control characters removed)
     * and checks its brackets. @return false with the error text.
     */
    [[nodiscard]] static bool CleanSequence(const QString& sRaw, QString& sSeq, QString& sError);

    /** @return the whole of standard input as UTF-8 text, read to its end (or to Ctrl+C). */
    [[nodiscard]] static QString ReadStandardInput();

private:
    void ReportError(const TmBatchItem& aItem, const QString& sError) const;

    QString FStandardInput;
    std::vector<TmBatchItem> FItems;
    bool FNamed = false;
    bool FReadsStandardInput = false;
};

template <class Calc> int TmBatchInput::Run(TmOutput& aOut, Calc&& aCalc, bool bNameEachLine) const
{
    int status = ExitOk;
    QString& out = aOut.Text();
    QString result;
    for (const TmBatchItem& item : FItems) {
        if (LmInterrupt::Requested())
            break;
        // The item's characters stay where they are; the calculation reads them without a copy.
        const QString text = QString::fromRawData(item.Text.data(), item.Text.size());
        bool ok = false;
        try {
            ok = aCalc(text, result);
        } catch (const std::exception& e) {
            result = LmConsole::ExceptionText(e);
        }
        if (!ok) {
            status = ExitError;
            ReportError(item, result);
            continue;
        }
        if (FNamed && bNameEachLine) {
            for (const QStringView line : QStringView(result).split(u'\n')) {
                out.append(item.Name);
                out.append(u'\t');
                out.append(line);
                out.append(u'\n');
            }
        } else {
            if (FNamed) {
                out.append(item.Name);
                out.append(u'\t');
            }
            out.append(result);
            out.append(u'\n');
        }
        // Results go out as they come, a block at a time: a pipeline sees them early and a long batch
        // holds no more than a block.
        if (out.size() >= TmOutput::Block)
            aOut.Flush();
    }
    return status;
}

} // namespace Quillon::Cli
