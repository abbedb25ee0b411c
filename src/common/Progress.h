#pragma once

#include <QString>

#include <atomic>
#include <memory>

namespace Corvane {

/**
 * @brief The process-wide stop flag that every long loop reads. A calculation clears it when it starts
 * and when it ends; the stop command (or Ctrl+C on the command line) sets it.
 * Atomic so that a signal handler may set it.
 */
class LmStopFlag
{
public:
    LmStopFlag() = delete;

    [[nodiscard]] static bool IsSet() { return FFlag.load(std::memory_order_relaxed); }
    static void Set() { FFlag.store(true, std::memory_order_relaxed); }
    static void Clear() { FFlag.store(false, std::memory_order_relaxed); }

    /**
     * @brief The point of no return of a command that writes the user's files, called just before the
     * write: a stop asked for before it means nothing is written; after it the write completes and the
     * command reports it, whatever is asked.
     * @return false when the stop flag is set (write nothing); true after marking the write as begun.
     */
    [[nodiscard]] static bool BeginWrite()
    {
        if (IsSet())
            return false;
        FWriteBegun.store(true, std::memory_order_relaxed);
        return true;
    }
    /** @return whether a write has begun since the last ForgetWrite (safe in a signal handler). */
    [[nodiscard]] static bool WriteBegun() { return FWriteBegun.load(std::memory_order_relaxed); }
    /** @brief A new piece of work starts: no write of it has begun. */
    static void ForgetWrite() { FWriteBegun.store(false, std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> FFlag { false };
    static inline std::atomic<bool> FWriteBegun { false };
};

/** @brief Where long loops report progress: the status bar, a terminal line or a test recorder. */
class IProgressSink
{
public:
    virtual ~IProgressSink() = default;
    /** @brief A loop starts: caption such as "Looping ..." and the range of its positions. */
    virtual void InitProgress(const QString& sCaption, int iMin, int iMax) = 0;
    /** @brief The loop has reached iPosition; −1 ends the display. */
    virtual void ShowProgress(int iPosition) = 0;
};

/**
 * @brief Lets the user interface handle pending events inside a long loop. Called at every loop step, so
 * an implementation must be cheap (the desktop program pumps its event loop at most every few milliseconds).
 */
class IEventPump
{
public:
    virtual ~IEventPump() = default;
    virtual void ProcessPendingEvents() = 0;
};

/**
 * @brief The progress and event services of long loops. Without installed services both do nothing.
 */
class LmProgress
{
public:
    LmProgress() = delete;

    static void InitProgress(const QString& sCaption, int iMin, int iMax);
    /** @brief Shows a position; −1 ends the display. */
    static void ShowProgress(int iPosition);
    static void ProcessPendingEvents()
    {
        if (FEventPump != nullptr)
            FEventPump->ProcessPendingEvents();
    }

    /** @brief Installs a progress sink (null: none). @return the previous one, so a caller can put it back. */
    static std::unique_ptr<IProgressSink> SetProgressSink(std::unique_ptr<IProgressSink> sink);
    /** @brief Installs an event pump (null: none). @return the previous one. */
    static std::unique_ptr<IEventPump> SetEventPump(std::unique_ptr<IEventPump> pump);

private:
    // Non-owning copy of the installed pump: a loop step reads it without going through the owner.
    static inline IEventPump* FEventPump = nullptr;
};

/**
 * @brief One step of an engine loop, the same for every engine: count the step (the counter wraps to 0
 * above 1 000 000), show the counter as progress when it is a multiple of the interval, let the user
 * interface process pending events, then test the stop flag.
 */
class TmProgressStepper
{
public:
    static constexpr int CounterLimit = 1000000;

    explicit TmProgressStepper(int iProgressInterval = 100)
        : FProgressInterval(iProgressInterval > 0 ? iProgressInterval : 1)
    {
    }

    /**
     * @brief Takes one step.
     * @return false when the stop flag is set: the caller leaves its loop. The flag stays set, so every
     * enclosing loop leaves at its own next step.
     */
    [[nodiscard]] bool Step()
    {
        if (++FProgressCounter > CounterLimit)
            FProgressCounter = 0;
        if (FProgressCounter % FProgressInterval == 0)
            LmProgress::ShowProgress(FProgressCounter);
        LmProgress::ProcessPendingEvents();
        return !LmStopFlag::IsSet();
    }

    [[nodiscard]] int ProgressCounter() const { return FProgressCounter; }

private:
    int FProgressInterval;
    int FProgressCounter = 0;
};

} // namespace Corvane
