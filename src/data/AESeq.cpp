/*
 * Keeps one sequence group in tblSequence and writes each edit straight back to its file. A group
 * file is named after the group and lies in the sequence data folder, holding a single tblSequence
 * element. Each edit takes the group's file lock (TmGroupLock), then SyncWithFile takes in what
 * another program wrote since FBaseText was read, the entry is checked, and WriteLocked splices
 * the table's element into the file text and saves it. FBaseText, the file text last read or
 * written, is the base for the three-way merge and for spotting outside changes in
 * ReloadIfChanged. A group that loaded incompletely is marked damaged: it is never merged, and its
 * first write keeps the old file as .DAMAGED before writing a new one.
 */
#include "AESeq.h"

#include "AEHelper.h"
#include "DataContext.h"
#include "Definition.h"
#include "FileHelper.h"
#include "MessageBox.h"
#include "Progress.h"
#include "TableMerge.h"
#include "XmlHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace Quillon::Database {

using Corvane::LmXmlHelper;

namespace {
// Every live instance, newest last; the newest serves the run.
QList<TmAESeq*> instances;
// The only element read or written in a group file; it matches the table named in NewSeqGroupText.
const QString tableName = QStringLiteral("tblSequence");
} // namespace

TmAESeq::TmAESeq()
    : TmAESeq(DataContext().SeqDataDirectory)
{
}

// The table is defined at once, so a store has NAME and SEQUENCE columns before any group is
// opened.
TmAESeq::TmAESeq(const QString& sSeqDataDirectory)
    : FSeqDataDirectory(sSeqDataDirectory)
{
    DefineSequenceTable();
    instances.append(this);
}

TmAESeq::~TmAESeq()
{
    instances.removeAll(this);
}

// The path is built first, so an invalid group name throws before anything is locked. When this
// store already holds the lock on that path, no second file lock is taken. Only the outermost
// TmGroupLock owns FLock and removes the path from FHeldLocks.
TmAESeq::TmGroupLock::TmGroupLock(TmAESeq& aStore, const QString& sGroupName)
    : FStore(aStore)
    , FPath(aStore.SeqGroupFilePathName(sGroupName))
{
    if (FStore.FHeldLocks.contains(FPath))
        return;
    FLock = std::make_unique<Corvane::TmFileLock>(FPath);
    FStore.FHeldLocks.append(FPath);
}

TmAESeq::TmGroupLock::~TmGroupLock()
{
    if (FLock)
        FStore.FHeldLocks.removeOne(FPath);
}

// NAME is a string of up to 100 characters and SEQUENCE is a memo. A mark of 0 keeps a fresh empty
// table from being written.
void TmAESeq::DefineSequenceTable()
{
    tblSequence.ClearFieldDefs();
    tblSequence.AddFieldDef({ QStringLiteral("NAME"), TFieldType::ftString, 100, false });
    tblSequence.AddFieldDef({ QStringLiteral("SEQUENCE"), TFieldType::ftMemo, 1, false });
    tblSequence.Open();
    tblSequence.SetChangeMark(0);
}

const QString TmAESeq::SampleSeqGroupName = QStringLiteral("Default");

QList<std::pair<QString, QString>> TmAESeq::SampleSequences()
{
    return {
        { QStringLiteral("Angiotensin II"), QStringLiteral("H-Asp-Arg-Val-Tyr-Ile-His-Pro-Phe-OH") },
        { QStringLiteral("Bradykinin"), QStringLiteral("H-Arg-Pro-Pro-Gly-Phe-Ser-Pro-Phe-Arg-OH") },
        { QStringLiteral("Oxytocin"), QStringLiteral("H-[Cys-Tyr-Ile-Gln-Asn-Cys]-Pro-Leu-Gly-NH2") },
        { QStringLiteral("Substance P"), QStringLiteral("H-Arg-Pro-Lys-Pro-Gln-Gln-Phe-Phe-Gly-Leu-Met-NH2") },
        { QStringLiteral("Boc-Lys(Z)-OH"), QStringLiteral("Boc-Lys(Z)-OH") },
        { QStringLiteral("Leu-Enkephalin"), QStringLiteral("YGGFL") },
    };
}

