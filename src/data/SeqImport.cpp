#include "SeqImport.h"

#include "AESeq.h"
#include "Definition.h"
#include "MessageBox.h"
#include "Progress.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>

namespace Quillon::Database {

using Logic::TmNameSeq;

const QString LmSeqImport::FileNameEmptyText = QStringLiteral("File Name Is Empty");
const QString LmSeqImport::FileNotExistText = QStringLiteral("File Does Not Exist");
const QString LmSeqImport::FileEmptyText = QStringLiteral("File is empty");
const QString LmSeqImport::NoDelimiterText = QStringLiteral("Select or enter a delimiter.");

QString TmSeqImportSettings::EffectiveDelimiter() const
{
    return Mode == TnSeqImportMode::simSeqOnly ? QStringLiteral("\r\n") : Delimiter;
}

QString LmSeqImport::ReadTextFile(const QString& sFileName)
{
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Corvane::EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(sFileName, file.errorString()));
    // Read a block at a time, the window answering between blocks: a library file runs to tens of megabytes.
    QByteArray bytes;
    bytes.reserve(file.size());
    while (!file.atEnd() && file.error() == QFileDevice::NoError) {
        bytes.append(file.read(ReadBlock));
        Corvane::LmProgress::ProcessPendingEvents();
    }
    if (file.error() != QFileDevice::NoError)
        throw Corvane::EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(sFileName, file.errorString()));
    // Files saved as "Unicode text" carry a byte-order mark; everything else is taken as UTF-8, where a
    // stray byte becomes U+FFFD instead of stopping the read.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decoder(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool LmSeqImport::LoadImportFile(const QString& sFileName, QString& sText, QString& sError)
{
    sText.clear();
    sError.clear();
    if (sFileName.trimmed().isEmpty()) {
        sError = FileNameEmptyText;
        return false;
    }
    // Only a regular file: a folder or a device (/dev/zero) would fail or never end.
    if (!QFileInfo(sFileName).isFile()) {
        sError = FileNotExistText;
        return false;
    }
    QString text = ReadTextFile(sFileName);
    // Looked through, not copied: the text may be a hundred megabytes.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
        sError = FileEmptyText;
        return false;
    }
    sText = std::move(text);
    return true;
}

