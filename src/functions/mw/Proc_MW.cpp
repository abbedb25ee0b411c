/*
 * Turns the molecular-weight window's entries into checked data and computes average and
 * monoisotopic masses from it. TmMWData::CollectInput resets the collector, then trims each entry.
 * It looks residue and group names up in the amino-acid and fragment tables, element names in the
 * element table, and reads the bridge counts, filing each problem as a validation error. Lookups
 * of residue and group names are cached per table revision. TmMWProcessor then reads the filled
 * lists and bridge counts. It sums count × weight, subtracts water and hydrogen for bonds and
 * bridges, adds element weights and formats the result. The monoisotopic path asks TmMonoMasses
 * for the mass of each token and element instead.
 */
#include "Proc_MW.h"

#include "StringHelper.h"
#include "base/Constants.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqTrans_Stacker.h"
#include "notation/SeqUtility.h"
#include "notation/SequenceRows.h"

namespace Quillon::Logic {

namespace {

const QChar quote = u'"';

// The six-digit limit of a count elsewhere (the count codes of the mass engines): a larger count is a typing
// error, and one near the 32-bit limit gave a mass of the wrong sign.
constexpr std::int32_t maxCount = 999999;

QString rowText(int iRow)
{
    // Row numbers are the 1-based grid rows, as in "Row 3".
    return QStringLiteral("Row ") + QString::number(iRow);
}

// Entries are trimmed as the window trims them; most have nothing to trim, and those are used as they
// are, without even a shared copy. @return s itself, or its trimmed text kept in hold.
const QString& trimmedEntry(const QString& s, QString& hold)
{
    // Entries with no space at either end, and empty ones, are returned as they are. " Ala" is
    // trimmed into hold and hold is returned. The result stays valid only until hold is written
    // again.
    if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
        return s;
    hold = s.trimmed();
    return hold;
}

double valueOf(const Database::TmMemoryData& aTable, int iRow, int iCol)
{
    // A negative column index gives 0.0 instead of reading the table.
    return iCol < 0 ? 0.0 : aTable.AsFloat(iRow, iCol);
}

} // namespace

TmMWInput TmMWInput::FromSequence(const QString& ASeq)
{
    TmSequenceRows rows = TmSequenceRows::FromSequence(ASeq);
    TmMWInput input;
    // The parsed lists are moved, not copied. Elements stays empty, as a sequence gives no element
    // rows.
    input.Residues = std::move(rows.Residues);
    input.Amide = rows.Amide;
    input.AmideCount = std::move(rows.AmideCount);
    input.Disulfide = rows.Disulfide;
    input.DisulfideCount = std::move(rows.DisulfideCount);
    return input;
}

TmMWData::TmMWData(const Database::TmAEDB& aDB)
    : FDB(aDB)
    , FMono(aDB)
    , FAminoMWCol(aDB.tblAmino.FindField(QStringLiteral("MW")))
    , FGroupAddOnCol(aDB.tblFrag.FindField(QStringLiteral("Add_On")))
    , FElementAWCol(aDB.tblElement.FindField(QStringLiteral("AW")))
{
    // In a constructor this runs TmMWData's own Reset, so the lists and bridge counts start empty.
    TmMWData::Reset();
}

void TmMWData::Reset()
{
    TmDataCollectorBase::Reset();
    // Storage is kept, so the next batch of the same size appends without reallocating.
    ResidueInfoList.ClearKeepingStorage();
    ElementInfoList.ClearKeepingStorage();
    AmideBridgeCount = 0;
    DisulfideBridgeCount = 0;
}

const TmMWData::TmNameLookup& TmMWData::LookUp(const QString& sName)
{
    const Database::TmMemoryData& amino = FDB.tblAmino;
    const Database::TmMemoryData& groups = FDB.tblFrag;
    // If either table's revision has changed since the last lookup, both caches are dropped. A
    // stale entry could otherwise hold a weight the table no longer has.
    if (amino.Revision() != FAminoRevision || groups.Revision() != FGroupRevision) {
        FCharLookups.fill(std::nullopt);
        FNameLookups.clear();
        FAminoRevision = amino.Revision();
        FGroupRevision = groups.Revision();
    }
    // Looks the name up in both tables, since a name may appear in either, both or neither.
    const auto find = [&] {
        TmNameLookup found;
        const int aminoRow = amino.FindKey(sName);
        found.Residue = aminoRow >= 0;
        if (found.Residue)
            found.ResidueMW = valueOf(amino, aminoRow, FAminoMWCol);
        const int groupRow = groups.FindKey(sName);
        found.Group = groupRow >= 0;
        if (found.Group)
            found.GroupAddOn = valueOf(groups, groupRow, FGroupAddOnCol);
        return found;
    };
    // A one-character name with a code below 128 uses the array slot at its code; "A" uses slot
    // 65. Other single characters and longer names go to the hash.
    if (sName.size() == 1 && sName.front().unicode() < FCharLookups.size()) {
        auto& slot = FCharLookups[sName.front().unicode()];
        if (!slot)
            slot = find();
        // The returned reference must be used before the next LookUp, which may clear the array.
        return *slot;
    }
    // The same applies here: a later insert or clear can invalidate a reference into the hash.
    const auto it = FNameLookups.constFind(sName);
    if (it != FNameLookups.cend())
        return *it;
    // Many distinct names (a file of typing errors) must not grow it without bound.
    if (FNameLookups.size() >= 4096)
        FNameLookups.clear();
    return *FNameLookups.insert(sName, find());
}

void TmMWData::CollectResidue(int iRow, const QString& sName, const QString& sCount)
{
    const QString section = QStringLiteral("Residues");
    // A row is appended even for an unknown name. Its name stays unset and the error below is
    // filed.
    auto& info = ResidueInfoList.Instantiate_n_AppendEntityItem();
    const TmNameLookup& found = LookUp(sName);
    const bool residue = found.Residue;
    const bool group = found.Group;
    // A name in both tables takes the group's weight, as the later lookup wins.
    if (residue || group)
        info.Name = sName.size() > 255 ? sName.left(255) : sName;
    if (residue) {
        info.MW = found.ResidueMW;
        // ID 1 marks a residue, which GetAminoCount counts for peptide bonds. ID 0 marks a group,
        // which only adds its weight.
        info.ID = 1;
    }
    if (group) {
        info.MW = found.GroupAddOn;
        info.ID = 0;
    }
    // A name found in both tables files an error even though the group's values were taken.
    if (residue && group) {
        ValidationErrorList.AddValidationError(section,
            rowText(iRow) + QStringLiteral(": ") + quote + sName + quote
                + QStringLiteral(" is in both Amino Acid and Fragment databases."));
    } else if (!residue && !group) {
        ValidationErrorList.AddValidationError(section,
            rowText(iRow) + QStringLiteral(": ") + quote + sName + quote
                + QStringLiteral(" is not in Amino Acid or Fragment database."));
    }
    // The field's name is made only for an error line: most counts parse.
    if (!ParseInteger(sCount, info.Count))
        info.Count = TryParseInteger(section, rowText(iRow) + QStringLiteral(" Count"), sCount);
    // A count outside ±999999 is filed even when it parsed; 1000000 gives "Row 3 Count: Is Above
    // 999999".
    CheckCountLimit(section, rowText(iRow) + QStringLiteral(" Count"), info.Count);
}

void TmMWData::CheckCountLimit(const QString& sSection, const QString& sField, std::int32_t iCount)
{
    // The limit is inclusive: 999999 and −999999 pass.
    if (iCount > maxCount)
        ValidationErrorList.AddValidationError(sSection, sField + QStringLiteral(": Is Above %1").arg(maxCount));
    else if (iCount < -maxCount)
        ValidationErrorList.AddValidationError(sSection, sField + QStringLiteral(": Is Below -%1").arg(maxCount));
}

void TmMWData::CollectElement(int iRow, const QString& sName, const QString& sCount)
{
    const QString section = QStringLiteral("Exceptions");
    auto& info = ElementInfoList.Instantiate_n_AppendEntityItem();
    // Element names are looked up each time, without the cache that residue names use.
    const int elementRow = FDB.tblElement.FindKey(sName);
    if (elementRow >= 0) {
        info.Name = sName;
        info.AW = valueOf(FDB.tblElement, elementRow, FElementAWCol);
    } else {
        ValidationErrorList.AddValidationError(section,
            rowText(iRow) + QStringLiteral(" Element ") + quote + sName + quote
                + QStringLiteral(" is not in Element database."));
    }
    if (!ParseInteger(sCount, info.Count))
        info.Count = TryParseInteger(section, rowText(iRow) + QStringLiteral(" Count"), sCount);
    CheckCountLimit(section, rowText(iRow) + QStringLiteral(" Count"), info.Count);
}

void TmMWData::CollectBridge(TmBridgeType bridgeType, const QString& sBridgeCount)
{
    const QString section = QStringLiteral("Bridge");
    // Bridge counts are parsed with sgnPositive, then checked against the same six-digit limit as
    // row counts.
    if (bridgeType == TmBridgeType::bgAmide)
        AmideBridgeCount
            = TryParseInteger(section, QStringLiteral("Amide Bridge Count"), sBridgeCount, { TnSign::sgnPositive });
    else
        DisulfideBridgeCount
            = TryParseInteger(section, QStringLiteral("Disulfide Bridge Count"), sBridgeCount, { TnSign::sgnPositive });
    CheckCountLimit(section,
        bridgeType == TmBridgeType::bgAmide ? QStringLiteral("Amide Bridge Count")
                                            : QStringLiteral("Disulfide Bridge Count"),
        bridgeType == TmBridgeType::bgAmide ? AmideBridgeCount : DisulfideBridgeCount);
}

bool TmMWData::CollectInput(const TmMWInput& aInput, bool bShowErrors)
{
    // Reset first, so that repeated calls do not add to the previous input.
    Reset();
    ResidueInfoList.Reserve(static_cast<int>(aInput.Residues.size()));
    // Names and counts have separate holds, because the name's reference must stay valid while the
    // count is trimmed.
    QString nameHold;
    QString countHold;
    // The row number passed on is i + 1, the grid row, so that error lines name the row the user
    // sees.
    for (int i = 0; i < aInput.Residues.size(); ++i) {
        const QString& name = trimmedEntry(aInput.Residues[i].Name, nameHold);
        if (!name.isEmpty())
            CollectResidue(i + 1, name, trimmedEntry(aInput.Residues[i].Count, countHold));
    }
    // A bridge count is read only when its box is checked; otherwise it stays 0 from Reset.
    if (aInput.Amide)
        CollectBridge(TmBridgeType::bgAmide, aInput.AmideCount.trimmed());
    if (aInput.Disulfide)
        CollectBridge(TmBridgeType::bgDisulfide, aInput.DisulfideCount.trimmed());
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        const QString name = aInput.Elements[i].Name.trimmed();
        if (!name.isEmpty())
            CollectElement(i + 1, name, aInput.Elements[i].Count.trimmed());
    }
    // The result is false whenever an error was filed above.
    return Validate(bShowErrors);
}

