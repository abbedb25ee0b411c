#include "FileHelper.h"

#include <QStringList>

namespace Corvane {

bool LmFileHelper::IsInvalidFileNameChar(QChar c)
{
    switch (c.unicode()) {
    case u'"': case u'\'': case u'*': case u'+': case u',': case u'.': case u'/': case u':':
    case u';': case u'<': case u'=': case u'>': case u'[': case u'\\': case u']': case u'|':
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

} // namespace Corvane
