/*
 * Predicts peptide retention times for reversed-phase HPLC and shapes the results for the
 * chromatogram window. TmHPLCData collects the basic options and the gradient, flow-rate and
 * length corrections from text, recording validation errors per section. It keeps peptides in a
 * list keyed by trimmed name, each holding residue counts and sums of the HPLC table's pH 2 and pH
 * 7 coefficients. PeptideFromSequence turns a linear sequence into a peptide input with its
 * terminal types. TmHPLCProcessor::Calculate turns the sums into times and the min and max per pH,
 * which ElutionGrid and TimeRange then read, so the options and peptides must be collected before
 * Calculate runs.
 */
#include "Proc_HPLC.h"

#include "Definition.h"
#include "MathHelper.h"
#include "StringGridCells.h"
#include "StringHelper.h"
#include "base/SeqTrans_Def.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <cmath>

namespace Quillon::Logic {

namespace {

// Section names under which validation errors are filed.
const QString sectionBasic = QStringLiteral("Options: Basic");
const QString sectionGradient = QStringLiteral("Options: Gradient Correction");
const QString sectionFlow = QStringLiteral("Options: Flow Rate Correction");
const QString sectionLength = QStringLiteral("Options: Length Correction");

// The terms an ionised terminus takes off the time, at pH 2 and pH 7 (minutes).
constexpr double NTermNotFromArg2 = 6.9;
constexpr double NTermNotFromArg7 = 2.4;
constexpr double NTermFromArg2 = 3.0;
constexpr double CTermCOOH2 = 0.8;
constexpr double CTermCOOH7 = 5.2;

// Matches the three-letter name in either capitalisation or the one-letter "R".
bool isArg(const QString& sName)
{
    return sName == QLatin1String("Arg") || sName == QLatin1String("arg") || sName == QLatin1String("R");
}

} // namespace

std::int64_t TmPepHPLCInfo::GetTotalResidueCount() const
{
    std::int64_t total = 0;
    for (const TmNameCount& item : NameCountList)
        total += item.Count;
    return total;
}

// Each residue's formula gives round((2C − H + 1) / 2), half to even. For C9H9 that is 5; for
// C6H12 it is 0.5, which rounds to 0. Only positive values count, weighted by the residue's count,
// and the total is 2 × sum + 2. A residue missing from the amino table adds nothing, and an empty
// list gives 2.
std::int64_t TmPepHPLCInfo::GetTotalUnsaturation(const Database::TmAEDB& aDB) const
{
    const int formulaCol = aDB.tblAmino.FindField(QStringLiteral("Formula"));
    std::int64_t sum = 0;
    for (const TmNameCount& item : NameCountList) {
        const int row = aDB.tblAmino.FindKey(item.Name);
        if (row < 0 || formulaCol < 0)
            continue;
        Corvane::TmEntityList<TmElementInfo> elements;
        SeqUtility::GetElementList(aDB.tblAmino.Text(row, formulaCol), elements);
        std::int64_t carbon = 0;
        std::int64_t hydrogen = 0;
        for (const TmElementInfo& element : elements) {
            if (element.Name == QLatin1String("C"))
                carbon += element.Count;
            else if (element.Name == QLatin1String("H"))
                hydrogen += element.Count;
        }
        const auto unsaturation = static_cast<std::int64_t>(
            Corvane::LmMathHelper::RoundHalfEven(static_cast<double>(2 * carbon - hydrogen + 1) / 2.0));
        if (unsaturation > 0)
            sum += unsaturation * item.Count;
    }
    return 2 * sum + 2;
}

TmHPLCData::TmHPLCData(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    // Resetting here starts each instance with an empty peptide list and reset base state.
    Reset();
}

void TmHPLCData::Reset()
{
    PepHPLCInfoList.Clear();
    TmDataCollectorBase::Reset();
}

// The residue list comes by value, so its items can be moved into the record after their counts
// are parsed.
void TmHPLCData::RetrievePepRec(const QString& peptideName, const QString& nTermType, TmPepHPLCInfo& aPepHPLCInfo,
    QList<TmNameCount> aNameCountList, const QString& cTermType)
{
    aPepHPLCInfo.PeptideName = peptideName;
    aPepHPLCInfo.NTerminalType = nTermType;
    aPepHPLCInfo.CTerminalType = cTermType;
    aPepHPLCInfo.SumRc2 = 0.0;
    aPepHPLCInfo.SumRc7 = 0.0;
    aPepHPLCInfo.NameCountList.Clear();
    const Database::TmMemoryData& table = FDB.tblHPLC;
    const int pH2Col = table.FindField(QStringLiteral("pH2"));
    const int pH7Col = table.FindField(QStringLiteral("pH7"));
    for (TmNameCount& item : aNameCountList) {
        bool valid = false;
        item.Count = TryParseInteger(SectionPeptides, QStringLiteral("Count"), item.sCount, valid);
        // An inactive table reports every residue as missing.
        const int row = table.Active() ? table.FindKey(item.Name) : -1;
        if (row < 0)
            ValidationErrorList.AddValidationError(SectionPeptides,
                QStringLiteral("Amino Acid ") + item.Name + QStringLiteral(" Is Not In HPLC Para Database."));
        else if (valid && pH2Col >= 0 && pH7Col >= 0) {
            aPepHPLCInfo.SumRc2 += table.AsFloat(row, pH2Col) * item.Count;
            aPepHPLCInfo.SumRc7 += table.AsFloat(row, pH7Col) * item.Count;
        }
        aPepHPLCInfo.NameCountList.Emplace(std::move(item));
    }
    // Without a residue there is nothing to retain, and the length correction would take ln(0).
    if (aPepHPLCInfo.GetTotalResidueCount() < 1)
        ValidationErrorList.AddValidationError(
            SectionPeptides, peptideName + QStringLiteral(": A peptide needs at least one residue."));
}

void TmHPLCData::CollectOption_Basic(bool pH2Checked, bool waveLength220Checked, const QString& sBasicTs)
{
    IsPH2 = pH2Checked;
    IsWaveLength220 = waveLength220Checked;
    BasicTs = TryParseDouble(sectionBasic, QStringLiteral("Time Correction"), sBasicTs);
}

void TmHPLCData::CollectOption_GradientCorrection(
    bool gradientCorrectionChecked, const QString& sGradientTg, const QString& sGradientX)
{
    GradientCorrectionEnabled = gradientCorrectionChecked;
    if (!gradientCorrectionChecked)
        return;
    bool valid = false;
    // The sign check runs only when parsing succeeded; a parse failure has already been recorded.
    GradientTg = TryParseDouble(sectionGradient, QStringLiteral("Gradient Elapsed Time"), sGradientTg, valid);
    if (valid && GradientTg < 0)
        ValidationErrorList.AddValidationError(
            sectionGradient, QStringLiteral("Gradient Elapsed Time Should Be Positive."));
    GradientX = TryParseDouble(sectionGradient, QStringLiteral("Gradient"), sGradientX, valid);
    // The correction divides by the gradient: zero is refused as well as a negative one.
    if (valid && GradientX <= 0)
        ValidationErrorList.AddValidationError(sectionGradient, QStringLiteral("Gradient Should Be Positive."));
}

void TmHPLCData::CollectOption_FlowRateCorrection(
    bool flowRateCorrectionChecked, const QString& sFlowRateTg, const QString& sFlowRateY)
{
    FlowRateCorrectionEnabled = flowRateCorrectionChecked;
    if (!flowRateCorrectionChecked)
        return;
    bool valid = false;
    FlowRateTg = TryParseDouble(sectionFlow, QStringLiteral("Flow Rate Elapsed Time"), sFlowRateTg, valid);
    if (valid && FlowRateTg < 0)
        ValidationErrorList.AddValidationError(
            sectionFlow, QStringLiteral("Flow Rate Elapsed Time Should Be Positive."));
    FlowRateY = TryParseDouble(sectionFlow, QStringLiteral("Flow Rate"), sFlowRateY, valid);
    if (valid && FlowRateY <= 0)
        ValidationErrorList.AddValidationError(sectionFlow, QStringLiteral("Flow Rate Should Be Positive."));
}

void TmHPLCData::CollectOption_LengthCorrection(
    bool lengthCorrectionChecked, const QString& sLengthM, const QString& sLengthB)
{
    LengthCorrectionEnabled = lengthCorrectionChecked;
    if (!lengthCorrectionChecked)
        return;
    // The slope and intercept take any parsed value, with no range check.
    LengthM = TryParseDouble(sectionLength, QStringLiteral("Slope"), sLengthM);
    LengthB = TryParseDouble(sectionLength, QStringLiteral("Intercept"), sLengthB);
}

bool TmHPLCData::CollectInput(const TmHPLCInput& aInput, bool bShowErrors)
{
    // Both factors start at 1, so a disabled correction leaves them at 1; ElutionGrid multiplies
    // times by GradientX, and Calculate refuses a factor of 0.
    GradientX = 1.0;
    FlowRateY = 1.0;
    // Errors from earlier calls are dropped, so Validate judges only this input.
    ResetValidationError();
    CollectOption_Basic(aInput.PH2, aInput.WaveLength220, aInput.BasicTs);
    CollectOption_GradientCorrection(aInput.GradientCorrection, aInput.GradientTg, aInput.GradientX);
    CollectOption_FlowRateCorrection(aInput.FlowRateCorrection, aInput.FlowRateTg, aInput.FlowRateY);
    CollectOption_LengthCorrection(aInput.LengthCorrection, aInput.LengthM, aInput.LengthB);
    return Validate(bShowErrors);
}

int TmHPLCData::IndexOfPeptide(const QString& sName) const
{
    // Exact, case-sensitive match on the stored name; callers pass trimmed names.
    for (int i = 0; i < PepHPLCInfoList.Count(); ++i)
        if (PepHPLCInfoList[i].PeptideName == sName)
            return i;
    return -1;
}

std::unique_ptr<TmPepHPLCInfo> TmHPLCData::CollectPeptide(
    const QString& sName, const TmHPLCPeptideInput& aPeptide, bool showErrorMsg)
{
    auto peptide = std::make_unique<TmPepHPLCInfo>();
    // Errors are reset for this peptide alone; on failure nothing is stored and null is returned.
    ResetValidationError();
    // Rows without a name are left out; the others are taken trimmed.
    QList<TmNameCount> rows;
    for (const TmNameCount& row : aPeptide.Residues)
        if (!row.Name.trimmed().isEmpty())
            rows.append({ row.Name.trimmed(), row.sCount.trimmed(), 0 });
    RetrievePepRec(sName, aPeptide.NTerminalType, *peptide, rows, aPeptide.CTerminalType);
    if (!Validate(showErrorMsg))
        return nullptr;
    return peptide;
}

bool TmHPLCData::AddPeptide(const TmHPLCPeptideInput& aPeptide, bool showErrorMsg, QString& sMessage)
{
    sMessage.clear();
    const QString name = aPeptide.Name.trimmed();
    if (name.isEmpty()) {
        sMessage = QStringLiteral("Please enter peptide name.");
        return false;
    }
    // A duplicate name is refused before any residue is collected.
    if (IndexOfPeptide(name) >= 0) {
        sMessage = name + QStringLiteral(": This peptide is already in the list.");
        return false;
    }
    std::unique_ptr<TmPepHPLCInfo> peptide = CollectPeptide(name, aPeptide, showErrorMsg);
    if (!peptide)
        return false;
    PepHPLCInfoList.Add(std::move(peptide));
    return true;
}

bool TmHPLCData::ChangePeptide(const TmHPLCPeptideInput& aPeptide, bool showErrorMsg, QString& sMessage)
{
    sMessage.clear();
    const QString name = aPeptide.Name.trimmed();
    const int index = IndexOfPeptide(name);
    if (index < 0) {
        sMessage = QStringLiteral("This peptide is not in the list.");
        return false;
    }
    std::unique_ptr<TmPepHPLCInfo> peptide = CollectPeptide(name, aPeptide, showErrorMsg);
    if (!peptide)
        return false;
    // The replacement keeps the peptide's place in the list.
    PepHPLCInfoList.SetEntityItem(index, std::move(peptide));
    return true;
}

bool TmHPLCData::DeletePeptide(const QString& sName, QString& sMessage)
{
    sMessage.clear();
    const int index = IndexOfPeptide(sName.trimmed());
    if (index < 0) {
        sMessage = QStringLiteral("This peptide is not in the list.");
        return false;
    }
    PepHPLCInfoList.Delete(index);
    return true;
}

bool TmHPLCData::IsAmino(const QString& sName) const
{
    return FDB.tblAmino.Active() && FDB.tblAmino.FindKey(sName) >= 0;
}

QString TmHPLCData::NTerminalTypeOf(const QString& ASeq, int iCodeBase) const
{
    // One-letter sequences check for a leading R. Otherwise the first dash token decides: "H"
    // means the next token is the first residue, and a token found in the amino table is itself
    // the residue; any other token gives TermOther. For example, "H-Arg-Gly-OH" gives
    // NTermFromArg.
    if (iCodeBase == 1)
        return ASeq.startsWith(u'R') ? NTermFromArg : NTermNotFromArg;
    const qsizetype dash = ASeq.indexOf(u'-');
    const QString first = dash < 0 ? QString() : ASeq.left(dash);
    QString residue;
    if (first == QLatin1String("H"))
        residue = ASeq.mid(dash + 1).section(u'-', 0, 0);
    else if (IsAmino(first))
        residue = first;
    else
        return TermOther;
    return isArg(residue) ? NTermFromArg : NTermNotFromArg;
}

QString TmHPLCData::CTerminalTypeOf(const QString& ASeq, int iCodeBase) const
{
    if (iCodeBase == 1)
        return CTermCOOH;
    // The last token after the final dash (the whole text if there is no dash) gives COOH when it
    // is "OH" or a residue in the amino table.
    const QString last = ASeq.mid(ASeq.lastIndexOf(u'-') + 1);
    return last == QLatin1String("OH") || IsAmino(last) ? CTermCOOH : TermOther;
}

bool TmHPLCData::PeptideFromSequence(
    const QString& AName, const QString& ASeq, TmHPLCPeptideInput& aPeptide, QString& sMessage) const
{
    aPeptide = {};
    sMessage.clear();
    // A sequence with any bracket is refused as not linear.
    for (const QChar bracket : { u'[', u']', u'(', u')' })
        if (ASeq.contains(bracket)) {
            sMessage = NotLinearMessage;
            return false;
        }
    QString seq = ASeq;
    SeqUtility::DeleteSalt(seq);
    const int codeBase = SeqUtility::GetSeqCodeBase(seq);
    aPeptide.Name = AName;
    aPeptide.NTerminalType = NTerminalTypeOf(seq, codeBase);
    aPeptide.CTerminalType = CTerminalTypeOf(seq, codeBase);
    Corvane::TmEntityList<TmSeqTokenInfo> stack;
    SeqTransFacade::SeqToStackList(stack, seq, codeBase);
    // Empty tokens and the "Ac" and "NH2" tokens are left out; each other token becomes a residue
    // row with its count as text.
    for (const TmSeqTokenInfo& token : stack)
        if (!token.Name.isEmpty() && token.Name != QLatin1String("Ac") && token.Name != QLatin1String("NH2"))
            aPeptide.Residues.append({ token.Name, QString::number(token.Count), token.Count });
    return true;
}

TmHPLCProcessor::TmHPLCProcessor(TmHPLCData& _HPLCData)
    : FHPLCData(_HPLCData)
{
}

void TmHPLCProcessor::Calculate()
{
    TmHPLCData& data = FHPLCData;
    // Both corrections divide by these factors, so a factor of 0 stops the whole calculation.
    if ((data.GradientCorrectionEnabled && data.GradientX == 0)
        || (data.FlowRateCorrectionEnabled && data.FlowRateY == 0))
        throw Corvane::Exception(QStringLiteral("A gradient or flow rate of 0 cannot correct the retention times."));
    // Sentinels that the first peptide replaces; with no peptides the minimum stays 1000 and the
    // maximum −1000.
    data.TimeMinPH2 = data.TimeMinPH7 = 1000;
    data.TimeMaxPH2 = data.TimeMaxPH7 = -1000;
    for (TmPepHPLCInfo& peptide : data.PepHPLCInfoList) {
        // With SumRc2 20, SumRc7 15, BasicTs 0, a terminus not from Arg and a COOH end: t2 = 20 −
        // 6.9 − 0.8 = 12.3 and t7 = 15 − 2.4 − 5.2 = 7.4.
        double t2 = peptide.SumRc2 + data.BasicTs;
        double t7 = peptide.SumRc7 + data.BasicTs;
        if (peptide.NTerminalType == TmHPLCData::NTermNotFromArg) {
            t2 -= NTermNotFromArg2;
            t7 -= NTermNotFromArg7;
        } else if (peptide.NTerminalType == TmHPLCData::NTermFromArg) {
            // An Arg N-terminus lowers only the pH 2 time, and TermOther leaves both times
            // unchanged.
            t2 -= NTermFromArg2;
        }
        if (peptide.CTerminalType == TmHPLCData::CTermCOOH) {
            t2 -= CTermCOOH2;
            t7 -= CTermCOOH7;
        }
        if (data.GradientCorrectionEnabled) {
            const double tg = data.GradientTg;
            // The distance from tg is divided by the gradient; with tg 5, t2 12.3 and GradientX 2
            // this gives 5 + 7.3 / 2 = 8.65.
            t2 = tg + (t2 - tg) / data.GradientX;
            t7 = tg + (t7 - tg) / data.GradientX;
        }
        if (data.FlowRateCorrectionEnabled) {
            // The window keeps both elapsed times equal; the flow's own is the one collected when the
            // gradient correction is off.
            const double tg = data.FlowRateTg;
            // Only the elapsed part is scaled; with tg 5 and FlowRateY 2, 8.65 becomes 8.65 − 5 +
            // 2.5 = 6.15.
            t2 = t2 - tg + tg / data.FlowRateY;
            t7 = t7 - tg + tg / data.FlowRateY;
        }
        if (data.LengthCorrectionEnabled) {
            const std::int64_t n = peptide.GetTotalResidueCount();
            if (n < 1)
                throw Corvane::Exception(
                    peptide.PeptideName + QStringLiteral(": A peptide needs at least one residue."));
            const double lnN = std::log(static_cast<double>(n));
            // Adds ln(n) × slope × coefficient sum plus the intercept; for a single residue ln(1)
            // = 0, so only the intercept is added.
            t2 = lnN * (data.LengthM * peptide.SumRc2) + t2 + data.LengthB;
            t7 = lnN * (data.LengthM * peptide.SumRc7) + t7 + data.LengthB;
        }
        peptide.TimePH2 = t2;
        peptide.TimePH7 = t7;
        data.TimeMinPH2 = std::min(data.TimeMinPH2, t2);
        data.TimeMaxPH2 = std::max(data.TimeMaxPH2, t2);
        data.TimeMinPH7 = std::min(data.TimeMinPH7, t7);
        data.TimeMaxPH7 = std::max(data.TimeMaxPH7, t7);
    }
}

Corvane::TmStringGridCells TmHPLCProcessor::ElutionGrid(const TmHPLCData& aData)
{
    // One header row plus one row per peptide, in list order; the Mark column starts empty.
    Corvane::TmStringGridCells cells(5, aData.PepHPLCInfoList.Count() + 1);
    cells.SetRows(0,
        { QStringLiteral("Name"), QStringLiteral("Mark"), QStringLiteral("Time"), QStringLiteral("CH3CN%"),
            QStringLiteral("Height") });
    for (int i = 0; i < aData.PepHPLCInfoList.Count(); ++i) {
        const TmPepHPLCInfo& peptide = aData.PepHPLCInfoList[i];
        const double time = aData.IsPH2 ? peptide.TimePH2 : peptide.TimePH7;
        // At 220 nm the peak height is the residue count; otherwise it is the unsaturation
        // measure.
        const std::int64_t height
            = aData.IsWaveLength220 ? peptide.GetTotalResidueCount() : peptide.GetTotalUnsaturation(aData.DB());
        cells.SetRows(i + 1,
            { peptide.PeptideName, QString(), Corvane::LmStringHelper::FloatToStrGeneral(time),
                Corvane::LmStringHelper::FloatToStrGeneral(time * aData.GradientX), QString::number(height) });
    }
    return cells;
}

void TmHPLCProcessor::TimeRange(const TmHPLCData& aData, QString& sFrom, QString& sTo)
{
    const double low = aData.IsPH2 ? aData.TimeMinPH2 : aData.TimeMinPH7;
    const double high = aData.IsPH2 ? aData.TimeMaxPH2 : aData.TimeMaxPH7;
    // The window is padded by 5 minutes on each side and formatted with one decimal; times from
    // 12.3 to 20.4 give 7.3 and 25.4.
    sFrom = Corvane::LmStringHelper::FormatFixed(low - 5, 1, 4);
    sTo = Corvane::LmStringHelper::FormatFixed(high + 5, 1, 4);
}

} // namespace Quillon::Logic
