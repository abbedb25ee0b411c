/*
 * Draws a progress line on standard error, kept in step by TmProgressState. InitProgress draws 0%,
 * ShowProgress turns each position into a percent and redraws through Draw when the percent
 * changed and 100 ms have passed, and position -1 or Clear blanks the line. FShownWidth remembers
 * the widest line drawn, so shorter lines and the clear cover it fully.
 */
#include "TerminalProgress.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace Quillon::Cli {

namespace {

constexpr qint64 RedrawMilliseconds = 100;

void writeError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

bool TmTerminalProgress::Wanted()
{
    const QByteArray choice = qgetenv("QUILLON_CLI_PROGRESS");
    if (choice == "always")
        return true;
    if (choice == "never")
        return false;
    // Any other value, or none, falls back to whether standard error is a terminal.
    return ::isatty(STDERR_FILENO) == 1;
}

void TmTerminalProgress::InitProgress(const QString& sCaption, int iMin, int iMax)
{
    FState.Init(sCaption, iMin, iMax);
    Draw(0);
}

void TmTerminalProgress::ShowProgress(int iPosition)
{
    if (iPosition == -1) {
        FState.BarTo(-1);
        Clear();
        return;
    }
    FState.BarTo(iPosition);
    const std::int64_t span = static_cast<std::int64_t>(FState.Maximum()) - FState.Minimum();
    // With min 0, max 200 and position 50 this gives 50 * 100 / 200 = 25. The 64-bit arithmetic
    // keeps (position - min) * 100 from overflowing, and an empty or inverted range shows 100.
    const int percent
        = span <= 0 ? 100 : static_cast<int>((FState.Position() - FState.Minimum()) * std::int64_t { 100 } / span);
    // The clock is read only when there is something new to show.
    if (percent != FShownPercent && (!FSinceDraw.isValid() || FSinceDraw.hasExpired(RedrawMilliseconds)))
        Draw(percent);
}

void TmTerminalProgress::Clear()
{
    if (FShownWidth == 0)
        return;
    writeError(u'\r' + QString(FShownWidth, u' ') + u'\r');
    FShownWidth = 0;
    FShownPercent = -1;
}

void TmTerminalProgress::Draw(int iPercent)
{
    QString line = QString::number(iPercent) + QStringLiteral("% ") + FState.Caption();
    const qsizetype width = line.size();
    // Blank out the rest of a longer line drawn before.
    if (width < FShownWidth)
        line += QString(FShownWidth - width, u' ');
    writeError(u'\r' + line);
    FShownWidth = std::max(width, FShownWidth);
    FShownPercent = iPercent;
    FSinceDraw.start();
}

} // namespace Quillon::Cli
