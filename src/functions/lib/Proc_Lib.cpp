/*
 * Validates the combinatorial library's inputs and computes its mass distribution.
 * TmLibData::CollectInput resets the collector and reads the method, MS mode and cyclic bridge
 * counts. It looks up each random variant in the amino acid and fragment tables. Only if all of
 * that passes does it collect the fixed residues and build engine rows, after size checks: one row
 * per random row (exact) or one per site (Monte Carlo). TmLibProcessor::Process then multiplies or
 * samples those rows into bins. ConvertBins turns each bin's variant counts into a mass, and the
 * merged peaks and summary are stored back in the same TmLibData.
 */
#include "Proc_Lib.h"

#include "Progress.h"
#include "base/Constants.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace Quillon::Logic {

namespace {

const QString sectionRandom = QStringLiteral("Random Sites");
const QString sectionResidues = QStringLiteral("Residues");
const QChar quote = u'"';

QString rowText(int iRow)
{
    return QStringLiteral("Row ") + QString::number(iRow);
}

/** The compositions r sites of k alternatives have, C(k + r − 1, r); stops counting past limit. */
long double compositionCount(long double k, long double r, long double limit)
{
    // The product over i = 1…k−1 of (r + i)/i equals C(r + k − 1, k − 1) = C(k + r − 1, r); for k
    // = 3, r = 2 it gives 3, then 6. A k of 0 or 1 returns 1. The loop quits once the count passes
    // limit, so results are exact only up to limit, and anything above it just means too many.
    long double count = 1.0L;
    for (long double i = 1; i < k && count <= limit; ++i)
        count = count * (r + i) / i;
    return count;
}

/** One random row that passed its checks, ready to become rows of the engine. */
struct TmSiteRow
{
    // Row is 1-based, as messages number rows. Times is the parsed repeat (exact) or site count
    // (Monte Carlo). Variants holds the row's trimmed non-empty cells.
    int Row = 0;
    std::int32_t Times = 0;
    QStringList Variants;
};

} // namespace

TmLibData::TmLibData(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    // The qualified call makes it explicit that this class's Reset runs here; inside a constructor
    // a virtual call would not reach a derived override anyway.
    TmLibData::Reset();
}

void TmLibData::Reset()
{
    TmDataCollectorBase::Reset();
    AmideBridgeCount = 0;
    DisulfideBridgeCount = 0;
    FRowBinFreqListCollection.Clear();
    FUniqueRNDVarInfo.RNDVarParaList.Clear();
    FMWFreqSeqZList.Clear();
    FixedResidueInfoList.Clear();
    RatioFreq123Seq123MarkedList.Clear();
    FBinFreqList.Clear();
}

TmLibData::TmNameLookup TmLibData::LookUp(const QString& sName) const
{
    TmNameLookup found;
    // A name is looked up in both tables; the callers reject a name found in both or in neither,
    // so a hit in both still returns the residue's values here. Only a residue sets ID to 1, which
    // ConvertBins counts toward peptide bonds. A group's mass comes from its Add_On field instead
    // of MW.
    const int aminoRow = FDB.tblAmino.FindKey(sName);
    const int groupRow = FDB.tblFrag.FindKey(sName);
    found.Residue = aminoRow >= 0;
    found.Group = groupRow >= 0;
    if (found.Residue) {
        found.MW = FDB.tblAmino.AsFloat(aminoRow, FDB.tblAmino.FindField(QStringLiteral("MW")));
        found.ID = 1;
    } else if (found.Group) {
        found.MW = FDB.tblFrag.AsFloat(groupRow, FDB.tblFrag.FindField(QStringLiteral("Add_On")));
    }
    return found;
}

