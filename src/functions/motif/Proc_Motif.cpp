/*
 * Collects and runs motif searches over named sequences. TmMotifData gathers the numeric options,
 * the sequences that are not blank and, in pattern mode, distinct patterns, then validates them.
 * TmMotifProcessor then either scans every residue run within the given lengths and counts how
 * many sequences contain it, or counts for each pattern the sequences it matches; a finished run
 * is sorted by frequency. Patterns are compiled by TmMotifPatternMatch with effort limits put in
 * front, an exhausted limit becoming an exception. The static helpers list, select and highlight
 * from these results afterwards.
 */
#include "Proc_Motif.h"

#include "Definition.h"
#include "Progress.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Quillon::Logic {

namespace {

// The engine reads these items at the very start of a pattern and lowers its own limits to them: the
// steps of one search, and the memory its backtracking may take (in KiB). They are put in front of every
// pattern, so the engine's offsets in error messages are told without them.
const QString effortLimits
    = QStringLiteral("(*LIMIT_MATCH=%1)(*LIMIT_HEAP=65536)").arg(TmMotifPatternMatch::MatchLimit);

// The status bar repaints at every new position: a long batch shows some 200 steps, not one per sequence.
int progressStep(int iCount)
{
    // Never zero, so the modulo in the loops is defined: 1000 sequences give a step of 5, 150 give
    // 1.
    return std::max(1, iCount / 200);
}

// Tells the scan whether a sequence needs runs folded for case.
bool anyLower(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLower(); });
}

} // namespace

TmMotifData::~TmMotifData()
{
    TmMotifData::Reset();
}

// Clears the base collector's state, then sequences, patterns and the previous frequencies.
void TmMotifData::Reset()
{
    TmDataCollectorBase::Reset();
    NameSeqList.Clear();
    PatternList.clear();
    MotifFreqList.Clear();
}

// Reset first, so a second collection never adds to the first. Options are parsed before anything
// else; rows whose sequence is blank are dropped, while a blank name is kept. Patterns are read
// only in pattern-match mode, as a scan never uses them.
bool TmMotifData::CollectInput(const TmMotifInput& aInput, bool bShowErrors)
{
    Reset();
    CollectOptions(aInput.Scan, aInput.From.trimmed(), aInput.To.trimmed(), aInput.Threshold.trimmed());
    for (const TmNameSeq& row : aInput.Sequences) {
        const QString sequence = row.Seq.trimmed();
        if (!sequence.isEmpty())
            CollectSequence(row.Name.trimmed(), sequence);
    }
    if (!aInput.Scan)
        for (const QString& pattern : aInput.Patterns)
            CollectPattern(pattern);
    return Validate(bShowErrors);
}

// From and To bound the run lengths of the scan; Threshold filters the rows of MotifResultCells.
void TmMotifData::CollectOptions(
    bool scanModeChecked, const QString& sFrom, const QString& sTo, const QString& sThreshold)
{
    const QString section = QStringLiteral("Options");
    MotifSearchingMode = scanModeChecked ? TmMotifSearchingMode::mtfScan : TmMotifSearchingMode::mtfPatternMatch;
    iFragMinSize = TryParseInteger(section, QStringLiteral("From"), sFrom);
    iFragMaxSize = TryParseInteger(section, QStringLiteral("To"), sTo);
    iFreqThreshold = TryParseInteger(section, QStringLiteral("Threshold"), sThreshold);
}

// Sequence counts are checked only when no other error was filed, so a bad number does not also
// bring a count message. A scan needs two sequences, since a motif is counted across them; a
// pattern match needs one.
bool TmMotifData::Validate(bool showErrorMsg)
{
    if (ValidationErrorList.IsEmpty()) {
        const QString section = QStringLiteral("General");
        if (MotifSearchingMode == TmMotifSearchingMode::mtfScan && NameSeqList.Count() < 2)
            ValidationErrorList.AddValidationError(
                section, QStringLiteral("At least 2 or more sequences must be loaded to perform Scan for motifs."));
        else if (MotifSearchingMode == TmMotifSearchingMode::mtfPatternMatch && NameSeqList.Count() == 0)
            ValidationErrorList.AddValidationError(section,
                QStringLiteral("At least 1 or more sequences must be loaded to perform Pattern Match for motifs."));
    }
    return TmDataCollectorBase::Validate(showErrorMsg);
}

void TmMotifData::CollectSequence(const QString& sName, const QString& sSequence)
{
    NameSeqList.Emplace(sName, sSequence);
}

// The first spelling wins: "nxs" after "NXS" is skipped, since the comparison ignores case.
void TmMotifData::CollectPattern(const QString& sPattern)
{
    const QString pattern = sPattern.trimmed();
    if (pattern.isEmpty())
        return;
    if (PatternList.contains(pattern, Qt::CaseInsensitive))
        return;
    PatternList.append(pattern);
}

