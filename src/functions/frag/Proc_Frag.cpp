/*
 * Turns a peptide-like sequence into its fragment ions with their masses, then into a peak list, a
 * summary, a result grid and spectrum data. TmFragData::CollectInput validates the sequence,
 * protocol and MS mode and stores the linear sequence. TmFragProcessor::Process then tokenizes
 * that sequence and sets the series corrections, average or monoisotopic. It generates entries
 * through GeneratePrimary or GenerateAll, and each entry goes through AddEntry with a parallel ion
 * name in IonNames. The anonymous-namespace helpers weigh token ranges, count the residues before
 * a position and build fragment texts, while ResultGrid, SummaryText and SpectrumResult only read
 * a finished TmFragData.
 */
#include "Proc_Frag.h"

#include "Definition.h"
#include "Progress.h"
#include "StringHelper.h"
#include "base/Constants.h"
#include "data/AEDB.h"
#include "engine/Sorter.h"
#include "notation/MonoMass.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace Quillon::Logic {

namespace {

const QString sectionSequence = QStringLiteral("Sequence");
const QString sectionGeneral = QStringLiteral("General");

// The water a cut at a group (not a residue) adds back to a/b/c and x/y fragments.
constexpr double WaterCorrection = HydrogenAtomMW + HydroxylMW;

/**
 * Weighs pieces of the token chain as the stack list of the piece's text weighs them: every distinct
 * token once with its count, in the order the stacker lists them (in one-letter code the group tokens
 * before the residues), residues at their free-acid mass less one water per bond, groups at their add-on
 * mass. Each token is looked up once, so a group stays a group however the piece's text is read (a
 * one-letter "BocA" or a three-letter one-character group "Z-Gly" would otherwise lose it).
 */
class TmPieceWeigher
{
public:
    /** With aMono the tokens weigh their formulas' monoisotopic masses (the collector has checked them). */
    TmPieceWeigher(
        const QStringList& aTokens, int iCodeBase, const Database::TmAEDB& aDB, const TmMonoMasses* aMono = nullptr)
    {
        // Without aMono, FWater keeps its average default. With it, the status of Water is
        // discarded, because CollectInput files a validation error when the monoisotopic water
        // fails.
        if (aMono) {
            QString error;
            (void)aMono->Water(FWater, error);
        }
        const Database::TmMemoryData& amino = aDB.tblAmino;
        const Database::TmMemoryData& groups = aDB.tblFrag;
        const int mwCol = amino.FindField(QStringLiteral("MW"));
        const int addOnCol = groups.FindField(QStringLiteral("Add_On"));
        // Maps each distinct token text to its index in FKinds. FTokenIds can then hold one small
        // index per chain position, and Mass counts by index instead of hashing strings.
        QHash<QString, int> ids;
        FTokenIds.reserve(aTokens.size());
        for (const QString& token : aTokens) {
            auto it = ids.constFind(token);
            if (it == ids.cend()) {
                Kind kind;
                // A missing MW or Add_On column makes every token a non-residue or non-group
                // instead of reading column -1. A token found in both tables counts both as a
                // residue and as a group.
                const int aminoRow = mwCol < 0 ? -1 : amino.FindKey(token);
                kind.Amino = aminoRow >= 0;
                if (kind.Amino)
                    kind.AminoMW = amino.AsFloat(aminoRow, mwCol);
                const int groupRow = addOnCol < 0 ? -1 : groups.FindKey(token);
                kind.Group = groupRow >= 0;
                if (kind.Group)
                    kind.AddOn = groups.AsFloat(groupRow, addOnCol);
                // With monoisotopic masses, the single mass from Token replaces AminoMW and AddOn
                // for whichever roles the tables found and zeroes the others. A token in neither
                // table keeps both at zero.
                if (aMono) {
                    double mass = 0.0;
                    bool residue = false;
                    QString error;
                    (void)aMono->Token(token, mass, residue, error);
                    kind.AminoMW = kind.Amino ? mass : 0.0;
                    kind.AddOn = kind.Group ? mass : 0.0;
                }
                // The stacker lists a one-letter text's group pieces (several letters) before its residues.
                kind.ListedFirst = iCodeBase != 3 && token.size() > 1;
                it = ids.insert(token, static_cast<int>(FKinds.size()));
                FKinds.push_back(kind);
            }
            FTokenIds.push_back(*it);
        }
        // FCounts is per-kind scratch space that starts all zero; each Mass call fills it and
        // resets it.
        FCounts.assign(FKinds.size(), 0);
    }

