#pragma once

#include <QString>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/**
 * @brief Converts whole sequences between one-letter and three-letter code, with their groups, side
 * chains, branches, repeats, cyclic brackets, pseudo residues and salt.
 *
 * Residues are translated through the code table tbl321 (columns Code3, Code1); groups, pseudo residues
 * and salts are copied. The conversion drops information: three-to-one loses the chirality prefixes "D-"
 * and "L-" and the free termini "H-" and "-OH"; one-to-three writes the free termini back where no group
 * stands at an end. A text that is not in the source code (as GetSeqCodeBase reads it) is returned as
 * given.
 *
 * The converter keeps no state: every call works on its arguments only.
 */
class TmSeqTrans_BaseCodeConverter
{
public:
    /** @brief The deepest nesting of parentheses the conversion follows. */
    static constexpr int MaxNestingDepth = 1000;

    /**
     * @brief One-letter to three-letter code: AGK gives H-Ala-Gly-Lys-OH, A(GP)3K gives
     * H-Ala(Gly-Pro)3-Lys-OH, Boc-A gives Boc-Ala-OH, K(AG) gives H-Lys(Ala-Gly-OH).
     *
     * The free termini are added only to a sequence without "-"; a sequence with one "-" gets the free
     * terminus on the side that is not a group; with more parts none is added. Nothing is added next to an
     * outer parenthesis or cyclic bracket. A salt ("*" and its name) is kept at the end.
     * @return ASeq unchanged when it is not one-letter code; an empty text when nothing remains to convert.
     * @throws Corvane::Exception "Unbalanced enclosing character count: …" for a "(" without its ")" or a
     * "<" without a ">" after it, and for parentheses nested deeper than MaxNestingDepth.
     */
    [[nodiscard]] QString Seq123(const QString& ASeq, const Database::TmMemoryData& tbl321) const;

    /**
     * @brief Three-letter to one-letter code: H-Ala-Gly-Lys-OH gives AGK, Ac-Ala-Gly-NH2 gives Ac-AG-NH2,
     * H-Lys(Boc)-Gly-OH gives K(Boc)G, Ala-(Gly-Pro)2-Lys gives A(GP)2K.
     *
     * The free termini and the chirality prefixes are dropped. A token that is not in the code table (a
     * group, a residue without a one-letter code) is kept and followed by "-"; a run of converted residues
     * is written without separators. Everything from the first "*" on is copied as the salt.
     * @return ASeq unchanged when it is not three-letter code.
     * @throws Corvane::Exception "Unbalanced enclosing character count: …" for a "(" without its ")" or a
     * "<" without a ">" after it, and for parentheses nested deeper than MaxNestingDepth.
     */
    [[nodiscard]] QString Seq321(const QString& ASeq, const Database::TmMemoryData& tbl321) const;
};

} // namespace Quillon::Logic
