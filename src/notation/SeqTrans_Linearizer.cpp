/*
 * GetSeqLinear reduces a sequence to its backbone with a fixed series of SeqUtility steps.
 * LinearSeqToList splits a linear text into residue and group tokens, handling one-letter and
 * three-letter code separately.
 */
#include "SeqTrans_Linearizer.h"

#include "SeqUtility.h"

namespace Quillon::Logic {

QString TmSeqTrans_Linearizer::GetSeqLinear(const QString& ASeq) const
{
    QString s = ASeq;
    const int codeBase = SeqUtility::GetSeqCodeBase(ASeq);
    // Text in neither code base comes back exactly as given, with no step applied.
    if (codeBase != 1 && codeBase != 3)
        return s;
    SeqUtility::DeleteSalt(s);
    s = SeqUtility::ExpandRepeat(s, codeBase);
    SeqUtility::DeleteSideChain(s);
    SeqUtility::ReduceCyclic(s);
    SeqUtility::DeletePseudo(s);
    return s;
}

void TmSeqTrans_Linearizer::LinearSeqToList(const QString& ASeq, QStringList& AStrList, int CodeBase) const
{
    QString s = ASeq;
    if (CodeBase == 1) {
        // Termini are stripped only when a "-" is present, so a plain chain like "AGK" goes
        // straight to letter splitting.
        if (s.contains(u'-'))
            SeqUtility::RemoveTerm3(s);
        for (const QString& piece : s.split(u'-')) {
            if (SeqUtility::IsGroup(piece)) {
                AStrList.append(piece);
                continue;
            }
            for (const QChar c : piece)
                if (c != u' ')
                    AStrList.append(QString(c));
        }
        return;
    }
    // Any code base other than 1 or 3 adds nothing to AStrList.
    if (CodeBase != 3)
        return;

    SeqUtility::RemoveTerm3(s);
    const QStringList pieces = s.split(u'-');
    QString prefix;
    const auto isChirality = [](const QString& piece) {
        const QString upper = piece.toUpper();
        return upper == QLatin1String("D") || upper == QLatin1String("L");
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces[i].trimmed();
        const bool last = i == pieces.size() - 1;
        // A "D" or "L" piece, in either case, is held and joined to the next token, so "D-Ala-Gly"
        // gives "D-Ala" and "Gly". As the last piece it is listed on its own.
        if (!last && isChirality(piece)) {
            prefix = piece;
            continue;
        }
        // Empty pieces from a doubled "-" are dropped, and a held prefix waits for the next
        // non-empty piece.
        if (piece.isEmpty())
            continue;
        AStrList.append(prefix.isEmpty() ? piece : prefix + u'-' + piece);
        prefix.clear();
    }
}

} // namespace Quillon::Logic
