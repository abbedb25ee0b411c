/*
 * Works out a peptide's net charge as a function of pH from the pK values of its ionisable groups.
 * FromSequence can prefill the N-terminal, middle and C-terminal rows from a linear sequence;
 * TmZpHData::CollectInput checks those rows and builds the positive and negative pK lists, keeping
 * distinct values with their counts in FPos and FNeg and every value as text in lstPos and lstNeg.
 * pHToCharge sums the basic and acidic parts. CollectInput must succeed before
 * TmZpHProcessor::Process searches for the pH of least absolute charge or Curve samples the charge
 * from pH 0.
 */
#include "Proc_ZpH.h"

#include "Definition.h"
#include "StringHelper.h"
#include "data/MemoryData.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <algorithm>
#include <cmath>

namespace Quillon::Logic {

namespace {

const QString residuesSection = QStringLiteral("Residues");
// A stored side-chain pK below this means the residue has no such group.
constexpr double NoGroup = 0.001;

double powerOfTen(double exponent)
{
    // Computes 10^exponent as e^(ln 10 · exponent).
    return std::exp(std::log(10.0) * exponent);
}

} // namespace

const QString TmZpHInput::BracketMessage
    = QStringLiteral("Automatic convertion for Z-pH can only be performed on linear sequence with no side chain");

std::optional<TmZpHInput> TmZpHInput::FromSequence(const QString& ASeq, const Database::TmMemoryData& pKaTable)
{
    // A sequence with a bracket is turned down as a whole, and nullopt tells the caller so.
    for (const QChar bracket : { u'[', u']', u'(', u')' })
        if (ASeq.contains(bracket))
            return std::nullopt;
    QString seq = ASeq;
    SeqUtility::DeleteSalt(seq);
    SeqUtility::DeletePseudo(seq);
    const int codeBase = SeqUtility::GetSeqCodeBase(seq);
    if (codeBase == 3)
        SeqUtility::RemoveTerm3(seq);
    QStringList tokens;
    SeqTransFacade::LinearSeqToList(seq, tokens, codeBase);

    TmZpHInput input;
    // A sequence that yields no tokens gives empty rows, not nullopt.
    if (tokens.isEmpty())
        return input;
    const QString one = QStringLiteral("1");
    // The end residues are kept only if the pKa table knows them; middle residues are kept either
    // way, and CollectResidue reports unknown ones later.
    if (pKaTable.FindKey(tokens.first()) >= 0)
        input.NTerm.append({ tokens.first(), one });
    // A lone residue is both ends: it is loaded once, so that it counts as a single residue.
    if (tokens.size() > 1 && pKaTable.FindKey(tokens.last()) >= 0)
        input.CTerm.append({ tokens.last(), one });
    // Repeated middle residues share a row with a summed count: tokens A G G K give N-Term A,
    // C-Term K and Mid G with count "2".
    for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
        auto row = std::find_if(
            input.Mid.begin(), input.Mid.end(), [&](const TmZpHRowText& r) { return r.Name == tokens[i]; });
        if (row == input.Mid.end())
            input.Mid.append({ tokens[i], one });
        else
            row->Count = QString::number(row->Count.toInt() + 1);
    }
    return input;
}

TmZpHData::TmZpHData(const Database::TmMemoryData& pKaTable)
    : FpKaTable(pKaTable)
{
}

void TmZpHData::Reset()
{
    TmDataCollectorBase::Reset();
    lstUniqueResidue.clear();
    lstPos.clear();
    lstNeg.clear();
    FPos.clear();
    FNeg.clear();
    TotalCount = 0;
}

void TmZpHData::AddpK(QStringList& aTexts, TmpKCounts& aCounts, double pK)
{
    // A text entry is added for every occurrence, while equal pK values share one pair: two groups
    // of 4.0 give one entry (4.0, 2).
    aTexts.append(Corvane::LmStringHelper::FloatToStrLocale(pK));
    for (auto& [value, count] : aCounts)
        if (value == pK) {
            ++count;
            return;
        }
    aCounts.emplace_back(pK, 1);
}