bool TmLibData::CollectInput(const TmLibInput& aInput, bool bShowErrors)
{
    Reset();
    // Only Monte Carlo reads the sample count, so a bad entry there raises no error for the
    // combinatorial method.
    ProcessingMethod = aInput.Method == TmRandomProcType::rndMonteCarlo ? 1 : 0;
    if (ProcessingMethod == 1) {
        bool valid = false;
        NumMonteCarlo = TryParseInteger(QStringLiteral("Methods"), QStringLiteral("Sample Count"),
            aInput.SampleCount.trimmed(), valid, { TnSign::sgnPositive });
        // The cap is tested only on a value that parsed, so one bad entry gives one error, not
        // two.
        if (valid && NumMonteCarlo > MaxSampleCount)
            ValidationErrorList.AddValidationError(
                QStringLiteral("Methods"), QStringLiteral("Sample Count: Is Above %1").arg(MaxSampleCount));
    }
    const TmMSMode mode = CollectMSMode(*this, aInput.Resolution, aInput.Negative, aInput.ExactProton);
    ChargeSign = mode.ChargeSign;
    Proton = mode.Proton;
    Resolution = mode.Resolution;
    DeciWidth = mode.DeciWidth;

    const QString sectionCyclic = QStringLiteral("Cyclic");
    // A bridge count is parsed only when its box is ticked; otherwise it keeps the 0 from Reset,
    // which ConvertBins reads as no bridge.
    if (aInput.Amide)
        AmideBridgeCount = TryParseInteger(
            sectionCyclic, QStringLiteral("Amide Bridge Count"), aInput.AmideCount.trimmed(), { TnSign::sgnPositive });
    if (aInput.Disulfide)
        DisulfideBridgeCount = TryParseInteger(sectionCyclic, QStringLiteral("Disulfide Bridge Count"),
            aInput.DisulfideCount.trimmed(), { TnSign::sgnPositive });
    // Six digits at most, as the composition search takes: a count near the 32-bit limit made nonsense masses.
    for (const auto& [count, field] : { std::pair { AmideBridgeCount, QStringLiteral("Amide Bridge Count") },
             std::pair { DisulfideBridgeCount, QStringLiteral("Disulfide Bridge Count") } })
        if (count > MaxSites)
            ValidationErrorList.AddValidationError(
                sectionCyclic, field + QStringLiteral(": Is Above %1").arg(MaxSites));

    // Variants of every row are gathered and sorted before any row is built, because rows are
    // coded against that list. The "no variants" error is added only when nothing else failed.
    CollectVariants(aInput);
    if (ValidationErrorList.IsEmpty() && FUniqueRNDVarInfo.RNDVarParaList.Count() == 0)
        ValidationErrorList.AddValidationError(sectionRandom, QStringLiteral("No Random Variants are entered."));
    // The first Validate stops here on a bad variant or setting, so fixed residues and rows are
    // never built from a bad variant list; the second reports what collecting them found.
    if (!Validate(bShowErrors))
        return false;
    CollectFixed(aInput);
    CollectRows(aInput);
    return Validate(bShowErrors);
}

void TmLibData::CollectVariants(const TmLibInput& aInput)
{
    for (int i = 0; i < aInput.Random.size(); ++i) {
        const TmLibRandomRow& row = aInput.Random[i];
        // A row whose Times cell is empty is skipped whole, even if it holds variants; CollectRows
        // skips the same rows, so both agree on which rows count.
        if (row.Times.trimmed().isEmpty())
            continue;
        for (const QString& cell : row.Variants) {
            const QString name = cell.trimmed();
            if (name.isEmpty())
                continue;
            const TmNameLookup found = LookUp(name);
            // Every non-empty cell is emplaced before it is checked, found or not. A name that
            // fails adds an error, so the first Validate ends the run before that name's mass is
            // used.
            FUniqueRNDVarInfo.RNDVarParaList.Emplace(name, found.MW, found.ID);
            if (found.Residue && found.Group)
                ValidationErrorList.AddValidationError(sectionRandom,
                    rowText(i + 1) + u' ' + name + QStringLiteral(" is in both Amino Acid and Fragment databases."));
            else if (!found.Residue && !found.Group)
                ValidationErrorList.AddValidationError(sectionRandom,
                    rowText(i + 1) + u' ' + name + QStringLiteral(" is not in Amino Acid or Fragment database."));
        }
    }
    // Sorting fixes the variant order: ConvertBins pairs field v of each bin code with
    // variants[v], and rows are built against GetRNDVarList of this sorted list.
    FUniqueRNDVarInfo.SortByVarName();
}

