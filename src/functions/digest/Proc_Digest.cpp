/*
 * Checks the inputs of a peptide digest, then cuts the linear sequence into fragments and weighs
 * each one. TmDigestData::CollectInput trims and linearises the sequence, checks the pattern, the
 * precision and the table entries, and caches the sequence's tokens through ChainTokens.
 * TmDigestProcessor::Process reuses those tokens and gives every distinct token a numeric id with
 * its masses. It compiles each pattern term against those ids and applies the terms one after
 * another, each term cutting every fragment the previous one left. The fragment texts and weight
 * strings fill the collector's lists, which ResultGrid lays out as a sorted grid. Process discards
 * monoisotopic lookup errors, so it relies on CollectInput having reported them.
 */
#include "Proc_Digest.h"

#include "Definition.h"
#include "StringHelper.h"
#include "base/Constants.h"
#include "data/AEDB.h"
#include "engine/Sorter.h"
#include "notation/MonoMass.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace Quillon::Logic {

namespace {

// Section names under which ValidationErrorList files each error, one per input.
const QString sectionSequence = QStringLiteral("Sequence");
const QString sectionPattern = QStringLiteral("Pattern");
const QString sectionPrecision = QStringLiteral("Precision");
const QString cutMark = QStringLiteral("/");
// In a pattern, "Xxx" matches any residue at its position and compiles to TmCompiledTerm::Any.
const QString anyResidue = QStringLiteral("Xxx");
const QString patternNotValid = QStringLiteral("Cleavage Pattern is not valid.");

/** What the tables say of one distinct token of the sequence. */
struct TmTokenKind
{
    // True only when the token is a key of tblAmino and the MW column exists. It counts toward the
    // peptide-bond water and decides the "H-" and "-OH" ends.
    bool Amino = false;
    /** A group that replaces a hydrogen: an N-terminal one keeps "H-" off. */
    bool ReplacesH = false;
    // Sums the amino MW and the Frag Add_On, so a token found in both tables carries both.
    double Mass = 0.0;
    // Stays 0 unless Mono is on.
    double MonoMass = 0.0;
};

/** A term made ready for the scan: its residue positions as token ids and where its cuts fall. */
struct TmCompiledTerm
{
    // Any matches every id. Absent stands for a pattern residue that occurs nowhere in the
    // sequence; because every real id is 0 or more, it matches nothing and the term cannot cut.
    static constexpr int Any = -1;
    static constexpr int Absent = -2;
    // One entry per non-"/" token, in pattern order.
    std::vector<int> Residues;
    /** For each "/", the number of residues before it; never 0, which the pattern check makes sure of. */
    std::vector<int> Cuts;

    // The caller must keep iFrom plus the residue count within aIds; cutFragment's loop bound
    // guarantees this.
    [[nodiscard]] bool MatchesAt(const std::vector<int>& aIds, int iFrom) const
    {
        for (std::size_t m = 0; m < Residues.size(); ++m) {
            const int want = Residues[m];
            if (want != Any && want != aIds[iFrom + static_cast<int>(m)])
                return false;
        }
        return true;
    }
};

// A half-open range [First, End) of token positions in the whole sequence.
struct TmRange
{
    int First = 0;
    int End = 0;
};

/**
 * Applies one term to one fragment. A window never ends on the fragment's last residue, and after a
 * match the scan goes on at the last cut; a cut where the previous one lies makes no empty fragment.
 */
void cutFragment(
    const TmCompiledTerm& aTerm, const std::vector<int>& aIds, TmRange aFragment, std::vector<TmRange>& aOut)
{
    const int n = aFragment.End - aFragment.First;
    const int k = static_cast<int>(aTerm.Residues.size());
    // The fragment-relative start of the piece not yet emitted.
    int previous = 0;
    int j = 0;
    // Example: term "Lys/" (k = 1, Cuts {1}) on K A K (n = 3) scans j = 0 and 1. The K at 0 gives
    // [0,1), nothing matches at 1, and the tail [1,3) follows, so the final K is never split off.
    while (j < n - k) {
        if (!aTerm.MatchesAt(aIds, aFragment.First + j)) {
            ++j;
            continue;
        }
        const int start = j;
        for (const int offset : aTerm.Cuts) {
            const int cut = start + offset;
            if (cut > previous)
                aOut.push_back({ aFragment.First + previous, aFragment.First + cut });
            previous = cut;
            // Every offset is at least 1, so j moves past start and the scan always progresses.
            // Equal offsets from "//" add no piece because cut does not exceed previous.
            j = cut;
        }
    }
    // A cut is at most start + k, which is at most n - 1, so previous stays below n and this tail
    // is never empty.
    if (previous < n)
        aOut.push_back({ aFragment.First + previous, aFragment.End });
}

} // namespace

