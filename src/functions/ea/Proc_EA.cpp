/*
 * Computes elemental analysis results from the window's inputs, either as the percentage
 * composition of a typed formula or as a scan for formulas that match measured percentages.
 * TmEAData::CollectInput resets the collector, reads the element rows, takes their atomic weights
 * from the element table, reads the mode and, in scan mode only, the options and measured columns,
 * and files every problem as a validation error. TmEAProcessor then works on that same data
 * object: PreCalc adds one item with the typed counts, while Scan derives an empirical formula,
 * steps a multiplier over it and records each passing formula in the hash list, keyed by its
 * rounded counts. ResultLines turns each listed item into text through GetDisplayString. Match
 * items hold a reference to the data's element list, so that list must outlive them and must not
 * change while they exist.
 */
#include "Proc_EA.h"

#include "Progress.h"
#include "data/AEDB.h"

#include <QLocale>

#include <cmath>

namespace Quillon::Logic {

namespace {

// Section names under which validation errors are filed and grouped.
const QString entrySection = QStringLiteral("Entry");
const QString generalSection = QStringLiteral("General");
const QString optionsSection = QStringLiteral("Options");
const QString expSection = QStringLiteral("Exp. Composition");
// Line break inside one item's display block; ResultLines splits on it.
const QString crlf = QStringLiteral("\r\n");

// Round to nearest, ties to even, as the floating-point unit rounds by default.
double roundCount(double d)
{
    // For example 2.5 rounds to 2 and 3.5 rounds to 4, so a count that lands exactly half-way can
    // round down.
    return std::nearbyint(d);
}

QString countText(double r)
{
    // Counts that have been through roundCount are whole, so no decimals are shown: 12.0 gives
    // "12".
    return QString::number(r, 'f', 0);
}

// Fixed point with the locale's decimal separator, right-aligned in at least iWidth characters.
QString fixedText(double value, int iDecimals, int iWidth = 0)
{
    // QString::number always writes '.', so the locale's separator is put in afterwards. With
    // width 10, 180.156 at 2 decimals becomes "    180.16"; with width 0 nothing is padded, and
    // longer text is never cut.
    QString text = QString::number(value, 'f', iDecimals);
    const QChar separator = QLocale().decimalPoint().at(0);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text.rightJustified(iWidth, u' ');
}

} // namespace

// The element list is held by reference, not copied; its order gives the meaning of each entry in
// ElementDCountArray.
TmEAMatchItem::TmEAMatchItem(const Corvane::TmEntityList<TmElementInfo>& aElementInfoList, double dAshPercent)
    : PElementInfoList(aElementInfoList)
    , FAshPercent(dAshPercent)
{
}

double TmEAMatchItem::GetFormulaWeight() const
{
    // Uses the rounded counts, so the weight is that of the integer formula: a carbon count of
    // 5.97 adds 6 × its atomic weight. ElementDCountArray needs at least one entry per listed
    // element.
    double weight = 0.0;
    for (int i = 0; i < PElementInfoList.Count(); ++i)
        weight += roundCount(ElementDCountArray[static_cast<std::size_t>(i)]) * PElementInfoList[i].AW;
    return weight;
}

QString TmEAMatchItem::GetDisplayString(bool isCalcPercentDiff) const
{
    // Never 0 for a listed item: Scan records only candidates with a positive rounded weight, and
    // validation demands a positive formula weight in theoretical mode, where the counts are
    // already whole.
    const double fw = GetFormulaWeight();
    QString real;
    QString rounded;
    QString percent = QStringLiteral("Percent: ");
    QString dif = QStringLiteral("Dif: ");
    for (int i = 0; i < PElementInfoList.Count(); ++i) {
        const TmElementInfo& element = PElementInfoList[i];
        const double d = ElementDCountArray[static_cast<std::size_t>(i)];
        const double r = roundCount(d);
        // The real counts at two decimals and the rounded counts without decimals, each after its
        // element name, e.g. "C5.97H12.02" beside "C6H12".
        real += element.Name + fixedText(d, 2);
        rounded += element.Name + countText(r);
        // The element's mass share in the rounded formula, as a fraction of 1.
        const double fraction = r * element.AW / fw;
        percent += element.Name + fixedText(fraction * 100, 3) + QStringLiteral("%; ");
        // The measured percentages include the ash; the formula's are of the ash-free substance.
        const double measured = element.ExpPercent / (1.0 - FAshPercent);
        dif += element.Name + fixedText((fraction - measured) * 100, 3) + QStringLiteral("%; ");
    }
    // Three lines (real Or rounded, FW, Percent), with Dif as a fourth only when asked for, which
    // ResultLines does in scan mode.
    QString text = real + QStringLiteral(" Or ") + rounded + crlf + QStringLiteral("FW: ") + fixedText(fw, 2, 10) + crlf
        + percent;
    if (isCalcPercentDiff)
        text += crlf + dif;
    return text;
}

int TmEAMatchItemHashList::IndexOf(const QString& sKey) const
{
    // Keys not listed give −1.
    return FIndex.value(sKey, -1);
}

void TmEAMatchItemHashList::AddObject(const QString& sKey, std::unique_ptr<TmEAMatchItem> aItem)
{
    // Count() before the append is the new item's position. A key that is already listed would
    // have its index overwritten, leaving the older pair unreachable by key.
    FIndex.insert(sKey, Count());
    FItems.emplace_back(sKey, std::move(aItem));
}

void TmEAMatchItemHashList::Delete(int i)
{
    // The key is read from the vector, so it is dropped from the index before the pair is erased;
    // erasing frees the item.
    FIndex.remove(Strings(i));
    FItems.erase(FItems.begin() + i);
    // Every later item moved down by one, so its index entry is lowered too: deleting position 1
    // of 4 moves the items at 2 and 3 to 1 and 2.
    for (int j = i; j < Count(); ++j)
        FIndex[Strings(j)] = j;
}

void TmEAMatchItemHashList::Clear()
{
    FItems.clear();
    FIndex.clear();
}

TmEAData::TmEAData(const Database::TmAEDB& aDB)
    : FDB(aDB)
    , FElementAWCol(aDB.tblElement.FindField(QStringLiteral("AW")))
{
    // Qualified so this class's Reset runs, and it also resets the base collector.
    TmEAData::Reset();
}

void TmEAData::Reset()
{
    // Resets the base collector's state before this class's own fields.
    TmDataCollectorBase::Reset();
    FSeqTokenInfoList.Clear();
    ElementInfoList.Clear();
    IntSerial_EAMatchItemHashList.Clear();
    AshPercent = 0.0;
    IsScanMode = false;
    TargetFormulaWeight = 0.0;
    EmpiricalFormulaWeight = 0.0;
    // Same defaults as the window's Aggregate field; ScanModeKept starts true and only
    // CollectInput turns it false.
    MaxAggregateCount = 2;
    Threshold = 0.0;
    ScanModeKept = true;
}

void TmEAData::CollectElement(int iRow, const QString& name, const QString& sCount)
{
    // Rows are numbered as in the grid, from 1, so messages name the row the user sees.
    const QString row = QStringLiteral("Row ") + QString::number(iRow);
    TmElementInfo& info = ElementInfoList.Instantiate_n_AppendEntityItem();
    info.Name = name;
    // An unknown name is reported here and again by FillAtomicWeight under "General".
    if (FDB.tblElement.FindKey(name) < 0)
        ValidationErrorList.AddValidationError(
            entrySection, row + QStringLiteral(" Name: ") + name + QStringLiteral(" is not in Element database."));
    info.Count = TryParseInteger(entrySection, row + QStringLiteral(" Count"), sCount);
}

void TmEAData::FillAtomicWeight()
{
    for (TmElementInfo& info : ElementInfoList) {
        // An element that is missing, or a table without an AW column, files an error and leaves
        // that element's AW unchanged.
        const int row = FDB.tblElement.FindKey(info.Name);
        if (row >= 0 && FElementAWCol >= 0)
            info.AW = FDB.tblElement.AsFloat(row, FElementAWCol);
        else
            ValidationErrorList.AddValidationError(generalSection,
                QStringLiteral("Atomic Weight for Element: ") + info.Name + QStringLiteral(" is not found. "));
    }
}

void TmEAData::CollectCalcMode(bool scanModeChecked)
{
    IsScanMode = scanModeChecked;
}

void TmEAData::CollectOptions(
    const QString& sTargetFormulaWeight, const QString& sMaxAggregateCount, const QString& sThreshold)
{
    // A target of 0 (or below 1e-10) makes Scan skip the weight test.
    TargetFormulaWeight = TryParseDouble(optionsSection, QStringLiteral("Target Formula Weight"), sTargetFormulaWeight);
    bool isValid = false;
    MaxAggregateCount
        = TryParseInteger(optionsSection, QStringLiteral("MaxAggregateCount"), sMaxAggregateCount, isValid);
    // The range check runs only on a parsed value, so a bad entry files one error, not two. The
    // scan length grows with this value: an aggregate of 2 gives 1.2 million steps.
    if (isValid && MaxAggregateCount > MaxAggregateLimit)
        ValidationErrorList.AddValidationError(optionsSection,
            QStringLiteral("MaxAggregateCount: Must not be larger than ") + QString::number(MaxAggregateLimit) + u'.');
    // Entered in percent: "0.5" becomes 0.005, the largest allowed difference between mass
    // fractions in Scan.
    Threshold = TryParseDouble(optionsSection, QStringLiteral("Threshold"), sThreshold) / 100;
}

void TmEAData::CollectExpPercentage(const QString& sName, const QString& sPercentage)
{
    const auto parsePercentage = [&](const QString& field) {
        bool isValid = false;
        // Out-of-range values are still stored after the error is filed; CollectInput then returns
        // false, so they are never used. "40" gives 0.40.
        const double value = TryParseDouble(expSection, field, sPercentage, isValid);
        if (isValid && (value < 0 || value > 100))
            ValidationErrorList.AddValidationError(expSection, field + QStringLiteral(": Must be between 0 and 100."));
        return value / 100;
    };
    // "ash", "Ash" and "ASH" all name the ash column.
    if (sName.toUpper() == QLatin1String("ASH")) {
        AshPercent = parsePercentage(sName);
        // All ash would leave no substance to compare with.
        if (AshPercent >= 1.0)
            ValidationErrorList.AddValidationError(expSection, sName + QStringLiteral(": Must be less than 100."));
        return;
    }
    // Matched case-sensitively against the element rows. Only the first row with that name gets
    // the value, and a second column for the same element overwrites it.
    for (TmElementInfo& info : ElementInfoList)
        if (info.Name == sName) {
            info.ExpPercent = parsePercentage(info.Name);
            return;
        }
    // A name that is neither ash nor a formula element is an error, as this is only reached when
    // no row matched.
    ValidationErrorList.AddValidationError(expSection, sName + QStringLiteral(" element is not in original formula."));
}

bool TmEAData::Validate(bool showErrorMsg)
{
    // The cross-field checks run only when the base validation passes without showing anything;
    // the final call then reports everything collected, shown only when asked.
    if (TmDataCollectorBase::Validate(false)) {
        if (!IsScanMode) {
            double weight = 0.0;
            for (const TmElementInfo& info : ElementInfoList)
                weight += info.Count * info.AW;
            // Written as !(x > 0) so that 0, negative values and NaN all fail.
            if (!(weight > 0))
                ValidationErrorList.AddValidationError(
                    generalSection, QStringLiteral("Formula weight must be larger than 0."));
        } else {
            // Counts are not needed in scan mode; only the measured percentages and the atomic
            // weights are.
            double sum = 0.0;
            for (const TmElementInfo& info : ElementInfoList) {
                sum += info.ExpPercent;
                if (!(info.AW > 0))
                    ValidationErrorList.AddValidationError(generalSection,
                        QStringLiteral("Atomic Weight for Element: ") + info.Name
                            + QStringLiteral(" must be larger than 0."));
            }
            if (!(sum > 0))
                ValidationErrorList.AddValidationError(
                    generalSection, QStringLiteral("Sum of element percentages must be larger than 0."));
        }
    }
    return TmDataCollectorBase::Validate(showErrorMsg);
}

bool TmEAData::CollectInput(const TmEAInput& aInput, bool bShowErrors)
{
    // Starts from defaults, so elements, options and match items from an earlier run do not carry
    // over.
    Reset();
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        const QString name = aInput.Elements[i].Name.trimmed();
        // Rows with a blank symbol are skipped, but i + 1 keeps the grid's row number for
        // messages.
        if (!name.isEmpty())
            CollectElement(i + 1, name, aInput.Elements[i].Count.trimmed());
    }
    // Runs after every row is collected, so each element gets its weight, including those already
    // found unknown.
    FillAtomicWeight();
    CollectCalcMode(aInput.ScanMode);
    // In theoretical mode the options and measured columns are not read and keep their reset
    // values.
    if (IsScanMode) {
        CollectOptions(aInput.TargetFormulaWeight.trimmed(), aInput.Aggregate.trimmed(), aInput.Threshold.trimmed());
        bool named = false;
        for (const TmNameCountText& column : aInput.Experimental) {
            const QString name = column.Name.trimmed();
            if (name.isEmpty())
                continue;
            named = true;
            CollectExpPercentage(name, column.Count.trimmed());
        }
        // IsScanMode stays true, so Validate finds a percentage sum of 0 and files an error, while
        // the window unchecks its box.
        if (!named)
            ScanModeKept = false;
    }
    return Validate(bShowErrors);
}

