#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/**
 * @brief Class-level operations on the sequence notation.
 *
 * Lookups match the key column of the reference tables exactly and case-sensitively; a found row becomes
 * the table's current row, so a caller reads its fields right afterwards. Texts passed by reference are
 * rewritten in place.
 */
class SeqUtility
{
public:
    SeqUtility() = delete;

    /** @return whether ARes is a residue of tblAmino (Abbrev). */
    [[nodiscard]] static bool IsAmino(const QString& ARes);
    /** @return whether ARes is a group of tblFrag (Abbrev). */
    [[nodiscard]] static bool IsGroup(const QString& ARes);
    /** @return whether ARes is an element of tblElement (Symbol). */
    [[nodiscard]] static bool IsElement(const QString& ARes);
    /** @return whether Content, without its free termini, is a group. */
    [[nodiscard]] static bool IsProtectionGroup(const QString& Content);
    /**
     * @return whether ARes is a group of GroupTable whose formula's removed part (after the first "/", or
     * the whole formula without "/") is not "OH": a group that replaces a hydrogen, or a salt.
     */
    [[nodiscard]] static bool IsAcid(const QString& ARes, const Database::TmMemoryData& GroupTable);

    /** @return 3 for three-letter code, 1 for one-letter code, worked out from the text. */
    [[nodiscard]] static int GetSeqCodeBase(const QString& ASeq);

    /** @brief Strips a leading "H-". */
    static bool RemoveTerm3L(QString& ASeq);
    /** @brief Strips a trailing "-OH". */
    static bool RemoveTerm3R(QString& ASeq);
    /** @brief Strips both free termini, left first. @return whether either was stripped. */
    static bool RemoveTerm3(QString& ASeq);
    /** @brief Removes every "D-", then every "L-", from the raw text. */
    static void RemoveDL3(QString& ASeq);
    /**
     * @brief Cleans a sequence taken from the entry line: removes CR, LF, tab, every character coded 0 to 31
     * or 127 to 255, then every blank.
     */
    [[nodiscard]] static QString CleanEntryText(const QString& AText);
    /** @brief Removes every blank (U+0020); tabs and line breaks stay. */
    static void TrimAllWhiteSpace(QString& AText);
    /** @brief Removes salts: from each "*" up to the next ")" or to the end. */
    static void DeleteSalt(QString& ASeq);
    /** @brief Removes every parenthesised part. @throws Corvane::Exception for an unclosed "(". */
    static void DeleteSideChain(QString& ASeq);
    /** @brief Removes every angle-bracketed part. @throws Corvane::Exception for an unclosed "<". */
    static void DeletePseudo(QString& ASeq);

    /**
     * @brief Checks that each bracket kind has as many openers as closers.
     * @param errorMsg one line per failing kind, each ending in CR LF; empty when all pass.
     */
    static bool SeqCheck(const QString& ASeq, QString& errorMsg);
    /** @brief The same, showing the lines in a "Validation Error" box when asked. */
    static bool SeqCheck(const QString& ASeq, bool showErrorMsg);

    /**
     * @brief Removes every enclosed part of one bracket pair, outermost first; the contents of the parts
     * removed are appended to aContents when given.
     * @throws Corvane::Exception for an unclosed opener, with the text as it stands by then.
     */
    static void DeleteEnclosed(QString& ASeq, QChar cOpen, QChar cClose, QStringList* aContents = nullptr);
    /**
     * @brief Replaces the leftmost enclosed part (brackets included) by what `replace` makes of its content,
     * again and again until none is left; a replacement is read again, so parts nested in it are replaced too.
     * @throws Corvane::Exception for an unclosed opener.
     */
    [[nodiscard]] static QString ReplaceEnclosed(
        const QString& ASeq, QChar cOpen, QChar cClose, const std::function<QString(const QString& content)>& replace);
    /** @brief Replaces "--" by "-" until none is left. */
    static void CollapseSeparators(QString& ASeq);

