#pragma once

#include "CommandDecl.h"
#include "Random.h"

#include <QString>

#include <optional>

namespace Quillon::Cli::Commands {

/** @brief The --seed S option of the sampling commands. */
struct TmSeedOption
{
    /** @return the option's declaration. */
    [[nodiscard]] static TmOptionDecl Decl()
    {
        return { .Name = QStringLiteral("seed"),
            .ValueName = QStringLiteral("S"),
            .Help = QStringLiteral("seed the random generator with S, for a repeatable Monte Carlo run") };
    }

    /** @brief Applies the command's --seed, as Apply does. @return false when it is not a whole number. */
    [[nodiscard]] static bool Read(const TmParsedArgs& aArgs) { return Apply(aArgs.Value(QStringLiteral("seed"))); }

    /**
     * @brief Seeds the random generator with S, for a repeatable run, or from the clock without it.
     * @return false when S is not a whole number from 0 to 2^64 − 1.
     */
    [[nodiscard]] static bool Apply(const std::optional<QString>& sSeed)
    {
        if (!sSeed) {
            Corvane::LmRandom::Randomize();
            return true;
        }
        bool ok = false;
        const qulonglong seed = sSeed->trimmed().toULongLong(&ok);
        if (ok)
            Corvane::LmRandom::SetSeed(seed);
        return ok;
    }

    static inline const QString UsageText
        = QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615.");
};

} // namespace Quillon::Cli::Commands