namespace {

// Calls aLine(from, length) for each line of a text: CR LF, a lone CR and a lone LF each end a line; a
// final line end adds no line.
template <class Line> void forEachLine(const QString& sText, Line&& aLine)
{
    qsizetype start = 0;
    const qsizetype size = sText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sText.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        aLine(start, i - start);
        if (c == u'\r' && i + 1 < size && sText.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        aLine(start, size - start);
}

} // namespace

QStringList LmSeqImport::SplitLines(const QString& sText)
{
    QStringList lines;
    forEachLine(sText, [&](qsizetype from, qsizetype length) { lines.append(sText.mid(from, length)); });
    return lines;
}

QStringList LmSeqImport::SplitFields(const QString& sLine, const QString& sDelimiter, const QString& sQualifier)
{
    if (sLine.isEmpty())
        return {};
    if (sQualifier.isEmpty())
        return sDelimiter.isEmpty() ? QStringList { sLine } : sLine.split(sDelimiter, Qt::KeepEmptyParts);
    QStringList pieces
        = sDelimiter.isEmpty() ? QStringList { sLine } : sLine.split(sQualifier + sDelimiter, Qt::KeepEmptyParts);
    const qsizetype q = sQualifier.size();
    pieces.last().chop(q);
    for (QString& piece : pieces)
        piece.remove(0, q);
    return pieces;
}

void LmSeqImport::ParseText(
    const QString& sText, const TmSeqImportSettings& aSettings, Corvane::TmEntityList<TmNameSeq>& aList)
{
    if (!aSettings.HasDelimiter())
        return;
    const QString delimiter = aSettings.EffectiveDelimiter();
    const bool seqOnly = aSettings.Mode == TnSeqImportMode::simSeqOnly;
    int accepted = 0;
    int count = 0;
    // Line by line, without a list of every line first: the text may be tens of megabytes.
    forEachLine(sText, [&](qsizetype from, qsizetype length) {
        if (++count % PumpRows == 0)
            Corvane::LmProgress::ProcessPendingEvents();
        const QStringList pieces = SplitFields(sText.mid(from, length), delimiter, aSettings.Qualifier);
        if (seqOnly && pieces.size() == 1)
            aList.Emplace(QStringLiteral("Seq_") + QString::number(++accepted), pieces[0]);
        else if (!seqOnly && pieces.size() == 2)
            aList.Emplace(pieces[0], pieces[1]);
    });
}

LmSeqImport::TmImportResult LmSeqImport::FinishImport(TmAESeq& aStore, const QString& sTargetName, bool bCreateGroup,
    TnSeqImportMode nMode, const Corvane::TmEntityList<TmNameSeq>& aList)
{
    TmImportResult result;
    // Loading a group that is not there leaves the open group in memory; writing then would put the
    // sequences into the wrong group.
    if (sTargetName.isEmpty() || (!bCreateGroup && !aStore.IsSeqGroupExist(sTargetName))) {
        Corvane::MessageBox::Warning(
            QStringLiteral("Sequence group file: ") + sTargetName + QStringLiteral(" not found."));
        return result;
    }
    // The whole import holds the group's lock: no other program writes the group between reading and writing
    // it, so the names taken here are the names the file holds.
    const TmAESeq::TmGroupLock lock(aStore, sTargetName);
    const QString previous = aStore.CurrentSeqGroupName();
    // A stop before the write leaves every file as it was and the group that was open, open.
    const auto stopped = [&] {
        if (!Corvane::LmStopFlag::IsSet())
            return false;
        if (aStore.IsSeqGroupExist(previous))
            aStore.LoadSeqGroup(previous);
        else
            aStore.CloseSeqGroup();
        result.Stopped = true;
        return true;
    };
    if (stopped())
        return result;
    // A new group's file is written once, with its sequences: nothing is written before the write itself.
    if (aStore.IsSeqGroupExist(sTargetName))
        aStore.LoadSeqGroup(sTargetName);
    else
        aStore.OpenNewSeqGroup(sTargetName);
    if (aStore.CurrentSeqGroupName() != sTargetName)
        return result;

    TmMemoryData& table = aStore.tblSequence;
    const int nameCol = table.FieldIndex(QStringLiteral("NAME"));
    const int seqCol = table.FieldIndex(QStringLiteral("SEQUENCE"));
    const TmFieldDef& nameDef = table.FieldDefs().at(nameCol);
    const TFieldType nameType = nameDef.DataType;
    const int nameSize = nameType == TFieldType::ftString || nameType == TFieldType::ftFixedChar
            || nameType == TFieldType::ftWideString
        ? nameDef.Size
        : 0;
    QSet<QString> names;
    for (int row = 0; row < table.RecordCount(); ++row)
        names.insert(table.Text(row, nameCol));
    // A name is compared as the table stores it: cut to the column's size.
    const auto stored = [nameSize](const QString& name) { return nameSize > 0 ? name.left(nameSize) : name; };
    bool stop = false;
    const auto insert = [&](const QString& name, const QString& seq) {
        if (result.Added % PumpRows == PumpRows - 1) {
            Corvane::LmProgress::ProcessPendingEvents();
            stop = stop || Corvane::LmStopFlag::IsSet();
        }
        const int row = table.AppendRow();
        table.SetText(row, nameCol, name);
        table.SetText(row, seqCol, seq);
        names.insert(table.Text(row, nameCol));
        ++result.Added;
    };

    // Grids bound to the table refresh once, not once per inserted row.
    table.DisableControls();
    struct EnableOnExit
    {
        TmMemoryData& Table;
        ~EnableOnExit() { Table.EnableControls(); }
    } enableOnExit { table };

    if (nMode == TnSeqImportMode::simSeqOnly) {
        int k = 1;
        for (const TmNameSeq& entry : aList) {
            if (stop)
                break;
            while (names.contains(QStringLiteral("Seq_") + QString::number(k)))
                ++k;
            insert(QStringLiteral("Seq_") + QString::number(k), entry.Seq);
            ++k;
        }
    } else {
        for (const TmNameSeq& entry : aList) {
            if (stop)
                break;
            if (names.contains(stored(entry.Name)))
                ++result.Skipped;
            else
                insert(entry.Name, entry.Seq);
        }
    }
    // The point of no return: stopped before it, nothing is written; after it the write completes.
    if (!Corvane::LmStopFlag::BeginWrite()) {
        stopped();
        return TmImportResult { .Stopped = true };
    }
    table.SetChangeMark(1);
    aStore.SaveSeqGroup();
    result.Done = true;
    return result;
}

} // namespace Quillon::Database
