#pragma once

#include "EntityList.h"
#include "base/DataCollector.h"
#include "base/SeqTrans_Def.h"
#include "notation/MonoMass.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Logic {

/**
 * @brief The inputs of the molecular-weight function as the window holds them: residue rows, element
 * rows (row i of a list is grid row i + 1) and the two bridge boxes.
 */
struct TmMWInput
{
    QList<TmNameCountText> Residues;
    QList<TmNameCountText> Elements;
    bool Amide = false;
    QString AmideCount;
    bool Disulfide = false;
    QString DisulfideCount;

    /**
     * @brief The inputs a sequence gives: its stack list as residue rows, and its cyclic bridges checked
     * with their counts.
     * @throws Corvane::Exception for unbalanced brackets.
     */
    [[nodiscard]] static TmMWInput FromSequence(const QString& ASeq);
};

/** @brief The collector of the molecular-weight function: residue and group rows, element rows, bridges. */
class TmMWData : public TmDataCollectorBase
{
public:
    /** @brief A collector that looks names up in the given reference database, which must outlive it. */
    explicit TmMWData(const Database::TmAEDB& aDB);

    void Reset() override;
    /**
     * @brief Collects the inputs as the window's "=" does (entries trimmed, empty names skipped): residue
     * rows, the checked bridges, element rows; then validates.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmMWInput& aInput, bool bShowErrors);

    /** @return the residue count: the sum of the counts of rows with ID 1. */
    [[nodiscard]] std::int64_t GetAminoCount() const;
    /** @return the sum of the counts of group rows (ID 0). */
    [[nodiscard]] std::int64_t GetGroupCount() const;
    /** @return the monoisotopic masses of the collector's database. */
    [[nodiscard]] const TmMonoMasses& MonoMasses() const { return FMono; }

    Corvane::TmEntityList<TmResidueInfo> ResidueInfoList;
    Corvane::TmEntityList<TmElementInfo> ElementInfoList;
    std::int32_t AmideBridgeCount = 0;
    std::int32_t DisulfideBridgeCount = 0;

private:
    /** @brief A residue (from tblAmino, ID 1) or group (tblFrag, ID 0) row, filed under "Residues". */
    void CollectResidue(int iRow, const QString& sName, const QString& sCount);
    /** @brief An element row, filed under "Exceptions". */
    void CollectElement(int iRow, const QString& sName, const QString& sCount);
    /** @brief Files "Is Above 999999" (or below −999999) for a count beyond six digits. */
    void CheckCountLimit(const QString& sSection, const QString& sField, std::int32_t iCount);
    /** @brief A bridge count, which must be above 0, filed under "Bridge". */
    void CollectBridge(TmBridgeType bridgeType, const QString& sBridgeCount);

    /** @brief What the two tables say of a residue or group name. */
    struct TmNameLookup
    {
        bool Residue = false;
        bool Group = false;
        double ResidueMW = 0.0;
        double GroupAddOn = 0.0;
    };
    [[nodiscard]] const TmNameLookup& LookUp(const QString& sName);

    const Database::TmAEDB& FDB;
    TmMonoMasses FMono;
    // Names looked up so far, kept while neither table changes: a batch looks up the same few names
    // again and again. One-character names go by their code, without hashing.
    std::array<std::optional<TmNameLookup>, 128> FCharLookups;
    QHash<QString, TmNameLookup> FNameLookups;
    std::uint64_t FAminoRevision = 0;
    std::uint64_t FGroupRevision = 0;
    // The columns the lookups read; the tables keep their columns for the whole run.
    int FAminoMWCol;
    int FGroupAddOnCol;
    int FElementAWCol;
};

/** @brief The calculation of the molecular-weight function. */
class TmMWProcessor
{
public:
    /**
     * @return the average molecular weight (g/mol) with 4 decimals, right-aligned in 10 characters, "." as
     * separator ("  146.1455"); "Add On : " in front when there are neither residues nor elements.
     */
    [[nodiscard]] QString GetMWString(const TmMWData& _MWData) const;
    /** @return the average molecular weight (g/mol) that GetMWString shows. */
    [[nodiscard]] double GetMW(const TmMWData& _MWData) const;
    /**
     * @brief The monoisotopic mass of the collected input, from the formulas of its residues and groups and the
     * most abundant isotope of each element (the element rows' too).
     * @return false with an error naming the token without a formula or the element without isotopes.
     */
    [[nodiscard]] bool GetMonoMW(const TmMWData& _MWData, double& mass, QString& sError) const;
    /** @return a mass or m/z with 4 decimals, "." as separator, unpadded. */
    [[nodiscard]] static QString MassText(double mass);
};

} // namespace Quillon::Logic
