#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/DataCollector.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/** @brief One residue row of a peptide: its name, its count as typed and as parsed. */
struct TmNameCount
{
    QString Name;
    QString sCount;
    std::int32_t Count = 0;
};

/** @brief One peptide of the HPLC list with its terminal types, residues, coefficient sums and times. */
class TmPepHPLCInfo
{
public:
    /** @return the sum of the residue counts. */
    [[nodiscard]] std::int64_t GetTotalResidueCount() const;
    /**
     * @return 2 × (sum of unsaturation × count) + 2, the unsaturation of a tblAmino residue being
     * Round((2C − H + 1) / 2) of its formula (0 when negative), and 0 for a name that is not a residue.
     */
    [[nodiscard]] std::int64_t GetTotalUnsaturation(const Database::TmAEDB& aDB) const;

    QString PeptideName;
    QString NTerminalType;
    QString CTerminalType;
    Corvane::TmEntityList<TmNameCount> NameCountList;
    double SumRc2 = 0.0;
    double SumRc7 = 0.0;
    double TimePH2 = 0.0;
    double TimePH7 = 0.0;
};

/** @brief A peptide as a sequence gives it: name, terminal types and residue rows (name and count text). */
struct TmHPLCPeptideInput
{
    QString Name;
    QString NTerminalType;
    QString CTerminalType;
    QList<TmNameCount> Residues;
};

/** @brief The options of the HPLC function as its window holds them: choices and texts. */
struct TmHPLCInput
{
    bool PH2 = true;
    bool WaveLength220 = true;
    QString BasicTs = QStringLiteral("0");
    bool GradientCorrection = false;
    QString GradientTg = QStringLiteral("0");
    QString GradientX = QStringLiteral("1");
    bool FlowRateCorrection = false;
    QString FlowRateTg = QStringLiteral("0");
    QString FlowRateY = QStringLiteral("1");
    bool LengthCorrection = false;
    QString LengthM = QStringLiteral("0");
    QString LengthB = QStringLiteral("0");
};

/**
 * @brief The collector of the HPLC function: the peptide list and the options (pH, wave length, time
 * correction and the gradient, flow-rate and length corrections); after a run the time ranges.
 */
class TmHPLCData : public TmDataCollectorBase
{
public:
    static inline const QString NTermNotFromArg = QStringLiteral("a-amino(not from Arg)");
    static inline const QString NTermFromArg = QStringLiteral("a-amino(from Arg)");
    static inline const QString TermOther = QStringLiteral("other");
    static inline const QString CTermCOOH = QStringLiteral("a-COOH");
    static inline const QString SectionPeptides = QStringLiteral("Peptides");
    /** @brief The message for a sequence the function cannot handle (branches or cyclic bridges). */
    static inline const QString NotLinearMessage
        = QStringLiteral("Currently the program can only predict retention time for linear peptide with no side chain");

    /** @brief A collector that looks coefficients up in the given reference database, which must outlive it. */
    explicit TmHPLCData(const Database::TmAEDB& aDB);

    /** @brief Clears the errors and the peptide list. */
    void Reset() override;
    /** @brief Clears only the errors. */
    void ResetValidationError() { ValidationErrorList.Clear(); }

    /**
     * @brief Fills one peptide: name and types stored, the rows taken over, each count parsed under
     * "Peptides" and the tblHPLC coefficients summed; a name without a tblHPLC row and a peptide without
     * any residue are filed under "Peptides".
     */
    void RetrievePepRec(const QString& peptideName, const QString& nTermType, TmPepHPLCInfo& aPepHPLCInfo,
        QList<TmNameCount> aNameCountList, const QString& cTermType);

    /**
     * @brief Exec's collection of the options: gradient and flow back to 1, the errors cleared (the peptide
     * list stays), the four option groups in order, then validation.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmHPLCInput& aInput, bool bShowErrors);

    /** @return the index of the peptide of that exact name, or -1. */
    [[nodiscard]] int IndexOfPeptide(const QString& sName) const;

