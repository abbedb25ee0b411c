#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace Quillon::Database {

/**
 * @brief The program metadata file "Corvane.<program>.MetaData.Xml" in the data folder: key/value pairs
 * under MetaData, PairItem, Key and Value. It keeps when the program last reminded of a release check and the
 * web addresses the user may set.
 */
class TmProgramMetaData
{
public:
    /** @brief Reads the file in the folder; a missing or broken file gives no pairs (it is rewritten on Save). */
    TmProgramMetaData(const QString& sDirectory, const QString& sProgramName = QStringLiteral("quillon"));

    [[nodiscard]] static QString FileName(const QString& sProgramName);
    [[nodiscard]] QString FilePathName() const { return FPath; }

    /** @return the value of a key; the fallback when the file has no such key. */
    [[nodiscard]] QString Value(const QString& sKey, const QString& sFallback = {}) const;
    [[nodiscard]] bool Contains(const QString& sKey) const;
    void SetValue(const QString& sKey, const QString& sValue);
    /** @brief Writes the pairs. @throws Corvane::EFileError when the file cannot be written. */
    void Save() const;

    static const QString LastProgramUpdateCheckDateKey;
    /** @brief The release page the update reminder opens; empty (the default) means no check and no network. */
    static const QString DownloadPageAddressKey;
    /** @brief The maker's web site that "Corvane On-Line" opens. */
    static const QString WebSiteAddressKey;
    static const QString DefaultWebSiteAddress;

private:
    QString FPath;
    QList<std::pair<QString, QString>> FPairs;
};

/** @brief The monthly reminder to look for a newer release. */
class TmUpdateCheck
{
public:
    TmUpdateCheck() = delete;

    /**
     * @return whether the reminder is due: a download page is set, the last reminder is more than 30 days
     * before aNow and the computer is on-line (asked only then). A file without a date (a first start) only records
     * aNow. When due, the date is set to aNow, so the reminder comes once a month. An unreadable date counts as
     * overdue.
     */
    static bool IsDue(TmProgramMetaData& aMetaData, const QDateTime& aNow, const std::function<bool()>& isOnline);
};

} // namespace Quillon::Database
