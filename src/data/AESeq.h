#pragma once

#include "MemoryData.h"

#include <QString>

namespace Quillon::Database {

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

    TmMemoryData tblSequence {QStringLiteral("tblSequence")};

    [[nodiscard]] const QString& CurrentSeqGroupName() const { return FCurrentSeqGroupName; }
    [[nodiscard]] const QString& SeqDataDirectory() const { return FSeqDataDirectory; }

    /**
     * @brief Loads the group into tblSequence and makes it current. An empty name does nothing; a missing
     * file shows the "Warning" box and changes nothing.
     * @throws Corvane::Exception for a name that is no plain file name.
     */
    void LoadSeqGroup(const QString& sGroupName);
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

private:
    void DefineSequenceTable();

    QString FSeqDataDirectory;
    QString FCurrentSeqGroupName;
};

/** @return the sequence store of the run. @throws Corvane::Exception when none exists. */
[[nodiscard]] TmAESeq& AESeq();

} // namespace Quillon::Database
