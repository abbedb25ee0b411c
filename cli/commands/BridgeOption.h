#pragma once

#include "CommandDecl.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Quillon::Cli::Commands {

/** @brief What --bridge KIND=N gave: the count text of each kind named, as the bridge boxes take it. */
struct TmBridgeOptions
{
    /** @return the option's declaration, with the command's own help text. */
    [[nodiscard]] static TmOptionDecl Decl(const QString& sHelp)
    {
        return {
            .Name = QStringLiteral("bridge"), .ValueName = QStringLiteral("KIND=N"), .Help = sHelp, .Repeatable = true
        };
    }

    /** @brief Reads the command's --bridge values. @return false when one is neither amide=N nor disulfide=N. */
    [[nodiscard]] bool Read(const TmParsedArgs& aArgs) { return Read(aArgs.Values(QStringLiteral("bridge"))); }

    std::optional<QString> Amide;
    std::optional<QString> Disulfide;

    /** @return false when a value is neither amide=N nor disulfide=N. */
    [[nodiscard]] bool Read(const QStringList& aValues)
    {
        for (const QString& bridge : aValues) {
            const qsizetype eq = bridge.indexOf(u'=');
            const QString kind = eq < 0 ? QString() : bridge.left(eq).trimmed().toLower();
            if (kind == QLatin1String("amide"))
                Amide = bridge.mid(eq + 1);
            else if (kind == QLatin1String("disulfide"))
                Disulfide = bridge.mid(eq + 1);
            else
                return false;
        }
        return true;
    }

    /** @brief Ticks the bridge boxes of a function's inputs that were named, with their counts. */
    template <class TInput> void ApplyTo(TInput& aInput) const
    {
        aInput.Amide = Amide.has_value();
        aInput.AmideCount = Amide.value_or(QString());
        aInput.Disulfide = Disulfide.has_value();
        aInput.DisulfideCount = Disulfide.value_or(QString());
    }

    static inline const QString UsageText = QStringLiteral("--bridge takes amide=N or disulfide=N.");
};

} // namespace Quillon::Cli::Commands
