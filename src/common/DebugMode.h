#pragma once

#include <optional>

namespace Corvane {

/**
 * @brief Debug mode: on when a file named "Debug.Tag" lies in the program's folder.
 * A few failures that are otherwise swallowed are raised in debug mode.
 */
class LmDebugMode
{
public:
    LmDebugMode() = delete;

    /** @return whether debug mode is on; the folder is looked at once per run. */
    [[nodiscard]] static bool IsDebugMode();
    /** @brief Forces debug mode on or off (tests); `std::nullopt` returns to the marker file. */
    static void SetOverride(std::optional<bool> value);
};

} // namespace Corvane