    [[nodiscard]] bool IsAmino(int iToken) const { return FKinds[FTokenIds[iToken]].Amino; }

    /** @return the average mass of tokens i … j (g/mol). */
    [[nodiscard]] double Mass(int i, int j)
    {
        FOrder.clear();
        // There are two passes over i … j, first the ListedFirst kinds and then the rest, so
        // FOrder lists each distinct kind once in stacker order. Example: one-letter tokens Boc,
        // A, G, A give FOrder Boc, A, G with counts 1, 2, 1.
        for (const bool firstPass : { true, false }) {
            for (int t = i; t <= j; ++t) {
                const int id = FTokenIds[t];
                if (FKinds[id].ListedFirst != firstPass)
                    continue;
                // The post-increment detects a kind's first occurrence in this call, so it is
                // appended to FOrder exactly once.
                if (FCounts[id]++ == 0)
                    FOrder.push_back(id);
            }
        }
        double sum = 0;
        // Counts residues, not bonds; one water per bond is subtracted at the end.
        std::int64_t residues = 0;
        for (const int id : FOrder) {
            const Kind& kind = FKinds[id];
            if (kind.Amino) {
                sum += kind.AminoMW * FCounts[id];
                // Example: residues of 100, 110 and 120 with FWater 18 give 330 − 2 × 18 = 294. A
                // single residue, or groups alone, subtract nothing.
                residues += FCounts[id];
            }
            if (kind.Group)
                sum += kind.AddOn * FCounts[id];
            // Resetting each used kind here leaves FCounts all zero again when Mass returns, ready
            // for the next range.
            FCounts[id] = 0;
        }
        // The average water keeps the average masses exactly as PeptideBondWaterMW gives them.
        return sum - (residues > 1 ? static_cast<double>(residues - 1) * FWater : 0.0);
    }

private:
    // What one distinct token contributes: its table roles, its stacker pass and its mass in each
    // role.
    struct Kind
    {
        bool Amino = false;
        bool Group = false;
        bool ListedFirst = false;
        double AminoMW = 0.0;
        double AddOn = 0.0;
    };
    // One Kind per distinct token, in first-seen order.
    std::vector<Kind> FKinds;
    // For each chain position, the index of its Kind.
    std::vector<int> FTokenIds;
    std::vector<std::int32_t> FCounts;
    // The kinds seen by the current Mass call, in stacker order.
    std::vector<int> FOrder;
    // The water lost per peptide bond. It is average by default and replaced by the monoisotopic
    // value when aMono is given.
    double FWater = WaterMW;
};

// The residues among tokens 0 … t − 1, for t = 0 … n: the ion numbers.
std::vector<int> residuesBefore(const QStringList& aTokens, const Database::TmAEDB& aDB)
{
    // Example: tokens group, residue, residue give before = 0, 0, 1, 2. Each step adds 1 only for
    // a token in the residue table.
    std::vector<int> before(static_cast<std::size_t>(aTokens.size()) + 1, 0);
    for (qsizetype t = 0; t < aTokens.size(); ++t)
        before[t + 1] = before[t] + (aDB.tblAmino.FindKey(aTokens[t]) >= 0 ? 1 : 0);
    return before;
}

// Indexed like NTerminalSeries and CTerminalSeries: index 0 is b and y, 1 is a and x, 2 is c and
// z.
const QChar nLetters[3] = { u'b', u'a', u'c' };
const QChar cLetters[3] = { u'y', u'x', u'z' };

/**
 * The text of tokens i … j: concatenated, with "-" between tokens in three-letter code; in one-letter
 * code a token of several letters (a group) is set apart by "-" so that the text reads back as the same
 * tokens.
 */
QString pieceText(const QStringList& aTokens, int i, int j, int iCodeBase)
{
    QString text;
    for (int t = i; t <= j; ++t) {
        const QString& token = aTokens[t];
        // Example: one-letter tokens A, Boc, G give "A-Boc-G", while A, G, S give "AGS".
        // Three-letter Ala, Gly give "Ala-Gly".
        if (t > i && (iCodeBase == 3 || token.size() > 1 || aTokens[t - 1].size() > 1))
            text += u'-';
        text += token;
    }
    return text;
}

} // namespace

