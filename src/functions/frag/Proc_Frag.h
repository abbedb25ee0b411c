#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"
#include "notation/MSSpectraData.h"
#include "notation/Proc_Mass.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief The inputs of the fragmentation function as the window holds them. */
struct TmFragInput
{
    QString Sequence;
    /** @brief The MS-mode resolution text; its decimals become those of every m/z text. */
    QString Resolution = QStringLiteral("0.1");
    bool Negative = false;
    /** @brief Charges add the proton, not the hydrogen atom. */
    bool ExactProton = false;
    /** @brief The "All" protocol (one or two cleavages) instead of the primary one ("1'"). */
    bool CleaveAll = false;
    /** @brief Monoisotopic masses from the fragments' formulas, charged with the proton, in place of average ones. */
    bool Mono = false;
};

/** @brief The collector of the fragmentation function: the linear sequence, the protocol and the MS mode. */
class TmFragData : public TmDataCollectorBase
{
public:
    /** @brief Sequences longer than these are refused: the fragments of a longer one do not fit in memory. */
    static constexpr int MaxPrimaryResidues = 2000;
    static constexpr int MaxAllResidues = 200;

    /** @brief A collector that weighs with the given reference database, which must outlive it. */
    explicit TmFragData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects and validates the inputs as the window's Exec does: the sequence trimmed, checked and
     * made linear (strSequence), the protocol and the MS mode. Every residue and group of the chain must be
     * in the residue or group table.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmFragInput& aInput, bool bShowErrors);

    [[nodiscard]] const Database::TmAEDB& DB() const { return FDB; }

    /** @brief After validation the linear sequence. */
    QString strSequence;
    /** @brief One entry per fragment and per copy, the whole molecule included. */
    Corvane::TmEntityList<TmMWFreqSeqZ> FMWFreqSeqZList;
    /** @brief The residue and group tokens of the linear sequence, in chain order. */
    QStringList lstSequence;
    int CodeBase = 1;
    double Resolution = 0.0;
    int DeciWidth = 0;
    /** @brief 0 primary cleavage ("1'"), 1 all cleavages ("All"). */
    std::uint8_t CleaveMode = 0;
    /** @brief 0 positive mode, 1 negative mode. */
    std::uint8_t ChargeSign = 0;
    /** @brief The mass each charge adds or removes. */
    double Proton = ProtonMW;
    /** @brief Monoisotopic masses (the proton then charges every ion). */
    bool Mono = false;
    /** @brief The ion name of each entry of FMWFreqSeqZList, as chemists write it: b2, y1, yb(2-4), M. */
    QStringList IonNames;
    double WeightedAverageFormulaWeight = 0.0;
    double XMin = 0.0;
    double XMax = 0.0;
    long double SumFreq = 0.0L;
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked> RatioFreq123Seq123MarkedList;

private:
    const Database::TmAEDB& FDB;
};

/**
 * @brief The calculation of the fragmentation function: the fragment entries, the peak list and the
 * summary, then on request the result grid and what a spectrum window is given.
 */
class TmFragProcessor : public TmProc_Mass
{
public:
    /** @brief The ion series labels and their mass corrections (g/mol). */
    struct TmIonSeries
    {
        const char16_t* Label;
        double Correction;
    };
    /** @brief b, a, c: appended to the fragment text. */
    static constexpr TmIonSeries NTerminalSeries[3]
        = { { u"(-CO/)", -17.0073 }, { u"(-CH/)", -45.0177 }, { u"(-NH/)", 0.0232 } };
    /** @brief y, x, z: put in front of the fragment text. */
    static constexpr TmIonSeries CTerminalSeries[3]
        = { { u"(/NH-)", 1.0079 }, { u"(/CO-)", 27.0025 }, { u"(/CH-)", -16.0226 } };

    explicit TmFragProcessor(TmFragData& aFragData);

    /**
     * @brief Tokenizes the linear sequence, generates the fragment entries of the chosen protocol, then,
     * unless stopped, the peak list and the summary. Reports progress ("Fragmenting ...") and leaves when
     * the stop flag is set.
     */
    void Process();

    /**
     * @brief The residue and group tokens of a linear sequence and its code base (three-letter terminal
     * groups "H-" and "-OH" removed).
     */
    static void Tokenize(const QString& strSequence, QStringList& aTokens, int& iCodeBase);

    /**
     * @return the result grid of a finished run: header "m/Z", "Fragment"; one row per m/Z text (mass / Z
     * with DeciWidth decimals, right-aligned in 7 characters) of the entries with a Z above 0, the texts
     * reaching it joined by "; "; rows in ascending m/Z. With bIons a last column "Ion" names their ions
     * the same way.
     */
    [[nodiscard]] static Corvane::TmStringGridCells ResultGrid(const TmFragData& aData, bool bIons = false);
    /** @return "    Actual n occurrences out of total s with weighted average formula weight w". */
    [[nodiscard]] static QString SummaryText(const TmFragData& aData);
    /** @return what a new spectrum window of this run is given: a copy of the peaks, range and summary. */
    [[nodiscard]] static TmSpectrumResult SpectrumResult(const TmFragData& aData);

private:
    void GeneratePrimary();
    void GenerateAll();
    void AddEntry(const QString& sText, double fMW, long double fFreq, std::int32_t iZ, const QString& sIon);
    /** @brief The corrections of the series and of a cut at a group, average or monoisotopic. */
    void SetCorrections();

    double FNCorrection[3] = {};
    double FCCorrection[3] = {};
    double FWaterCorrection = 0.0;

    TmFragData& FFragData;
};

} // namespace Quillon::Logic