TmDigestData::TmDigestData(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    // Starts with empty lists and a null FChainSequence, so the first ChainTokens call reads the
    // tokens.
    TmDigestData::Reset();
}

void TmDigestData::Reset()
{
    TmDataCollectorBase::Reset();
    PatternListCollection.Clear();
    lstFragments.clear();
    lstMW.clear();
    lstMono.clear();
    Sequence.clear();
    // The tables may have changed since: the code base and the tokens are read afresh.
    FChainSequence = QString();
    FChainTokens.clear();
}

// The monoisotopic check runs only when the plain checks passed, so ChainTokens reads a linear
// sequence whose tokens are in the tables. Water is checked as well because Process subtracts it
// per peptide bond.
bool TmDigestData::CollectInput(const TmDigestInput& aInput, bool bShowErrors)
{
    CollectData(aInput.Sequence, aInput.Pattern, aInput.Precision);
    Mono = aInput.Mono;
    if (Mono && ValidationErrorList.IsEmpty()) {
        const TmMonoMasses mono(FDB);
        int codeBase = 1;
        QSet<QString> looked;
        double mass = 0.0;
        bool residue = false;
        QString error;
        if (!mono.Water(mass, error))
            ValidationErrorList.AddValidationError(sectionSequence, error);
        for (const QString& token : ChainTokens(codeBase)) {
            if (looked.contains(token))
                continue;
            looked.insert(token);
            if (!mono.Token(token, mass, residue, error))
                ValidationErrorList.AddValidationError(sectionSequence, error);
        }
    }
    return Validate(bShowErrors);
}