std::int64_t TmMWData::GetAminoCount() const
{
    std::int64_t count = 0;
    // Counts are added into 64 bits.
    for (const TmResidueInfo& info : ResidueInfoList)
        if (info.ID == 1)
            count += info.Count;
    return count;
}

std::int64_t TmMWData::GetGroupCount() const
{
    std::int64_t count = 0;
    for (const TmResidueInfo& info : ResidueInfoList)
        if (info.ID == 0)
            count += info.Count;
    return count;
}

// Example: 3 rows of ID 1 with counts 2, 1 and 1 give a residue count of 4 for PeptideBondWaterMW.
double TmMWProcessor::GetMW(const TmMWData& _MWData) const
{
    double sum = 0;
    for (const TmResidueInfo& info : _MWData.ResidueInfoList)
        sum += info.Count * info.MW;
    const std::int64_t residues = _MWData.GetAminoCount();
    sum -= PeptideBondWaterMW(residues);
    // Each amide bridge removes one water and each disulfide bridge one hydrogen molecule. Zero or
    // negative counts remove nothing.
    if (_MWData.AmideBridgeCount > 0)
        sum -= _MWData.AmideBridgeCount * WaterMW;
    if (_MWData.DisulfideBridgeCount > 0)
        sum -= _MWData.DisulfideBridgeCount * HydrogenMoleculeMW;
    // Element rows add count × atomic weight, with negative counts subtracting.
    for (const TmElementInfo& info : _MWData.ElementInfoList)
        sum += info.Count * info.AW;
    return sum;
}