double TmEAData::AshFreeExpPercent(const TmElementInfo& aElement) const
{
    // 0.40 measured with 0.05 ash gives 0.4211.
    return aElement.ExpPercent / (1.0 - AshPercent);
}

TmEAProcessor::TmEAProcessor(TmEAData& _EAData)
    : EAData(_EAData)
{
}

void TmEAProcessor::PreCalc()
{
    // The item refers to the data's element list, which must outlive it.
    auto item = std::make_unique<TmEAMatchItem>(EAData.ElementInfoList, EAData.AshPercent);
    for (const TmElementInfo& info : EAData.ElementInfoList)
        item->ElementDCountArray.push_back(info.Count);
    EAData.IntSerial_EAMatchItemHashList.AddObject(QString(), std::move(item));
}

void TmEAProcessor::CalcEmpiricalFormula()
{
    // Start value for the smallest count.
    double minimum = 1e10;
    for (TmElementInfo& info : EAData.ElementInfoList) {
        // Moles per 100 g. For 40.0 % C, 6.71 % H and 53.29 % O this gives about 3.330, 6.657 and
        // 3.331; dividing by the minimum 3.330 then gives C1 H2 O1, weight about 30.03.
        info.EmpiricalFormulaDCount = EAData.AshFreeExpPercent(info) * 100 / info.AW;
        if (info.EmpiricalFormulaDCount < minimum)
            minimum = info.EmpiricalFormulaDCount;
    }
    // An element measured at 0 makes the minimum 0; dividing by 1 instead leaves the counts per
    // 100 g unscaled.
    const double divisor = minimum == 0.0 ? 1.0 : minimum;
    EAData.EmpiricalFormulaWeight = 0.0;
    for (TmElementInfo& info : EAData.ElementInfoList) {
        info.EmpiricalFormulaDCount /= divisor;
        EAData.EmpiricalFormulaWeight += info.AW * info.EmpiricalFormulaDCount;
    }
}

