#pragma once

#include <QString>
#include <QStringView>

#include <exception>

namespace Corvane {
class TmStringGridCells;
}

namespace Quillon::Cli {

constexpr int ExitOk = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
/** @brief 128 + SIGINT, as shells report a program ended by Ctrl+C. */
constexpr int ExitInterrupted = 130;

/**
 * @brief A command's standard output, kept in one buffer and written at once when the command ends, so that
 * a batch of thousands of lines costs one write and an interrupted command prints nothing.
 */
class TmOutput
{
public:
    /** @brief How much text a long listing gathers before it flushes: a pipeline sees it early, memory stays low. */
    static constexpr qsizetype Block = 32768;

    void Write(QStringView sText) { FText.append(sText); }
    void Line(QStringView sText)
    {
        FText.append(sText);
        FText.append(u'\n');
    }
    /** @brief A result grid with its header row, as the clipboard copies it but with LF line ends. */
    void WriteGrid(const Corvane::TmStringGridCells& aCells);
    /** @brief The buffer itself, for loops that append piece by piece. */
    [[nodiscard]] QString& Text() { return FText; }
    /**
     * @brief Writes the buffer to standard output (UTF-8) and empties it.
     * @throws Corvane::EFileError with the system's reason when standard output cannot take it (a full disk,
     *         /dev/full); a closed pipe ends the program quietly by its signal.
     */
    void Flush();
    void Discard() { FText.clear(); }
    /** @return whether a write to standard output failed. */
    [[nodiscard]] bool Failed() const { return FFailed; }

private:
    QString FText;
    bool FFailed = false;
};

/** @brief Standard error: written at once, line by line. */
class LmConsole
{
public:
    LmConsole() = delete;

    /** @brief Writes one line to standard error. */
    static void Error(const QString& sText);
    /** @brief Writes a message of the logic (CR LF lines, maybe a trailing line end) as LF lines. */
    static void ErrorLines(const QString& sText);
    /** @return the text with CR LF made LF and the line ends at its end removed. */
    [[nodiscard]] static QString WithoutCrLf(QString sText);
    /**
     * @return the message an exception gives the user: the system's own message, "Out of memory: the
     * calculation is too large." for std::bad_alloc, what() for any other.
     */
    [[nodiscard]] static QString ExceptionText(const std::exception& e);
};

} // namespace Quillon::Cli
