/*
 * Turns amino acid analysis rows into validated items, finds one factor that scales peak heights
 * or areas into residue counts, and lays the result out as a grid. CollectInput resets the data,
 * reads the method tag, collects the optimized rows before the others, then validates. Optimize
 * should follow a successful validation, because it divides by the included sums and expected
 * counts that validation checks. Objective reads the data pointer that Optimize stores, so it is
 * meaningful only once Optimize has set it.
 */
#include "Proc_AAA.h"

#include "StringHelper.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <cmath>

namespace Quillon::Logic {

namespace {

const QString generalSection = QStringLiteral("General");

} // namespace

QList<TmAAARowText> TmAAAInput::FromSequence(const QString& ASeq, const Database::TmAEDB& aDB)
{
    Corvane::TmEntityList<TmSeqTokenInfo> stack;
    SeqTransFacade::SeqToStackList(stack, ASeq, SeqUtility::GetSeqCodeBase(ASeq));
    QList<TmAAARowText> rows;
    // Only tokens whose name is a key of the amino table become rows, each with the token's count
    // and an empty peak.
    for (const TmSeqTokenInfo& token : stack)
        if (aDB.tblAmino.FindKey(token.Name) >= 0)
            rows.append({ token.Name, QString::number(token.Count), QString() });
    return rows;
}

void TmAAAData::Reset()
{
    TmDataCollectorBase::Reset();
    AAAItemList.Clear();
}

void TmAAAData::CollectMethod(int checkedMethodOptionTag)
{
    // Tag 0 selects least squares and 1 least difference; every other tag, negative ones included,
    // selects weighted difference.
    switch (checkedMethodOptionTag) {
    case 0:
        ProcessingMethod = TmAAAProcessingMethod::aaaLeastSquare;
        break;
    case 1:
        ProcessingMethod = TmAAAProcessingMethod::aaaLeastDifference;
        break;
    default:
        ProcessingMethod = TmAAAProcessingMethod::aaaLeastWeightedDifference;
        break;
    }
}

void TmAAAData::CollectResidue(int iRow, const QString& sName, const QString& sCountExpected,
    const QString& sMeasurement, bool includeInOptimization)
{
    const QString section
        = includeInOptimization ? QStringLiteral("To Be Optimized") : QStringLiteral("Not To Be Optimized");
    // Rows are numbered from 1 within each list, so the section name is what tells the two lists
    // apart in messages.
    const QString row = QStringLiteral("Row ") + QString::number(iRow);
    TmAAAItem& item = AAAItemList.Instantiate_n_AppendEntityItem();
    item.Name = sName;
    item.IncludeInOptimization = includeInOptimization;
    bool isValid = false;
    item.CountExpected = TryParseDouble(section, row + QStringLiteral(" Count"), sCountExpected, isValid);
    // The error of a row is relative to its expected count.
    if (isValid && !(item.CountExpected > 0))
        ValidationErrorList.AddValidationError(section, row + QStringLiteral(" Count: Must be larger than 0."));
    item.Measurement = TryParseDouble(section, row + QStringLiteral(" Peak HT/Area"), sMeasurement);
}

bool TmAAAData::Validate(bool showErrorMsg)
{
    // The sums are checked only when every field parsed, so an unparsed row adds no further
    // message; the second Validate call then reports every error at once.
    if (TmDataCollectorBase::Validate(false)) {
        double total = 0.0;
        double included = 0.0;
        bool anyIncluded = false;
        for (const TmAAAItem& item : AAAItemList) {
            total += item.Measurement;
            if (item.IncludeInOptimization) {
                anyIncluded = true;
                included += item.Measurement;
            }
        }
        if (!anyIncluded)
            ValidationErrorList.AddValidationError(
                generalSection, QStringLiteral("At least one residue (To Be Optimized) should be entered."));
        if (!(total > 0))
            ValidationErrorList.AddValidationError(
                generalSection, QStringLiteral("Sum of peak Height or Area must be larger than 0."));
        else if (anyIncluded && !(included > 0))
            // The factor's starting value divides by this sum.
            ValidationErrorList.AddValidationError(
                generalSection, QStringLiteral("Sum of peak Height or Area (To Be Optimized) must be larger than 0."));
    }
    return TmDataCollectorBase::Validate(showErrorMsg);
}

bool TmAAAData::CollectInput(const TmAAAInput& aInput, bool bShowErrors)
{
    Reset();
    CollectMethod(aInput.Method);
    for (const bool include : { true, false }) {
        const QList<TmAAARowText>& rows = include ? aInput.Optimized : aInput.NotOptimized;
        for (int i = 0; i < rows.size(); ++i) {
            const QString name = rows[i].Name.trimmed();
            if (!name.isEmpty())
                CollectResidue(i + 1, name, rows[i].Count.trimmed(), rows[i].Peak.trimmed(), include);
        }
    }
    return Validate(bShowErrors);
}

double TmAAAProcessor::Objective(double x) const
{
    double sum = 0.0;
    for (const TmAAAItem& item : FAAAData->AAAItemList) {
        if (!item.IncludeInOptimization)
            continue;
        // Under least difference the signed terms can cancel each other, which is why Optimize
        // minimises the absolute value.
        const double difference = x * item.Measurement - item.CountExpected;
        switch (FAAAData->ProcessingMethod) {
        case TmAAAProcessingMethod::aaaLeastSquare:
            sum += difference * difference;
            break;
        case TmAAAProcessingMethod::aaaLeastDifference:
            sum += difference;
            break;
        case TmAAAProcessingMethod::aaaLeastWeightedDifference:
            sum += difference / item.CountExpected;
            break;
        }
    }
    return sum;
}

void TmAAAProcessor::Optimize(TmAAAData& AAAData)
{
    FAAAData = &AAAData;
    double expected = 0.0;
    double measured = 0.0;
    for (const TmAAAItem& item : AAAData.AAAItemList)
        if (item.IncludeInOptimization) {
            expected += item.CountExpected;
            measured += item.Measurement;
        }
    // Starting factor is total expected over total measured: 10 and 5 give a = 2, and the scan
    // below then covers 0.4 to 3.6.
    const double a = expected / measured;
    FBestFactor = a;
    double best = std::abs(Objective(a));
    // Tries 16001 candidates from 0.2a to 1.8a in steps of a/10000. The strict < keeps a on a tie
    // and otherwise the first of equal minima; under least difference the objective at a is zero
    // up to rounding, so a is kept.
    for (int i = 2000; i <= 18000; ++i) {
        const double c = i * a / 10000;
        const double value = std::abs(Objective(c));
        if (value < best) {
            best = value;
            FBestFactor = c;
        }
    }
    // Every item is scaled, not only the optimized ones, so excluded rows still get an observed
    // count and an error.
    for (TmAAAItem& item : AAAData.AAAItemList) {
        item.CountObserved = item.Measurement * FBestFactor;
        item.PercentError = (item.CountObserved - item.CountExpected) * 100 / item.CountExpected;
    }
}

Corvane::TmStringGridCells TmAAAProcessor::ResultGrid(const TmAAAData& aAAAData)
{
    Corvane::TmStringGridCells cells(4, aAAAData.AAAItemList.Count() + 1);
    cells.SetRows(
        0, { QStringLiteral("Name"), QStringLiteral("Calc."), QStringLiteral("Exp."), QStringLiteral("Error%") });
    int row = 1;
    for (const TmAAAItem& item : aAAAData.AAAItemList) {
        // Rows follow item order, and an asterisk marks a residue excluded from optimization.
        cells.SetRows(row++,
            { item.IncludeInOptimization ? item.Name : item.Name + u'*',
                Corvane::LmStringHelper::FloatToStrLocale(item.CountExpected),
                Corvane::LmStringHelper::FormatFixed(item.CountObserved, 2, 8),
                Corvane::LmStringHelper::FormatFixed(item.PercentError, 2, 10) });
    }
    return cells;
}

} // namespace Quillon::Logic
