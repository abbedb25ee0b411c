#pragma once

#include <QString>

namespace Quillon::Logic {

/**
 * @brief Finds a bracket and its matching partner for one pair of bracket characters.
 * Positions are one-based.
 */
class TmEnclosePairFinder
{
public:
    /** @throws Corvane::Exception unless both texts are exactly one character long. */
    TmEnclosePairFinder(const QString& encloseStartChar, const QString& encloseEndChar);

    /**
     * @brief Finds the first opening character at or after iSearchStart and its matching closing character.
     * @return false (fields untouched) when there is no opening character.
     * @throws Corvane::Exception "Unbalanced enclosing character count: <source>" when the text ends
     * with the bracket still open; iEncloseStart is set by then.
     */
    bool Find(const QString& source, int iSearchStart);

    /** @brief The unbalanced-bracket error for a source text. */
    [[nodiscard]] static QString UnbalancedMessage(const QString& source);

    [[nodiscard]] QChar EncloseStartChar() const { return FEncloseStartChar; }
    [[nodiscard]] QChar EncloseEndChar() const { return FEncloseEndChar; }

    int iEncloseStart = 0;
    int iEncloseEnd = 0;
    QString EncloseContent;

private:
    QChar FEncloseStartChar;
    QChar FEncloseEndChar;
};

} // namespace Quillon::Logic
