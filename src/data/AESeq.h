#pragma once

#include "EntityList.h"
#include "MemoryData.h"
#include "base/SeqTrans_Def.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace Corvane {
class TmFileLock;
}

namespace Quillon::Database {

class TmDataContext;

/** @brief How an edit of the open group ended. */
enum class TnSeqGroupEdit {
    sgeDone,
    sgeNoGroup,
    sgeAlreadyThere,
    sgeNotThere,
    sgeNoName,
    sgeNoSequence,
    sgeChangedElsewhere, ///< another program changed the entry since the group was read here
    sgeStopped ///< the stop flag was set before anything was written
};

/**
 * @brief The sequence store: named sequence groups, one file per group ("SeqGroups/<name>.Seq"), and the
 * group currently open in `tblSequence` (columns NAME and SEQUENCE).
 */
class TmAESeq
{
public:
    /**
     * @brief Holds the group file's lock ("<name>.Seq.lock") while it lives, so that no other program writes
     * the group between this program's reading and writing it. A store that holds the lock already takes it
     * again at no cost. @throws Corvane::EFileError when another program holds it too long.
     */
    class TmGroupLock
    {
    public:
        TmGroupLock(TmAESeq& aStore, const QString& sGroupName);
        ~TmGroupLock();
        TmGroupLock(const TmGroupLock&) = delete;
        TmGroupLock& operator=(const TmGroupLock&) = delete;

    private:
        TmAESeq& FStore;
        QString FPath;
        std::unique_ptr<Corvane::TmFileLock> FLock;
    };

    /** @brief Uses the data context's SeqGroups folder. */
    TmAESeq();
    explicit TmAESeq(const QString& sSeqDataDirectory);
    ~TmAESeq();
    TmAESeq(const TmAESeq&) = delete;
    TmAESeq& operator=(const TmAESeq&) = delete;

    TmMemoryData tblSequence { QStringLiteral("tblSequence") };

    [[nodiscard]] const QString& CurrentSeqGroupName() const { return FCurrentSeqGroupName; }
    [[nodiscard]] const QString& SeqDataDirectory() const { return FSeqDataDirectory; }
    /** @return whether the open group's file could be read only in part and has not been written since. */
    [[nodiscard]] bool CurrentSeqGroupDamaged() const { return FCurrentSeqGroupDamaged; }

    /**
     * @brief Loads the group into tblSequence and makes it current. An empty name does nothing; a missing
     * file, or one without a readable group table, shows the "Warning" box and changes nothing (the file
     * is left as it is and the open group stays current). A file that can be read only in part (cut off,
     * not UTF-8, rows of the wrong width) is opened with the sequences that can be read, left as it is, and
     * the "Warning" box says so; the first save then keeps it as "<name>.Seq.DAMAGED" and writes a new file.
     * @throws Corvane::Exception for a name that is no plain file name.
     */
    void LoadSeqGroup(const QString& sGroupName);

