#pragma once

#include <QString>

#include <memory>

namespace Corvane {

/**
 * @brief Guards a loop that could run away: after a fixed number of checks it warns the user, naming the
 * loop, and ends the application.
 */
class TmLoopDeadLockMonitor
{
public:
    /**
     * @brief A guard that allows iLoopUpperLimit − 1 passes.
     * @throws Exception "LoouUpperLimit Must Be Larger Than 0." followed by the limit, for a limit of 0 or less.
     */
    TmLoopDeadLockMonitor(int iLoopUpperLimit, const QString& sTrackingName);

    /** @copydoc TmLoopDeadLockMonitor(int, const QString&) */
    [[nodiscard]] static std::unique_ptr<TmLoopDeadLockMonitor> Create(
        int iLoopUpperLimit, const QString& sTrackingName);
    /** @brief Frees the guard and empties the reference; errors are ignored. */
    static void FreeDeadLockChecker(std::unique_ptr<TmLoopDeadLockMonitor>& aChecker) noexcept;

    /** @brief Starts counting again from 0. */
    void ResetChecker() { FLoopCounter = 0; }
    /**
     * @brief Counts one pass. @return true while the loop may go on; when the count reaches the limit,
     * shows the "Warning" box naming the loop, ends the application and returns false.
     */
    bool CheckDeadLock();

    [[nodiscard]] int LoopUpperLimit() const { return FLoopUpperLimit; }
    [[nodiscard]] const QString& TrackingName() const { return FTrackingName; }
    [[nodiscard]] int LoopCounter() const { return FLoopCounter; }

private:
    int FLoopUpperLimit;
    QString FTrackingName;
    int FLoopCounter = 0;
};

} // namespace Corvane
