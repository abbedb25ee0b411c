#pragma once

#include "DataContext.h"
#include "MemoryData.h"
#include "base/FuncDecl.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace Quillon::Database {

/**
 * @brief The reference database: ten named tables loaded from the user's database file, completed from
 * the built-in default document, and written back when changed.
 *
 * One instance serves the run (reached through AEDB()); creating it loads every table that is not excluded.
 */
class TmAEDB
{
public:
    using TmPublication = std::function<bool(Logic::TnFuncIndex)>;

    /** @brief Loads from the data context's database file with the build's publication flags. */
    TmAEDB();
    /**
     * @brief Loads from the given database file. Tables of unpublished functions are excluded.
     * A failure to write the completed file is kept in OpenError(); the tables are loaded all the same.
     */
    explicit TmAEDB(const QString& sDatabasePathName, TmPublication isPublished = &Logic::TmFuncCatalog::IsPublished);
    /** @brief Writes the changed tables (errors swallowed) and closes all tables. */
    ~TmAEDB();
    TmAEDB(const TmAEDB&) = delete;
    TmAEDB& operator=(const TmAEDB&) = delete;

    TmMemoryData tblAmino { QStringLiteral("tblAmino") };
    TmMemoryData tblDigest { QStringLiteral("tblDigest") };
    TmMemoryData tblElement { QStringLiteral("tblElement") };
    TmMemoryData tbl321 { QStringLiteral("tbl321") };
    TmMemoryData tblDeriv { QStringLiteral("tblDeriv") };
    TmMemoryData tblFrag { QStringLiteral("tblFrag") };
    TmMemoryData tblOpt { QStringLiteral("tblOpt") };
    TmMemoryData tblHPLC { QStringLiteral("tblHPLC") };
    TmMemoryData tblpKa { QStringLiteral("tblpKa") };
    TmMemoryData tblSeqPara { QStringLiteral("tblSeqPara") };

    /** @return the tables in the database's fixed order, tblAmino first. */
    [[nodiscard]] const std::array<TmMemoryData*, 10>& Tables() const { return FTables; }
    /** @return the table of that name (exact), or null. */
    [[nodiscard]] TmMemoryData* TableByName(const QString& sName) const;

    [[nodiscard]] const QString& DatabasePathName() const { return FDatabasePathName; }
    [[nodiscard]] const TcProgramFolderSet& ProgramFolderSet() const { return FProgramFolderSet; }

    /**
     * @brief Reads the database file, inserts every loadable table it lacks from the default document
     * (writing the file after each insertion) and loads the tables.
     *
     * A file that cannot be read completely (not UTF-8, a table cut off, rows or values that do not read, a
     * table without columns) is loaded as far as it can be and left as it is: the tables it lacks, or whose
     * columns cannot be read, come from the default document for this run, and LoadReport() says what
     * happened.
     * @throws Corvane::EFileError when the completed file cannot be written; the tables are loaded first.
     */
    void OpenAllTable();
    /**
     * @brief Follows a change of which functions are offered: the tables of newly offered functions are
     * completed in the file and loaded; those of hidden ones are no longer loaded, but stay in the file.
     * Changed tables are written first. @throws as PostModifiedTable and OpenAllTable.
     */
    void UpdatePublication(const TmPublication& isPublished = &Logic::TmFuncCatalog::IsPublished);
    /**
     * @brief Reads every table again from the database file, as a start of the program would (after the
     * file was put back from a backup): changes that waited to be written are dropped, and grids bound to
     * the tables show the file's rows. @throws Corvane::EFileError as OpenAllTable.
     */
    void ReloadAllTable();
    /**
     * @brief Writes every table marked changed into the file and clears the marks; touches nothing when
     * no table is marked. A table missing from the file is added to it.
     *
     * The file's lock is held from reading to writing. A changed table that another program wrote since this
     * one read it gets this program's changed rows applied to its rows as they are in the file (LmTableMerge);
     * a row changed on both sides refuses the whole write with a message, and that table then holds the
     * file's rows.
     *
     * After a load that could not read the file completely, the first write first keeps a copy of the file
     * (DamagedCopyPathName()) and then writes a whole new file from the tables in memory.
     * @throws Corvane::EFileError when the file cannot be written (or a damaged file cannot be kept); the
     *         tables stay marked changed.
     * @throws Corvane::Exception when a row was changed both here and by another program; nothing was written.
     */
    void PostModifiedTable();
    /** @brief PostModifiedTable, then closes every table; errors while closing are ignored. */
    void CloseAllTable();
    [[nodiscard]] static bool IsLoadableTable(const TmMemoryData& aTable) { return aTable.ChangeMark() != -1; }
    /** @brief The text of one table element. */
    static bool DataToXML(TmMemoryData& aTable, const QString& sTableName, QString& sXml);

    /** @return the error of the load at creation (a file that could not be written), or empty. */
    [[nodiscard]] const QString& OpenError() const { return FOpenError; }
    /** @return what the load could not read, one line each, or empty when the file read completely. */
    [[nodiscard]] const QStringList& LoadReport() const { return FLoadReport; }
    /** @return the message that tells the user about LoadReport(), or empty. */
    [[nodiscard]] QString LoadReportText() const;
    /** @return where the damaged file was kept before the database was written anew, or empty. */
    [[nodiscard]] const QString& DamagedCopyPathName() const { return FDamagedCopyPathName; }
    /** @return how often the database file was written by this object. */
    [[nodiscard]] int FileWriteCount() const { return FFileWriteCount; }

    /** @return the built-in default document (CR LF line ends). */
    [[nodiscard]] static QString DefaultDocument();

private:
    void WriteFile(const QString& sText);
    void RewriteDamagedFile();
    /** @brief Remembers each loadable table's element of a file text as what this object last saw of it. */
    void RememberElements(const QString& sText);
    static QString InsertTableElement(const QString& sWorking, const QString& sElement);

    QString FDatabasePathName;
    TcProgramFolderSet FProgramFolderSet;
    std::array<TmMemoryData*, 10> FTables;
    QString FOpenError;
    QStringList FLoadReport;
    QString FDamagedCopyPathName;
    int FFileWriteCount = 0;
    /** @brief Each table's element as this object last read or wrote it. */
    QHash<QString, QString> FBaseElements;
};

/** @return the reference database of the run. @throws Corvane::Exception when none exists. */
[[nodiscard]] TmAEDB& AEDB();
/** @return the reference database of the run, or null. */
[[nodiscard]] TmAEDB* AEDBOrNull();

} // namespace Quillon::Database
