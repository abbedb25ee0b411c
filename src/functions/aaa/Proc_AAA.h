#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"

#include <QList>
#include <QString>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief The error criterion the scale factor minimises. */
enum class TmAAAProcessingMethod { aaaLeastSquare = 0, aaaLeastDifference = 1, aaaLeastWeightedDifference = 2 };

/** @brief One residue row of an amino acid analysis, with its results. */
class TmAAAItem
{
public:
    QString Name;
    double CountExpected = 0.0;
    /** @brief The measured peak height or area. */
    double Measurement = 0.0;
    bool IncludeInOptimization = false;
    /** @brief Measurement × the factor found. */
    double CountObserved = 0.0;
    /** @brief (CountObserved − CountExpected) × 100 / CountExpected. */
    double PercentError = 0.0;
};

/** @brief One entry row as typed: a residue name, its expected count and its peak. */
struct TmAAARowText
{
    QString Name;
    QString Count;
    QString Peak;
};

/**
 * @brief The inputs of the amino acid analysis as its window holds them: the rows to be optimised and the
 * others (row i of a list is grid row i + 1), and the method (0 "Least Square", 1 "Least Difference",
 * 2 "Minimal (Difference/Count)").
 */
struct TmAAAInput
{
    QList<TmAAARowText> Optimized;
    QList<TmAAARowText> NotOptimized;
    int Method = 2;

    /**
     * @return the rows to be optimised that a sequence gives: every residue of its stack list that is in
     * the residue table, with its count, in order of first appearance; the peaks left empty.
     */
    [[nodiscard]] static QList<TmAAARowText> FromSequence(const QString& ASeq, const Database::TmAEDB& aDB);
};

/** @brief The collector of the amino acid analysis: the rows to be optimised first, then the others. */
class TmAAAData : public TmDataCollectorBase
{
public:
    TmAAAData() = default;

    void Reset() override;
    /**
     * @brief Collects and validates as "&Exec" does: the method, then the rows to be optimised and the
     * others, entries trimmed, rows without a name skipped.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmAAAInput& aInput, bool bShowErrors);

    Corvane::TmEntityList<TmAAAItem> AAAItemList;
    TmAAAProcessingMethod ProcessingMethod = TmAAAProcessingMethod::aaaLeastWeightedDifference;

private:
    /**
     * @brief Adds the checks across rows (under "General"): at least one row to be optimised, all peaks
     * together above 0, the peaks of the rows to be optimised together above 0.
     */
    bool Validate(bool showErrorMsg) override;
    /** @brief Sets the method from the tag of the checked method button (0, 1 or 2). */
    void CollectMethod(int checkedMethodOptionTag);
    /**
     * @brief Appends one row, filed under "To Be Optimized" or "Not To Be Optimized"; the expected count
     * must be above 0 (it divides the error).
     */
    void CollectResidue(int iRow, const QString& sName, const QString& sCountExpected, const QString& sMeasurement,
        bool includeInOptimization);
};

/** @brief Finds the scale factor from peaks to residue counts and fills in every row's results. */
class TmAAAProcessor
{
public:
    /**
     * @brief Starts from a = (sum of expected counts) / (sum of peaks) over the rows to be optimised, tries
     * 0.2a to 1.8a in steps of 0.0001a, keeps the factor whose criterion is smallest in absolute value (the
     * earlier on ties), and sets every row's observed count and error.
     */
    void Optimize(TmAAAData& AAAData);

    /** @return the factor the last Optimize chose. */
    [[nodiscard]] double BestFactor() const { return FBestFactor; }
    /**
     * @return the result grid: header "Name", "Calc.", "Exp.", "Error%", then one row per item: its name
     * ("*" after an excluded one), the expected count, the observed count ("%8.2f") and the error ("%10.2f").
     */
    [[nodiscard]] static Corvane::TmStringGridCells ResultGrid(const TmAAAData& aAAAData);

private:
    [[nodiscard]] double Objective(double x) const;

    // The data of the running Optimize.
    TmAAAData* FAAAData = nullptr;
    double FBestFactor = 0.0;
};

} // namespace Quillon::Logic
