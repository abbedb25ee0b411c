#pragma once

#include "EntityList.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"
#include "engine/UniqueRNDVarInfo.h"
#include "notation/MSSpectraData.h"
#include "notation/MonoMass.h"
#include "notation/Proc_Mass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief An element row: a symbol and how many atoms of it, as typed. */
struct TmIsoElementRow
{
    QString Symbol;
    QString Count;
};

/** @brief An isotope-labelled row: a symbol (for messages), a count and its own isotope list. */
struct TmIsoLabelRow
{
    QString Symbol;
    QString Count;
    QString Definition;
};

/** @brief The inputs of the isotopic profile as its window holds them (row i of a list is grid row i + 1). */
struct TmIsoInput
{
    QList<TmIsoElementRow> Elements;
    QList<TmIsoLabelRow> Isotopes;
    QString Resolution = QStringLiteral("0.1");
    bool Negative = false;
    /** @brief Charges add the proton, not the hydrogen atom. */
    bool ExactProton = false;
    QString Threshold = QStringLiteral("0.001");
    TmRandomProcType Method = TmRandomProcType::rndCombinatorial;
    QString SampleCount = QStringLiteral("10000");

    /**
     * @brief The element rows of a sequence: its residues' formulas less the water of its peptide bonds and
     * the atoms its cyclic bridges release. @return false, after the box that names the token, when a
     * residue or group has no formula.
     */
    static bool FromSequence(
        const QString& ASeq, TmIsoInput& aInput, std::int32_t& amideBridges, std::int32_t& disulfideBridges);
};

/** @return an isotope name marked as labelled: "[C13]" becomes "[C13*]"; a name with a "*" stays. */
[[nodiscard]] QString LabelledIsotopeName(const QString& sName);

/** @brief The collector of the isotopic profile: the isotopes of every row, the rows and the results. */
class TmIsoData : public TmDataCollectorBase
{
public:
    /** @brief A collector that reads the element table of the given database, which must outlive it. */
    explicit TmIsoData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects, validates and builds the rows as "&Exec" does. @return false when an input error
     * was found (shown in the "Input Error" box when asked) or the stop flag was set.
     */
    [[nodiscard]] bool CollectInput(const TmIsoInput& aInput, bool bShowErrors);

    std::uint8_t ProcessingMethod = 0;
    std::uint8_t ChargeSign = 0;
    /** @brief The mass each charge adds or removes. */
    double Proton = ProtonMW;
    double Resolution = 0.0;
    int DeciWidth = 0;
    int BinCodeWidth = 6;
    double PercentThresh = 0.0;
    int NumMonteCarlo = 0;
    TmUniqueRNDVarInfo FUniqueRNDVarInfo;
    Corvane::TmEntityList<TmBinFreq> FBinFreqList;
    Corvane::TmEntityList<TmMWFreqSeqZ> FMWFreqSeqZList;
    /**
     * @brief The rows as the engine builds them. The exact scan builds only what it needs from SiteRows;
     * Monte Carlo sampling and the full multiplication build every row here.
     */
    Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>> FRowBinFreqListCollection;
    /** @brief One row of identical sites: how many, and the names each may take. */
    struct TmSiteRow
    {
        std::int32_t Count = 0;
        QStringList Alternatives;
    };
    /** @brief The rows of the exact scan, in row order. */
    std::vector<TmSiteRow> SiteRows;
    /** @brief Builds every row of SiteRows with the mass engine (for the full multiplication). */
    void BuildAllRows();
    double WeightedAverageFormulaWeight = 0.0;
    double XMin = 0.0;
    double XMax = 0.0;
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked> RatioFreq123Seq123MarkedList;

private:
    void CollectVariables(const TmIsoInput& aInput);
    void BuildRows(const TmIsoInput& aInput);
    /** @brief The row of one element or label row; false after filing why it cannot be built. */
    bool AddRow(const QString& sSection, int iRow, std::int32_t iCount, const QStringList& aAlternatives);

    const Database::TmAEDB& FDB;
    int FIsotopeCol;
    // The alternatives of each non-empty row, in row order: isotope names, or labelled names.
    std::vector<QStringList> FRowAlternatives;
};

/**
 * @brief The calculation of the isotopic profile. The exact scan (the mass engine's TmExactIsotopeScan) keeps
 * the compositions whose percentage reaches the threshold without building the others; what it keeps, every
 * number of it and their order are what multiplying all rows out and then testing each composition keeps.
 */
class TmIsoProcessor : public TmProc_Mass
{
public:
    explicit TmIsoProcessor(TmIsoData& aIsoData);

    /**
     * @brief Runs the calculation. bPrune false multiplies every row out with the mass engine and tests each
     * composition afterwards: the same result, only slower, kept to check the scan against.
     */
    void Process(bool bPrune = true);
    /**
     * @brief The first half of Process: the kept compositions (FMWFreqSeqZList, in the order multiplying all
     * rows gives them) without the peak list and summary, for callers that want only the compositions.
     */
    void Compose(bool bPrune = true);

    /** @return the warning of a run that kept no composition: the sampling's own, or the scan's. */
    [[nodiscard]] static QString NothingKeptText(int iMethod);
    /** @return the summary line of the spectrum window. */
    [[nodiscard]] QString SummaryText() const;
    /** @return what the spectrum window of this run shows; its caption is left to the window. */
    [[nodiscard]] TmSpectrumResult SpectrumResult() const;

private:
    void ScanExact();
    void MultiplyAll();
    void SampleMonteCarlo();
    void Summarize();

    TmIsoData& FIsoData;
};

} // namespace Quillon::Logic