void TmLibData::CollectFixed(const TmLibInput& aInput)
{
    for (int i = 0; i < aInput.Fixed.size(); ++i) {
        const QString name = aInput.Fixed[i].Name.trimmed();
        if (name.isEmpty())
            continue;
        const TmNameLookup found = LookUp(name);
        if (found.Residue && found.Group)
            ValidationErrorList.AddValidationError(sectionResidues,
                rowText(i + 1) + QStringLiteral(": ") + quote + name + quote
                    + QStringLiteral(" is in both Amino Acid and Fragment databases."));
        else if (!found.Residue && !found.Group)
            ValidationErrorList.AddValidationError(sectionResidues,
                rowText(i + 1) + QStringLiteral(": ") + quote + name + quote
                    + QStringLiteral(" is not in Amino Acid or Fragment database."));
        // An entry with an error is still appended; the Validate after CollectRows ends the run
        // before it is used.
        TmResidueInfo& info = FixedResidueInfoList.Instantiate_n_AppendEntityItem();
        info.Name = name;
        info.MW = found.MW;
        info.ID = static_cast<std::uint8_t>(found.ID);
        // This count is parsed without the positive-sign rule that the random counts and bridge
        // counts use.
        info.Count = TryParseInteger(
            sectionResidues, rowText(i + 1) + QStringLiteral(" Count"), aInput.Fixed[i].Count.trimmed());
    }
}

