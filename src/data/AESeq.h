#pragma once

#include "EntityList.h"
#include "MemoryData.h"
#include "base/SeqTrans_Def.h"

#include <QList>
#include <QString>

#include <utility>

namespace Quillon::Database {

class TmDataContext;

/** @brief How an edit of the open group ended. */
enum class TnSeqGroupEdit { sgeDone, sgeNoGroup, sgeAlreadyThere, sgeNotThere, sgeNoName, sgeNoSequence };

/**
 * @brief The sequence store: named sequence groups, one file per group ("SeqGroups/<name>.Seq"), and the
 * group currently open in `tblSequence` (columns NAME and SEQUENCE).
 */
class TmAESeq
{
public:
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
     * @throws Corvane::EFileError when the file cannot be written; the mark then stays set.
     */
    void SaveSeqGroup();
    /** @brief Writes an empty group file under the name, overwriting one that exists. @throws Corvane::EFileError */
    void NewSeqGroup(const QString& sGroupName);
    [[nodiscard]] bool IsSeqGroupExist(const QString& sGroupName) const;
    /** @brief Moves the group's file to the trash, or deletes it when that fails. tblSequence is not touched. */
    void DelSeqGroup(const QString& sGroupName);

    /** @return the path of a group's file. @throws Corvane::Exception for a name that is no plain file name. */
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
    [[nodiscard]] int NameColumn() const;
    [[nodiscard]] int SequenceColumn() const;

    QString FSeqDataDirectory;
    QString FCurrentSeqGroupName;
    bool FCurrentSeqGroupDamaged = false;
};

/** @return the sequence store of the run. @throws Corvane::Exception when none exists. */
[[nodiscard]] TmAESeq& AESeq();

} // namespace Quillon::Database
