/*
 * Works out where the program keeps its data and gives that answer to the rest of the run.
 * TcFilePathBuilder joins path parts with single slashes, and TcProgramFolderSet derives the
 * install folder and the per-user data folder from the program's file path. TmDataContext picks
 * the data folder from these, creates its SeqGroups folder and registers itself in a list whose
 * newest entry DataContext() returns. While a new SeqGroups folder is still empty, the context may
 * hold a lock on it until ReleaseNewGroupsFolder is called. The group-list helpers read the
 * SeqGroups folder directly.
 */
#include "DataContext.h"

#include "Definition.h"
#include "FileHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringDecoder>

#include <dirent.h>

namespace Quillon::Database {

namespace {
// Every live instance, newest last; the newest serves the run.
QList<TmDataContext*> instances;

QString cleanPart(QString part, bool keepLeading)
{
    part = part.trimmed();
    part.replace(u'\\', u'/');
    while (part.size() > 1 && part.endsWith(u'/'))
        part.chop(1);
    if (!keepLeading)
        while (part.startsWith(u'/'))
            part.remove(0, 1);
    return part == QLatin1String("/") && !keepLeading ? QString() : part;
}
} // namespace

TcFilePathBuilder TcFilePathBuilder::Create(const QString& sBasePath)
{
    TcFilePathBuilder builder;
    builder.FPath = cleanPart(sBasePath, true);
    return builder;
}

TcFilePathBuilder& TcFilePathBuilder::n(const QString& sPart)
{
    const QString part = cleanPart(sPart, false);
    if (part.isEmpty())
        return *this;
    // A separator is added only when missing, so a base of "/" gives "/x" and not "//x".
    if (!FPath.endsWith(u'/'))
        FPath += u'/';
    FPath += part;
    return *this;
}

TcFilePathBuilder& TcFilePathBuilder::Ext(const QString& sExt)
{
    if (sExt.isEmpty())
        return *this;
    // The extension is glued to the last part with no separator; "Seq" and ".Seq" both append
    // ".Seq".
    FPath += sExt.startsWith(u'.') ? sExt : u'.' + sExt;
    return *this;
}

TcProgramFolderSet TcProgramFolderSet::Create(const QString& sExeFilePathName, const QString& sProgramName)
{
    TcProgramFolderSet set;
    const QFileInfo exe(sExeFilePathName);
    set.FProgExeFilePathName = exe.absoluteFilePath();
    set.FProgInstallDirectory = TcFilePathBuilder::Create(exe.absolutePath()).ToFilePathName();
    const QString program = sProgramName.isEmpty() ? exe.completeBaseName() : sProgramName;
    // Follows the XDG rule: XDG_DATA_HOME, or ~/.local/share when unset or empty. The common data
    // folder is built under it from a fixed folder and the program name.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    set.FProgCommonAppDataDirectory
        = TcFilePathBuilder::Create(dataHome).n(QStringLiteral("Corvane")).n(program).ToFilePathName();
    // Both data folders name the same place here.
    set.FProgLocalAppDataDirectory = set.FProgCommonAppDataDirectory;
    return set;
}

bool TcProgramFolderSet::IsInstalledUnderSystemPrefix() const
{
    // Matches whole path components only: "/usr" matches "/usr" and "/usr/bin" but not
    // "/usrlocal".
    for (const QString& prefix : FSystemPrefixes)
        if (FProgInstallDirectory == prefix || FProgInstallDirectory.startsWith(prefix + u'/'))
            return true;
    return false;
}

bool TcProgramFolderSet::IsDataDirectoryOverridden()
{
    return !qEnvironmentVariable("QUILLON_DATA_DIR").trimmed().isEmpty();
}

QString TcProgramFolderSet::ProgDataDirectory() const
{
    // A relative override is resolved against the current working directory.
    if (IsDataDirectoryOverridden())
        return TcFilePathBuilder::Create(
            QFileInfo(qEnvironmentVariable("QUILLON_DATA_DIR").trimmed()).absoluteFilePath())
            .ToFilePathName();
    return IsInstalledUnderSystemPrefix() ? FProgCommonAppDataDirectory : FProgInstallDirectory;
}

TmDataContext::TmDataContext(const TcProgramFolderSet& aFolders)
    : FProgramFolderSet(aFolders)
{
    ConfigDirectory = FProgramFolderSet.ProgDataDirectory();
    SeqDataDirectory = TcFilePathBuilder::Create(ConfigDirectory).n(QStringLiteral("SeqGroups")).ToFilePathName();
    QuillonDatabasePathName = TcFilePathBuilder::Create(ConfigDirectory).n(QuillonDatabaseName).ToFilePathName();

    // Programs starting at once on a new data folder: the one that makes the SeqGroups folder holds a lock beside
    // it until the sample group is written, and the others wait for it before they look, so none of them finds
    // the folder empty. With groups in the folder there is nothing to wait for.
    std::unique_ptr<Corvane::TmFileLock> lock;
    if (QDir(SeqDataDirectory).entryList({ QStringLiteral("*.Seq") }, QDir::Files | QDir::Hidden).isEmpty()) {
        // The config folder is made first so that the lock can be taken on the SeqGroups path
        // inside it, even before SeqGroups exists.
        QDir().mkpath(ConfigDirectory);
        try {
            lock = std::make_unique<Corvane::TmFileLock>(SeqDataDirectory);
        } catch (const std::exception&) {
            // Another program held it past the wait: go on as before, without it.
        }
    }
    // A folder that cannot be created leaves the groups without a home; the group list then shows none.
    const bool hadGroupsFolder = QFileInfo(SeqDataDirectory).isDir();
    QDir().mkpath(SeqDataDirectory);
    // This counts as a first start only when the folder was absent before and exists now, so a
    // failed mkpath leaves it false. Only then is the lock kept; otherwise it is released when the
    // constructor returns.
    SeqGroupsFolderCreated = !hadGroupsFolder && QFileInfo(SeqDataDirectory).isDir();
    if (SeqGroupsFolderCreated)
        FNewGroupsFolderLock = std::move(lock);

    // The copy is made only when the data folder differs from the install folder and holds no
    // database yet, so an existing file is never replaced.
    if (!TcProgramFolderSet::IsDataDirectoryOverridden() && ConfigDirectory != FProgramFolderSet.FProgInstallDirectory
        && !QFileInfo::exists(QuillonDatabasePathName)) {
        const QString beside = TcFilePathBuilder::Create(FProgramFolderSet.FProgInstallDirectory)
                                   .n(QuillonDatabaseName)
                                   .ToFilePathName();
        if (QFileInfo::exists(beside))
            QFile::copy(beside, QuillonDatabasePathName);
    }
    // Registered last, so DataContext() returns this instance; the destructor removes it, and an
    // older instance then serves again.
    instances.append(this);
}

TmDataContext::TmDataContext()
    : TmDataContext(TcProgramFolderSet::Create(QCoreApplication::applicationFilePath()))
{
}

TmDataContext::~TmDataContext()
{
    instances.removeAll(this);
}

void TmDataContext::ReleaseNewGroupsFolder() const
{
    FNewGroupsFolderLock.reset();
}

TmDataContext& DataContext()
{
    if (instances.isEmpty())
        throw Corvane::Exception(QStringLiteral("The data context has not been created."));
    return *instances.last();
}

bool HasDataContext()
{
    return !instances.isEmpty();
}

void GetSeqGroupList(const QString& sSeqDataDirectory, QStringList& aList)
{
    aList.clear();
    const QDir dir(sSeqDataDirectory);
    // QDir name filters ignore case by default, so the endsWith check keeps only names ending
    // exactly in ".Seq". Unsorted keeps the folder's own order.
    const QStringList files = dir.entryList({ QStringLiteral("*.Seq") }, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& file : files)
        if (file.endsWith(QLatin1String(".Seq")))
            aList.append(file.chopped(4));
    // The list always offers one entry, an empty name when there is no group.
    if (aList.isEmpty())
        aList.append(QString());
}

QStringList UndecodableSeqGroupFiles(const QString& sSeqDataDirectory)
{
    QStringList files;
    // Reads raw bytes with POSIX readdir, because QDir decodes names and cannot report those that
    // are not valid UTF-8. Only names whose decoding fails are collected.
    DIR* dir = ::opendir(QFile::encodeName(sSeqDataDirectory).constData());
    if (dir == nullptr)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(".Seq"))
            continue;
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString decoded = utf8.decode(name);
        if (!utf8.hasError())
            continue;
        QString readable;
        for (const char byte : name) {
            const auto value = static_cast<unsigned char>(byte);
            // Bytes 0x20 to 0x7E are kept as they are; any other byte is written as two lowercase
            // hex digits, e.g. 0xE9 as "\xe9".
            readable += value >= 0x20 && value < 0x7F ? QString(QLatin1Char(byte))
                                                      : QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
        }
        files.append(readable);
    }
    ::closedir(dir);
    files.sort();
    return files;
}

void GetSeqGroupList(QStringList& aList)
{
    // Uses the run's data context and throws when none exists.
    GetSeqGroupList(DataContext().SeqDataDirectory, aList);
}

} // namespace Quillon::Database
