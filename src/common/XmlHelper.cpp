/*
 * Implements the text-search helpers on one routine, FindPair, which finds an opening text and the
 * first closing text after it; GetTag, GetTagContent, SetTag and GetTagContentList differ only in
 * which slice of that match they keep or replace, and in where the next search starts. XmlEncode
 * and XmlDecode map the five predefined references each way in one pass. LoadXML reads a file's
 * bytes and hands them to DecodeDocument, which picks the encoding a byte-order mark names, UTF-8
 * or Latin-1 and reports that choice in sProblem; SaveXML writes UTF-8 through LmFileHelper.
 */
#include "XmlHelper.h"

#include "Definition.h"
#include "FileHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace Corvane {

bool LmXmlHelper::FindPair(const QString& sOpen, const QString& sClose, const QString& sText, qsizetype iFrom,
    qsizetype& iStart, qsizetype& iEnd)
{
    // An empty tag text is never found; QString::indexOf would find it everywhere, and a content list
    // over two empty tags would then never advance.
    if (sOpen.isEmpty() || sClose.isEmpty())
        return false;
    const qsizetype open = sText.indexOf(sOpen, iFrom);
    if (open < 0)
        return false;
    // The closing search starts after the opening text, so when both are the same text a tag
    // cannot close on itself.
    const qsizetype close = sText.indexOf(sClose, open + sOpen.size());
    if (close < 0)
        return false;
    iStart = open;
    // iEnd is one past the closing text, so end − start is the length of the whole pair.
    iEnd = close + sClose.size();
    return true;
}

QString LmXmlHelper::GetTag(const QString& sOpen, const QString& sClose, const QString& sText)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindPair(sOpen, sClose, sText, 0, start, end))
        return {};
    return sText.mid(start, end - start);
}

QString LmXmlHelper::GetTagContent(const QString& sOpen, const QString& sClose, const QString& sText)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindPair(sOpen, sClose, sText, 0, start, end))
        return {};
    const qsizetype contentStart = start + sOpen.size();
    // Content runs from after the opening text to the start of the closing one: in "<a>x</a>"
    // start is 0 and end 8, so the content is mid(3, 1) = "x".
    return sText.mid(contentStart, end - sClose.size() - contentStart);
}

QStringList LmXmlHelper::GetTagContentList(const QString& sOpen, const QString& sClose, const QString& sText)
{
    QStringList result;
    qsizetype from = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    while (FindPair(sOpen, sClose, sText, from, start, end)) {
        const qsizetype contentStart = start + sOpen.size();
        result.append(sText.mid(contentStart, end - sClose.size() - contentStart));
        // The next search begins after this closing text, so the pairs found never overlap.
        from = end;
    }
    return result;
}

QString LmXmlHelper::SetTag(
    const QString& sOpen, const QString& sClose, const QString& sText, const QString& sReplacement)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindPair(sOpen, sClose, sText, 0, start, end))
        return sText;
    QString result = sText;
    // Only the first pair is replaced, tags included; the work is done on a copy, and sText itself
    // is unchanged.
    result.replace(start, end - start, sReplacement);
    return result;
}

QString LmXmlHelper::InjectText(int iPos, const QString& sInsert, const QString& sTarget)
{
    // iPos is clamped to 0 … length, so a position past the end appends sInsert.
    const qsizetype pos = std::clamp<qsizetype>(iPos, 0, sTarget.size());
    QString result = sTarget;
    result.insert(pos, sInsert);
    return result;
}

