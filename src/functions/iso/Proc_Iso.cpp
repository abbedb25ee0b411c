/*
 * Predicts an isotopic profile from element rows and isotope-labelled rows.
 * TmIsoData::CollectInput resets the data and reads the method, sample count, threshold and MS
 * mode. CollectVariables turns each row into isotope variables and a list of alternatives, and
 * BuildRows checks the counts, keeping site rows for the exact paths or building one sampling row
 * per atom. TmIsoProcessor::Process then composes the kept compositions by exact scan, full
 * multiplication or Monte Carlo, merges them by mass and summarizes. The two objects share
 * TmIsoData's fields, so CollectInput must succeed before Process; every stage returns early once
 * the stop flag is set.
 */
#include "Proc_Iso.h"

#include "Definition.h"
#include "Progress.h"
#include "StringHelper.h"
#include "data/AEDB.h"
#include "engine/ExactIsotopeScan.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Quillon::Logic {

namespace {

// Joins the problem lines of an isotope-formula check in error messages.
const QString crlf = QStringLiteral("\r\n");

// Limits that keep a run within memory and time; beyond them the user is told to sample instead.
constexpr std::int32_t MaxCount = 999999; // a count code field holds six digits
constexpr double MaxExactCompositions = 10000000.0; // compositions an exact scan may keep
constexpr std::int64_t MaxSampledAtoms = 20000; // Monte Carlo draws every atom on its own row

QString rowField(int iRow)
{
    // Prefix of field names in error messages, such as "Row 3".
    return QStringLiteral("Row ") + QString::number(iRow);
}

// C(k + r − 1, k − 1), the compositions of r sites over k alternatives, as a double that saturates.
double compositionsOfRow(int k, std::int64_t r)
{
    // Multiplies (r + i) / i for i = 1 to k − 1. For k = 3 and r = 2 this gives 3, then 6, which
    // is C(4, 2).
    double c = 1.0;
    for (int i = 1; i < k; ++i) {
        c = c * static_cast<double>(r + i) / i;
        // Stops at once above 1e300; the caller only compares the product with a limit.
        if (c > 1e300)
            return c;
    }
    return c;
}

// Each variable's abundance as a fraction, in list order.
std::vector<long double> fractionsOf(const TmUniqueRNDVarInfo& aInfo)
{
    std::vector<long double> fractions;
    fractions.reserve(static_cast<std::size_t>(aInfo.RNDVarParaList.Count()));
    for (const TmRNDVarPara& var : aInfo.RNDVarParaList)
        fractions.push_back(static_cast<long double>(var.RNDVarPercent) / 100.0L);
    return fractions;
}

} // namespace

// On failure aInput is left as it was. On success its element rows are replaced, with each count
// written as text.
bool TmIsoInput::FromSequence(
    const QString& ASeq, TmIsoInput& aInput, std::int32_t& amideBridges, std::int32_t& disulfideBridges)
{
    Corvane::TmEntityList<TmElementInfo> elements;
    if (!SeqTransFacade::SeqToElementList(ASeq, elements, amideBridges, disulfideBridges))
        return false;
    aInput.Elements.clear();
    for (const TmElementInfo& element : elements)
        aInput.Elements.append({ element.Name, QString::number(element.Count) });
    return true;
}

namespace {

struct TmCheckedIsotopes
{
    // Entries are read only when Problems is empty.
    QStringList Problems;
    std::vector<TmIsotopeEntry> Entries;
};

// An isotope list checked and read. The element table's lists are read at every run, and reading their numbers
// costs more than the scan of a small formula, so each distinct text is checked and read once. The answer
// holds until the next call.
const TmCheckedIsotopes& CheckedIsotopeList(const QString& sIsotopes)
{
    // One memo per thread, keyed by the exact text.
    thread_local QHash<QString, TmCheckedIsotopes> memo;
    if (const auto found = memo.constFind(sIsotopes); found != memo.constEnd())
        return *found;
    // Past 4096 texts every entry is dropped before the insert, which bounds memory but
    // invalidates any reference handed out earlier.
    if (memo.size() > 4096)
        memo.clear();
    TmCheckedIsotopes checked;
    checked.Problems = SeqUtility::CheckIsotopeFormula(sIsotopes);
    if (checked.Problems.isEmpty())
        checked.Entries = ParseIsotopeList(sIsotopes);
    return *memo.insert(sIsotopes, std::move(checked));
}

} // namespace

