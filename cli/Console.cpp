#include "Console.h"

#include "Definition.h"
#include "FileHelper.h"
#include "StringGridCells.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <new>

namespace Quillon::Cli {

namespace {

/** @return 0 when every byte reached the stream, else the system's error number. */
int write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    if (written != static_cast<std::size_t>(bytes.size()) || std::ferror(stream) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

} // namespace

void TmOutput::WriteGrid(const Corvane::TmStringGridCells& aCells)
{
    FText.append(Corvane::LmGridText::GridToText(aCells, true, QStringLiteral("\n")));
}

void TmOutput::Flush()
{
    int error = write(stdout, FText);
    FText.clear();
    if (error == 0) {
        errno = 0;
        if (std::fflush(stdout) != 0)
            error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        // The stream stays in error: nothing further is written to it.
        FFailed = true;
        throw Corvane::EFileError(
            QStringLiteral("Cannot write to standard output: ") + Corvane::LmFileHelper::SystemErrorText(error));
    }
}

void LmConsole::Error(const QString& sText)
{
    // Standard error is the last place to report to; a failure there has nowhere to go.
    static_cast<void>(write(stderr, sText + u'\n'));
}

void LmConsole::ErrorLines(const QString& sText)
{
    Error(WithoutCrLf(sText));
}

QString LmConsole::WithoutCrLf(QString sText)
{
    sText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (sText.endsWith(u'\n'))
        sText.chop(1);
    return sText;
}

QString LmConsole::ExceptionText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Corvane::Exception*>(&e))
        return own->Message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("Out of memory: the calculation is too large.");
    return QString::fromLocal8Bit(e.what());
}

} // namespace Quillon::Cli