void TmEAProcessor::Scan()
{
    CalcEmpiricalFormula();
    const int n = EAData.ElementInfoList.Count();
    // Plain copies, so each step of the long loop reads vectors rather than the entity list.
    std::vector<double> empirical(static_cast<std::size_t>(n));
    std::vector<double> weights(static_cast<std::size_t>(n));
    std::vector<double> measured(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TmElementInfo& info = EAData.ElementInfoList[i];
        empirical[static_cast<std::size_t>(i)] = info.EmpiricalFormulaDCount;
        weights[static_cast<std::size_t>(i)] = info.AW;
        measured[static_cast<std::size_t>(i)] = EAData.AshFreeExpPercent(info);
    }
    FElementDCountArray.assign(static_cast<std::size_t>(n), 0.0);
    FLastRounded.clear();
    // No earlier candidate exists, so the first one goes through the key lookup.
    FLastItem = nullptr;

    const double target = EAData.TargetFormulaWeight;
    const double formulaWeight = EAData.EmpiricalFormulaWeight;
    const double threshold = EAData.Threshold;
    // The extra 0.1 lets multiples just above the aggregate still be tried: an aggregate of 2 runs
    // x up to 2.1.
    const double limit = EAData.MaxAggregateCount + 0.1;

    Corvane::LmProgress::InitProgress(QStringLiteral("Scanning ..."), 0, 1000000);
    Corvane::TmProgressStepper stepper(10000);
    // Starting below 1 lets the empirical formula itself and multiples slightly under it be
    // tested.
    double x = 0.9;
    // The multiplier grows by repeated addition, so its steps carry the rounding of each addition.
    do {
        // Step returning false ends the scan, keeping the candidates already recorded.
        if (!stepper.Step())
            break;
        for (int i = 0; i < n; ++i)
            FElementDCountArray[static_cast<std::size_t>(i)] = x * empirical[static_cast<std::size_t>(i)];
        // Weight of the real-valued multiple.
        const double weight = x * formulaWeight;
        // The weight test accepts multiples within 5 of the target: a target of 180 with an
        // empirical weight of 30.03 accepts x from about 5.83 to 6.16.
        if (target < 1e-10 || std::abs(target - weight) < 5) {
            // Guards the division when the empirical weight is 0.
            const double w = weight == 0.0 ? 1.0 : weight;
            bool matches = true;
            double roundedWeight = 0.0;
            // Each rounded element mass is divided by the real-valued weight w, not by the rounded
            // weight, and compared with the ash-free measured fraction; the loop stops at the
            // first element outside the threshold.
            for (int i = 0; i < n && matches; ++i) {
                const double r = roundCount(FElementDCountArray[static_cast<std::size_t>(i)]);
                roundedWeight += r * weights[static_cast<std::size_t>(i)];
                matches = std::abs(r * weights[static_cast<std::size_t>(i)] / w - measured[static_cast<std::size_t>(i)])
                    <= threshold;
            }
            // A formula with no atom left is no formula (and would weigh 0).
            if (matches && roundedWeight > 0)
                RecordCandidate();
        }
        // A fixed step of 1e-6 in the multiplier.
        x += 1e-6;
    } while (x <= limit);
    FProgressCounter = stepper.ProgressCounter();
    Corvane::LmProgress::ShowProgress(-1);
}