QString LabelledIsotopeName(const QString& sName)
{
    // Adds "*" before the closing bracket, so "[13C]" becomes "[13C*]". Names that already hold
    // "*", or that do not end in "]", are returned unchanged.
    if (sName.contains(u'*') || !sName.endsWith(u']'))
        return sName;
    return sName.left(sName.size() - 1) + QStringLiteral("*]");
}

TmIsoData::TmIsoData(const Database::TmAEDB& aDB)
    : FDB(aDB)
    , FIsotopeCol(aDB.tblElement.FindField(QStringLiteral("Isotope")))
{
}

void TmIsoData::Reset()
{
    TmDataCollectorBase::Reset();
    FRowBinFreqListCollection.Clear();
    FUniqueRNDVarInfo.RNDVarParaList.Clear();
    // A chemist runs the profile again and again: the compositions' items and texts serve the next run.
    FMWFreqSeqZList.ClearKeepingStorage(65536);
    RatioFreq123Seq123MarkedList.Clear();
    FBinFreqList.Clear();
    FRowAlternatives.clear();
    SiteRows.clear();
}

bool TmIsoData::CollectInput(const TmIsoInput& aInput, bool bShowErrors)
{
    Reset();
    // 1 for Monte Carlo, 0 for the exact paths; later steps branch on this value.
    ProcessingMethod = aInput.Method == TmRandomProcType::rndMonteCarlo ? 1 : 0;
    if (ProcessingMethod == 1)
        NumMonteCarlo = TryParseInteger(QStringLiteral("Methods"), QStringLiteral("Sample Count"),
            aInput.SampleCount.trimmed(), { TnSign::sgnPositive });
    PercentThresh
        = TryParseDouble(QStringLiteral("Threshold"), QStringLiteral("Freqency%"), aInput.Threshold.trimmed());
    const TmMSMode mode = CollectMSMode(*this, aInput.Resolution, aInput.Negative, aInput.ExactProton);
    ChargeSign = mode.ChargeSign;
    Proton = mode.Proton;
    Resolution = mode.Resolution;
    DeciWidth = mode.DeciWidth;

    // With no variable at all, there is no profile to compute.
    CollectVariables(aInput);
    if (FUniqueRNDVarInfo.RNDVarParaList.Count() == 0)
        ValidationErrorList.AddValidationError(
            QStringLiteral("General"), QStringLiteral("All variant entries are empty."));
    // Stops before rows are built when the options or variables already hold errors.
    if (!Validate(bShowErrors))
        return false;
    BuildRows(aInput);
    if (ProcessingMethod == 0 && ValidationErrorList.IsEmpty()) {
        // Without a threshold every composition is kept: refuse what cannot fit in memory.
        double product = 1.0;
        for (const TmSiteRow& row : SiteRows)
            product *= compositionsOfRow(static_cast<int>(row.Alternatives.size()), row.Count);
        // With a threshold t, at most 100 / t compositions can each reach t percent, so the bound
        // is the smaller of the two. For t = 0.001 it is 100000.
        const double bound = PercentThresh > 0 ? std::min(product, 100.0 / PercentThresh) : product;
        if (bound > MaxExactCompositions)
            ValidationErrorList.AddValidationError(QStringLiteral("Threshold"),
                QStringLiteral(
                    "Freqency%: the combinatorial scan would keep up to %1 compositions; raise the threshold "
                    "or use Monte Carlo Sampling.")
                    .arg(Corvane::LmStringHelper::FloatToStrGeneral(std::round(bound))));
    }
    // Checks again, for count errors from BuildRows and for the size bound above.
    return Validate(bShowErrors) && !Corvane::LmStopFlag::IsSet();
}

