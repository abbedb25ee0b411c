#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/** @brief Scan every run of residues, or count the sequences that match typed patterns. */
enum class TmMotifSearchingMode { mtfScan, mtfPatternMatch };

/**
 * @brief The inputs of the motif search as its window holds them: the mode, the run lengths and threshold as
 * typed, the sequence rows (name and sequence) and the pattern rows.
 */
struct TmMotifInput
{
    /** @brief Scan every run of residues; otherwise Pattern Match. */
    bool Scan = true;
    QString From = QStringLiteral("2");
    QString To = QStringLiteral("3");
    QString Threshold = QStringLiteral("2");
    QList<TmNameSeq> Sequences;
    /** @brief Taken in Pattern Match mode only. */
    QStringList Patterns;
};

/** @brief The collector of the motif search: the mode, the run lengths, the threshold, the sequences and patterns. */
class TmMotifData : public TmDataCollectorBase
{
public:
    TmMotifData() = default;
    ~TmMotifData() override;

    /** @brief Clears the errors and the three lists. */
    void Reset() override;
    /**
     * @brief Collects and validates as "&Exec" does, entries trimmed: the options, every row with a
     * sequence, and in Pattern Match mode the patterns; then checks that there are enough sequences for
     * the mode.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmMotifInput& aInput, bool bShowErrors);

    TmMotifSearchingMode MotifSearchingMode = TmMotifSearchingMode::mtfScan;
    std::int32_t iFragMinSize = 0;
    std::int32_t iFragMaxSize = 0;
    std::int32_t iFreqThreshold = 0;
    Corvane::TmEntityList<TmNameSeq> NameSeqList;
    QStringList PatternList;
    /** @brief The result: one motif a row with the number of sequences it occurs in. */
    Corvane::TmEntityList<TmMotifFreq> MotifFreqList;

private:
    /** @brief The mode and the three numbers, filed under "Options" ("From", "To", "Threshold") when they are no
     * integers. */
    void CollectOptions(bool scanModeChecked, const QString& sFrom, const QString& sTo, const QString& sThreshold);
    /**
     * @brief Files under "General" when too few sequences were collected for the mode (Scan compares at
     * least two, Pattern Match needs one), then validates as every collector does.
     */
    bool Validate(bool showErrorMsg) override;
    /** @brief Appends a named sequence as given. */
    void CollectSequence(const QString& sName, const QString& sSequence);
    /** @brief Appends a trimmed pattern unless it is empty or already listed (compared without regard to case). */
    void CollectPattern(const QString& sPattern);
};

/** @brief One match of a pattern in a text: where it starts and how many characters it takes. */
struct TmMotifMatch
{
    int Position = 0;
    int Length = 0;
};

/**
 * @brief One compiled pattern: a Perl-style regular expression searched anywhere in a text, case-sensitive.
 *
 * The effort of one search is bounded (MatchLimit backtracking steps), so a pattern that backtracks
 * without end on a long sequence ends with an error instead of holding the program.
 */
class TmMotifPatternMatch
{
public:
    /** @brief The most backtracking steps one search may take. */
    static constexpr int MatchLimit = 1000000;

    /**
     * @brief Sets the pattern as the expression to search for.
     * @throws Corvane::Exception carrying the engine's message when the pattern is not a valid expression.
     */
    void Compile(const QString& xPattern);
    /**
     * @return whether the expression matches somewhere in the text.
     * @throws Corvane::Exception when the search needs more effort than allowed.
     */
    [[nodiscard]] bool IsPatternMatch(const QString& xText) const;
    /**
     * @return every match from the first on, each search continuing after the previous match (empty matches
     * are left out).
     * @throws Corvane::Exception when a search needs more effort than allowed.
     */
    [[nodiscard]] std::vector<TmMotifMatch> Matches(const QString& xText) const;

private:
    [[noreturn]] void ThrowEffortError() const;

    QString FPattern;
    QRegularExpression FRegEx;
};

/** @brief The operations of TmMotifPatternMatch for one pattern and one text, each compiling afresh. */
class LmMotifPatternMatch
{
public:
    LmMotifPatternMatch() = delete;

    /** @throws Corvane::Exception for an invalid pattern or a search that needs too much effort. */
    [[nodiscard]] static bool IsPatternMatch(const QString& xPattern, const QString& xText);
    /** @throws Corvane::Exception for an invalid pattern or a search that needs too much effort. */
    [[nodiscard]] static std::vector<TmMotifMatch> Matches(const QString& xPattern, const QString& xText);
};

/** @brief A motif chosen for highlighting: its expression and the colour (0xRRGGBB) it is painted in. */
struct TmMotifHilight
{
    QString Expression;
    std::uint32_t Color = 0;
};

/** @brief The calculation of the motif search, and what the result window shows of it. */
class TmMotifProcessor
{
public:
    /** @brief The highlight colours, used in this order and then again from the start. */
    static constexpr std::array<std::uint32_t, 15> HilightColors = { 0xFF0000, 0xFF00FF, 0x008000, 0x0000FF, 0x808080,
        0x008080, 0x800000, 0x808000, 0x800080, 0x000080, 0xC0C0C0, 0xFFFF00, 0x00FF00, 0x00FFFF, 0xC0C0C0 };

    /** @brief A processor on the collector, which must outlive it. */
    explicit TmMotifProcessor(TmMotifData& motifData);

    /** @brief Runs the mode's search into a fresh result list; a stopped run keeps its counts so far, unsorted. */
    void Process();
    /** @brief Counts in how many sequences each run of iFragMinSize to iFragMaxSize residues occurs. */
    void DoScan();
    /**
     * @brief Counts in how many sequences each pattern matches.
     * @throws Corvane::Exception for an invalid pattern or a search that needs too much effort.
     */
    void DoPatternMatch();

    /**
     * @return the pattern as the expression searched in a sequence of the code base: every "X" becomes ".?"
     * in one-letter code, every "Xxx" ".?.?.?" in three-letter code.
     */
    [[nodiscard]] static QString MotifExpression(const QString& sMotif, int iCodeBase);
    /** @return the result list: a header row "Motifs", "Frequency" and every motif that reaches the threshold. */
    [[nodiscard]] static Corvane::TmStringGridCells MotifResultCells(const TmMotifData& aMotifData);
    /**
     * @return the positions of the sequences that Show lists: those matched by at least one of the motifs
     * ("Or"), or by every one of them ("And"). In Pattern Match mode each motif gets the X replacement for
     * the sequence's code base first; a scanned motif is searched as written (its brackets are no expression).
     * @throws Corvane::Exception for an invalid pattern or a search that needs too much effort.
     */
    [[nodiscard]] static std::vector<int> SelectSequences(
        const QList<TmNameSeq>& aNameSeqList, const QStringList& aMotifs, bool bAnd, TmMotifSearchingMode nMode);
    /**
     * @return the motifs in the order they are painted, longest first (later, shorter ones paint over
     * overlaps), each with its colour; in Pattern Match mode with the X replacement for the motif's own code
     * base, in Scan mode as an expression that matches the run as written.
     */
    [[nodiscard]] static std::vector<TmMotifHilight> HilightOrder(
        const QStringList& aMotifs, TmMotifSearchingMode nMode);

private:
    TmMotifData& FMotifData;
};

} // namespace Quillon::Logic