TmFragData::TmFragData(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    // The qualified call runs this class's Reset, which clears the base collector's state and
    // every result field.
    TmFragData::Reset();
}

void TmFragData::Reset()
{
    TmDataCollectorBase::Reset();
    strSequence.clear();
    FMWFreqSeqZList.Clear();
    IonNames.clear();
    lstSequence.clear();
    RatioFreq123Seq123MarkedList.Clear();
}

bool TmFragData::CollectInput(const TmFragInput& aInput, bool bShowErrors)
{
    // Each collection starts from a reset collector, so strSequence and the result lists never
    // carry over from an earlier run.
    Reset();
    const QString sequence = aInput.Sequence.trimmed();
    // An empty sequence is filed, but collection goes on, so MS-mode errors are reported alongside
    // it.
    if (sequence.isEmpty())
        ValidationErrorList.AddValidationError(sectionSequence, QStringLiteral("No sequence is entered."));
    CleaveMode = aInput.CleaveAll ? 1 : 0;
    Mono = aInput.Mono;
    // Exact masses are charged with the proton.
    const TmMSMode mode = CollectMSMode(*this, aInput.Resolution, aInput.Negative, aInput.ExactProton || aInput.Mono);
    ChargeSign = mode.ChargeSign;
    Proton = mode.Proton;
    Resolution = mode.Resolution;
    DeciWidth = mode.DeciWidth;
    // Any errors so far end the collection before the sequence is checked or transformed.
    if (!ValidationErrorList.IsEmpty())
        return Validate(bShowErrors);

    QString checkMessage;
    // SeqCheck returns its findings as one CRLF-separated message, and each non-empty line becomes
    // its own error.
    if (!SeqUtility::SeqCheck(sequence, checkMessage)) {
        for (const QString& line : checkMessage.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            ValidationErrorList.AddValidationError(sectionGeneral, line);
        return Validate(bShowErrors);
    }
    // Linearizing can throw. The exception's message becomes a validation error instead of
    // reaching the window.
    try {
        QString linear = SeqTransFacade::GetSeqLinear(sequence);
        SeqUtility::ReduceCyclic(linear);
        strSequence = linear;
    } catch (const Corvane::Exception& e) {
        ValidationErrorList.AddValidationError(sectionGeneral, e.Message());
        return Validate(bShowErrors);
    }

    // Fragments of a residue the tables do not know would be weighed without it.
    QStringList tokens;
    int codeBase = 1;
    // Uses the same static Tokenize that Process uses, so the tokens checked here are the ones
    // later weighed.
    TmFragProcessor::Tokenize(strSequence, tokens, codeBase);
    const QChar quote = u'"';
    // A token unknown to both tables is filed once for each of its occurrences.
    for (const QString& token : std::as_const(tokens))
        if (FDB.tblAmino.FindKey(token) < 0 && FDB.tblFrag.FindKey(token) < 0)
            ValidationErrorList.AddValidationError(
                sectionSequence, quote + token + quote + QStringLiteral(" is not in Amino Acid or Fragment database."));
    // Monoisotopic checks run only when the table checks passed. The named list keeps a failing
    // token from being reported more than once.
    if (Mono && ValidationErrorList.IsEmpty()) {
        const TmMonoMasses mono(FDB);
        double mass = 0.0;
        bool residue = false;
        QString error;
        if (!mono.Water(mass, error))
            ValidationErrorList.AddValidationError(sectionSequence, error);
        QStringList named;
        for (const QString& token : std::as_const(tokens))
            if (!named.contains(token) && !mono.Token(token, mass, residue, error)) {
                ValidationErrorList.AddValidationError(sectionSequence, error);
                named.append(token);
            }
    }
    // Groups count toward the limit as well as residues. Example: the All protocol refuses 201
    // tokens, while the primary one accepts up to 2000.
    const int limit = CleaveMode == 1 ? MaxAllResidues : MaxPrimaryResidues;
    if (tokens.isEmpty())
        ValidationErrorList.AddValidationError(sectionSequence, QStringLiteral("No residue is found in the sequence."));
    else if (tokens.size() > limit)
        ValidationErrorList.AddValidationError(sectionSequence,
            QStringLiteral("The sequence has %1 residues and groups; the \"%2\" protocol takes at most %3.")
                .arg(tokens.size())
                .arg(CleaveMode == 1 ? QStringLiteral("All") : QStringLiteral("1'"))
                .arg(limit));
    return Validate(bShowErrors);
}

TmFragProcessor::TmFragProcessor(TmFragData& aFragData)
    : FFragData(aFragData)
{
}

void TmFragProcessor::Tokenize(const QString& strSequence, QStringList& aTokens, int& iCodeBase)
{
    QString s = strSequence.trimmed();
    // The code base is read before the three-letter terminal groups are removed, and
    // LinearSeqToList splits the sequence by that base.
    iCodeBase = SeqUtility::GetSeqCodeBase(s);
    if (iCodeBase == 3)
        SeqUtility::RemoveTerm3(s);
    aTokens.clear();
    SeqTransFacade::LinearSeqToList(s, aTokens, iCodeBase);
}

void TmFragProcessor::SetCorrections()
{
    // Average corrections come from the series tables. In monoisotopic mode all six of them and
    // the water are overwritten below.
    for (int s = 0; s < 3; ++s) {
        FNCorrection[s] = NTerminalSeries[s].Correction;
        FCCorrection[s] = CTerminalSeries[s].Correction;
    }
    FWaterCorrection = WaterCorrection;
    if (!FFragData.Mono)
        return;
    // An ion carries its charge as a proton: b = M − H2O + p, a = b − CO, c = b + NH3; y = M + p, x = y + CO − H2,
    // z = y − NH3. A cut at a group adds back a water.
    const TmMonoMasses mono(FFragData.DB());
    // The Formula status is discarded, and m starts at 0 before the call.
    const auto mass = [&mono](const char* formula) {
        double m = 0.0;
        QString error;
        (void)mono.Formula(QLatin1String(formula), m, error);
        return m;
    };
    const double water = mass("H2O");
    const double co = mass("CO");
    const double ammonia = mass("NH3");
    const double hydrogen2 = mass("H2");
    FNCorrection[0] = -water + ProtonMass;
    FNCorrection[1] = -water - co + ProtonMass;
    FNCorrection[2] = -water + ammonia + ProtonMass;
    FCCorrection[0] = ProtonMass;
    FCCorrection[1] = co - hydrogen2 + ProtonMass;
    FCCorrection[2] = -ammonia + ProtonMass;
    FWaterCorrection = water;
}

void TmFragProcessor::AddEntry(
    const QString& sText, double fMW, long double fFreq, std::int32_t iZ, const QString& sIon)
{
    FFragData.IonNames.append(sIon);
    // IonNames and FMWFreqSeqZList grow together, so IonNames[e] names entry e; ResultGrid relies
    // on this.
    TmMWFreqSeqZ& entry = FFragData.FMWFreqSeqZList.Instantiate_n_AppendEntityItem();
    entry.Seq = sText;
    entry.MW = fMW;
    entry.Freq = fFreq;
    entry.Z = iZ;
}

void TmFragProcessor::Process()
{
    TmFragData& data = FFragData;
    // Clearing here lets Process run again on the same collector without stacking results.
    data.FMWFreqSeqZList.Clear();
    data.IonNames.clear();
    data.RatioFreq123Seq123MarkedList.Clear();
    // lstSequence and CodeBase are filled here from strSequence, so they hold the chain only after
    // Process has started.
    Tokenize(data.strSequence, data.lstSequence, data.CodeBase);
    SetCorrections();

    // Progress runs from 0 to the token count, and both generators report their outer index r.
    Corvane::LmProgress::InitProgress(QStringLiteral("Fragmenting ..."), 0, static_cast<int>(data.lstSequence.size()));
    if (data.CleaveMode == 1)
        GenerateAll();
    else
        GeneratePrimary();
    Corvane::LmProgress::ShowProgress(-1);

    // A stop keeps the raw entries but skips the peak list and summary, which stay as they were.
    if (Corvane::LmStopFlag::IsSet())
        return;
    MergeSortSample(
        data.FMWFreqSeqZList, data.ChargeSign, data.RatioFreq123Seq123MarkedList, data.DeciWidth, data.Proton);
    if (Corvane::LmStopFlag::IsSet())
        return;
    SummarizeSample(data.FMWFreqSeqZList, data.RatioFreq123Seq123MarkedList, data.SumFreq,
        data.WeightedAverageFormulaWeight, data.XMin, data.XMax);
}

void TmFragProcessor::GeneratePrimary()
{
    TmFragData& data = FFragData;
    const QStringList& tokens = data.lstSequence;
    const int n = static_cast<int>(tokens.size());
    const bool threeLetter = data.CodeBase == 3;
    // mono is built even for average runs but is handed to the weigher only when data.Mono is set.
    const TmMonoMasses mono(data.DB());
    TmPieceWeigher weigher(tokens, data.CodeBase, data.DB(), data.Mono ? &mono : nullptr);
    const std::vector<int> before = residuesBefore(tokens, data.DB());
    // Each cut gives 3 N-terminal and up to 3 C-terminal entries, plus one whole-molecule entry.
    // Example: 5 tokens reserve 6 × 4 + 1 = 25.
    data.FMWFreqSeqZList.Reserve(6 * std::max(n - 1, 0) + 1);

    // r is the last token of the N-terminal piece, so each of the n − 1 bonds is cut once.
    for (int r = 0; r < n - 1; ++r) {
        Corvane::LmProgress::ProcessPendingEvents();
        if (Corvane::LmStopFlag::IsSet())
            break;
        Corvane::LmProgress::ShowProgress(r);

        QString nText = pieceText(tokens, 0, r, data.CodeBase);
        // Tokenize removed the three-letter H- and -OH, so they are put back only where the chain
        // end is a residue.
        if (threeLetter && weigher.IsAmino(0))
            nText.prepend(QStringLiteral("H-"));
        const double nMass = weigher.Mass(0, r);
        const bool cutAtResidue = weigher.IsAmino(r);
        // Ion numbers count residues only. Example: in tokens group, A, G, a cut after A gives b1
        // and y1.
        const QString nNumber = QString::number(before[r + 1]);
        for (int s = 0; s < 3; ++s) {
            double mass = nMass + FNCorrection[s];
            // When the piece ends in a group rather than a residue, FWaterCorrection is added on
            // top of the series correction.
            if (!cutAtResidue)
                mass += FWaterCorrection;
            AddEntry(nText + QString::fromUtf16(NTerminalSeries[s].Label), mass, 1.0L, 1, nLetters[s] + nNumber);
        }

        QString cText = pieceText(tokens, r + 1, n - 1, data.CodeBase);
        if (threeLetter && weigher.IsAmino(n - 1))
            cText.append(QStringLiteral("-OH"));
        const double cMass = weigher.Mass(r + 1, n - 1);
        const bool startsWithResidue = weigher.IsAmino(r + 1);
        for (int s = 0; s < 3; ++s) {
            const TmIonSeries& series = CTerminalSeries[s];
            // A C-terminal piece that starts at a group gets only y and x entries, no z.
            if (!startsWithResidue && s == 2)
                continue;
            const double mass
                = startsWithResidue ? cMass + FCCorrection[s] : cMass + FCCorrection[s] + FWaterCorrection;
            AddEntry(QString::fromUtf16(series.Label) + cText, mass, 1.0L, 1,
                cLetters[s] + QString::number(before[n] - before[r + 1]));
        }
    }
    // The whole molecule closes the list, also after a stop.
    AddEntry(data.strSequence.trimmed(), n > 0 ? weigher.Mass(0, n - 1) : 0.0, 6.0L, 0, QStringLiteral("M"));
}

void TmFragProcessor::GenerateAll()
{
    TmFragData& data = FFragData;
    const QStringList& tokens = data.lstSequence;
    const int n = static_cast<int>(tokens.size());
    const bool threeLetter = data.CodeBase == 3;
    const TmMonoMasses mono(data.DB());
    TmPieceWeigher weigher(tokens, data.CodeBase, data.DB(), data.Mono ? &mono : nullptr);
    const std::vector<int> before = residuesBefore(tokens, data.DB());
    // Up to 9 entries for each of the n(n+1)/2 pieces. Example: 200 tokens reserve 9 × 20100 =
    // 180900.
    data.FMWFreqSeqZList.Reserve(9 * n * (n + 1) / 2);

    bool stopped = false;
    // Every contiguous piece r … d is made, the whole chain included, so this protocol adds no
    // separate molecule entry.
    for (int r = 0; r < n && !stopped; ++r) {
        for (int d = r; d < n; ++d) {
            Corvane::LmProgress::ProcessPendingEvents();
            // A stop breaks the inner loop, and stopped then ends the outer one.
            if (Corvane::LmStopFlag::IsSet()) {
                stopped = true;
                break;
            }
            Corvane::LmProgress::ShowProgress(r);

            QString piece = pieceText(tokens, r, d, data.CodeBase);
            if (r == 0 && threeLetter && weigher.IsAmino(r))
                piece.prepend(QStringLiteral("H-"));
            if (d == n - 1 && threeLetter && weigher.IsAmino(d))
                piece.append(QStringLiteral("-OH"));
            const double pieceMass = weigher.Mass(r, d);
            // Each chain end a piece holds doubles its weight: the whole chain gets 4, a terminal
            // piece 2 and an inner piece 1.
            long double weight = 1.0L;
            if (r == 0)
                weight *= 2;
            if (d == n - 1)
                weight *= 2;
            // Z counts the cuts: 0 for the whole chain, 1 for a terminal piece and 2 for an inner
            // one, so an inner fragment's m/Z is half its mass.
            const bool cutBefore = r > 0;
            const bool cutAfter = d < n - 1;
            const bool startsWithResidue = weigher.IsAmino(r);
            const bool endsWithResidue = weigher.IsAmino(d);

            // A side that is not cut still runs its loop, so entries repeat: the whole chain gives
            // 9 identical M entries, and a terminal piece gives each of its ions 3 times.
            for (int c = 0; c < 3; ++c) {
                const TmIonSeries& cSeries = CTerminalSeries[c];
                // An inner or C-terminal piece that starts at a group gets no z series, as in
                // GeneratePrimary.
                if (cutBefore && !startsWithResidue && c == 2)
                    continue;
                for (int s = 0; s < 3; ++s) {
                    const TmIonSeries& nSeries = NTerminalSeries[s];
                    QString text = piece;
                    double mass = pieceMass;
                    std::int32_t z = 0;
                    if (cutBefore) {
                        text.prepend(QString::fromUtf16(cSeries.Label));
                        mass = startsWithResidue ? mass + FCCorrection[c] : mass + FCCorrection[c] + FWaterCorrection;
                        ++z;
                    }
                    if (cutAfter) {
                        text.append(QString::fromUtf16(nSeries.Label));
                        mass += FNCorrection[s];
                        if (!endsWithResidue)
                            mass += FWaterCorrection;
                        ++z;
                    }
                    QString ion;
                    if (cutBefore && cutAfter)
                        ion = QString(cLetters[c]) + nLetters[s] + QStringLiteral("(%1-%2)").arg(r + 1).arg(d + 1);
                    else if (cutBefore)
                        ion = cLetters[c] + QString::number(before[n] - before[r]);
                    else if (cutAfter)
                        ion = nLetters[s] + QString::number(before[d + 1]);
                    else
                        ion = QStringLiteral("M");
                    AddEntry(text, mass, weight, z, ion);
                }
            }
        }
    }
}

Corvane::TmStringGridCells TmFragProcessor::ResultGrid(const TmFragData& aData, bool bIons)
{
    // DeciWidth is clamped to 0 … 100 before it is used as FormatFixed's decimal count.
    const int decimals = std::clamp(aData.DeciWidth, 0, 100);
    std::vector<QStringList> rows;
    std::vector<QStringList> ions;
    QHash<QString, int> rowOfRatio;
    for (int e = 0; e < aData.FMWFreqSeqZList.Count(); ++e) {
        const TmMWFreqSeqZ& entry = aData.FMWFreqSeqZList[e];
        // Z-0 entries, the whole molecule, have no m/Z and are left out.
        if (entry.Z == 0)
            continue;
        // An ion name is read only when IonNames has one at this entry's index.
        const QString ion = bIons && e < aData.IonNames.size() ? aData.IonNames[e] : QString();
        // Rows merge on the formatted text, not the raw value. Example: with one decimal, 501.23
        // and 501.24 both give 501.2 and share a row.
        const QString ratio = Corvane::LmStringHelper::FormatFixed(entry.MW / entry.Z, decimals, 7);
        const auto it = rowOfRatio.constFind(ratio);
        if (it == rowOfRatio.cend()) {
            rowOfRatio.insert(ratio, static_cast<int>(rows.size()));
            rows.push_back({ ratio, entry.Seq });
            ions.push_back({ ion });
            continue;
        }
        // Each row collects each distinct ion name once; the first name was stored when the row
        // was made.
        if (bIons && !ions[*it].contains(ion))
            ions[*it].append(ion);
        QString& fragments = rows[*it][1];
        // Texts are joined with "; ", and a text the cell already contains is not added again.
        if (!fragments.contains(entry.Seq))
            fragments += QStringLiteral("; ") + entry.Seq;
    }
    // Data rows start at 1 under the header and are sorted with the sorter that matches the column
    // count, 2 without ions and 3 with them.
    if (!bIons) {
        Corvane::TmStringGridCells cells(2, static_cast<int>(rows.size()) + 1);
        cells.SetRows(0, { QStringLiteral("m/Z"), QStringLiteral("Fragment") });
        for (std::size_t i = 0; i < rows.size(); ++i)
            cells.SetRows(static_cast<int>(i) + 1, rows[i]);
        Sorter::HeapSort_NumStr1(static_cast<int>(rows.size()), cells);
        return cells;
    }
    Corvane::TmStringGridCells cells(3, static_cast<int>(rows.size()) + 1);
    cells.SetRows(0, { QStringLiteral("m/Z"), QStringLiteral("Fragment"), QStringLiteral("Ion") });
    for (std::size_t i = 0; i < rows.size(); ++i)
        cells.SetRows(static_cast<int>(i) + 1, rows[i] + QStringList { ions[i].join(QStringLiteral("; ")) });
    Sorter::HeapSort_NumStr2(static_cast<int>(rows.size()), cells);
    return cells;
}

QString TmFragProcessor::SummaryText(const TmFragData& aData)
{
    // The count passed is every entry of the list, Z-0 entries included.
    return ActualOccurrencesText(
        aData.FMWFreqSeqZList.Count(), aData.SumFreq, aData.WeightedAverageFormulaWeight, aData.DeciWidth);
}

TmSpectrumResult TmFragProcessor::SpectrumResult(const TmFragData& aData)
{
    // Built from the run's peak list, its x range and the summary text.
    return MakeSpectrumResult(
        TnFuncIndex::FNC_Frag, aData.RatioFreq123Seq123MarkedList, aData.XMin, aData.XMax, SummaryText(aData));
}

} // namespace Quillon::Logic