void TmIsoData::CollectVariables(const TmIsoInput& aInput)
{
    const auto add = [this](const TmIsotopeEntry& entry, const QString& name) {
        FUniqueRNDVarInfo.RNDVarParaList.Emplace(name, entry.MW, std::int8_t { 0 }, entry.Percent);
    };
    // One list of alternatives per input row: element rows first, then labelled rows from index
    // Elements.size().
    FRowAlternatives.assign(static_cast<std::size_t>(aInput.Elements.size() + aInput.Isotopes.size()), {});

    const QString elements = QStringLiteral("Elements");
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        const QString symbol = aInput.Elements[i].Symbol.trimmed();
        if (symbol.isEmpty())
            continue;
        const QString prefix = rowField(i + 1) + QStringLiteral(" Symbol ") + symbol;
        // A negative row means the symbol is not in the element table.
        const int row = FDB.tblElement.FindKey(symbol);
        if (row < 0) {
            ValidationErrorList.AddValidationError(elements, prefix + QStringLiteral(" is not in Element database."));
            continue;
        }
        const QString isotopes = FIsotopeCol < 0 ? QString() : FDB.tblElement.Text(row, FIsotopeCol);
        const auto& [problems, entries] = CheckedIsotopeList(isotopes);
        if (!problems.isEmpty()) {
            ValidationErrorList.AddValidationError(elements,
                prefix + QStringLiteral(" isotope formula in Element database is not valid -- ") + problems.join(crlf));
            continue;
        }
        // An element without isotopes would silently empty the whole profile.
        if (entries.empty()) {
            ValidationErrorList.AddValidationError(
                elements, prefix + QStringLiteral(" has no isotope in Element database."));
            continue;
        }
        for (const TmIsotopeEntry& entry : entries) {
            add(entry, entry.Name);
            FRowAlternatives[static_cast<std::size_t>(i)].append(entry.Name);
        }
    }

    const QString labelled = QStringLiteral("Isotope Labeled");
    for (int i = 0; i < aInput.Isotopes.size(); ++i) {
        const TmIsoLabelRow& row = aInput.Isotopes[i];
        const QString symbol = row.Symbol.trimmed();
        if (symbol.isEmpty())
            continue;
        const QString prefix = rowField(i + 1) + QStringLiteral(" Symbol ") + symbol;
        const QString definition = row.Definition.trimmed();
        const auto& [problems, entries] = CheckedIsotopeList(definition);
        if (!problems.isEmpty()) {
            ValidationErrorList.AddValidationError(
                labelled, prefix + QStringLiteral(" Definition is not valid -- ") + problems.join(crlf));
            continue;
        }
        if (entries.empty()) {
            ValidationErrorList.AddValidationError(labelled, prefix + QStringLiteral(" Definition holds no isotope."));
            continue;
        }
        for (const TmIsotopeEntry& entry : entries) {
            // Labelled names carry "*", so they stay distinct from the natural isotopes'
            // variables.
            const QString name = LabelledIsotopeName(entry.Name);
            add(entry, name);
            FRowAlternatives[static_cast<std::size_t>(aInput.Elements.size() + i)].append(name);
        }
    }
    // Sorted once, after every variable has been added.
    FUniqueRNDVarInfo.SortByVarName();
}

bool TmIsoData::AddRow(const QString& sSection, int iRow, std::int32_t iCount, const QStringList& aAlternatives)
{
    const QString field = rowField(iRow) + QStringLiteral(" Count");
    // A count above MaxCount is refused for both methods.
    if (iCount > MaxCount) {
        ValidationErrorList.AddValidationError(sSection,
            field + QStringLiteral(": ") + QString::number(iCount) + QStringLiteral(" is too large; at most ")
                + QString::number(MaxCount) + QStringLiteral(" atoms a row."));
        return false;
    }
    if (ProcessingMethod == 0) {
        // The exact paths keep only the count and alternatives; BuildAllRows or ScanExact expands
        // them later.
        SiteRows.push_back({ iCount, aAlternatives });
        return true;
    }

    // Sampling draws each isotope as often as its abundance in whole percent says.
    QStringList weighted;
    for (const QString& name : aAlternatives) {
        const auto& items = FUniqueRNDVarInfo.RNDVarParaList;
        const auto it
            = std::find_if(items.begin(), items.end(), [&name](const TmRNDVarPara& v) { return v.Name == name; });
        // Each isotope is repeated its abundance rounded to a whole number of times; 98.9 % gives
        // 99 copies, 1.1 % gives 1, and 0.4 % gives none.
        const auto times = it == items.end() ? 0 : static_cast<qsizetype>(std::nearbyint(it->RNDVarPercent));
        for (qsizetype t = 0; t < times; ++t)
            weighted.append(name);
    }
    if (weighted.isEmpty()) {
        ValidationErrorList.AddValidationError(sSection,
            rowField(iRow)
                + QStringLiteral(": no isotope reaches 0.5 %, so Monte Carlo Sampling has nothing to draw."));
        return false;
    }
    // The atoms of all rows together, each its own sampling row, are capped at MaxSampledAtoms.
    if (FRowBinFreqListCollection.Count() + static_cast<std::int64_t>(iCount) > MaxSampledAtoms) {
        ValidationErrorList.AddValidationError(sSection,
            field + QStringLiteral(": more than ") + QString::number(MaxSampledAtoms)
                + QStringLiteral(" atoms in all are too many for Monte Carlo Sampling."));
        return false;
    }
    // One atom's row is built once, then copied into a separate list for each of the iCount atoms.
    const Corvane::TmEntityList<TmBinFreq> site
        = SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, 1, FUniqueRNDVarInfo.GetRNDVarList(), weighted);
    for (std::int32_t n = 0; n < iCount; ++n) {
        auto copy = std::make_unique<Corvane::TmEntityList<TmBinFreq>>();
        copy->Reserve(site.Count());
        for (const TmBinFreq& bin : site)
            copy->Emplace(bin.BinCode(), bin.Freq);
        FRowBinFreqListCollection.Add(std::move(copy));
    }
    return true;
}