void TmLibData::CollectRows(const TmLibInput& aInput)
{
    // The method decides whether messages say "Count" or "Repeat" and whether engine rows are
    // built per row or per site.
    const bool monteCarlo = ProcessingMethod == 1;
    std::vector<TmSiteRow> rows;
    for (int i = 0; i < aInput.Random.size(); ++i) {
        const TmLibRandomRow& input = aInput.Random[i];
        const QString times = input.Times.trimmed();
        if (times.isEmpty())
            continue;
        TmSiteRow row;
        row.Row = i + 1;
        for (const QString& cell : input.Variants)
            if (!cell.trimmed().isEmpty())
                row.Variants.append(cell.trimmed());
        // A repeat of 0 would leave the sampler a row to draw nothing from; both methods need a site.
        bool valid = false;
        // Only a row with variants and a valid positive count joins rows; a row that fails either
        // check still files its error.
        row.Times = TryParseInteger(sectionRandom,
            rowText(row.Row) + (monteCarlo ? QStringLiteral(" Count") : QStringLiteral(" Repeat")), times, valid,
            { TnSign::sgnPositive });
        if (row.Variants.isEmpty())
            ValidationErrorList.AddValidationError(
                sectionRandom, rowText(row.Row) + QStringLiteral(" has no random variant."));
        else if (valid)
            rows.push_back(row);
    }
    // The size checks run only when every row parsed, so no sum includes a rejected row.
    if (!ValidationErrorList.IsEmpty())
        return;

    // Sizes are checked before anything is built: a count code field holds six digits, and the rows and
    // the distribution must fit in memory.
    std::int64_t sites = 0;
    // sites is 64-bit so adding many large counts cannot wrap before the MaxSites check; rows of 3
    // and 4 sites give 7.
    for (const TmSiteRow& row : rows)
        sites += row.Times;
    if (sites > MaxSites) {
        ValidationErrorList.AddValidationError(sectionRandom,
            QStringLiteral("The random sites add up to %1; at most %2 are allowed.").arg(sites).arg(MaxSites));
        return;
    }
    const auto limit = static_cast<long double>(MaxCompositions);
    if (monteCarlo) {
        // Monte Carlo builds one engine row per site, each holding all of its row's variants, so
        // the cost is the sum of Times × variants: 3 sites of 4 variants plus 2 of 5 make 22
        // cells.
        long double cells = 0;
        for (const TmSiteRow& row : rows)
            cells += static_cast<long double>(row.Times) * static_cast<long double>(row.Variants.size());
        if (cells > limit)
            ValidationErrorList.AddValidationError(sectionRandom,
                QStringLiteral("The random sites hold %1 variant cells; Monte Carlo Sampling takes at most %2.")
                    .arg(static_cast<double>(cells), 0, 'f', 0)
                    .arg(MaxCompositions));
    } else {
        long double product = 1;
        QSet<QString> distinct;
        for (const TmSiteRow& row : rows) {
            // The compositions of one row's Times sites over its variants: 4 variants and 3 sites
            // give C(6, 3) = 20.
            const long double count = compositionCount(static_cast<long double>(row.Variants.size()), row.Times, limit);
            if (count > limit)
                ValidationErrorList.AddValidationError(sectionRandom,
                    rowText(row.Row)
                        + QStringLiteral(" has more than %1 compositions; use Monte Carlo Sampling.")
                              .arg(MaxCompositions));
            // The running product is clamped at twice the limit, so it stays above the limit once
            // it has passed it but cannot grow without bound.
            product = std::min(product * count, limit * 2);
            for (const QString& variant : row.Variants)
                distinct.insert(variant);
        }
        // The library can hold no more compositions than the product of its rows, nor more than
        // all sites spread over the distinct variants, because a bin code holds one count per
        // variant. Two one-site rows over A and B give a product of 4, but only C(3, 2) = 3: AA,
        // AB, BB.
        const long double whole
            = std::min(product, compositionCount(static_cast<long double>(distinct.size()), sites, limit));
        // Reported only when no row already failed, so one oversized row does not also raise the
        // library-wide message.
        if (ValidationErrorList.IsEmpty() && whole > limit)
            ValidationErrorList.AddValidationError(sectionRandom,
                QStringLiteral("The library has more than %1 compositions; use Monte Carlo Sampling.")
                    .arg(MaxCompositions));
    }
    if (!ValidationErrorList.IsEmpty())
        return;

    const QStringList& allVariants = FUniqueRNDVarInfo.GetRNDVarList();
    for (const TmSiteRow& row : rows) {
        if (!monteCarlo) {
            // Exact method: one engine row per input row, built for all Times sites at once and
            // coded against the full sorted variant list.
            FRowBinFreqListCollection.Emplace(
                SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, row.Times, allVariants, row.Variants));
            continue;
        }
        // Each site draws one of the row's cells with equal chance: Times rows of one site.
        for (std::int32_t t = 0; t < row.Times; ++t)
            FRowBinFreqListCollection.Emplace(
                SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, 1, allVariants, row.Variants));
    }
}

TmLibProcessor::TmLibProcessor(TmLibData& aLibData)
    : FLibData(aLibData)
{
}

void TmLibProcessor::Process()
{
    TmLibData& data = FLibData;
    // The results of any earlier run on this collector are cleared first, so they never mix with
    // this run's.
    data.FMWFreqSeqZList.Clear();
    data.RatioFreq123Seq123MarkedList.Clear();
    // A run that keeps nothing must not show the summary of the run before.
    data.SumFreq = 0.0L;
    data.WeightedAverageFormulaWeight = 0.0;
    data.XMin = 0.0;
    data.XMax = 0.0;
    const QStringList& allVariants = data.FUniqueRNDVarInfo.GetRNDVarList();
    // Monte Carlo draws NumMonteCarlo samples from the per-site rows, while the exact method
    // multiplies all rows out; either way FBinFreqList ends up holding variant-count bins with
    // their frequencies.
    if (data.ProcessingMethod == 1)
        data.FBinFreqList = SeqTransFacade::CreateMonteCarloSampleList(
            data.BinCodeWidth, data.FRowBinFreqListCollection, data.NumMonteCarlo, allVariants);
    else
        data.FBinFreqList
            = SeqTransFacade::MultiplyRNDRow(data.BinCodeWidth, data.FRowBinFreqListCollection, allVariants);

    // The stop flag is checked after each long step; a stopped run returns with the later results
    // unfilled and the summary still zero.
    if (Corvane::LmStopFlag::IsSet())
        return;
    ConvertBins();
    if (Corvane::LmStopFlag::IsSet())
        return;
    MergeSortSample(
        data.FMWFreqSeqZList, data.ChargeSign, data.RatioFreq123Seq123MarkedList, data.DeciWidth, data.Proton);
    if (Corvane::LmStopFlag::IsSet())
        return;
    SummarizeSample(data.FMWFreqSeqZList, data.RatioFreq123Seq123MarkedList, data.SumFreq,
        data.WeightedAverageFormulaWeight, data.XMin, data.XMax);
}