    /** @return the row of the open group whose name is exactly sName, or −1. */
    [[nodiscard]] int FindSequenceRow(const QString& sName) const;
    /**
     * @brief The editing of the open group that the loader pane and the command line share. Each edit that
     * is done writes the group at once; a refused one changes nothing. Names are compared exactly.
     * Checking the name and the sequence themselves is the caller's.
     *
     * Each edit holds the group's lock and starts from the file as it is now: rows another program added or
     * removed since this store read the group are kept (and appear in tblSequence). An entry another program
     * changed or removed since is not changed here (sgeChangedElsewhere, sgeNotThere). With the stop flag set
     * before the write, nothing is written (sgeStopped).
     * @throws Corvane::EFileError when the group cannot be written; the change stays marked in memory.
     */
    TnSeqGroupEdit AddSequence(const QString& sName, const QString& sSeq);
    TnSeqGroupEdit ChangeSequence(const QString& sName, const QString& sSeq);
    TnSeqGroupEdit RemoveSequence(const QString& sName);
    /**
     * @brief Appends every pair whose name and sequence are not yet a row of the open group, then writes
     * the group when the list was not empty. @return how many rows were added, or −1 when no group is open.
     */
    int AppendMissingSequences(const Corvane::TmEntityList<Logic::TmNameSeq>& aList);
    /** @return sgeNoName or sgeNoSequence for an entry without a name or a sequence (blanks only), else sgeDone. */
    [[nodiscard]] static TnSeqGroupEdit CheckEntry(const QString& sName, const QString& sSeq);
    /** @return what a refused edit tells the user; empty for a done one. */
    [[nodiscard]] static QString EditMessage(TnSeqGroupEdit nEdit);
    /**
     * @brief Writes tblSequence into the current group's file when it is marked changed, then clears the mark.
     * Holds the group's lock; when another program wrote the file since this store read it, the changes made
     * here are applied to the file as it is now (see LmTableMerge).
     * @throws Corvane::EFileError when the file cannot be written; the mark then stays set.
     * @throws Corvane::Exception when an entry changed here was changed by another program too: tblSequence
     *         then shows the file as it is, and nothing was written.
     * @throws Corvane::EStopped when the stop flag was set before the write; nothing was written.
     */
    void SaveSeqGroup();
    /**
     * @brief Makes a group that has no file yet the open one, empty, without writing anything: its file is
     * written by the first save. @throws Corvane::Exception for a name that is no plain file name.
     */
    void OpenNewSeqGroup(const QString& sGroupName);
    /** @brief Leaves no group open: tblSequence empty, no current group. Writes nothing. */
    void CloseSeqGroup();
    /**
     * @brief Reads the open group again when another program wrote its file and nothing changed here waits
     * to be written. @return whether tblSequence was read again.
     */
    bool ReloadIfChanged();
    /** @brief Writes an empty group file under the name, overwriting one that exists. @throws Corvane::EFileError */
    void NewSeqGroup(const QString& sGroupName);
    [[nodiscard]] bool IsSeqGroupExist(const QString& sGroupName) const;
    /** @brief Moves the group's file to the trash, or deletes it when that fails. tblSequence is not touched. */
    void DelSeqGroup(const QString& sGroupName);

    /** @return whether a name holds a control character (a line break, a tab), which no group name may. */
    [[nodiscard]] static bool HasControlCharacter(const QString& sName);
    /**
     * @return the path of a group's file. @throws Corvane::Exception for a name that is no plain file name
     * (or holds a control character).
     */
    [[nodiscard]] QString SeqGroupFilePathName(const QString& sGroupName) const;
    /** @return the exact text of a new, empty group file. */
    [[nodiscard]] static QString NewSeqGroupText();
    /**
     * @brief On a first start (the data context has just created the group folder), when the folder holds no
     * group yet, writes the sample group "Default" with a few well-known peptides, so a new user and the
     * quick-start tour have something to load. A user who later deletes every group does not get it back.
     * @return whether the group was written. Errors are not thrown: the program starts without it.
     */
    static bool CreateSampleSeqGroup(const QString& sSeqDataDirectory);
    /** @brief The same, for the run's data context, on its first start only. */
    static bool CreateSampleSeqGroup(const TmDataContext& aContext);
    /** @brief The name and the sequences of the sample group. */
    static const QString SampleSeqGroupName;
    [[nodiscard]] static QList<std::pair<QString, QString>> SampleSequences();

private:
    void DefineSequenceTable();
    /** @brief Reads the group's table from a file text, which becomes what this store last saw of the file. */
    void ReadTable(const QString& sText);
    /** @brief With the lock held: brings tblSequence up to the file as it is now (see SaveSeqGroup). */
    void SyncWithFile();
    /** @brief With the lock held: writes tblSequence into the file. */
    void WriteLocked();
    [[nodiscard]] QStringList SequencesNamed(const QString& sName) const;
    [[nodiscard]] int NameColumn() const;
    [[nodiscard]] int SequenceColumn() const;

    QString FSeqDataDirectory;
    QString FCurrentSeqGroupName;
    bool FCurrentSeqGroupDamaged = false;
    /** @brief The group file's text as this store last read or wrote it. */
    QString FBaseText;
    /** @brief The group files whose locks this store holds. */
    QStringList FHeldLocks;
};

/** @return the sequence store of the run. @throws Corvane::Exception when none exists. */
[[nodiscard]] TmAESeq& AESeq();

} // namespace Quillon::Database
