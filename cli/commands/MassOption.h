#pragma once

#include "CommandDecl.h"
#include "base/Constants.h"

#include <QString>

#include <optional>

namespace Quillon::Cli::Commands {

/** @brief The --mono and --proton options of the commands that can give monoisotopic masses and exact charges. */
struct TmMassOptions
{
    /** @return the --mono flag's declaration, with the command's own help text. */
    [[nodiscard]] static TmOptionDecl MonoDecl(const QString& sHelp)
    {
        return { .Name = QStringLiteral("mono"), .Help = sHelp };
    }

    /** @return the --proton option's declaration. */
    [[nodiscard]] static TmOptionDecl ProtonDecl(const QString& sDefault)
    {
        return { .Name = QStringLiteral("proton"),
            .ValueName = QStringLiteral("KIND"),
            .Help = QStringLiteral("the mass each charge adds: atom (the hydrogen atom, 1.00794) or exact (the "
                                   "proton, 1.007276467); ")
                + sDefault,
            .Choices = { QStringLiteral("atom"), QStringLiteral("exact") } };
    }

    /** @return whether --mono was given. */
    [[nodiscard]] static bool Mono(const TmParsedArgs& aArgs) { return aArgs.Has(QStringLiteral("mono")); }

    /** @return the mass a charge adds: the --proton choice, or bExactByDefault's when it is not given. */
    [[nodiscard]] static double Proton(const TmParsedArgs& aArgs, bool bExactByDefault)
    {
        const std::optional<QString> kind = aArgs.Value(QStringLiteral("proton"));
        const bool exact = kind ? *kind == QLatin1String("exact") : bExactByDefault;
        return exact ? Logic::ProtonMass : Logic::ProtonMW;
    }
};

} // namespace Quillon::Cli::Commands