    /**
     * @brief "Add": a peptide with a blank name, or a name already listed, is refused with sMessage;
     * otherwise it is collected and appended when it validates (the errors in the "Input Error" box when
     * asked). @return whether it was appended.
     */
    bool AddPeptide(const TmHPLCPeptideInput& aPeptide, bool showErrorMsg, QString& sMessage);
    /** @brief "Change": the listed peptide of that name is collected again and replaced when it validates. */
    bool ChangePeptide(const TmHPLCPeptideInput& aPeptide, bool showErrorMsg, QString& sMessage);
    /** @brief "Delete": removes the listed peptide of that (trimmed) name. */
    bool DeletePeptide(const QString& sName, QString& sMessage);

    /** @return the N-terminal type a sequence (salts removed) begins with. */
    [[nodiscard]] QString NTerminalTypeOf(const QString& ASeq, int iCodeBase) const;
    /** @return the C-terminal type a sequence (salts removed) ends with. */
    [[nodiscard]] QString CTerminalTypeOf(const QString& ASeq, int iCodeBase) const;
    /**
     * @brief A named sequence as the window loads it: salts removed, terminal types derived, the stack
     * list's residues (not "Ac", not "NH2") with their counts.
     * @return false, with sMessage, for a sequence with branches or cyclic bridges.
     * @throws Corvane::Exception for brackets that do not pair.
     */
    [[nodiscard]] bool PeptideFromSequence(
        const QString& AName, const QString& ASeq, TmHPLCPeptideInput& aPeptide, QString& sMessage) const;

    [[nodiscard]] const Database::TmAEDB& DB() const { return FDB; }

    Corvane::TmEntityList<TmPepHPLCInfo> PepHPLCInfoList;
    bool IsPH2 = true;
    bool IsWaveLength220 = true;
    double BasicTs = 0.0;
    bool GradientCorrectionEnabled = false;
    double GradientTg = 0.0;
    double GradientX = 1.0;
    bool FlowRateCorrectionEnabled = false;
    double FlowRateTg = 0.0;
    double FlowRateY = 1.0;
    bool LengthCorrectionEnabled = false;
    double LengthM = 0.0;
    double LengthB = 0.0;
    double TimeMinPH2 = 0.0;
    double TimeMaxPH2 = 0.0;
    double TimeMinPH7 = 0.0;
    double TimeMaxPH7 = 0.0;

private:
    void CollectOption_Basic(bool pH2Checked, bool waveLength220Checked, const QString& sBasicTs);
    /** @brief Elapsed time and gradient when checked; a negative time, or a gradient not above 0, is refused. */
    void CollectOption_GradientCorrection(
        bool gradientCorrectionChecked, const QString& sGradientTg, const QString& sGradientX);
    /** @brief Elapsed time and flow when checked; a negative time, or a flow not above 0, is refused. */
    void CollectOption_FlowRateCorrection(
        bool flowRateCorrectionChecked, const QString& sFlowRateTg, const QString& sFlowRateY);
    void CollectOption_LengthCorrection(bool lengthCorrectionChecked, const QString& sLengthM, const QString& sLengthB);
    [[nodiscard]] bool IsAmino(const QString& sName) const;
    /** @return the peptide collected from its rows, or null when it does not validate. */
    [[nodiscard]] std::unique_ptr<TmPepHPLCInfo> CollectPeptide(
        const QString& sName, const TmHPLCPeptideInput& aPeptide, bool showErrorMsg);

    const Database::TmAEDB& FDB;
};

/** @brief The calculation of the HPLC function. */
class TmHPLCProcessor
{
public:
    explicit TmHPLCProcessor(TmHPLCData& _HPLCData);

    /**
     * @brief Computes every peptide's times at both pH values, with the terminal terms and the corrections
     * switched on, and the smallest and largest time at each pH.
     * @throws Corvane::Exception when a correction would divide by zero or a peptide has no residues for
     * the length correction (the collector refuses both first).
     */
    void Calculate();

    /**
     * @return the chromatogram's input, one row per peptide in list order under the header "Name", "Mark",
     * "Time", "CH3CN%", "Height": the time at the chosen pH, that time × the gradient, and the residue count
     * (220 nm) or the unsaturation (254 nm) as the height.
     */
    [[nodiscard]] static Corvane::TmStringGridCells ElutionGrid(const TmHPLCData& aData);
    /** @brief The chromatogram's first time window: the chosen pH's earliest time − 5 and latest + 5, one decimal. */
    static void TimeRange(const TmHPLCData& aData, QString& sFrom, QString& sTo);

private:
    TmHPLCData& FHPLCData;
};

} // namespace Quillon::Logic
