#pragma once

#include "ApplicationExit.h"
#include "Progress.h"
#include "engine/UniqueRNDVarInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Quillon::Test {

/** @brief What a loop reported to the progress display. */
struct TmProgressRecord
{
    QStringList Captions;
    std::vector<std::pair<int, int>> Ranges;
    std::vector<int> Positions;
};

/**
 * @brief For its lifetime: records progress, counts event-pump calls (running an optional action at each,
 * given the call's number), and keeps the stop flag clear on entry and exit.
 */
class ScopedEngineEnvironment
{
public:
    ScopedEngineEnvironment()
    {
        Corvane::LmStopFlag::Clear();
        auto sink = std::make_unique<Sink>(FRecord);
        FPreviousSink = Corvane::LmProgress::SetProgressSink(std::move(sink));
        FPreviousPump = Corvane::LmProgress::SetEventPump(std::make_unique<Pump>(*this));
    }
    ~ScopedEngineEnvironment()
    {
        Corvane::LmProgress::SetProgressSink(std::move(FPreviousSink));
        Corvane::LmProgress::SetEventPump(std::move(FPreviousPump));
        Corvane::LmStopFlag::Clear();
    }
    ScopedEngineEnvironment(const ScopedEngineEnvironment&) = delete;
    ScopedEngineEnvironment& operator=(const ScopedEngineEnvironment&) = delete;

    /** @brief Sets the stop flag when the event pump is called for the n-th time (1-based). */
    void StopAtEvent(long long n)
    {
        OnEvent = [n](long long call) {
            if (call == n)
                Corvane::LmStopFlag::Set();
        };
    }

    TmProgressRecord& Record() { return FRecord; }
    long long EventCount = 0;
    std::function<void(long long)> OnEvent;

private:
    class Sink : public Corvane::IProgressSink
    {
    public:
        explicit Sink(TmProgressRecord& record)
            : FRecord(record)
        {
        }
        void InitProgress(const QString& sCaption, int iMin, int iMax) override
        {
            FRecord.Captions.append(sCaption);
            FRecord.Ranges.emplace_back(iMin, iMax);
        }
        void ShowProgress(int iPosition) override { FRecord.Positions.push_back(iPosition); }

    private:
        TmProgressRecord& FRecord;
    };

    class Pump : public Corvane::IEventPump
    {
    public:
        explicit Pump(ScopedEngineEnvironment& owner)
            : FOwner(owner)
        {
        }
        void ProcessPendingEvents() override
        {
            ++FOwner.EventCount;
            if (FOwner.OnEvent)
                FOwner.OnEvent(FOwner.EventCount);
        }

    private:
        ScopedEngineEnvironment& FOwner;
    };

    TmProgressRecord FRecord;
    std::unique_ptr<Corvane::IProgressSink> FPreviousSink;
    std::unique_ptr<Corvane::IEventPump> FPreviousPump;
};

/** @brief Records the exit codes the application would have ended with, without ending. */
class ScopedExitRecorder
{
public:
    ScopedExitRecorder() { FPrevious = Corvane::LmApplicationExit::SetService(std::make_unique<Recorder>(Codes)); }
    ~ScopedExitRecorder() { Corvane::LmApplicationExit::SetService(std::move(FPrevious)); }
    ScopedExitRecorder(const ScopedExitRecorder&) = delete;
    ScopedExitRecorder& operator=(const ScopedExitRecorder&) = delete;

    std::vector<int> Codes;

private:
    class Recorder : public Corvane::IApplicationExitService
    {
    public:
        explicit Recorder(std::vector<int>& codes)
            : FCodes(codes)
        {
        }
        void Terminate(int iExitCode) override { FCodes.push_back(iExitCode); }

    private:
        std::vector<int>& FCodes;
    };

    std::unique_ptr<Corvane::IApplicationExitService> FPrevious;
};

/**
 * @brief A count code written by hand from the definition (each count right-aligned in w characters),
 * independent of the engine's own writer.
 */
inline QString CodeText(const std::vector<int>& counts, int width = 6)
{
    QString text;
    for (const int count : counts)
        text += QString::number(count).rightJustified(width, u' ');
    return text;
}

/** @brief A row of bins given as (code text, weight) pairs. */
inline Corvane::TmEntityList<Logic::TmBinFreq> TextRow(const std::vector<std::pair<QString, long double>>& bins)
{
    Corvane::TmEntityList<Logic::TmBinFreq> row;
    for (const auto& [code, freq] : bins)
        row.Emplace(code, freq);
    return row;
}

} // namespace Quillon::Test
