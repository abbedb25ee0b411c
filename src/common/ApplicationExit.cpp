/*
 * Keeps one optional exit service in a function-local static; Terminate hands the code to it, or
 * calls std::exit when none is installed.
 */
#include "ApplicationExit.h"

#include <cstdlib>

namespace Corvane {

namespace {
std::unique_ptr<IApplicationExitService>& service()
{
    static std::unique_ptr<IApplicationExitService> instance;
    return instance;
}
} // namespace

void LmApplicationExit::Terminate(int iExitCode)
{
    if (IApplicationExitService* current = service().get()) {
        current->Terminate(iExitCode);
        return;
    }
    std::exit(iExitCode);
}

std::unique_ptr<IApplicationExitService> LmApplicationExit::SetService(
    std::unique_ptr<IApplicationExitService> newService)
{
    // Moving the old service out first lets the caller put it back later.
    std::unique_ptr<IApplicationExitService> previous = std::move(service());
    service() = std::move(newService);
    return previous;
}

} // namespace Corvane