QString TmMWProcessor::GetMWString(const TmMWData& _MWData) const
{
    // Four decimals, padded to a width of 10.
    QString text = Corvane::LmStringHelper::FormatFixed(GetMW(_MWData), 4, 10);
    // "Add On : " is put in front when the residue count is 0 and there are no element rows, which
    // happens for example with group rows alone.
    if (_MWData.GetAminoCount() == 0 && _MWData.ElementInfoList.Count() == 0)
        text.prepend(QStringLiteral("Add On : "));
    return text;
}

bool TmMWProcessor::GetMonoMW(const TmMWData& _MWData, double& mass, QString& sError) const
{
    // The monoisotopic masses come from the collector, so they belong to the same database as the
    // names collected.
    const TmMonoMasses& mono = _MWData.MonoMasses();
    double sum = 0.0;
    std::int64_t residues = 0;
    for (const TmResidueInfo& info : _MWData.ResidueInfoList) {
        double tokenMass = 0.0;
        bool residue = false;
        // Stops at the first token without a mass; sError is what the caller shows.
        if (!mono.Token(info.Name, tokenMass, residue, sError))
            return false;
        sum += info.Count * tokenMass;
        // The residue count for the peptide bonds comes from TmMonoMasses's own residue flag, not
        // from the row ID.
        if (residue)
            residues += info.Count;
    }
    for (const TmElementInfo& info : _MWData.ElementInfoList) {
        double elementMass = 0.0;
        if (!mono.Element(info.Name, elementMass, sError))
            return false;
        sum += info.Count * elementMass;
    }
    // Peptide turns the summed mass, residue count and bridge counts into the final mass, or fails
    // with sError.
    return mono.Peptide(sum, residues, _MWData.AmideBridgeCount, _MWData.DisulfideBridgeCount, mass, sError);
}

QString TmMWProcessor::MassText(double mass)
{
    // Unpadded, unlike GetMWString.
    return Corvane::LmStringHelper::FormatFixed(mass, 4);
}

} // namespace Quillon::Logic
