#pragma once

#include "Random.h"

#include <QString>

#include <optional>

namespace Quillon::Cli::Commands {

/** @brief The --seed S option of the sampling commands. */
struct TmSeedOption
{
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