// Every problem is filed rather than thrown, so one run reports sequence, pattern and precision
// errors together. Reset first drops the results and token cache of an earlier run.
void TmDigestData::CollectData(const QString& sequence, const QString& pattern, const QString& precision)
{
    Reset();
    Sequence = sequence.trimmed();
    Pattern = pattern.trimmed();
    Precision = precision;

    if (Sequence.isEmpty()) {
        ValidationErrorList.AddValidationError(sectionSequence, QStringLiteral("Sequence is empty."));
    } else {
        // Unbalanced brackets are reported here, before making the sequence linear would fail on them.
        QString checkMessage;
        bool linear = SeqUtility::SeqCheck(Sequence, checkMessage);
        if (!linear) {
            for (const QString& line : checkMessage.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                ValidationErrorList.AddValidationError(sectionSequence, line);
        } else {
            try {
                Sequence = SeqTransFacade::GetSeqLinear(Sequence);
            } catch (const Corvane::Exception& e) {
                ValidationErrorList.AddValidationError(sectionSequence, e.Message());
                // A false here keeps the checks below from reporting on a sequence that could not
                // be made linear.
                linear = false;
            }
        }
        if (linear && Sequence.trimmed().isEmpty()) {
            ValidationErrorList.AddValidationError(sectionSequence, QStringLiteral("Sequence is empty."));
        } else if (linear && (Sequence.contains(u'[') || Sequence.contains(u'(') || Sequence.contains(u'<'))) {
            ValidationErrorList.AddValidationError(
                sectionSequence, QStringLiteral("Currently this function only applies to linear peptide."));
        } else if (linear) {
            // A residue the tables do not know would weigh nothing.
            int codeBase = 1;
            const QChar quote = u'"';
            QSet<QString> looked;
            // Each distinct token is checked once, so a repeated unknown residue yields a single
            // error line.
            for (const QString& token : ChainTokens(codeBase)) {
                if (looked.contains(token))
                    continue;
                looked.insert(token);
                if (FDB.tblAmino.FindKey(token) < 0 && FDB.tblFrag.FindKey(token) < 0)
                    ValidationErrorList.AddValidationError(sectionSequence,
                        quote + token + quote + QStringLiteral(" is not in Amino Acid or Fragment database."));
            }
        }
    }

    // A pattern with no "/" at all is refused before parsing. ParsePattern still reports a single
    // term that lacks one, as in "Lys/, Arg".
    if (Pattern.isEmpty() || !Pattern.contains(cutMark)) {
        ValidationErrorList.AddValidationError(sectionPattern, patternNotValid);
    } else {
        QStringList errors;
        Corvane::TmEntityList<QStringList> terms;
        TmDigestProcessor::ParsePattern(Pattern, terms, errors);
        for (const QString& line : std::as_const(errors))
            ValidationErrorList.AddValidationError(sectionPattern, line);
        // A misspelt name would never match, and the rule would cut nothing without a word.
        const QChar quote = u'"';
        // The "/" marks and "Xxx" are not table names and are skipped; every other token must be a
        // key of tblAmino or tblFrag.
        for (const QStringList& term : terms)
            for (const QString& token : term)
                if (token != cutMark && token != anyResidue && FDB.tblAmino.FindKey(token) < 0
                    && FDB.tblFrag.FindKey(token) < 0)
                    ValidationErrorList.AddValidationError(sectionPattern,
                        quote + token + quote + QStringLiteral(" is not in Amino Acid or Fragment database."));
    }

    // Only validity matters here; Process works out the decimals again.
    int decimals = 0;
    if (!TmDigestProcessor::PrecisionDecimals(Precision, decimals))
        ValidationErrorList.AddValidationError(sectionPrecision, TmDigestProcessor::PrecisionError(Precision));
}

// Cached on the text of Sequence. The isNull test is needed because in Qt a null string compares
// equal to an empty one, so after Reset an empty Sequence would otherwise pass as already read.
// iCodeBase is set on every call, whether cached or not.
const QStringList& TmDigestData::ChainTokens(int& iCodeBase)
{
    if (FChainSequence.isNull() || FChainSequence != Sequence) {
        FChainSequence = Sequence;
        FChainCodeBase = SeqUtility::GetSeqCodeBase(Sequence);
        FChainTokens.clear();
        SeqTransFacade::LinearSeqToList(Sequence, FChainTokens, FChainCodeBase);
    }
    iCodeBase = FChainCodeBase;
    return FChainTokens;
}

// If tblDigest lacks a Method or Pattern column, the result is an empty list rather than an error.
QList<TmDigestMethod> TmDigestData::Methods(const Database::TmAEDB& aDB)
{
    const Database::TmMemoryData& table = aDB.tblDigest;
    const int methodCol = table.FindField(QStringLiteral("Method"));
    const int patternCol = table.FindField(QStringLiteral("Pattern"));
    QList<TmDigestMethod> methods;
    if (methodCol < 0 || patternCol < 0)
        return methods;
    for (int row = 0; row < table.RecordCount(); ++row)
        methods.append({ table.Text(row, methodCol), table.Text(row, patternCol) });
    return methods;
}

std::optional<QString> TmDigestData::MethodPattern(const Database::TmAEDB& aDB, const QString& sMethod)
{
    const Database::TmMemoryData& table = aDB.tblDigest;
    // A missing row or Pattern column gives nullopt.
    const int row = table.FindKey(sMethod);
    const int patternCol = table.FindField(QStringLiteral("Pattern"));
    if (row < 0 || patternCol < 0)
        return std::nullopt;
    return table.Text(row, patternCol);
}

TmDigestProcessor::TmDigestProcessor(TmDigestData& digestData)
    : FDigestData(digestData)
{
}

// Terms are split on ",". Within a term, "-" only separates, while "/" separates and also becomes
// a token, so "Pro-Xxx/Gly" gives Pro, Xxx, /, Gly. An empty middle term, as in "Lys/,,Arg/",
// yields an empty token list and the no-"/" error.
void TmDigestProcessor::ParsePattern(
    const QString& sPattern, Corvane::TmEntityList<QStringList>& aTerms, QStringList& aErrors)
{
    aTerms.Clear();
    QStringList pieces = sPattern.split(u',');
    // Only a trailing blank term is dropped, so "Lys/, Arg/," parses as two terms.
    if (!pieces.isEmpty() && pieces.back().trimmed().isEmpty())
        pieces.removeLast();
    const QChar quote = u'"';
    for (int t = 0; t < pieces.size(); ++t) {
        QStringList& tokens = aTerms.Instantiate_n_AppendEntityItem();
        QString rest = pieces[t].trimmed();
        while (!rest.isEmpty()) {
            const qsizetype dash = rest.indexOf(u'-');
            const qsizetype slash = rest.indexOf(u'/');
            // The earlier of the two separators, whichever exist.
            const qsizetype at = dash < 0 ? slash : slash < 0 ? dash : std::min(dash, slash);
            if (at < 0) {
                tokens.append(rest);
                break;
            }
            const QString token = rest.left(at).trimmed();
            // Empty tokens are not stored; for example "Lys-/" gives Lys then "/", not an empty
            // name.
            if (!token.isEmpty())
                tokens.append(token);
            if (at == slash)
                tokens.append(cutMark);
            rest = rest.mid(at + 1).trimmed();
        }
        // Either term would keep the scan on one place for ever: it could match without moving on.
        const QString name = QStringLiteral("Term %1 (%2)").arg(t + 1).arg(quote + pieces[t].trimmed() + quote);
        // front() is reached only for a non-empty list, since an empty one has no "/".
        if (!tokens.contains(cutMark))
            aErrors.append(name + QStringLiteral(" has no \"/\" to mark its cut."));
        else if (tokens.front() == cutMark)
            aErrors.append(name + QStringLiteral(" needs a residue before its first \"/\"."));
    }
}

// Counts the digits after the single allowed point. Signs, exponents, inner spaces and a second
// point fail, and at least one digit is required: "5." gives 0, ".25" gives 2 and "." fails.
// iDecimals is untouched on failure.
bool TmDigestProcessor::PrecisionDecimals(const QString& sPrecision, int& iDecimals)
{
    const QString text = sPrecision.trimmed();
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            if (point)
                ++decimals;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    iDecimals = decimals;
    return true;
}

QString TmDigestProcessor::PrecisionError(const QString& sPrecision)
{
    return QStringLiteral("Precision \"%1\" is not a number such as 0.1.").arg(sPrecision);
}

// Clears lstFragments and lstMW first, so a run that throws leaves them empty.
void TmDigestProcessor::Process()
{
    TmDigestData& data = FDigestData;
    data.lstFragments.clear();
    data.lstMW.clear();

    int decimals = 0;
    if (!PrecisionDecimals(data.Precision, decimals))
        throw Corvane::EConvertError(PrecisionError(data.Precision));
    QStringList errors;
    ParsePattern(data.Pattern, data.PatternListCollection, errors);
    if (!errors.isEmpty())
        throw Corvane::Exception(errors.join(QStringLiteral("\r\n")));
    // A blank pattern parses to no terms and no errors, and is refused here.
    if (data.PatternListCollection.Count() == 0)
        throw Corvane::Exception(patternNotValid);

    int codeBase = 1;
    const QStringList& tokens = data.ChainTokens(codeBase);
    const Database::TmAEDB& db = data.DB();
    // In one-letter code every pattern token goes through Residue321 with tbl321, so the names can
    // equal the sequence's one-letter tokens.
    if (codeBase == 1)
        for (QStringList& term : data.PatternListCollection)
            for (QString& token : term)
                token = SeqUtility::Residue321(token, db.tbl321);

    // Every distinct token is looked up once; the scan then compares numbers.
    const Database::TmMemoryData& amino = db.tblAmino;
    const Database::TmMemoryData& groups = db.tblFrag;
    const int mwCol = amino.FindField(QStringLiteral("MW"));
    const int addOnCol = groups.FindField(QStringLiteral("Add_On"));
    QHash<QString, int> idOf;
    const TmMonoMasses mono(db);
    std::vector<TmTokenKind> kinds;
    std::vector<int> ids;
    ids.reserve(tokens.size());
    // ids holds one id per sequence position; kinds holds one entry per distinct token, indexed by
    // id. For example, A G A gives ids 0 1 0 and two kinds.
    for (const QString& token : tokens) {
        auto it = idOf.constFind(token);
        if (it == idOf.cend()) {
            TmTokenKind kind;
            // A missing MW or Add_On column leaves that part of the mass at 0 instead of failing.
            const int aminoRow = mwCol < 0 ? -1 : amino.FindKey(token);
            kind.Amino = aminoRow >= 0;
            if (kind.Amino)
                kind.Mass += amino.AsFloat(aminoRow, mwCol);
            const int groupRow = addOnCol < 0 ? -1 : groups.FindKey(token);
            if (groupRow >= 0)
                kind.Mass += groups.AsFloat(groupRow, addOnCol);
            kind.ReplacesH = SeqUtility::IsAcid(token, groups);
            // Lookup errors are ignored here, because CollectInput already filed them when Mono is
            // on.
            if (data.Mono) {
                bool residue = false;
                QString error;
                (void)mono.Token(token, kind.MonoMass, residue, error);
            }
            it = idOf.insert(token, static_cast<int>(kinds.size()));
            kinds.push_back(kind);
        }
        ids.push_back(*it);
    }

    std::vector<TmCompiledTerm> terms;
    terms.reserve(data.PatternListCollection.Count());
    for (const QStringList& term : data.PatternListCollection) {
        TmCompiledTerm& compiled = terms.emplace_back();
        for (const QString& token : term) {
            // A "/" records how many residues precede it, so "Pro-Xxx/Gly" compiles to Residues
            // {Pro, Any, Gly} and Cuts {2}.
            if (token == cutMark)
                compiled.Cuts.push_back(static_cast<int>(compiled.Residues.size()));
            else
                compiled.Residues.push_back(
                    token == anyResidue ? TmCompiledTerm::Any : idOf.value(token, TmCompiledTerm::Absent));
        }
    }

    std::vector<TmRange> fragments;
    // An empty token list starts with no fragment, so no rows result.
    if (!ids.empty())
        fragments.push_back({ 0, static_cast<int>(ids.size()) });
    std::vector<TmRange> next;
    // Terms run in pattern order, each over all fragments of the previous term. Pieces stay in
    // chain order, and a later term can split what an earlier one made but never joins pieces.
    for (const TmCompiledTerm& term : terms) {
        next.clear();
        next.reserve(fragments.size() * 2);
        for (const TmRange& fragment : fragments)
            cutFragment(term, ids, fragment, next);
        std::swap(fragments, next);
    }

    const bool threeLetter = codeBase == 3;
    data.lstFragments.reserve(static_cast<qsizetype>(fragments.size()));
    data.lstMW.reserve(static_cast<qsizetype>(fragments.size()));
    double water = 0.0;
    if (data.Mono) {
        QString error;
        (void)mono.Water(water, error);
    }
    for (const TmRange& fragment : fragments) {
        QString text;
        double mass = 0.0;
        double monoMass = 0.0;
        // Only amino tokens count here; groups in the fragment do not.
        std::int64_t residues = 0;
        bool oneToken = true;
        for (int t = fragment.First; t < fragment.End; ++t) {
            const QString& token = tokens[t];
            // In one-letter code a group of several letters is set apart so the text reads back the same.
            if (t > fragment.First && (threeLetter || token.size() > 1 || tokens[t - 1].size() > 1))
                text += u'-';
            text += token;
            const TmTokenKind& kind = kinds[ids[t]];
            mass += kind.Mass;
            monoMass += kind.MonoMass;
            if (kind.Amino)
                ++residues;
            // True when every position holds the same token, for example a lone group or a run of
            // it.
            oneToken = oneToken && ids[t] == ids[fragment.First];
        }
        // The peptide-bond water is taken off according to the count of amino residues only.
        mass -= PeptideBondWaterMW(residues);
        const TmTokenKind& first = kinds[ids[fragment.First]];
        const TmTokenKind& last = kinds[ids[fragment.End - 1]];
        // A group cut off on its own is weighed as the free molecule it becomes.
        if (oneToken && !first.Amino)
            mass += HydrogenAtomMW + HydroxylMW;
        // A fragment of n residues loses n - 1 waters, so 3 residues subtract 2 × water. A lone
        // group gains one water instead.
        if (data.Mono) {
            if (residues > 1)
                monoMass -= static_cast<double>(residues - 1) * water;
            if (oneToken && !first.Amino)
                monoMass += water;
            data.lstMono.append(Corvane::LmStringHelper::FormatFixed(monoMass, 4));
        }
        // "H-" is added unless the first token is a group that replaces a hydrogen; "-OH" follows
        // a residue or a group that replaces H. One-letter text gets neither.
        if (threeLetter) {
            if (first.Amino || !first.ReplacesH)
                text.prepend(QStringLiteral("H-"));
            if (last.Amino || last.ReplacesH)
                text += QStringLiteral("-OH");
        }
        data.lstFragments.append(text);
        // Decimals come from the precision, so "0.01" gives two decimals in a field of 9.
        data.lstMW.append(Corvane::LmStringHelper::FormatFixed(mass, decimals, 9));
    }
}

// Row 0 holds the headers and row i + 1 holds fragment i. The monoisotopic column appears only
// when Mono is set and there is one mono text per fragment. Weights are trimmed of their padding
// here, the sort helper is chosen by the column count, and a single row is not sorted.
Corvane::TmStringGridCells TmDigestProcessor::ResultGrid(const TmDigestData& aData)
{
    const int rows = static_cast<int>(aData.lstFragments.size());
    const bool mono = aData.Mono && aData.lstMono.size() == rows;
    Corvane::TmStringGridCells cells(mono ? 3 : 2, rows + 1);
    cells.SetCells(0, 0, QStringLiteral("MW"));
    cells.SetCells(1, 0, QStringLiteral("Sequence"));
    if (mono)
        cells.SetCells(2, 0, QStringLiteral("Monoisotopic"));
    for (int i = 0; i < rows; ++i) {
        cells.SetCells(0, i + 1, aData.lstMW[i].trimmed());
        cells.SetCells(1, i + 1, aData.lstFragments[i]);
        if (mono)
            cells.SetCells(2, i + 1, aData.lstMono[i]);
    }
    if (rows > 1) {
        if (mono)
            Sorter::HeapSort_NumStr2(rows, cells);
        else
            Sorter::HeapSort_NumStr1(rows, cells);
    }
    return cells;
}

} // namespace Quillon::Logic
