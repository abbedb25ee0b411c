#pragma once

#include "CommandDecl.h"

#include <QList>
#include <QString>

namespace Quillon::Cli::Commands {

/** @brief The --element SYMBOL=COUNT option of the commands whose windows have element rows. */
struct TmElementOption
{
    /** @return the option's declaration, with the command's own help text. */
    [[nodiscard]] static TmOptionDecl Decl(const QString& sHelp)
    {
        return { .Name = QStringLiteral("element"),
            .ValueName = QStringLiteral("SYMBOL=COUNT"),
            .Help = sHelp,
            .Repeatable = true };
    }

    /**
     * @brief Appends a row {symbol, count} for every --element given, in order, as the rows' texts.
     * @return false when a value is not SYMBOL=COUNT.
     */
    template <class TRow> [[nodiscard]] static bool Read(const TmParsedArgs& aArgs, QList<TRow>& aRows)
    {
        for (const QString& element : aArgs.Values(QStringLiteral("element"))) {
            const qsizetype eq = element.indexOf(u'=');
            if (eq < 0)
                return false;
            aRows.append({ element.left(eq), element.mid(eq + 1) });
        }
        return true;
    }

    static inline const QString UsageText = QStringLiteral("--element takes SYMBOL=COUNT.");
};

} // namespace Quillon::Cli::Commands
