#include "Console.h"

#include "Definition.h"
#include "StringGridCells.h"

#include <QByteArray>

#include <cstdio>
#include <new>

namespace Quillon::Cli {

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

void TmOutput::WriteGrid(const Corvane::TmStringGridCells& aCells)
{
    FText.append(Corvane::LmGridText::GridToText(aCells, true, QStringLiteral("\n")));
}

void TmOutput::Flush()
{
    write(stdout, FText);
    std::fflush(stdout);
    FText.clear();
}

void LmConsole::Error(const QString& sText)
{
    write(stderr, sText + u'\n');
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
