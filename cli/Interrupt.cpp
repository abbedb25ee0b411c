#include "Interrupt.h"

#include "Console.h"
#include "Progress.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace Quillon::Cli {

namespace {

// A signal handler may only touch lock-free atomics and sig_atomic_t; the stop flag is one of the former.
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag must be safe to set in a signal handler");

volatile std::sig_atomic_t interrupts = 0;

void onInterrupt(int)
{
    // A write of the user's files that has begun is let finish: the command then reports it.
    if (interrupts != 0 && !Corvane::LmStopFlag::WriteBegun())
        _exit(ExitInterrupted);
    interrupts = 1;
    Corvane::LmStopFlag::Set();
}

} // namespace

void LmInterrupt::Install()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of standard input that waits on the terminal returns, and the reader sees the flag.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool LmInterrupt::Requested()
{
    return interrupts != 0;
}

} // namespace Quillon::Cli
