// A sequence group file as the user's disk may hold it, loaded by the sequence store. Besides not crashing:
// the user's sequences are never lost by a save. A file the store opens takes one more sequence, and a fresh
// store then reads back every row the first load had plus the new one; a file the store does not open is left
// byte for byte as it was.
#include "FuzzSupport.h"

#include "data/AEHelper.h"
#include "data/AESeq.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

using namespace Quillon;
using Database::TmAESeq;
using Database::TnSeqGroupEdit;
using Fuzz::require;
using Fuzz::TableTexts;

QString folder;
QString groupPath;
QString damagedCopy;

// Whether every row of `part` is in `whole`, each row of `whole` standing for one row of `part` at most.
bool holdsEveryRow(QList<QStringList> whole, const QList<QStringList>& part)
{
    for (const QStringList& row : part) {
        const auto found = std::find(whole.begin(), whole.end(), row);
        if (found == whole.end())
            return false;
        whole.erase(found);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    folder = QDir(Fuzz::StartFileTarget(argc, argv)).filePath(QStringLiteral("SeqGroups"));
    QDir().mkpath(folder);
    groupPath = QDir(folder).filePath(QStringLiteral("G.Seq"));
    damagedCopy = groupPath + QStringLiteral(".DAMAGED");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Fuzz::WriteInputFile(groupPath, input);
    QFile::remove(damagedCopy);

    TableTexts before;
    TableTexts after;
    {
        TmAESeq store(folder);
        store.LoadSeqGroup(QStringLiteral("G"));
        if (store.CurrentSeqGroupName() != QLatin1String("G")) {
            require(Fuzz::ReadFile(groupPath) == input, "a group file that is not opened is left as it was");
            return 0;
        }
        // Column names are written as they stand, so a name holding markup does not read back as itself.
        if (Fuzz::NameHoldsMarkup(store.tblSequence))
            return 0;
        require(Fuzz::ReadFile(groupPath) == input, "opening a group leaves its file as it was");
        const bool damaged = store.CurrentSeqGroupDamaged();
        before = TableTexts::Of(store.tblSequence);
        TnSeqGroupEdit edit = TnSeqGroupEdit::sgeDone;
        try {
            edit = store.AddSequence(QStringLiteral("fuzz-added"), QStringLiteral("AG"));
        } catch (const Corvane::Exception& e) {
            require(!e.Message().isEmpty(), "a refused sequence says why");
            require(Fuzz::ReadFile(groupPath) == input, "a sequence that is refused leaves the file as it was");
            require(TableTexts::Of(store.tblSequence).Rows == before.Rows, "a refused sequence leaves no row behind");
            return 0;
        }
        // A group that could be read only in part is kept, byte for byte, before it is written anew.
        if (damaged && edit == TnSeqGroupEdit::sgeDone)
            require(Fuzz::ReadFile(damagedCopy) == input, "a damaged group is kept before it is written over");
        after = TableTexts::Of(store.tblSequence);
        if (edit == TnSeqGroupEdit::sgeDone)
            require(after.Rows.size() == before.Rows.size() + 1, "an added sequence is one more row");
        else
            require(edit == TnSeqGroupEdit::sgeAlreadyThere && after.Rows == before.Rows,
                "a sequence is refused only when its name is there, and then nothing changes");
        require(holdsEveryRow(after.Rows, before.Rows), "adding a sequence keeps every row");
    }

    TmAESeq fresh(folder);
    fresh.LoadSeqGroup(QStringLiteral("G"));
    require(fresh.CurrentSeqGroupName() == QLatin1String("G"), "a saved group opens again");
    const TableTexts reloaded = TableTexts::Of(fresh.tblSequence);
    require(reloaded.SameDefs(after), "a saved group keeps its columns");
    require(holdsEveryRow(reloaded.Rows, before.Rows), "a saved group holds every row it had");
    require(reloaded.Rows == after.Rows, "a saved group reads back as it was saved");
    return 0;
}