// The raw pattern is kept for the effort message. An error offset is reduced by the prefix length
// and held at 0, so an error 5 characters into the typed pattern is reported as offset 5.
void TmMotifPatternMatch::Compile(const QString& xPattern)
{
    FPattern = xPattern;
    FRegEx = QRegularExpression(effortLimits + xPattern);
    if (!FRegEx.isValid()) {
        const qsizetype offset = std::max<qsizetype>(0, FRegEx.patternErrorOffset() - effortLimits.size());
        throw Corvane::Exception(
            QStringLiteral("Invalid pattern \"%1\": %2 at offset %3.").arg(xPattern, FRegEx.errorString()).arg(offset));
    }
    // Compiled once for the many sequences it is searched in.
    FRegEx.optimize();
}

void TmMotifPatternMatch::ThrowEffortError() const
{
    throw Corvane::Exception(
        QStringLiteral("The pattern \"%1\" needs too much matching effort (more than %2 steps for one search); "
                       "the search was stopped. Write it with fewer nested repeats.")
            .arg(FPattern)
            .arg(MatchLimit));
}

bool TmMotifPatternMatch::IsPatternMatch(const QString& xText) const
{
    const QRegularExpressionMatch match = FRegEx.match(xText);
    // A valid expression gives an invalid match only when the engine gave up: a limit was reached.
    if (!match.isValid())
        ThrowEffortError();
    return match.hasMatch();
}

// Collects successive matches that do not overlap, resuming at each match's end. Empty matches are
// not recorded but step one character on; the loop runs while the offset is at most the length, so
// the very end is also tried. "B?" in "AB": empty at 0, "B" at 1 recorded as (1, 1), empty at 2,
// then stop.
std::vector<TmMotifMatch> TmMotifPatternMatch::Matches(const QString& xText) const
{
    std::vector<TmMotifMatch> found;
    qsizetype offset = 0;
    while (offset <= xText.size()) {
        const QRegularExpressionMatch match = FRegEx.match(xText, offset);
        if (!match.isValid())
            ThrowEffortError();
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        if (end > start) {
            found.push_back({ static_cast<int>(start), static_cast<int>(end - start) });
            offset = end;
        } else {
            // Past the empty match, never into the middle of a character written as a surrogate pair.
            offset = end + 1;
            if (offset < xText.size() && xText[offset].isLowSurrogate())
                ++offset;
        }
    }
    return found;
}

// Compiles for every call; for many texts compile one TmMotifPatternMatch and reuse it.
bool LmMotifPatternMatch::IsPatternMatch(const QString& xPattern, const QString& xText)
{
    TmMotifPatternMatch match;
    match.Compile(xPattern);
    return match.IsPatternMatch(xText);
}

std::vector<TmMotifMatch> LmMotifPatternMatch::Matches(const QString& xPattern, const QString& xText)
{
    TmMotifPatternMatch match;
    match.Compile(xPattern);
    return match.Matches(xText);
}

TmMotifProcessor::TmMotifProcessor(TmMotifData& motifData)
    : FMotifData(motifData)
{
}

void TmMotifProcessor::Process()
{
    if (FMotifData.MotifSearchingMode == TmMotifSearchingMode::mtfScan)
        DoScan();
    else
        DoPatternMatch();
}

namespace {

// What a motif of the mode is searched as: a pattern with its X replacement, or a scanned run taken
// literally (a run may hold brackets or a "*" of the notation).
QString SearchExpression(const QString& sMotif, int iCodeBase, TmMotifSearchingMode nMode)
{
    return nMode == TmMotifSearchingMode::mtfPatternMatch ? TmMotifProcessor::MotifExpression(sMotif, iCodeBase)
                                                          : QRegularExpression::escape(sMotif);
}

// One motif searched in many sequences: compiled once for each code base, when a sequence first needs it.
class MotifMatcher
{
public:
    // Slot 1 holds the three-letter form (code base 3), slot 0 every other form. Each is compiled
    // on first need, so a batch of one-letter sequences never compiles the three-letter form, and
    // a bad pattern throws at its first use.
    MotifMatcher(const QString& sMotif, TmMotifSearchingMode nMode)
        : FMotif(sMotif)
        , FMode(nMode)
    {
    }

