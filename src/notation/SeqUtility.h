#pragma once

#include <QString>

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
    [[nodiscard]] static bool IsAcid(const QString& ARes, Database::TmMemoryData& GroupTable);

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

    /** @brief Removes every enclosed part of one bracket pair, outermost first. */
    static void DeleteEnclosed(QString& ASeq, QChar cOpen, QChar cClose);
};

} // namespace Quillon::Logic