void TmEAProcessor::RecordCandidate()
{
    // The factor sums the squared relative distance of each count from its rounded value: 5.97
    // rounds to 6, giving 0.03 / 6 = 0.005 and adding 2.5e-5. Counts that round to 0 or below are
    // divided by 1.
    const std::size_t n = FElementDCountArray.size();
    double integralFactor = 0.0;
    // Reused between calls, so each candidate does not allocate a fresh buffer.
    thread_local std::vector<double> rounded;
    rounded.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = FElementDCountArray[i];
        const double r = roundCount(d);
        rounded[i] = r;
        const double divisor = r > 0 ? r : 1.0;
        const double part = std::abs(d - r) / divisor;
        integralFactor += part * part;
    }
    TmEAMatchItemHashList& list = EAData.IntSerial_EAMatchItemHashList;
    // Consecutive candidates mostly round to the formula recorded last, which is then the list's last item:
    // replacing it in place is the same as freeing it and appending the new one.
    if (FLastItem && rounded == FLastRounded && &list.Objects(list.Count() - 1) == FLastItem) {
        // Only a candidate nearer to whole numbers replaces the stored counts; an equal factor
        // keeps the earlier one.
        if (FLastItem->IntegralFactor > integralFactor) {
            FLastItem->ElementDCountArray = FElementDCountArray;
            FLastItem->IntegralFactor = integralFactor;
        }
        return;
    }
    QString key;
    // For example "6;12;6;".
    for (std::size_t i = 0; i < n; ++i)
        key += countText(rounded[i]) + u';';
    const int index = list.IndexOf(key);
    // An equal or better stored item is kept and becomes the last item; the fast path above only
    // reuses it if it is still the list's last.
    if (index >= 0 && !(list.Objects(index).IntegralFactor > integralFactor)) {
        FLastItem = &list.Objects(index);
    } else {
        // A better candidate replaces the old item, which is freed, and the new one is appended at
        // the end.
        if (index >= 0)
            list.Delete(index);
        auto item = std::make_unique<TmEAMatchItem>(EAData.ElementInfoList, EAData.AshPercent);
        item->ElementDCountArray = FElementDCountArray;
        item->IntegralFactor = integralFactor;
        FLastItem = item.get();
        list.AddObject(key, std::move(item));
    }
    // Reached by both branches, so the next candidate is compared with this rounded formula.
    FLastRounded = rounded;
}

QStringList TmEAProcessor::ResultLines(const TmEAData& aEAData)
{
    const TmEAMatchItemHashList& list = aEAData.IntSerial_EAMatchItemHashList;
    // The no-match text appears only in scan mode; theoretical mode always has its one item.
    if (aEAData.IsScanMode && list.Count() == 0)
        return { QStringLiteral("No match has been found. Increate [Threshold%] and try again.") };
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i) {
        // Splits each block at CR LF; the window joins the lines again with '\n'.
        lines += list.Objects(i).GetDisplayString(aEAData.IsScanMode).split(crlf);
        lines += QString();
    }
    return lines;
}

QStringList TmEAProcessor::ExperimentalColumns(const TmEAData& aEAData)
{
    QStringList columns;
    for (const TmElementInfo& info : aEAData.ElementInfoList)
        columns.append(info.Name);
    // "Ash" comes after the element names, so it is the last column, where the window writes "0".
    columns.append(QStringLiteral("Ash"));
    return columns;
}

} // namespace Quillon::Logic