    bool IsPatternMatch(const QString& sSeq, int iCodeBase)
    {
        const std::size_t slot = iCodeBase == 3 ? 1 : 0;
        if (!FCompiled[slot]) {
            FMatch[slot].Compile(SearchExpression(FMotif, iCodeBase, FMode));
            FCompiled[slot] = true;
        }
        return FMatch[slot].IsPatternMatch(sSeq);
    }

private:
    QString FMotif;
    TmMotifSearchingMode FMode;
    std::array<TmMotifPatternMatch, 2> FMatch;
    std::array<bool, 2> FCompiled = { false, false };
};

void sortByFrequency(Corvane::TmEntityList<TmMotifFreq>& aList)
{
    // Ties keep the order in which the motifs were first met.
    aList.Sort([](const TmMotifFreq& a, const TmMotifFreq& b) { return b.iFreq - a.iFreq; });
}

} // namespace

// Each sequence is split into residues by its code base, then every run from minSize to maxSize
// residues is built, joined with "-" in three-letter code. freqIndex maps a run's text to its
// place in freqs; lastCounted holds, at the same place, the last sequence that counted it, so a
// run counts once per sequence. "ABAB" and "AB" with From 1, To 2 give A 2, B 2, AB 2, BA 1.
void TmMotifProcessor::DoScan()
{
    Corvane::TmEntityList<TmMotifFreq>& freqs = FMotifData.MotifFreqList;
    freqs.Clear();
    const int count = FMotifData.NameSeqList.Count();
    // A run holds at least one residue: an empty run is no motif.
    const int minSize = std::max(1, FMotifData.iFragMinSize);
    QHash<QString, int> freqIndex;
    std::vector<int> lastCounted;
    QSet<QString> seen;
    QStringList residues;
    QString run;
    bool stopped = false;
    const int step = progressStep(count);
    Corvane::LmProgress::InitProgress(QStringLiteral("Scanning ..."), 0, count);
    for (int i = 0; i < count; ++i) {
        Corvane::LmProgress::ProcessPendingEvents();
        if (Corvane::LmStopFlag::IsSet()) {
            stopped = true;
            break;
        }
        if (i % step == 0)
            Corvane::LmProgress::ShowProgress(i);
        const QString& seq = FMotifData.NameSeqList[i].Seq;
        const int codeBase = SeqUtility::GetSeqCodeBase(seq);
        residues.clear();
        SeqTransFacade::LinearSeqToList(seq, residues, codeBase);
        // Runs are kept once per sequence without regard to case. Without lower-case letters a run's text
        // is its own key, and the motif's last counting sequence tells whether it was met before.
        const bool foldCase = anyLower(seq);
        // To beyond the sequence is cut to its residue count; To below From yields no runs for
        // that sequence.
        const int maxSize = static_cast<int>(std::min<qsizetype>(FMotifData.iFragMaxSize, residues.size()));
        if (foldCase)
            seen.clear();
        for (int length = minSize; length <= maxSize; ++length) {
            for (int start = 0; start + length <= residues.size(); ++start) {
                // Emptied, not cleared: the text keeps its room for the next run.
                run.resize(0);
                for (int k = start; k < start + length; ++k) {
                    if (codeBase == 3 && k > start)
                        run += u'-';
                    run += residues[k];
                }
                // The folded key only stops repeats within this sequence; freqIndex still keys on
                // the text as written, so "AB" and "ab" stay separate motifs.
                if (foldCase) {
                    const QString key = run.toCaseFolded();
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                }
                // A run never met before starts at 1, counted by this sequence.
                const auto it = freqIndex.constFind(run);
                if (it == freqIndex.cend()) {
                    freqIndex.insert(run, freqs.Count());
                    lastCounted.push_back(i);
                    TmMotifFreq& freq = freqs.Emplace();
                    freq.sMotif = run;
                    freq.iFreq = 1;
                    continue;
                }
                int& last = lastCounted[static_cast<std::size_t>(*it)];
                if (last == i)
                    continue;
                last = i;
                ++freqs[*it].iFreq;
            }
        }
    }
    // The progress bar is closed even when stopped; a stopped list stays unsorted, in first-met
    // order.
    Corvane::LmProgress::ShowProgress(-1);
    if (!stopped)
        sortByFrequency(freqs);
}

