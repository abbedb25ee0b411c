/*
 * Loads a flat list of key/value pairs from an XML file in one folder, keeps them in memory in
 * file order and writes the whole list back on Save. The constructor parses the file once; Value,
 * Contains and SetValue then work only on the in-memory list, so nothing reaches the disk until
 * Save is called. TmUpdateCheck::IsDue reads and stamps the date pair through these methods, and
 * its caller must call Save for a new stamp to last.
 */
#include "ProgramMetaData.h"

#include "DataContext.h"
#include "XmlHelper.h"

#include <algorithm>

namespace Quillon::Database {

using Corvane::LmXmlHelper;

const QString TmProgramMetaData::LastProgramUpdateCheckDateKey = QStringLiteral("LastProgramUpdateCheckDate");
const QString TmProgramMetaData::DownloadPageAddressKey = QStringLiteral("DownloadPageAddress");
const QString TmProgramMetaData::WebSiteAddressKey = QStringLiteral("WebSiteAddress");
const QString TmProgramMetaData::DefaultWebSiteAddress = QStringLiteral("https://www.corvane.com");

TmProgramMetaData::TmProgramMetaData(const QString& sDirectory, const QString& sProgramName)
    : FPath(TcFilePathBuilder::Create(sDirectory).n(FileName(sProgramName)).ToFilePathName())
{
    QString text;
    try {
        text = LmXmlHelper::LoadXML(FPath);
    } catch (const std::exception&) {
        // FPath is already set here, so a missing or unreadable file leaves no pairs, and a later
        // Save rewrites the file.
        return;
    }
    const QString metaData
        = LmXmlHelper::GetTagContent(QStringLiteral("<MetaData>"), QStringLiteral("</MetaData>"), text);
    for (const QString& item :
        LmXmlHelper::GetTagContentList(QStringLiteral("<PairItem>"), QStringLiteral("</PairItem>"), metaData)) {
        // Keys are trimmed after decoding; values are kept exactly as decoded.
        const QString key = LmXmlHelper::XmlDecode(
            LmXmlHelper::GetTagContent(QStringLiteral("<Key>"), QStringLiteral("</Key>"), item))
                                .trimmed();
        // Blank keys are dropped, and for a repeated key the first value wins: two PairItems with
        // Key "A" keep the first value. The list never holds a key twice, so Value and SetValue
        // each match at most one pair.
        if (key.isEmpty() || Contains(key))
            continue;
        FPairs.append({ key,
            LmXmlHelper::XmlDecode(
                LmXmlHelper::GetTagContent(QStringLiteral("<Value>"), QStringLiteral("</Value>"), item)) });
    }
}

QString TmProgramMetaData::FileName(const QString& sProgramName)
{
    return QStringLiteral("Corvane.") + sProgramName + QStringLiteral(".MetaData.Xml");
}

QString TmProgramMetaData::Value(const QString& sKey, const QString& sFallback) const
{
    for (const auto& [key, value] : FPairs)
        if (key == sKey)
            return value;
    return sFallback;
}

bool TmProgramMetaData::Contains(const QString& sKey) const
{
    return std::any_of(FPairs.begin(), FPairs.end(), [&sKey](const auto& pair) { return pair.first == sKey; });
}

void TmProgramMetaData::SetValue(const QString& sKey, const QString& sValue)
{
    for (auto& [key, value] : FPairs)
        if (key == sKey) {
            value = sValue;
            return;
        }
    // A new key goes at the end, so Save writes it after the keys that were read.
    FPairs.append({ sKey, sValue });
}

void TmProgramMetaData::Save() const
{
    QString text = QStringLiteral("<MetaData>\r\n");
    for (const auto& [key, value] : FPairs)
        text += QStringLiteral("  <PairItem><Key>") + LmXmlHelper::XmlEncode(key) + QStringLiteral("</Key><Value>")
            + LmXmlHelper::XmlEncode(value) + QStringLiteral("</Value></PairItem>\r\n");
    text += QStringLiteral("</MetaData>\r\n");
    LmXmlHelper::SaveXML(text, FPath);
}

bool TmUpdateCheck::IsDue(TmProgramMetaData& aMetaData, const QDateTime& aNow, const std::function<bool()>& isOnline)
{
    // Without a page to open there is nothing to remind of, and nothing touches the network.
    if (aMetaData.Value(TmProgramMetaData::DownloadPageAddressKey).trimmed().isEmpty())
        return false;
    // Stored in UTC, so the saved text does not change with the local time zone.
    const QString stamp = aNow.toUTC().toString(Qt::ISODate);
    if (!aMetaData.Contains(TmProgramMetaData::LastProgramUpdateCheckDateKey)) {
        aMetaData.SetValue(TmProgramMetaData::LastProgramUpdateCheckDateKey, stamp);
        // The first start only records the date: there is no reminder, and isOnline is never
        // called.
        return false;
    }
    const QDateTime last = QDateTime::fromString(
        aMetaData.Value(TmProgramMetaData::LastProgramUpdateCheckDateKey).trimmed(), Qt::ISODate);
    // A stored date 31 days before aNow is overdue; 30 days is not. A stored date more than one
    // day after aNow, as when the clock was set back, also counts as overdue.
    const bool overdue = !last.isValid() || last.daysTo(aNow) > 30 || last > aNow.addDays(1);
    // isOnline is called only when the reminder is overdue. Off-line, the date stays as it was, so
    // the next call checks again.
    if (!overdue || !isOnline())
        return false;
    aMetaData.SetValue(TmProgramMetaData::LastProgramUpdateCheckDateKey, stamp);
    return true;
}

} // namespace Quillon::Database
