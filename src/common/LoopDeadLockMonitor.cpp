/*
 * Counts the passes of a guarded loop against a fixed limit. At the limit it shows a warning
 * naming the loop and terminates the application. ResetChecker starts a new count.
 */
#include "LoopDeadLockMonitor.h"

#include "ApplicationExit.h"
#include "Definition.h"
#include "MessageBox.h"

#include <cstdlib>

namespace Corvane {

TmLoopDeadLockMonitor::TmLoopDeadLockMonitor(int iLoopUpperLimit, const QString& sTrackingName)
    : FLoopUpperLimit(iLoopUpperLimit)
    , FTrackingName(sTrackingName)
{
    // The limit must be positive; the message carries the rejected value.
    if (iLoopUpperLimit <= 0)
        throw Exception(QStringLiteral("LoouUpperLimit Must Be Larger Than 0.") + QString::number(iLoopUpperLimit));
}

std::unique_ptr<TmLoopDeadLockMonitor> TmLoopDeadLockMonitor::Create(int iLoopUpperLimit, const QString& sTrackingName)
{
    return std::make_unique<TmLoopDeadLockMonitor>(iLoopUpperLimit, sTrackingName);
}

void TmLoopDeadLockMonitor::FreeDeadLockChecker(std::unique_ptr<TmLoopDeadLockMonitor>& aChecker) noexcept
{
    // Destroys the guard and leaves the caller's pointer null.
    aChecker.reset();
}

bool TmLoopDeadLockMonitor::CheckDeadLock()
{
    // The counter stops at the limit, so it cannot overflow. With a limit of 3, the first two
    // calls return true and the third one warns.
    if (FLoopCounter < FLoopUpperLimit)
        ++FLoopCounter;
    if (FLoopCounter < FLoopUpperLimit)
        return true;
    MessageBox::Warning(QStringLiteral("Tellmar Process Monitor has detected a deadlock, operation will exit.  "
                                       "Please report error# ")
        + FTrackingName + QStringLiteral(" to technical support."));
    LmApplicationExit::Terminate(EXIT_FAILURE);
    return false;
}

} // namespace Corvane