// Creates the sample group only in an existing folder that has no .Seq file, hidden ones included.
// It uses a store of its own, which while it lives is also the one AESeq() returns. Any
// std::exception makes the result false.
bool TmAESeq::CreateSampleSeqGroup(const QString& sSeqDataDirectory)
{
    const QDir dir(sSeqDataDirectory);
    const auto hasGroups
        = [&dir] { return !dir.entryList({ QStringLiteral("*.Seq") }, QDir::Files | QDir::Hidden).isEmpty(); };
    if (!dir.exists() || hasGroups())
        return false;
    try {
        TmAESeq store(sSeqDataDirectory);
        // Asked again under the lock: a program that started at the same moment may have written it.
        const TmGroupLock lock(store, SampleSeqGroupName);
        // Asked again under the lock because the first check was made without it.
        if (hasGroups())
            return false;
        store.OpenNewSeqGroup(SampleSeqGroupName);
        for (const auto& [name, seq] : SampleSequences()) {
            const int row = store.tblSequence.AppendRow();
            store.tblSequence.SetText(row, store.NameColumn(), name);
            store.tblSequence.SetText(row, store.SequenceColumn(), seq);
        }
        // With FBaseText empty and no file yet, WriteLocked finds no table element and starts from
        // NewSeqGroupText.
        store.tblSequence.SetChangeMark(1);
        store.WriteLocked();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TmAESeq::CreateSampleSeqGroup(const TmDataContext& aContext)
{
    // The sample is made only when the context created the groups folder; the folder is released
    // either way.
    const bool created = aContext.SeqGroupsFolderCreated && CreateSampleSeqGroup(aContext.SeqDataDirectory);
    aContext.ReleaseNewGroupsFolder();
    return created;
}

QString TmAESeq::NewSeqGroupText()
{
    return QStringLiteral(
        "<Qlon_Database Name=\"Quillon60\">\r\n"
        "<Qlon_Table Name=\"tblSequence\">\r\n"
        "<Qlon_Schema>\r\n"
        "  <Qlon_ColumnDef><Qlon_DefName>NAME</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType>"
        "<Qlon_DefSize>100</Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
        "  <Qlon_ColumnDef><Qlon_DefName>SEQUENCE</Qlon_DefName>    <Qlon_DefType>ftMemo</Qlon_DefType>    "
        "<Qlon_DefSize>1</Qlon_DefSize>    <Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
        "</Qlon_Schema>\r\n"
        "</Qlon_Table>\r\n"
        "</Qlon_Database>");
}

// Any character in Unicode's control category counts, for example a tab or a line feed.
bool TmAESeq::HasControlCharacter(const QString& sName)
{
    return std::any_of(sName.cbegin(), sName.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString TmAESeq::SeqGroupFilePathName(const QString& sGroupName) const
{
    // A group name becomes a file name: it must name a file inside the SeqGroups folder. An empty name
    // would make "SeqGroups.Seq" beside the folder, where no group list ever finds it.
    if (sGroupName.trimmed().isEmpty() || sGroupName.contains(u'/') || sGroupName.contains(u'\\')
        || HasControlCharacter(sGroupName) || sGroupName == QLatin1String(".") || sGroupName == QLatin1String(".."))
        throw Corvane::Exception(QStringLiteral("Invalid sequence group name: ") + sGroupName);
    return TcFilePathBuilder::Create(FSeqDataDirectory).n(sGroupName).Ext(QStringLiteral(".Seq")).ToFilePathName();
}

// An empty name does nothing. A missing file, or one without a sequence table, only warns and
// leaves the open group untouched. When the table was read but is unusable, the previous group is
// reloaded. If that fails too, the second call finds the name cleared, IsSeqGroupExist("") is
// false, and the recursion stops.
void TmAESeq::LoadSeqGroup(const QString& sGroupName)
{
    if (sGroupName.isEmpty())
        return;
    const QString path = SeqGroupFilePathName(sGroupName);
    if (!QFileInfo::exists(path)) {
        Corvane::MessageBox::Warning(
            QStringLiteral("Sequence group file: ") + sGroupName + QStringLiteral(" not found."));
        return;
    }
    const QString unreadable = QStringLiteral("Sequence group file: ") + sGroupName
        + QStringLiteral(" cannot be read as a sequence group; it is left as it is.");
    // A file without a group table (no group file at all) is not opened: opening it empty would let the
    // next save write an empty group over it.
    QString encodingProblem;
    const QString text = LmXmlHelper::LoadXML(path, encodingProblem);
    if (TmAEHelper::TableElement(text, tableName) == TmAEHelper::TnTableElement::teMissing) {
        Corvane::MessageBox::Warning(unreadable);
        return;
    }
    QStringList problems;
    // The result is not used; the problems list and the checks below decide.
    TmAEHelper::XMLToData(text, tableName, tblSequence, &problems);
    if (!tblSequence.Active() || NameColumn() < 0 || SequenceColumn() < 0) {
        Corvane::MessageBox::Warning(unreadable);
        // The table was read over: the open group comes back from its file.
        const QString previous = FCurrentSeqGroupName;
        FCurrentSeqGroupName.clear();
        FCurrentSeqGroupDamaged = false;
        DefineSequenceTable();
        if (IsSeqGroupExist(previous))
            LoadSeqGroup(previous);
        return;
    }
    FCurrentSeqGroupName = sGroupName;
    // This becomes the merge base even when the file read incompletely; the damaged flag keeps
    // SyncWithFile from using it.
    FBaseText = text;
    if (!encodingProblem.isEmpty())
        problems.prepend(QStringLiteral("The file ") + encodingProblem);
    // An encoding problem alone is enough to mark the group damaged.
    FCurrentSeqGroupDamaged = !problems.isEmpty();
    if (FCurrentSeqGroupDamaged)
        Corvane::MessageBox::Warning(QStringLiteral("Sequence group file: ") + sGroupName
            + QStringLiteral(
                " could not be read completely. %1 sequence(s) were read and the file was left as it is:\n")
                  .arg(tblSequence.RecordCount())
            + problems.join(QStringLiteral(".\n"))
            + QStringLiteral(
                ".\nThe first change to the group keeps the file as \"%1.Seq.DAMAGED\" and writes a whole new one.")
                  .arg(sGroupName));
}

// Returns -1 when a hand-made group lacks the column; the same holds for SequenceColumn.
int TmAESeq::NameColumn() const
{
    return tblSequence.FindField(QStringLiteral("NAME"));
}

int TmAESeq::SequenceColumn() const
{
    return tblSequence.FindField(QStringLiteral("SEQUENCE"));
}

int TmAESeq::FindSequenceRow(const QString& sName) const
{
    const int col = NameColumn();
    // An empty name or a missing NAME column gives -1 without searching.
    return col < 0 || sName.isEmpty() ? -1 : tblSequence.FindValue(col, sName);
}

// A name can occur in several rows, because AppendMissingSequences compares name and sequence
// together. Every sequence under the name is returned, in row order.
QStringList TmAESeq::SequencesNamed(const QString& sName) const
{
    QStringList seqs;
    const int nameCol = NameColumn();
    const int seqCol = SequenceColumn();
    if (nameCol < 0 || seqCol < 0)
        return seqs;
    for (int row = 0; row < tblSequence.RecordCount(); ++row)
        if (tblSequence.Text(row, nameCol) == sName)
            seqs.append(tblSequence.Text(row, seqCol));
    return seqs;
}

// The steps run in order: lock, SyncWithFile (which throws on a conflict), a name-only duplicate
// check, BeginWrite, and only then the change. Any refusal returns before the table is touched.
TnSeqGroupEdit TmAESeq::AddSequence(const QString& sName, const QString& sSeq)
{
    if (FCurrentSeqGroupName.isEmpty())
        return TnSeqGroupEdit::sgeNoGroup;
    const TmGroupLock lock(*this, FCurrentSeqGroupName);
    SyncWithFile();
    if (FindSequenceRow(sName) >= 0)
        return TnSeqGroupEdit::sgeAlreadyThere;
    if (!Corvane::LmStopFlag::BeginWrite())
        return TnSeqGroupEdit::sgeStopped;
    const int row = tblSequence.AppendRow();
    try {
        tblSequence.SetText(row, NameColumn(), sName);
        tblSequence.SetText(row, SequenceColumn(), sSeq);
    } catch (...) {
        // A hand-made group whose columns cannot hold the entry: the half-filled row goes again.
        tblSequence.DeleteRow(row);
        throw;
    }
    // Marked so the edit survives if WriteLocked throws; WriteLocked clears the mark once the file
    // is saved.
    tblSequence.SetChangeMark(1);
    WriteLocked();
    return TnSeqGroupEdit::sgeDone;
}

// Only the first row with the name is changed. Example: this program showed ["A"] for the name and
// another program wrote ["B"]. After syncing, the lists differ, so it returns sgeChangedElsewhere
// and the table shows B.
TnSeqGroupEdit TmAESeq::ChangeSequence(const QString& sName, const QString& sSeq)
{
    if (FCurrentSeqGroupName.isEmpty())
        return TnSeqGroupEdit::sgeNoGroup;
    const TmGroupLock lock(*this, FCurrentSeqGroupName);
    // What this program showed of the entry: another program's change to it since is not written over.
    const QStringList seen = SequencesNamed(sName);
    SyncWithFile();
    const int row = FindSequenceRow(sName);
    if (row < 0)
        return TnSeqGroupEdit::sgeNotThere;
    if (SequencesNamed(sName) != seen)
        return TnSeqGroupEdit::sgeChangedElsewhere;
    if (!Corvane::LmStopFlag::BeginWrite())
        return TnSeqGroupEdit::sgeStopped;
    tblSequence.SetText(row, SequenceColumn(), sSeq);
    tblSequence.SetChangeMark(1);
    WriteLocked();
    return TnSeqGroupEdit::sgeDone;
}

// Like ChangeSequence, it compares what was shown with what the file now holds, and removes only
// the first row with the name.
TnSeqGroupEdit TmAESeq::RemoveSequence(const QString& sName)
{
    if (FCurrentSeqGroupName.isEmpty())
        return TnSeqGroupEdit::sgeNoGroup;
    const TmGroupLock lock(*this, FCurrentSeqGroupName);
    const QStringList seen = SequencesNamed(sName);
    SyncWithFile();
    const int row = FindSequenceRow(sName);
    if (row < 0)
        return TnSeqGroupEdit::sgeNotThere;
    if (SequencesNamed(sName) != seen)
        return TnSeqGroupEdit::sgeChangedElsewhere;
    if (!Corvane::LmStopFlag::BeginWrite())
        return TnSeqGroupEdit::sgeStopped;
    tblSequence.DeleteRow(row);
    tblSequence.SetChangeMark(1);
    WriteLocked();
    return TnSeqGroupEdit::sgeDone;
}

// Returns -1 when no group is open, otherwise the number of rows added. Entries are compared as
// name and sequence pairs; a QChar(0) separator keeps ("ab","c") apart from ("a","bc"). Repeats
// within aList are added once. The file is written whenever aList is non-empty, even when nothing
// was added.
int TmAESeq::AppendMissingSequences(const Corvane::TmEntityList<Logic::TmNameSeq>& aList)
{
    if (FCurrentSeqGroupName.isEmpty())
        return -1;
    const TmGroupLock lock(*this, FCurrentSeqGroupName);
    SyncWithFile();
    const int nameCol = NameColumn();
    const int seqCol = SequenceColumn();
    const auto pair = [](const QString& name, const QString& seq) { return name + QChar(0) + seq; };
    QSet<QString> present;
    for (int row = 0; row < tblSequence.RecordCount(); ++row)
        present.insert(pair(tblSequence.Text(row, nameCol), tblSequence.Text(row, seqCol)));
    // Being stopped throws here rather than returning a value, since the return value is a count.
    if (aList.Count() > 0 && !Corvane::LmStopFlag::BeginWrite())
        throw Corvane::EStopped(QStringLiteral("Stopped before anything was written."));
    int added = 0;
    // Disabled by hand, so every path out of the loop below re-enables the grids itself.
    tblSequence.DisableControls();
    for (const Logic::TmNameSeq& entry : aList) {
        if (present.contains(pair(entry.Name, entry.Seq)))
            continue;
        present.insert(pair(entry.Name, entry.Seq));
        const int row = tblSequence.AppendRow();
        try {
            tblSequence.SetText(row, nameCol, entry.Name);
            tblSequence.SetText(row, seqCol, entry.Seq);
        } catch (...) {
            tblSequence.DeleteRow(row);
            tblSequence.EnableControls();
            throw;
        }
        ++added;
    }
    tblSequence.EnableControls();
    if (aList.Count() > 0) {
        tblSequence.SetChangeMark(1);
        WriteLocked();
    }
    return added;
}

TnSeqGroupEdit TmAESeq::CheckEntry(const QString& sName, const QString& sSeq)
{
    // A name or sequence of only spaces counts as empty.
    if (sName.trimmed().isEmpty())
        return TnSeqGroupEdit::sgeNoName;
    if (sSeq.trimmed().isEmpty())
        return TnSeqGroupEdit::sgeNoSequence;
    return TnSeqGroupEdit::sgeDone;
}

// sgeDone gives an empty message.
QString TmAESeq::EditMessage(TnSeqGroupEdit nEdit)
{
    switch (nEdit) {
    case TnSeqGroupEdit::sgeNoName:
        return QStringLiteral("Sequence Name is empty.");
    case TnSeqGroupEdit::sgeNoSequence:
        return QStringLiteral("Sequence is empty.");
    case TnSeqGroupEdit::sgeNoGroup:
        return QStringLiteral("No sequence group is open. Create one with New Sequence Group first.");
    case TnSeqGroupEdit::sgeAlreadyThere:
        return QStringLiteral("The entry is already in the database.");
    case TnSeqGroupEdit::sgeNotThere:
        return QStringLiteral("The entry is not in the database.");
    case TnSeqGroupEdit::sgeChangedElsewhere:
        return QStringLiteral("The entry was changed by another program since the group was read here, so it was "
                              "not changed. The group now shows it as it is.");
    case TnSeqGroupEdit::sgeStopped:
        return QStringLiteral("Stopped before anything was written.");
    case TnSeqGroupEdit::sgeDone:
        break;
    }
    return {};
}

// The file text becomes the new base and any unsaved change in the table is dropped. The mark is
// cleared even when the reading reported problems, which then mark the group damaged.
void TmAESeq::ReadTable(const QString& sText)
{
    QStringList problems;
    TmAEHelper::XMLToData(sText, tableName, tblSequence, &problems);
    tblSequence.SetChangeMark(0);
    FBaseText = sText;
    FCurrentSeqGroupDamaged = !problems.isEmpty();
}

// Nothing is merged for a damaged group or an unchanged file. A file with an encoding problem, or
// without a whole table element, is left for WriteLocked to rebuild from memory. With no local
// change the file is simply reread. Otherwise FBaseText, the table and the file are merged three
// ways; on a conflict the table takes the file's rows and the conflict is thrown.
void TmAESeq::SyncWithFile()
{
    if (FCurrentSeqGroupDamaged)
        return;
    QString encodingProblem;
    const QString text = LmXmlHelper::LoadXML(SeqGroupFilePathName(FCurrentSeqGroupName), encodingProblem);
    if (text == FBaseText)
        return;
    // A file removed, emptied or cut behind our back is rebuilt from memory when it is written.
    if (!encodingProblem.isEmpty() || TmAEHelper::TableElement(text, tableName) != TmAEHelper::TnTableElement::teWhole)
        return;
    if (tblSequence.ChangeMark() <= 0) {
        ReadTable(text);
        return;
    }
    TmMemoryData base(tableName);
    TmMemoryData theirs(tableName);
    TmAEHelper::XMLToData(FBaseText, tableName, base);
    TmAEHelper::XMLToData(text, tableName, theirs);
    QStringList conflicts;
    if (!LmTableMerge::Merge(base, tblSequence, theirs, conflicts)) {
        ReadTable(text);
        throw Corvane::Exception(
            LmTableMerge::ConflictText(QStringLiteral("Sequence group \"%1\"").arg(FCurrentSeqGroupName), conflicts));
    }
    // After a merge the file's text is the new base, so the next write puts the merged rows over
    // it.
    FBaseText = text;
}

// Does nothing when nothing changed; otherwise it needs an open group and takes the lock before
// syncing.
void TmAESeq::SaveSeqGroup()
{
    if (tblSequence.ChangeMark() <= 0)
        return;
    if (FCurrentSeqGroupName.isEmpty())
        throw Corvane::Exception(EditMessage(TnSeqGroupEdit::sgeNoGroup));
    const TmGroupLock lock(*this, FCurrentSeqGroupName);
    SyncWithFile();
    if (!Corvane::LmStopFlag::BeginWrite())
        throw Corvane::EStopped(EditMessage(TnSeqGroupEdit::sgeStopped));
    WriteLocked();
}

// Every caller shown holds the group's lock. An empty result from KeepCopy stops the write before
// the file is touched. SetTag replaces only the table's element, so the rest of the file text
// stays. After saving, the written text is the base, the mark is 0 and the damaged flag is
// cleared.
void TmAESeq::WriteLocked()
{
    const QString path = SeqGroupFilePathName(FCurrentSeqGroupName);
    const QString open = TmAEHelper::TableOpenTag(tableName);
    QString fileText;
    if (FCurrentSeqGroupDamaged) {
        // What could not be read stays in a copy; the group is written anew from what is in memory.
        if (QFileInfo::exists(path)
            && Corvane::LmFileHelper::KeepCopy(path, path + QStringLiteral(".DAMAGED")).isEmpty())
            throw Corvane::EFileError(QStringLiteral("Sequence group file: ") + FCurrentSeqGroupName
                + QStringLiteral(" could not be kept as a copy, so it was not written over."));
        fileText = NewSeqGroupText();
    } else {
        fileText = LmXmlHelper::LoadXML(path);
        // A file removed or emptied behind our back is rebuilt, so the sequences in memory are not lost.
        if (LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), fileText).isEmpty())
            fileText = NewSeqGroupText();
    }
    QString element;
    TmAEHelper::DataToXML(tblSequence, tableName, element);
    fileText = LmXmlHelper::SetTag(open, TmAEHelper::TableCloseTag(), fileText, element);
    LmXmlHelper::SaveXML(fileText, path);
    tblSequence.SetChangeMark(0);
    FBaseText = fileText;
    FCurrentSeqGroupDamaged = false;
}

void TmAESeq::OpenNewSeqGroup(const QString& sGroupName)
{
    // The name is checked first, so an invalid name throws before the open table is cleared. No
    // file is written here; the first write creates it.
    static_cast<void>(SeqGroupFilePathName(sGroupName));
    DefineSequenceTable();
    FCurrentSeqGroupName = sGroupName;
    FCurrentSeqGroupDamaged = false;
    FBaseText.clear();
}

void TmAESeq::CloseSeqGroup()
{
    DefineSequenceTable();
    FCurrentSeqGroupName.clear();
    FCurrentSeqGroupDamaged = false;
    FBaseText.clear();
}

// Returns false and reads nothing while an edit holds a lock, while changes wait, or when the
// group is damaged. It also returns false when the file cannot be read, has an encoding problem,
// lacks a whole element, or matches FBaseText.
bool TmAESeq::ReloadIfChanged()
{
    if (FCurrentSeqGroupName.isEmpty() || FCurrentSeqGroupDamaged || tblSequence.ChangeMark() > 0
        || !FHeldLocks.isEmpty())
        return false;
    const QString path = SeqGroupFilePathName(FCurrentSeqGroupName);
    if (!QFileInfo(path).isFile())
        return false;
    QString encodingProblem;
    QString text;
    try {
        text = LmXmlHelper::LoadXML(path, encodingProblem);
    } catch (const Corvane::Exception&) {
        return false;
    }
    if (text == FBaseText || !encodingProblem.isEmpty()
        || TmAEHelper::TableElement(text, tableName) != TmAEHelper::TnTableElement::teWhole)
        return false;
    ReadTable(text);
    return true;
}

// Writes an empty group file under its lock; the group is not opened.
void TmAESeq::NewSeqGroup(const QString& sGroupName)
{
    const TmGroupLock lock(*this, sGroupName);
    LmXmlHelper::SaveXML(NewSeqGroupText(), SeqGroupFilePathName(sGroupName));
}

// An invalid name counts as not existing instead of throwing.
bool TmAESeq::IsSeqGroupExist(const QString& sGroupName) const
{
    if (sGroupName.isEmpty())
        return false;
    try {
        return QFileInfo(SeqGroupFilePathName(sGroupName)).isFile();
    } catch (const Corvane::Exception&) {
        return false;
    }
}

void TmAESeq::DelSeqGroup(const QString& sGroupName)
{
    const QString path = SeqGroupFilePathName(sGroupName);
    if (!QFileInfo::exists(path))
        return;
    // The per-user trash lives under the user's data folder, which must exist for the move to find it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // When the file cannot be moved to the trash, it is deleted.
    if (!QFile::moveToTrash(path))
        QFile::remove(path);
}

// Returns the newest live instance.
TmAESeq& AESeq()
{
    if (instances.isEmpty())
        throw Corvane::Exception(QStringLiteral("The sequence store has not been created."));
    return *instances.last();
}

} // namespace Quillon::Database