void TmZpHData::CollectResidue(const QString& TerminalName, int iRow, const QString& sResidue, const QString& sCount)
{
    // The terminal type decides which end groups are added: C-Term adds the residue's pKa, N-Term
    // its pKb, and Single both; the side-chain groups count at any position.
    const bool cTerm = TerminalName == QLatin1String("C-Term");
    const bool nTerm = TerminalName == QLatin1String("N-Term");
    const bool single = TerminalName == QLatin1String("Single");
    if (!cTerm && !nTerm && !single && TerminalName != QLatin1String("Mid"))
        throw Corvane::Exception(QStringLiteral("Invalid Terminal Type: ") + TerminalName);

    const QString row = TerminalName + u' ' + QString::number(iRow);
    bool isValid = false;
    // A count of 0 or less has no meaning, and it would let two rows pass for one residue.
    const int count
        = TryParseInteger(residuesSection, row + QStringLiteral(" Count"), sCount, isValid, { TnSign::sgnPositive });
    if (!isValid)
        return;
    // Written as a difference so the check cannot overflow: with a limit of 100 and a total of 98,
    // a count of 3 fails because 3 > 2.
    if (count > MaxTotalCount - TotalCount) {
        ValidationErrorList.AddValidationError(residuesSection,
            row + QStringLiteral(" Count: The peptide may have at most %1 residues.").arg(MaxTotalCount));
        return;
    }
    TotalCount += count;

    const int index = FpKaTable.FindKey(sResidue);
    if (index < 0) {
        ValidationErrorList.AddValidationError(
            residuesSection, row + QStringLiteral(" Residue ") + sResidue + QStringLiteral(" Is Not In pKa Database."));
        return;
    }
    if (!lstUniqueResidue.contains(sResidue))
        lstUniqueResidue.append(sResidue);

    const auto field
        = [&](const char* name) { return FpKaTable.AsFloat(index, FpKaTable.FieldIndex(QLatin1String(name))); };
    const double pKa = field("pKa");
    const double pKb = field("pKb");
    const double pKxa = field("pKxa");
    const double pKxb = field("pKxb");
    // Each copy of the residue adds its groups once, so a count of 3 adds each pK three times.
    for (int i = 0; i < count; ++i) {
        if (cTerm || single)
            AddpK(lstNeg, FNeg, pKa);
        if (pKxa >= NoGroup)
            AddpK(lstNeg, FNeg, pKxa);
        if (nTerm || single)
            AddpK(lstPos, FPos, pKb);
        if (pKxb >= NoGroup)
            AddpK(lstPos, FPos, pKxb);
    }
}

void TmZpHData::CheckSingleResidue()
{
    // A peptide of one residue in total is loaded again as "Single", so that it carries both
    // terminal groups.
    if (TotalCount != 1 || lstUniqueResidue.isEmpty())
        return;
    const QString residue = lstUniqueResidue.first();
    Reset();
    CollectResidue(QStringLiteral("Single"), 0, residue, QStringLiteral("1"));
}

bool TmZpHData::CollectInput(const TmZpHInput& aInput, bool bShowErrors)
{
    Reset();
    // Rows are read C-Term, then Mid, then N-Term and numbered from 1; a row with a blank name is
    // skipped, whatever its count.
    const std::pair<const char*, const QList<TmZpHRowText>*> grids[]
        = { { "C-Term", &aInput.CTerm }, { "Mid", &aInput.Mid }, { "N-Term", &aInput.NTerm } };
    for (const auto& [terminal, rows] : grids)
        for (int i = 0; i < rows->size(); ++i) {
            const QString name = (*rows)[i].Name.trimmed();
            if (!name.isEmpty())
                CollectResidue(QLatin1String(terminal), i + 1, name, (*rows)[i].Count.trimmed());
        }
    if (!Validate(bShowErrors))
        return false;
    CheckSingleResidue();
    return true;
}

double TmZpHData::BasicCharge(const TmpKCounts& aCounts, double pH)
{
    double charge = 0.0;
    for (const auto& [pK, count] : aCounts)
        charge += count / (1.0 + powerOfTen(pH - pK));
    return charge;
}

double TmZpHData::AcidicCharge(const TmpKCounts& aCounts, double pH)
{
    // 10^(pH − pK) / (1 + 10^(pH − pK)), written so that a large power gives 1 instead of inf / inf.
    double charge = 0.0;
    for (const auto& [pK, count] : aCounts)
        charge -= count / (1.0 + powerOfTen(pK - pH));
    return charge;
}

double TmZpHData::pHToCharge(double pH) const
{
    return BasicCharge(FPos, pH) + AcidicCharge(FNeg, pH);
}

TmZpHProcessor::TmZpHProcessor(TmZpHData& ZpHData)
    : FZpHData(ZpHData)
{
}

void TmZpHProcessor::Process()
{
    // The largest positive charge is taken at pH 0 and the largest negative one at pH 14, the two
    // ends of the scan.
    FZpHData.PosMax = TmZpHData::BasicCharge(FZpHData.FPos, 0.0);
    FZpHData.NegMax = TmZpHData::AcidicCharge(FZpHData.FNeg, 14.0);

    // 100 is a starting value above any charge the scan should reach, so the first pH tested
    // replaces it.
    FZpHData.ISpH = 100.0;
    FZpHData.ISCharge = 100.0;
    // Checks pH 0.00 to 14.00 in steps of 0.01; with the strict < the first of several equally
    // small charges is kept, and ISCharge keeps its sign.
    for (int i = 0; i <= 1400; ++i) {
        const double pH = i / 100.0;
        const double charge = FZpHData.pHToCharge(pH);
        if (std::abs(charge) < FZpHData.ISCharge) {
            FZpHData.ISpH = pH;
            FZpHData.ISCharge = charge;
        }
    }
}

QList<QPointF> TmZpHProcessor::Curve(const TmZpHData& aZpHData)
{
    QList<QPointF> points;
    points.reserve(CurvePointCount);
    // Point i lies at pH i · 0.05, so point 20 is at pH 1.0.
    for (int i = 0; i < CurvePointCount; ++i) {
        const double pH = i * 0.05;
        points.append({ pH, aZpHData.pHToCharge(pH) });
    }
    return points;
}

} // namespace Quillon::Logic
