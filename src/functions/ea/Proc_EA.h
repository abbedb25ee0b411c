#pragma once

#include "EntityList.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/**
 * @brief The inputs of the elemental analysis as its window holds them: element rows (row i of the list is
 * grid row i + 1), the experimental columns (column i + 1: a name and its measured percentage) and the scan
 * options as typed.
 */
struct TmEAInput
{
    QList<TmNameCountText> Elements;
    bool ScanMode = false;
    QList<TmNameCountText> Experimental;
    QString TargetFormulaWeight = QStringLiteral("0");
    QString Aggregate = QStringLiteral("2");
    QString Threshold = QStringLiteral("0.5");
};

/**
 * @brief One candidate formula: a real-valued count per element of the data's element list (same order)
 * and how far those counts lie from whole numbers.
 */
class TmEAMatchItem
{
public:
    /**
     * @param aElementInfoList the data's element list, which must outlive the item.
     * @param dAshPercent the ash mass fraction the measured percentages include (0..1, below 1).
     */
    TmEAMatchItem(const Corvane::TmEntityList<TmElementInfo>& aElementInfoList, double dAshPercent);

    /** @return the weight of the rounded formula: the sum of Round(count) × atomic weight. */
    [[nodiscard]] double GetFormulaWeight() const;
    /**
     * @return the result block: the real and the rounded formula, "FW: ", "Percent: " and, when asked,
     * "Dif: " against the ash-free measured percentages; lines joined by CR LF, locale decimal separator.
     */
    [[nodiscard]] QString GetDisplayString(bool isCalcPercentDiff) const;

    const Corvane::TmEntityList<TmElementInfo>& PElementInfoList;
    std::vector<double> ElementDCountArray;
    double IntegralFactor = 0.0;

private:
    double FAshPercent;
};

/**
 * @brief Match items under their integer-count keys ("12;21;5;"), in the order they were appended; an item
 * replaced under its key goes to the end.
 */
class TmEAMatchItemHashList
{
public:
    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    [[nodiscard]] const QString& Strings(int i) const { return FItems[static_cast<std::size_t>(i)].first; }
    [[nodiscard]] TmEAMatchItem& Objects(int i) const { return *FItems[static_cast<std::size_t>(i)].second; }
    /** @return the index of the key, or −1. */
    [[nodiscard]] int IndexOf(const QString& sKey) const;
    /** @brief Appends an item under a key that is not listed yet. */
    void AddObject(const QString& sKey, std::unique_ptr<TmEAMatchItem> aItem);
    /** @brief Frees the item at i and takes it out. */
    void Delete(int i);
    void Clear();

private:
    std::vector<std::pair<QString, std::unique_ptr<TmEAMatchItem>>> FItems;
    QHash<QString, int> FIndex;
};

/** @brief The collector of the elemental analysis: element rows, mode, options and measured percentages. */
class TmEAData : public TmDataCollectorBase
{
public:
    /** @brief A collector that reads the element table of the given database, which must outlive it. */
    explicit TmEAData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects and validates as "&Exec" does, entries trimmed, empty rows and columns skipped: the
     * element rows and their atomic weights, the mode, and in scan mode the options and the experimental
     * columns. Sets ScanModeKept.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmEAInput& aInput, bool bShowErrors);

    /** @return the measured percentage of an element on an ash-free basis (fraction). */
    [[nodiscard]] double AshFreeExpPercent(const TmElementInfo& aElement) const;

    Corvane::TmEntityList<TmSeqTokenInfo> FSeqTokenInfoList;
    Corvane::TmEntityList<TmElementInfo> ElementInfoList;
    double AshPercent = 0.0;
    bool IsScanMode = false;
    double TargetFormulaWeight = 0.0;
    double EmpiricalFormulaWeight = 0.0;
    std::int32_t MaxAggregateCount = 2;
    double Threshold = 0.0;
    double StandardMW = 0.0;
    TmEAMatchItemHashList IntSerial_EAMatchItemHashList;
    /**
     * @brief After CollectInput: false when scan mode was asked for but no experimental column was named
     * (the window then unchecks its scan-mode box).
     */
    bool ScanModeKept = true;

    /** @brief The largest aggregate accepted: beyond it the scan would take hours. */
    static constexpr std::int32_t MaxAggregateLimit = 1000;

private:
    /**
     * @brief Adds the checks across fields (under "General") to the collected errors: a formula weight of 0
     * in theoretical mode; in scan mode, measured percentages that add up to 0 and elements with an atomic
     * weight of 0, which the empirical formula divides by.
     */
    bool Validate(bool showErrorMsg) override;
    /** @brief An element row, filed under "Entry"; appended whether it is valid or not. */
    void CollectElement(int iRow, const QString& name, const QString& sCount);
    /** @brief Sets each element's atomic weight from the element table. */
    void FillAtomicWeight();
    void CollectCalcMode(bool scanModeChecked);
    /** @brief The scan options, filed under "Options"; the threshold is entered in percent. */
    void CollectOptions(
        const QString& sTargetFormulaWeight, const QString& sMaxAggregateCount, const QString& sThreshold);
    /**
     * @brief One experimental column, filed under "Exp. Composition": "ash" in any letter case is the ash
     * percentage (which must be below 100), any other name must be an element of the formula.
     */
    void CollectExpPercentage(const QString& sName, const QString& sPercentage);

    const Database::TmAEDB& FDB;
    int FElementAWCol;
};

/** @brief The calculation of the elemental analysis: the theoretical composition, or the scan. */
class TmEAProcessor
{
public:
    explicit TmEAProcessor(TmEAData& _EAData);

    /** @brief Theoretical mode: one item with the entered counts, under the empty key. */
    void PreCalc();
    /**
     * @brief Scan mode: the empirical formula, then every multiple of it from 0.9 to the aggregate + 0.1 in
     * steps of 1e-6; each multiple whose rounded formula passes the weight and composition tests is
     * recorded under its integer-count key. Stops at the next step once the stop flag is set, keeping what
     * it has found.
     */
    void Scan();

    /** @return the result memo's lines: each item's block followed by an empty line, or the no-match text. */
    [[nodiscard]] static QStringList ResultLines(const TmEAData& aEAData);
    /** @return the experimental columns theoretical mode prepares: the element names, then "Ash". */
    [[nodiscard]] static QStringList ExperimentalColumns(const TmEAData& aEAData);

    TmEAData& EAData;

private:
    void CalcEmpiricalFormula();
    void RecordCandidate();

    int FProgressCounter = 0;
    std::vector<double> FElementDCountArray;
    // The rounded counts of the last candidate recorded, and its item: consecutive candidates mostly share them.
    std::vector<double> FLastRounded;
    TmEAMatchItem* FLastItem = nullptr;
};

} // namespace Quillon::Logic
