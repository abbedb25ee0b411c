#include "FileHelper.h"

#include "Definition.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace Corvane {

namespace {
LmFileHelper::TmWriteFault writeFault;
} // namespace

bool LmFileHelper::IsInvalidFileNameChar(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'*':
    case u'+':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'[':
    case u'\\':
    case u']':
    case u'|':
        return true;
    default:
        return false;
    }
}

bool LmFileHelper::IsValidFileName(const QString& sFileName, QString& sError)
{
    QStringList lines;
    if (sFileName.isEmpty())
        lines.append(QStringLiteral("File Name Can Not Be Empty. "));
    QString refused;
    for (const QChar c : sFileName)
        if (IsInvalidFileNameChar(c))
            refused += c + QStringLiteral(" ");
    if (!refused.isEmpty())
        lines.append(refused + QStringLiteral(" Can Not Be Used In File Name. "));
    sError = lines.join(QStringLiteral("\r\n"));
    return lines.isEmpty();
}

QString LmFileHelper::StatusText(const QString& sText)
{
    QString text = sText;
    text.replace(QLatin1String("\r\n"), QLatin1String("  "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

LmFileHelper::TmWriteFault LmFileHelper::SetWriteFault(TmWriteFault fault)
{
    return std::exchange(writeFault, std::move(fault));
}

void LmFileHelper::SaveFile(const QString& sPath, const QByteArray& aBytes)
{
    QSaveFile file(sPath);
    const auto fail = [&](const QString& reason) {
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(sPath, reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    const qint64 reach = writeFault ? writeFault(sPath, aBytes.size()) : aBytes.size() + 1;
    if (reach < aBytes.size()) {
        if (reach > 0)
            file.write(aBytes.constData(), reach);
        file.cancelWriting();
        fail(QStringLiteral("No space left on device"));
    }
    if (file.write(aBytes) != aBytes.size())
        fail(file.errorString());
    if (reach == aBytes.size())
        file.cancelWriting(); // the file is not put in place
    if (!file.commit())
        fail(file.errorString().isEmpty() ? QStringLiteral("The file could not be put in place.") : file.errorString());
}

QString LmFileHelper::KeepCopy(const QString& sSource, const QString& sTarget)
{
    QFile source(sSource);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {};
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? sTarget : sTarget + QString::number(n);
        QFile existing(target);
        if (existing.exists()) {
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
                return target;
            continue;
        }
        try {
            SaveFile(target, bytes);
            return target;
        } catch (const EFileError&) {
            return {};
        }
    }
    return {};
}

} // namespace Corvane
