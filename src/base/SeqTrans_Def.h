#pragma once

#include "EntityList.h"

#include <QRect>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace Quillon::Logic {

/** @brief One distinct token of a sequence (residue, group, salt or pseudo residue) and how often it occurs. */
class TmSeqTokenInfo
{
public:
    TmSeqTokenInfo() = default;
    TmSeqTokenInfo(const QString& sName, std::int32_t iCount)
        : Name(sName)
        , Count(iCount)
    {
    }

    QString Name;
    std::int32_t Count = 0;
};

/**
 * @brief One element of a formula. `AW` is the average atomic weight (g/mol) filled by the caller;
 * `Count` may be negative while a formula is being summed; the last two fields are working values of
 * the elemental analysis.
 */
class TmElementInfo
{
public:
    TmElementInfo() = default;
    TmElementInfo(const QString& sName, std::int32_t iCount)
        : Name(sName)
        , Count(iCount)
    {
    }

    QString Name;
    double AW = 0.0;
    std::int32_t Count = 0;
    double ExpPercent = 0.0;
    double EmpiricalFormulaDCount = 0.0;
};

/** @brief A named sequence. */
class TmNameSeq
{
public:
    TmNameSeq() = default;
    TmNameSeq(const QString& sName, const QString& sSeq)
        : Name(sName)
        , Seq(sSeq)
    {
    }

    QString Name;
    QString Seq;
};

/** @brief A residue with its average mass (g/mol), occurrence count and kind flag. */
class TmResidueInfo
{
public:
    QString Name;
    double MW = 0.0;
    std::int32_t Count = 0;
    std::uint8_t ID = 0;
};

/** @brief One generated species: mass, weight, composition text and charge correction. */
class TmMWFreqSeqZ
{
public:
    double MW = 0.0;
    long double Freq = 0.0L;
    QString Seq;
    std::int32_t Z = 0;
};

/** @brief One motif and how often it was found. */
class TmMotifFreq
{
public:
    QString sMotif;
    std::int32_t iFreq = 0;
};

/** @brief Size and place of the main window at start-up, in pixels. */
struct TmMainWinInitSizeInfo
{
    int WInit = 0;
    int HInit = 0;
    int LeftInit = 0;
    int TopInit = 0;

    /**
     * @brief The golden size: the tallest height from 680 down in steps of 5 whose golden width
     * (2 × h × 0.618, rounded half to even, plus 50) fits the work area and that stays below 95 % of its
     * height; a small screen gets the full work-area height. The window is centred in the work area.
     * @param bWorkAreaKnown false when the work area could not be read: the window then sits at its corner.
     */
    void CalculateGoldenSize(const QRect& aWorkArea, bool bWorkAreaKnown = true);
};

/** @brief Which arrow the main window's button bar shows. */
enum class TmSequenceLoadDirection { arSeqUp, arSeqDn, arSeqNone };

/** @brief Kind of a cyclic bridge. */
enum class TmBridgeType { bgAmide, bgDisulfide };

/** @brief Exact enumeration or Monte Carlo sampling. */
enum class TmRandomProcType { rndCombinatorial, rndMonteCarlo };

} // namespace Quillon::Logic

// Field tables for sorting lists of these records by field name.
template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmSeqTokenInfo>
{
    static QVariant Get(const Quillon::Logic::TmSeqTokenInfo& aItem, const QString& sPropertyName);
};

template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmElementInfo>
{
    static QVariant Get(const Quillon::Logic::TmElementInfo& aItem, const QString& sPropertyName);
};

template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmNameSeq>
{
    static QVariant Get(const Quillon::Logic::TmNameSeq& aItem, const QString& sPropertyName);
};

template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmResidueInfo>
{
    static QVariant Get(const Quillon::Logic::TmResidueInfo& aItem, const QString& sPropertyName);
};

template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmMWFreqSeqZ>
{
    static QVariant Get(const Quillon::Logic::TmMWFreqSeqZ& aItem, const QString& sPropertyName);
};

template <> struct Corvane::TmEntityProperties<Quillon::Logic::TmMotifFreq>
{
    static QVariant Get(const Quillon::Logic::TmMotifFreq& aItem, const QString& sPropertyName);
};