    /** @brief The longest text a repeat expansion may produce; longer gives an error, not a hang. */
    static constexpr qsizetype MaxExpandedLength = 10'000'000;

    /**
     * @brief Writes out every repeat "(unit)n": n times the unit, in three-letter code each preceded by
     * "-"; then "--" becomes "-" and leading "-" go. Side chains without a count stay.
     * @throws Corvane::Exception for an unclosed "(" or an expansion longer than MaxExpandedLength;
     * Corvane::EConvertError for a count too large for 32 bits.
     */
    [[nodiscard]] static QString ExpandRepeat(const QString& ASeq, int CodeBase);
    /**
     * @brief Opens cyclic brackets: one-letter code drops them; three-letter code turns them into "-" and
     * adds "H" / "OH" where the text began with "[" / ended with "]".
     * @return false, changing nothing, for a text that is blank.
     * @throws Corvane::Exception for an unclosed "[" (ASeq then holds the text as far as it got).
     */
    static bool ReduceCyclic(QString& ASeq);
    /**
     * @brief Counts the bridges of the "[ … ]" pairs: a pair that starts and ends with cysteine is a
     * disulfide bridge, every other pair an amide bridge.
     * @throws Corvane::Exception for an unclosed "[".
     */
    static void GetBothBridgeCount(
        const QString& ASeq, std::int32_t& amideBridgeCount, std::int32_t& disulfideBridgeCount);

    /** @return the one-letter code of a three-letter residue (chirality prefix dropped), or the text itself. */
    [[nodiscard]] static QString Residue321(const QString& AResi, const Database::TmMemoryData& tbl321);
    /** @return the three-letter code of a one-letter residue, or the text itself. */
    [[nodiscard]] static QString Residue123(const QString& AResi, const Database::TmMemoryData& tbl321);

    /**
     * @brief Adds the elements of a formula: the part before a "/" with sign +1, the part after it with −1.
     * @throws Corvane::EConvertError for a count too large for 32 bits.
     */
    static void GetElementList(const QString& AFormula, Corvane::TmEntityList<TmElementInfo>& aElementInfoList);
    /**
     * @brief Adds the elements of a formula without "/" ("C5H9NO2", "C7H5Cl2"), each count times iSign.
     * A symbol is an upper-case letter with an optional lower-case one; symbols are not checked.
     */
    static void ParseElementList(
        const QString& AResidue, int iSign, Corvane::TmEntityList<TmElementInfo>& aElementInfoList);
    /** @brief Adds ACount to the element named AName, appending it when new; an empty name adds nothing. */
    static void AddElementInfoToList(
        const QString& AName, std::int32_t ACount, Corvane::TmEntityList<TmElementInfo>& aElementInfoList);
    /**
     * @brief Adds the formulas of a stack list's residues and groups, then takes one water off per peptide
     * bond (H by 2 − 2n, O by 1 − n for n residues). Tokens in neither table add nothing.
     */
    static void ResidueListToElementList(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
        Corvane::TmEntityList<TmElementInfo>& aElementInfoList);
    /** @brief Takes off the atoms cyclic bridges release: H2O per amide bridge, H2 per disulfide bridge. */
    static void SubtractBridgeElement(Corvane::TmEntityList<TmElementInfo>& aElementInfoList,
        std::int32_t amideBridgeCount, std::int32_t disulfideBridgeCount);
    /**
     * @return whether every token has a formula in exactly one of the residue and group tables; the first
     * failure is shown in an "Information" box.
     */
    [[nodiscard]] static bool AllFormulaExist(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList);
    /** @return the problems of an isotope list ("[C12]12.0000:98.89%; …"), in the order found; empty when valid. */
    [[nodiscard]] static QStringList CheckIsotopeFormula(const QString& AFormula);

    /** @brief Adds ACount to the token named AName, appending it when new; an empty name adds nothing. */
    static void AddSeqTokenToList(
        const QString& AName, std::int32_t ACount, Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList);
};

} // namespace Quillon::Logic
