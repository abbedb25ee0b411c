#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Corvane {
class TmFileLock;
}

namespace Quillon::Database {

/** @brief Builds file paths with "/" between parts, never ending in "/". */
class TcFilePathBuilder
{
public:
    /** @brief Trims blanks, turns "\" into "/" and drops trailing "/" (a lone root "/" stays). */
    [[nodiscard]] static TcFilePathBuilder Create(const QString& sBasePath);
    /** @brief Appends a part behind exactly one "/"; an empty part appends nothing. */
    TcFilePathBuilder& n(const QString& sPart);
    /** @brief Appends an extension, adding the leading "." when missing. */
    TcFilePathBuilder& Ext(const QString& sExt);
    [[nodiscard]] QString ToFilePathName() const { return FPath; }

private:
    QString FPath;
};

/** @brief The program's folders, built from the program's own file path. */
class TcProgramFolderSet
{
public:
    /**
     * @brief sProgramName is the name the data folder is kept under (the desktop program's file name
     * without extension); the command-line front end passes "quillon" to share the program's data.
     */
    [[nodiscard]] static TcProgramFolderSet Create(const QString& sExeFilePathName, const QString& sProgramName = {});

    QString FProgExeFilePathName;
    QString FProgInstallDirectory;
    QString FProgCommonAppDataDirectory;
    QString FProgLocalAppDataDirectory;
    /** @brief Folders under which the program counts as installed; its data then lives apart from it. */
    QStringList FSystemPrefixes { QStringLiteral("/usr"), QStringLiteral("/opt") };

    /**
     * @return the data folder: the per-user application data folder (Corvane/<program>) for a program
     * installed under /usr or /opt, else the program's own folder; QUILLON_DATA_DIR overrides both.
     */
    [[nodiscard]] QString ProgDataDirectory() const;
    /** @return whether the program lies under a system prefix (/usr, /opt). */
    [[nodiscard]] bool IsInstalledUnderSystemPrefix() const;
    /** @return whether QUILLON_DATA_DIR names the data folder. */
    [[nodiscard]] static bool IsDataDirectoryOverridden();
};

/** @brief Where the system keeps its files; one instance for the run. */
class TmDataContext
{
public:
    /**
     * @brief Chooses the data folder, creates its SeqGroups folder and copies a Quillon.DB that lies beside
     * an installed program into a data folder that has none (silently, never overwriting). A data folder
     * named by QUILLON_DATA_DIR stands on its own and gets no copy.
     */
    explicit TmDataContext(const TcProgramFolderSet& aFolders);
    /** @brief Uses the running program's own path. */
    TmDataContext();
    ~TmDataContext();
    TmDataContext(const TmDataContext&) = delete;
    TmDataContext& operator=(const TmDataContext&) = delete;

    [[nodiscard]] const TcProgramFolderSet& ProgramFolderSet() const { return FProgramFolderSet; }

    QString ConfigDirectory;
    QString SeqDataDirectory;
    QString QuillonDatabaseName = QStringLiteral("Quillon.DB");
    QString QuillonDatabasePathName;
    /** @brief Whether this start created the SeqGroups folder: a first start. */
    bool SeqGroupsFolderCreated = false;

    /**
     * @brief Lets other programs go on once this one, which created the SeqGroups folder, has written the sample
     * group into it (they wait for that at their start; see the constructor).
     */
    void ReleaseNewGroupsFolder() const;

private:
    TcProgramFolderSet FProgramFolderSet;
    mutable std::unique_ptr<Corvane::TmFileLock> FNewGroupsFolderLock;
};

/** @return the data context of the run. @throws Corvane::Exception when none exists. */
[[nodiscard]] TmDataContext& DataContext();
/** @return whether a data context exists. */
[[nodiscard]] bool HasDataContext();

/**
 * @brief Fills the list with the names of the group files (".Seq") in the SeqGroups folder, without the
 * extension, in the order the folder lists them. With no group file the list holds one empty name.
 */
void GetSeqGroupList(QStringList& aList);
/** @brief The same for a given folder. */
void GetSeqGroupList(const QString& sSeqDataDirectory, QStringList& aList);
/**
 * @return the group files (".Seq") of a folder whose names are not UTF-8, which the group list cannot name:
 * each in a readable form, every byte that is not printable ASCII written as \xNN.
 */
[[nodiscard]] QStringList UndecodableSeqGroupFiles(const QString& sSeqDataDirectory);

} // namespace Quillon::Database