void TmLibProcessor::ConvertBins()
{
    TmLibData& data = FLibData;
    // The fixed residues' mass and residue count are the same for every bin, so they are summed
    // once, before the loop.
    double fixedMass = 0.0;
    std::int64_t fixedResidues = 0;
    for (const TmResidueInfo& info : data.FixedResidueInfoList) {
        fixedMass += info.Count * info.MW;
        // ID works as a 0/1 flag set by LookUp, so only residues add to the residue total.
        fixedResidues += static_cast<std::int64_t>(info.ID) * info.Count;
    }
    const Corvane::TmEntityList<TmRNDVarPara>& variants = data.FUniqueRNDVarInfo.RNDVarParaList;
    const int variantCount = variants.Count();
    std::vector<std::int32_t> counts(static_cast<std::size_t>(variantCount));
    data.FMWFreqSeqZList.Reserve(data.FBinFreqList.Count());
    for (const TmBinFreq& bin : data.FBinFreqList) {
        // Each bin's code is read into counts, one field of BinCodeWidth per variant in sorted
        // order; the buffer is reused across bins.
        bin.BinCode().ReadFields(data.BinCodeWidth, variantCount, counts.data());
        double variantMass = 0.0;
        std::int64_t variantResidues = 0;
        for (int v = 0; v < variantCount; ++v) {
            variantMass += counts[v] * variants[v].MW;
            variantResidues += static_cast<std::int64_t>(counts[v]) * variants[v].ID;
        }
        double mass = fixedMass + variantMass;
        const std::int64_t residues = fixedResidues + variantResidues;
        // n residues join through n − 1 peptide bonds, each losing one water: 2 fixed plus 3
        // variant residues lose 4 waters. With no residues, nothing is subtracted.
        if (residues > 0)
            mass -= static_cast<double>(residues - 1) * WaterMW;
        // Each amide bridge loses one more water, and each disulfide bridge loses one hydrogen
        // molecule.
        if (data.AmideBridgeCount > 0)
            mass -= data.AmideBridgeCount * WaterMW;
        if (data.DisulfideBridgeCount > 0)
            mass -= data.DisulfideBridgeCount * HydrogenMoleculeMW;
        // A composition left with a mass below 0.1 after these losses is dropped and gets no entry
        // in the results.
        if (mass < 0.1)
            continue;
        TmMWFreqSeqZ& item = data.FMWFreqSeqZList.Instantiate_n_AppendEntityItem();
        item.MW = mass;
        item.Freq = bin.Freq;
        item.Seq = data.FUniqueRNDVarInfo.FullBinSerialToNameSerial(bin.BinCode(), data.BinCodeWidth);
        // Library masses are stored uncharged; charge is applied later, through ChargeSign and
        // Proton passed to MergeSortSample.
        item.Z = 0;
    }
}

QString TmLibProcessor::SummaryText(const TmLibData& aData)
{
    return ActualOccurrencesText(
        aData.FMWFreqSeqZList.Count(), aData.SumFreq, aData.WeightedAverageFormulaWeight, aData.DeciWidth);
}

TmSpectrumResult TmLibProcessor::SpectrumResult(const TmLibData& aData)
{
    return MakeSpectrumResult(
        TnFuncIndex::FNC_Lib, aData.RatioFreq123Seq123MarkedList, aData.XMin, aData.XMax, SummaryText(aData));
}

} // namespace Quillon::Logic