// One frequency row per pattern in PatternList order, counting the sequences it matches; matchers
// and freqs share their indices.
void TmMotifProcessor::DoPatternMatch()
{
    Corvane::TmEntityList<TmMotifFreq>& freqs = FMotifData.MotifFreqList;
    freqs.Clear();
    std::vector<MotifMatcher> matchers;
    matchers.reserve(static_cast<std::size_t>(FMotifData.PatternList.size()));
    for (const QString& pattern : FMotifData.PatternList) {
        TmMotifFreq& freq = freqs.Emplace();
        freq.sMotif = pattern;
        freq.iFreq = 0;
        matchers.emplace_back(pattern, TmMotifSearchingMode::mtfPatternMatch);
    }
    const int count = FMotifData.NameSeqList.Count();
    bool stopped = false;
    const int step = progressStep(count);
    Corvane::LmProgress::InitProgress(QStringLiteral("Patterning ..."), 0, count);
    // A bad pattern or an exhausted effort limit throws from IsPatternMatch; progress is closed
    // before the exception goes on.
    try {
        for (int i = 0; i < count; ++i) {
            Corvane::LmProgress::ProcessPendingEvents();
            if (Corvane::LmStopFlag::IsSet()) {
                stopped = true;
                break;
            }
            if (i % step == 0)
                Corvane::LmProgress::ShowProgress(i);
            const QString& seq = FMotifData.NameSeqList[i].Seq;
            const int codeBase = SeqUtility::GetSeqCodeBase(seq);
            for (int m = 0; m < freqs.Count(); ++m)
                if (matchers[static_cast<std::size_t>(m)].IsPatternMatch(seq, codeBase))
                    ++freqs[m].iFreq;
        }
    } catch (...) {
        Corvane::LmProgress::ShowProgress(-1);
        throw;
    }
    Corvane::LmProgress::ShowProgress(-1);
    if (!stopped)
        sortByFrequency(freqs);
}

// Only a capital X is a wildcard: "Xxx" in three-letter code becomes up to three characters,
// otherwise each X up to one. "NXS" becomes "N.?S", matching "NS" and "NAS"; a lower-case "x"
// stays literal.
QString TmMotifProcessor::MotifExpression(const QString& sMotif, int iCodeBase)
{
    QString expression = sMotif;
    if (iCodeBase == 3)
        expression.replace(QStringLiteral("Xxx"), QStringLiteral(".?.?.?"));
    else
        expression.replace(u'X', QStringLiteral(".?"));
    return expression;
}

// Rows are counted first to size the grid: the caption row plus every motif at or above the
// threshold, in list order. Threshold 2 with frequencies 3, 2, 1 gives three rows.
Corvane::TmStringGridCells TmMotifProcessor::MotifResultCells(const TmMotifData& aMotifData)
{
    int listed = 0;
    for (const TmMotifFreq& freq : aMotifData.MotifFreqList)
        if (freq.iFreq >= aMotifData.iFreqThreshold)
            ++listed;
    Corvane::TmStringGridCells cells(2, listed + 1);
    cells.SetCells(0, 0, QStringLiteral("Motifs"));
    cells.SetCells(1, 0, QStringLiteral("Frequency"));
    int row = 1;
    for (const TmMotifFreq& freq : aMotifData.MotifFreqList) {
        if (freq.iFreq < aMotifData.iFreqThreshold)
            continue;
        cells.SetCells(0, row, freq.sMotif);
        cells.SetCells(1, row, QString::number(freq.iFreq));
        ++row;
    }
    return cells;
}

// Returns indices of the sequences matching all motifs (bAnd) or any of them; an empty motif list
// returns none, even with bAnd. A bad pattern throws from here on first use.
std::vector<int> TmMotifProcessor::SelectSequences(
    const QList<TmNameSeq>& aNameSeqList, const QStringList& aMotifs, bool bAnd, TmMotifSearchingMode nMode)
{
    std::vector<int> shown;
    if (aMotifs.isEmpty())
        return shown;
    std::vector<MotifMatcher> matchers;
    matchers.reserve(static_cast<std::size_t>(aMotifs.size()));
    for (const QString& motif : aMotifs)
        matchers.emplace_back(motif, nMode);
    for (int i = 0; i < aNameSeqList.size(); ++i) {
        const QString& seq = aNameSeqList[i].Seq;
        const int codeBase = SeqUtility::GetSeqCodeBase(seq);
        qsizetype matched = 0;
        for (MotifMatcher& matcher : matchers)
            if (matcher.IsPatternMatch(seq, codeBase))
                ++matched;
        if (bAnd ? matched == aMotifs.size() : matched > 0)
            shown.push_back(i);
    }
    return shown;
}

// Longer motifs come first, equal lengths keeping their given order. Colours follow the sorted
// position and wrap around when motifs outnumber them. The code base is taken from the motif text
// itself.
std::vector<TmMotifHilight> TmMotifProcessor::HilightOrder(const QStringList& aMotifs, TmMotifSearchingMode nMode)
{
    QStringList ordered = aMotifs;
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<TmMotifHilight> order;
    order.reserve(static_cast<std::size_t>(ordered.size()));
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString& motif = ordered[i];
        const QString expression = SearchExpression(motif, SeqUtility::GetSeqCodeBase(motif), nMode);
        order.push_back({ expression, HilightColors[static_cast<std::size_t>(i) % HilightColors.size()] });
    }
    return order;
}

} // namespace Quillon::Logic