void TmIsoData::BuildAllRows()
{
    // One Pascal-triangle row per site row, with the row's count. On the stop flag it returns with
    // only the rows built so far.
    FRowBinFreqListCollection.Clear();
    QStringList& vars = FUniqueRNDVarInfo.GetRNDVarList();
    for (const TmSiteRow& row : SiteRows) {
        if (Corvane::LmStopFlag::IsSet())
            return;
        FRowBinFreqListCollection.Add(std::make_unique<Corvane::TmEntityList<TmBinFreq>>(
            SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, row.Count, vars, row.Alternatives)));
    }
}

void TmIsoData::BuildRows(const TmIsoInput& aInput)
{
    const auto build
        = [this](const QString& section, int iRow, const QString& sCount, const QStringList& alternatives, bool known) {
              if (Corvane::LmStopFlag::IsSet())
                  return;
              bool valid = false;
              const std::int32_t count = TryParseInteger(
                  section, rowField(iRow) + QStringLiteral(" Count"), sCount.trimmed(), valid, { TnSign::sgnPositive });
              // A row whose symbol failed in CollectVariables has no alternatives; its count is
              // still checked but no row is added.
              if (valid && count > 0 && known)
                  AddRow(section, iRow, count, alternatives);
          };
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        if (aInput.Elements[i].Symbol.trimmed().isEmpty())
            continue;
        const QStringList& alternatives = FRowAlternatives[static_cast<std::size_t>(i)];
        build(QStringLiteral("Elements"), i + 1, aInput.Elements[i].Count, alternatives, !alternatives.isEmpty());
    }
    for (int i = 0; i < aInput.Isotopes.size(); ++i) {
        if (aInput.Isotopes[i].Symbol.trimmed().isEmpty())
            continue;
        const QStringList& alternatives = FRowAlternatives[static_cast<std::size_t>(aInput.Elements.size() + i)];
        build(
            QStringLiteral("Isotope Labeled"), i + 1, aInput.Isotopes[i].Count, alternatives, !alternatives.isEmpty());
    }
}

TmIsoProcessor::TmIsoProcessor(TmIsoData& aIsoData)
    : FIsoData(aIsoData)
{
}

void TmIsoProcessor::Process(bool bPrune)
{
    // Merging is skipped when nothing was kept, but Summarize still runs on the empty list.
    Compose(bPrune);
    if (Corvane::LmStopFlag::IsSet())
        return;
    if (FIsoData.FMWFreqSeqZList.Count() > 0)
        MergeSortSample(FIsoData.FMWFreqSeqZList, FIsoData.ChargeSign, FIsoData.RatioFreq123Seq123MarkedList,
            FIsoData.DeciWidth, FIsoData.Proton);
    if (!Corvane::LmStopFlag::IsSet())
        Summarize();
}

void TmIsoProcessor::Compose(bool bPrune)
{
    // Exact with pruning scans; exact without pruning multiplies every row out; Monte Carlo
    // samples.
    if (FIsoData.ProcessingMethod == 0 && bPrune)
        ScanExact();
    else if (FIsoData.ProcessingMethod == 0)
        MultiplyAll();
    else
        SampleMonteCarlo();
}

void TmIsoProcessor::ScanExact()
{
    TmIsoData& data = FIsoData;
    const QStringList& vars = data.FUniqueRNDVarInfo.GetRNDVarList();
    std::vector<TmIsotopeScanRow> rows;
    rows.reserve(data.SiteRows.size());
    for (const TmIsoData::TmSiteRow& siteRow : data.SiteRows) {
        TmIsotopeScanRow& row = rows.emplace_back();
        row.Count = siteRow.Count;
        // Each alternative stands for the first variable of its name, as the mass engine maps it.
        for (const QString& name : siteRow.Alternatives)
            row.Variables.push_back(static_cast<int>(vars.indexOf(name)));
    }
    TmExactIsotopeScan(data.FUniqueRNDVarInfo, fractionsOf(data.FUniqueRNDVarInfo), data.PercentThresh)
        .Scan(rows, data.FMWFreqSeqZList);
}

