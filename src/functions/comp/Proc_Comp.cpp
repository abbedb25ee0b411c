/*
 * Turns the composition window's typed inputs into a validated block set, then finds the block
 * compositions whose mass lies within the threshold of the target. TmCompData::CollectInput must
 * run first. It resets, parses method, precision and target, and prices each block from the amino
 * acid or fragment table, or by monoisotopic formula. It then appends the amide and disulfide
 * bridges as negative-mass pseudo-blocks. TmCompProcessor::Process scans the range list,
 * combinatorially or by Monte Carlo, into count codes, decodes each code into per-block counts and
 * groups the compositions by their formatted mass. ResultGrid reads those groups back out of the
 * same TmCompData as the display table.
 */
#include "Proc_Comp.h"

#include "BoundedRangeScanner.h"
#include "Progress.h"
#include "StringHelper.h"
#include "base/Constants.h"
#include "data/AEDB.h"
#include "notation/MSSpectraData.h"
#include "notation/MonoMass.h"
#include "notation/SeqTransFacade.h"

#include <algorithm>

namespace Quillon::Logic {

namespace {

// Section names under which validation errors are filed, one for each input box.
const QString sectionBlocks = QStringLiteral("Building Blocks");
const QString sectionCyclic = QStringLiteral("Cyclic");
const QString sectionMethods = QStringLiteral("Methods");
const QString sectionTarget = QStringLiteral("Target");

// A mass text is right-aligned in this many characters, so that texts of non-negative masses sort as numbers.
constexpr int MassTextWidth = 20;
// More decimals than any mass has digits only lengthen the texts.
constexpr int MaxDecimals = 100;

// Gives "Row 3" for iRow 3; CollectCount appends the field name to make "Row 3 Min".
QString rowText(int iRow)
{
    return QStringLiteral("Row ") + QString::number(iRow);
}

} // namespace

TmCompData::TmCompData(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    // Qualified so the constructor plainly runs this class's Reset, which empties the base state
    // and all scan lists before first use.
    TmCompData::Reset();
}

void TmCompData::Reset()
{
    // The base collector is cleared first, then blocks, ranges, groups and codes, so a new
    // CollectInput or Clear keeps nothing of the last run.
    TmDataCollectorBase::Reset();
    FUniqueRNDVarInfo.RNDVarParaList.Clear();
    FRNDVarPara_RangeScanList.Clear();
    FW_SerialListHash.clear();
    FBinSerialHash.Clear();
}

std::int32_t TmCompData::CollectCount(int iRow, const QString& sField, const QString& sCount)
{
    const QString name = rowText(iRow) + u' ' + sField;
    bool valid = false;
    const std::int32_t count = TryParseInteger(sectionBlocks, name, sCount, valid);
    // A wider count would not fit its field of the count code and would be read back wrongly.
    if (valid && count > MaxCount)
        ValidationErrorList.AddValidationError(sectionBlocks, name + QStringLiteral(": Is Above %1").arg(MaxCount));
    else if (valid && count < MinCount)
        ValidationErrorList.AddValidationError(sectionBlocks, name + QStringLiteral(": Is Below %1").arg(MinCount));
    // The parsed value is returned even when out of range; the filed error makes CollectInput
    // fail, so such a value is never scanned.
    return count;
}

void TmCompData::CollectBlocks(const TmCompInput& aInput)
{
    // Built once per call and reused for every block when monoisotopic masses are asked for.
    const TmMonoMasses mono(FDB);
    // Column indexes are looked up once; a missing column (-1) gives the block mass 0 instead of a
    // read from a bad column.
    const int aminoMW = FDB.tblAmino.FindField(QStringLiteral("MW"));
    const int groupAddOn = FDB.tblFrag.FindField(QStringLiteral("Add_On"));
    for (int i = 0; i < aInput.Blocks.size(); ++i) {
        const TmCompBlockText& block = aInput.Blocks[i];
        const QString name = block.Name.trimmed();
        // Blank rows are skipped without an error, so gaps in the entry grid are allowed.
        if (name.isEmpty())
            continue;
        // Grid rows start after the header, matching the rule that list entry i is grid row i + 1.
        const int row = i + 1;
        // Both counts are checked before the name lookup, so a row with an unknown name can file
        // range errors as well.
        const std::int32_t rangeMin = CollectCount(row, QStringLiteral("Min"), block.Min.trimmed());
        const std::int32_t rangeMax = CollectCount(row, QStringLiteral("Max"), block.Max.trimmed());
        const int aminoRow = FDB.tblAmino.FindKey(name);
        const int groupRow = FDB.tblFrag.FindKey(name);
        // A name found in both tables is ambiguous and one found in neither has no mass; either
        // way the row is dropped with an error.
        if (aminoRow >= 0 && groupRow >= 0) {
            ValidationErrorList.AddValidationError(
                sectionBlocks, name + QStringLiteral(" is in both Amino Acid and Fragment databases."));
            continue;
        }
        if (aminoRow < 0 && groupRow < 0) {
            ValidationErrorList.AddValidationError(
                sectionBlocks, name + QStringLiteral(" is not in Amino Acid or Fragment database."));
            continue;
        }
        const bool residue = aminoRow >= 0;
        // Residues take the amino table's MW, groups the fragment table's Add_On as their mass
        // contribution.
        double mw = residue ? (aminoMW < 0 ? 0.0 : FDB.tblAmino.AsFloat(aminoRow, aminoMW))
                            : (groupAddOn < 0 ? 0.0 : FDB.tblFrag.AsFloat(groupRow, groupAddOn));
        if (aInput.Mono) {
            bool isResidue = false;
            QString error;
            // mw is handed to the monoisotopic lookup; if that fails, its message is filed and the
            // block is left out of both lists.
            if (!mono.Token(name, mw, isResidue, error)) {
                ValidationErrorList.AddValidationError(sectionBlocks, error);
                continue;
            }
        }
        // Residues are marked 1 and fragment groups 0; bridges use 0 as well.
        const std::int8_t id = residue ? 1 : 0;
        // Each accepted block enters both lists with the same name, mass and id; only the range
        // list keeps the Min and Max.
        FUniqueRNDVarInfo.RNDVarParaList.Emplace(name, mw, id);
        FRNDVarPara_RangeScanList.Emplace(name, mw, id, rangeMin, rangeMax);
    }
    // Sorting here, before CollectInput appends any bridge, is what leaves the bridges after the
    // named blocks.
    FUniqueRNDVarInfo.SortByVarName();
}

void TmCompData::CollectBridge(const QString& sName, double fMW, const QString& sField, const QString& sCount)
{
    bool valid = false;
    const std::int32_t count = TryParseInteger(sectionCyclic, sField, sCount, valid, { TnSign::sgnPositive });
    if (valid && count > MaxCount) {
        ValidationErrorList.AddValidationError(sectionCyclic, sField + QStringLiteral(": Is Above %1").arg(MaxCount));
        return;
    }
    // A failed parse or a count of 0 adds no bridge at all.
    if (!valid || count == 0)
        return;
    // The bridge becomes a pseudo-block ranging 0..count with mass fMW, so each bridge formed
    // subtracts that mass; count 2 lets the scan try 0, 1 or 2 bridges.
    FUniqueRNDVarInfo.RNDVarParaList.Emplace(sName, fMW, std::int8_t { 0 });
    FRNDVarPara_RangeScanList.Emplace(sName, fMW, std::int8_t { 0 }, 0, count);
}

bool TmCompData::CollectInput(const TmCompInput& aInput, bool bShowErrors)
{
    Reset();
    // Any method other than Monte Carlo is scanned combinatorially.
    FRndProcType = aInput.Method == TmRandomProcType::rndMonteCarlo ? 1 : 0;
    bool valid = false;
    const QString precision = aInput.Precision.trimmed();
    FPrecision = TryParseDouble(sectionMethods, QStringLiteral("Precision"), precision, valid);
    // The shown decimals come from the precision text, capped at MaxDecimals; an unparsable
    // precision leaves 0 decimals and an error filed.
    FDecimalWidth = valid ? std::min(DeciWidthOf(precision, FPrecision), MaxDecimals) : 0;
    // The sample count is parsed only for Monte Carlo, so a bad count text does not block a
    // combinatorial run.
    if (FRndProcType == 1)
        FMonteCarloSampleCount = TryParseInteger(sectionMethods, QStringLiteral("Random Sample Counts"),
            aInput.SampleCount.trimmed(), { TnSign::sgnPositive });

    FTargetMW = TryParseDouble(sectionTarget, QStringLiteral("MW"), aInput.TargetMW.trimmed());
    FTargetThreshold = TryParseDouble(sectionTarget, QStringLiteral("Threshold"), aInput.Threshold.trimmed());

    // Monoisotopic masses release their own water and hydrogen.
    double water = WaterMW;
    // Bridge masses default to the average water and hydrogen molecule masses.
    double hydrogenMolecule = HydrogenMoleculeMW;
    if (aInput.Mono) {
        const TmMonoMasses mono(FDB);
        QString error;
        // If water cannot be weighed, short-circuiting skips the H2 lookup and only one error is
        // filed.
        if (!mono.Water(water, error) || !mono.Formula(QStringLiteral("H2"), hydrogenMolecule, error))
            ValidationErrorList.AddValidationError(sectionBlocks, error);
    }
    FUniqueRNDVarInfo.Water = water;
    // Blocks are collected before the bridges so the name sort inside CollectBlocks leaves the
    // bridges at the end.
    CollectBlocks(aInput);
    // An amide bridge releases one water and a disulfide bridge one hydrogen molecule, hence the
    // negated masses.
    if (aInput.Amide)
        CollectBridge(
            QStringLiteral("AmideBridge"), -water, QStringLiteral("Amide Bridge Count"), aInput.AmideCount.trimmed());
    if (aInput.Disulfide)
        CollectBridge(QStringLiteral("DisulfideBridge"), -hydrogenMolecule, QStringLiteral("Disulfide Bridge Count"),
            aInput.DisulfideCount.trimmed());

    // The count includes bridges, so a bridge alone is enough; the message is added only when no
    // other error was filed.
    if (ValidationErrorList.IsEmpty() && FUniqueRNDVarInfo.RNDVarParaList.Count() == 0)
        ValidationErrorList.AddValidationError(
            QStringLiteral("General"), QStringLiteral("No Building Blocks are provided."));
    return Validate(bShowErrors);
}

TmCompProcessor::TmCompProcessor(TmCompData& aCompData)
    : FCompData(aCompData)
{
}

void TmCompProcessor::Process()
{
    TmCompData& data = FCompData;
    // FBinCodeWidth is the width of each count field in a code; either scanner's codes replace
    // those of the last run.
    if (data.FRndProcType == 0)
        data.FBinSerialHash = TmBoundedRangeScanner().ScanCombinatorial(data.FBinCodeWidth,
            data.FRNDVarPara_RangeScanList, data.FTargetThreshold, data.FTargetMW, data.FUniqueRNDVarInfo);
    else
        data.FBinSerialHash = SeqTransFacade::ScanMonteCarlo(data.FBinCodeWidth, data.FRNDVarPara_RangeScanList,
            data.FMonteCarloSampleCount, data.FTargetThreshold, data.FTargetMW, data.FUniqueRNDVarInfo);
    // A stopped scan skips grouping; the Reset in CollectInput has already emptied the groups, so
    // the result stays empty.
    if (Corvane::LmStopFlag::IsSet())
        return;
    GroupByMass();
}

void TmCompProcessor::GroupByMass()
{
    TmCompData& data = FCompData;
    // Cleared again so a second Process on the same data does not append duplicate groups.
    data.FW_SerialListHash.clear();
    // Maps a mass text to its index in FW_SerialListHash, so each code finds its group by hash
    // while the vector holds the groups.
    QHash<QString, std::size_t> groupOfText;
    // One count slot per block, reused for every code.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(data.FUniqueRNDVarInfo.RNDVarParaList.Count()));
    for (int i = 0; i < data.FBinSerialHash.Count(); ++i) {
        // Each code is read once for both its composition and its mass.
        data.FBinSerialHash.Codes(i).ReadFields(data.FBinCodeWidth, static_cast<int>(counts.size()), counts.data());
        const QString composition = data.FUniqueRNDVarInfo.CountArrayToNameSerial(counts).trimmed();
        // A code that names no block gives an empty composition and is skipped.
        if (composition.isEmpty())
            continue;
        const double mass = data.FUniqueRNDVarInfo.CountArrayToMW(counts);
        // Grouping is by this text, not by the double, so masses that differ only beyond the shown
        // decimals share one group.
        const QString massText = Corvane::LmStringHelper::FormatFixed(mass, data.FDecimalWidth, MassTextWidth);
        auto it = groupOfText.constFind(massText);
        if (it == groupOfText.cend()) {
            // A new text gets the next vector index and an empty group.
            it = groupOfText.insert(massText, data.FW_SerialListHash.size());
            data.FW_SerialListHash.push_back({ massText, {}, {} });
        }
        TmCompMassGroup& group = data.FW_SerialListHash[*it];
        // Listed rejects a composition the group already has, while Compositions keeps first-seen
        // order.
        if (!group.Listed.contains(composition)) {
            group.Listed.insert(composition);
            group.Compositions.append(composition);
        }
    }
    // Ascending masses. The right-aligned texts sort so by themselves only while the mass is not negative
    // and fits the width; the value of the text orders every mass, the text itself breaks a tie ("-0.0").
    std::vector<std::pair<double, std::size_t>> order;
    // Each group's numeric mass is paired with its index, so only the small pairs move during the
    // sort.
    order.reserve(data.FW_SerialListHash.size());
    for (std::size_t i = 0; i < data.FW_SerialListHash.size(); ++i)
        order.emplace_back(data.FW_SerialListHash[i].MassText.trimmed().toDouble(), i);
    // "-2.0" and "-1.0" padded to 20 characters sort as text with -1.0 first, but by value -2.0
    // comes first.
    std::sort(order.begin(), order.end(), [&data](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return data.FW_SerialListHash[a.second].MassText < data.FW_SerialListHash[b.second].MassText;
    });
    std::vector<TmCompMassGroup> sorted;
    sorted.reserve(order.size());
    for (const auto& [value, index] : order)
        sorted.push_back(std::move(data.FW_SerialListHash[index]));
    data.FW_SerialListHash = std::move(sorted);
}

Corvane::TmStringGridCells TmCompProcessor::ResultGrid(const TmCompData& aData)
{
    const auto& groups = aData.FW_SerialListHash;
    // Two columns, a header row and one row per group, with at least one data row for the no-match
    // message.
    Corvane::TmStringGridCells cells(2, static_cast<int>(std::max<std::size_t>(groups.size(), 1)) + 1);
    cells.SetRows(0, { QStringLiteral("MW"), QStringLiteral("Composition") });
    if (groups.empty()) {
        // Column 1 of row 1 is the composition cell.
        cells.SetCells(1, 1, NoMatchText);
        return cells;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A copy is sorted, so the stored groups keep their first-seen order.
        QStringList compositions = groups[i].Compositions;
        std::sort(compositions.begin(), compositions.end());
        cells.SetRows(
            static_cast<int>(i) + 1, { groups[i].MassText.trimmed(), compositions.join(QStringLiteral("; ")) });
    }
    return cells;
}

} // namespace Quillon::Logic
