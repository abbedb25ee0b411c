#pragma once

namespace Quillon::Cli {

/**
 * @brief Ctrl+C on the command line. The first sets the stop flag, so the running engine leaves its loop at
 * the next step and the command ends without printing its results; the second ends the process at once.
 * Either way the exit status is 130. A command whose write of the user's files has begun
 * (Corvane::LmStopFlag::BeginWrite) is not stopped: it completes the write, reports it and exits as it would.
 */
class LmInterrupt
{
public:
    LmInterrupt() = delete;

    /** @brief Installs the SIGINT handler for the rest of the run. */
    static void Install();
    /** @return whether Ctrl+C was pressed. */
    [[nodiscard]] static bool Requested();
};

} // namespace Quillon::Cli