QString LmXmlHelper::XmlEncode(const QString& sValue)
{
    QString result;
    // Reserves the unescaped length; escaping only makes the result longer.
    result.reserve(sValue.size());
    for (const QChar c : sValue) {
        switch (c.unicode()) {
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        case u'"':
            result += QLatin1String("&quot;");
            break;
        case u'\'':
            result += QLatin1String("&apos;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString LmXmlHelper::XmlDecode(const QString& sValue)
{
    static const struct
    {
        QLatin1String ref;
        QChar ch;
    } refs[] = { { QLatin1String("&amp;"), u'&' }, { QLatin1String("&lt;"), u'<' }, { QLatin1String("&gt;"), u'>' },
        { QLatin1String("&quot;"), u'"' }, { QLatin1String("&apos;"), u'\'' } };

    // Text without '&' holds no reference, so it is returned without the character loop.
    if (!sValue.contains(u'&'))
        return sValue;
    // One pass from left to right, so an escaped "&amp;lt;" becomes "&lt;" and not "<".
    QString result;
    result.reserve(sValue.size());
    qsizetype i = 0;
    while (i < sValue.size()) {
        bool matched = false;
        if (sValue[i] == u'&') {
            for (const auto& r : refs) {
                // Case is ignored, so "&AMP;" decodes to '&' as well; an '&' that starts no known
                // reference falls through and is copied as it stands.
                if (QStringView(sValue).mid(i, r.ref.size()).compare(r.ref, Qt::CaseInsensitive) == 0) {
                    result += r.ch;
                    i += r.ref.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            result += sValue[i++];
    }
    return result;
}

QString LmXmlHelper::LoadXML(const QString& sPath)
{
    QString problem;
    // The problem text is discarded, so callers of this overload cannot tell a Latin-1 or UTF-16
    // read from a UTF-8 one.
    return LoadXML(sPath, problem);
}

QString LmXmlHelper::LoadXML(const QString& sPath, QString& sProblem)
{
    sProblem.clear();
    QFile file(sPath);
    // A missing file gives empty text and no exception; a file that exists but will not open
    // throws.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(sPath, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so a read failure shows only through the device's error
    // state checked here.
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(sPath, file.errorString()));
    return DecodeDocument(bytes, sProblem);
}

QString LmXmlHelper::DecodeDocument(const QByteArray& aBytes, QString& sProblem)
{
    sProblem.clear();
    // Qt tells the encoding a byte-order mark names; any mark but UTF-8's means the file is not UTF-8.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(aBytes);
    if (marked && *marked != QStringConverter::Utf8) {
        // Invalid sequences become null characters instead of stopping the decoding, and hasError
        // below still tells that they occurred.
        QStringDecoder decoder(*marked, QStringConverter::Flag::ConvertInvalidToNull);
        const QString text = decoder.decode(aBytes);
        // "UTF-16LE" and the like: the byte order does not matter to the reader.
        sProblem = QStringLiteral("is %1 text, not UTF-8")
                       .arg(QLatin1String(QStringConverter::nameForEncoding(*marked)).left(6));
        if (decoder.hasError())
            sProblem += QStringLiteral(", and not all of it could be decoded");
        return text;
    }

    // A mark that reaches this line is UTF-8's, three bytes long, and is dropped before decoding.
    const QByteArray body = marked ? aBytes.mid(3) : aBytes;
    // Stateless: the body is decoded in one call, and bad bytes become replacement characters and
    // set hasError.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    // Text written as UTF-8 with a few bad bytes keeps its other characters; text with no UTF-8 character
    // at all is an 8-bit file, which Latin-1 reads without losing a byte.
    const bool anyUtf8 = std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80 && c != QChar::ReplacementCharacter; });
    // A decoded non-ASCII character other than the replacement character came from a valid
    // multi-byte UTF-8 sequence, so an "é" written as UTF-8 next to one stray byte keeps the "é".
    if (anyUtf8) {
        sProblem = QStringLiteral("holds bytes that are not UTF-8; they were read as replacement characters");
        return text;
    }
    sProblem = QStringLiteral("is not UTF-8 text; it was read as Latin-1");
    // Decodes body, not aBytes: the two are the same here unless a UTF-8 mark was dropped above.
    return QString::fromLatin1(body);
}

void LmXmlHelper::SaveXML(const QString& sText, const QString& sPath)
{
    // The text is turned into UTF-8 bytes here; writing them and any error are left to SaveFile,
    // and LoadXML reads them back through DecodeDocument.
    LmFileHelper::SaveFile(sPath, sText.toUtf8());
}

} // namespace Corvane