void TmIsoProcessor::MultiplyAll()
{
    TmIsoData& data = FIsoData;
    data.BuildAllRows();
    if (Corvane::LmStopFlag::IsSet())
        return;
    data.FBinFreqList = SeqTransFacade::MultiplyRNDRow(
        data.BinCodeWidth, data.FRowBinFreqListCollection, data.FUniqueRNDVarInfo.GetRNDVarList());
    if (Corvane::LmStopFlag::IsSet())
        return;
    // The same test as the exact scan's, so the two agree to the bit.
    TmIsotopeCompositionTest test(data.FUniqueRNDVarInfo, fractionsOf(data.FUniqueRNDVarInfo), data.PercentThresh);
    // One count per variable, filled from each bin code's fields.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(test.VarCount()));
    for (const TmBinFreq& bin : data.FBinFreqList) {
        bin.BinCode().ReadFields(data.BinCodeWidth, static_cast<int>(counts.size()), counts.data());
        TmMWFreqSeqZ composition;
        // Only compositions that pass the threshold test are kept.
        if (test.Test(counts.data(), nullptr, bin.Freq, composition))
            data.FMWFreqSeqZList.Emplace(std::move(composition));
    }
}

void TmIsoProcessor::SampleMonteCarlo()
{
    TmIsoData& data = FIsoData;
    data.FBinFreqList = SeqTransFacade::CreateMonteCarloSampleList(
        data.BinCodeWidth, data.FRowBinFreqListCollection, data.NumMonteCarlo, data.FUniqueRNDVarInfo.GetRNDVarList());
    if (Corvane::LmStopFlag::IsSet())
        return;
    double sum = 0.0;
    for (TmBinFreq& bin : data.FBinFreqList) {
        // Draw counts become fractions; 250 of 1000 draws gives 0.25, that is 25 %.
        bin.Freq = bin.Freq / data.NumMonteCarlo;
        const auto percent = static_cast<double>(bin.Freq * 100.0L);
        const double mass = data.FUniqueRNDVarInfo.FullBinSerialToMW(bin.BinCode(), data.BinCodeWidth);
        // Written as a negation so that NaN values are dropped too. Masses below 0.0001 are
        // dropped as well.
        if (!(percent >= data.PercentThresh && mass >= 0.0001))
            continue;
        auto& kept = data.FMWFreqSeqZList.Instantiate_n_AppendEntityItem();
        kept.MW = mass;
        kept.Freq = percent;
        kept.Seq = data.FUniqueRNDVarInfo.FullBinSerialToNameSerial(bin.BinCode(), data.BinCodeWidth);
        sum += percent;
    }
    // Rescaled only when the kept percents exceed 100; a sum of 102 multiplies each by 100 / 102.
    if (sum > 100.0)
        for (TmMWFreqSeqZ& kept : data.FMWFreqSeqZList)
            kept.Freq = static_cast<double>(kept.Freq) * 100.0 / sum;
}

void TmIsoProcessor::Summarize()
{
    TmIsoData& data = FIsoData;
    long double sumOfPercents = 0.0L;
    // The sum of percents is computed but not used here.
    SummarizeSample(data.FMWFreqSeqZList, data.RatioFreq123Seq123MarkedList, sumOfPercents,
        data.WeightedAverageFormulaWeight, data.XMin, data.XMax);
}

QString TmIsoProcessor::NothingKeptText(int iMethod)
{
    // Method 1 is Monte Carlo; any other value gets the exact scan's text.
    return iMethod == 1 ? QStringLiteral("No random samples collected fit pre-set freqency threshold.")
                        : QStringLiteral("No composition reaches the frequency threshold.");
}

QString TmIsoProcessor::SummaryText() const
{
    // The kept count and the weighted average formula weight, shown with DeciWidth decimals.
    return QStringLiteral("    ") + QString::number(FIsoData.FMWFreqSeqZList.Count()) + QStringLiteral(" occurrences")
        + QStringLiteral(" with weighted average formula weight ")
        + Corvane::LmStringHelper::FormatFixed(FIsoData.WeightedAverageFormulaWeight, FIsoData.DeciWidth);
}

TmSpectrumResult TmIsoProcessor::SpectrumResult() const
{
    return MakeSpectrumResult(
        TnFuncIndex::FNC_Iso, FIsoData.RatioFreq123Seq123MarkedList, FIsoData.XMin, FIsoData.XMax, SummaryText());
}

} // namespace Quillon::Logic
