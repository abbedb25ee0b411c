/*
 * Keeps the installed progress sink and event pump in function-local statics and forwards progress
 * calls to the sink when one is present. SetEventPump also copies the pump's raw pointer into
 * FEventPump, which ProcessPendingEvents reads on each loop step.
 */
#include "Progress.h"

namespace Corvane {

namespace {
std::unique_ptr<IProgressSink>& progressSink()
{
    static std::unique_ptr<IProgressSink> instance;
    return instance;
}

std::unique_ptr<IEventPump>& eventPump()
{
    static std::unique_ptr<IEventPump> instance;
    return instance;
}
} // namespace

void LmProgress::InitProgress(const QString& sCaption, int iMin, int iMax)
{
    // With no sink installed, the call does nothing.
    if (IProgressSink* sink = progressSink().get())
        sink->InitProgress(sCaption, iMin, iMax);
}

void LmProgress::ShowProgress(int iPosition)
{
    if (IProgressSink* sink = progressSink().get())
        sink->ShowProgress(iPosition);
}

std::unique_ptr<IProgressSink> LmProgress::SetProgressSink(std::unique_ptr<IProgressSink> sink)
{
    std::unique_ptr<IProgressSink> previous = std::move(progressSink());
    progressSink() = std::move(sink);
    return previous;
}

std::unique_ptr<IEventPump> LmProgress::SetEventPump(std::unique_ptr<IEventPump> pump)
{
    std::unique_ptr<IEventPump> previous = std::move(eventPump());
    eventPump() = std::move(pump);
    // Updated on every install, including null, so the copy always points at the pump that is
    // currently owned.
    FEventPump = eventPump().get();
    return previous;
}

} // namespace Corvane
