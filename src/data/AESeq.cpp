#include "AESeq.h"

#include "AEHelper.h"
#include "DataContext.h"
#include "Definition.h"
#include "MessageBox.h"
#include "XmlHelper.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QFileInfo>
#include <QStandardPaths>

namespace Quillon::Database {

using Corvane::LmXmlHelper;

namespace {
// Every live instance, newest last; the newest serves the run.
QList<TmAESeq*> instances;
const QString tableName = QStringLiteral("tblSequence");
} // namespace

TmAESeq::TmAESeq()
    : TmAESeq(DataContext().SeqDataDirectory)
{
}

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

void TmAESeq::DefineSequenceTable()
{
    tblSequence.ClearFieldDefs();
    tblSequence.AddFieldDef({QStringLiteral("NAME"), TFieldType::ftString, 100, false});
    tblSequence.AddFieldDef({QStringLiteral("SEQUENCE"), TFieldType::ftMemo, 1, false});
    tblSequence.Open();
    tblSequence.SetChangeMark(0);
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

QString TmAESeq::SeqGroupFilePathName(const QString& sGroupName) const
{
    // A group name becomes a file name: it must not lead out of the SeqGroups folder.
    if (sGroupName.contains(u'/') || sGroupName.contains(u'\\') || sGroupName.contains(QChar(0))
        || sGroupName == QLatin1String(".") || sGroupName == QLatin1String(".."))
        throw Corvane::Exception(QStringLiteral("Invalid sequence group name: ") + sGroupName);
    return TcFilePathBuilder::Create(FSeqDataDirectory).n(sGroupName).Ext(QStringLiteral(".Seq")).ToFilePathName();
}

void TmAESeq::LoadSeqGroup(const QString& sGroupName)
{
    if (sGroupName.isEmpty())
        return;
    const QString path = SeqGroupFilePathName(sGroupName);
    if (!QFileInfo::exists(path)) {
        Corvane::MessageBox::Warning(QStringLiteral("Sequence group file: ") + sGroupName + QStringLiteral(" not found."));
        return;
    }
    const QString text = LmXmlHelper::LoadXML(path);
    TmAEHelper::XMLToData(text, tableName, tblSequence);
    // A group file without a readable table still opens, empty, so the pane can add to it.
    if (!tblSequence.Active())
        DefineSequenceTable();
    FCurrentSeqGroupName = sGroupName;
}

void TmAESeq::SaveSeqGroup()
{
    if (tblSequence.ChangeMark() <= 0)
        return;
    const QString path = SeqGroupFilePathName(FCurrentSeqGroupName);
    QString fileText = LmXmlHelper::LoadXML(path);
    const QString open = TmAEHelper::TableOpenTag(tableName);
    // A file removed or emptied behind our back is rebuilt, so the sequences in memory are not lost.
    if (LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), fileText).isEmpty())
        fileText = NewSeqGroupText();
    QString element;
    TmAEHelper::DataToXML(tblSequence, tableName, element);
    fileText = LmXmlHelper::SetTag(open, TmAEHelper::TableCloseTag(), fileText, element);
    LmXmlHelper::SaveXML(fileText, path);
    tblSequence.SetChangeMark(0);
}

void TmAESeq::NewSeqGroup(const QString& sGroupName)
{
    LmXmlHelper::SaveXML(NewSeqGroupText(), SeqGroupFilePathName(sGroupName));
}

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
    if (!QFile::moveToTrash(path))
        QFile::remove(path);
}

TmAESeq& AESeq()
{
    if (instances.isEmpty())
        throw Corvane::Exception(QStringLiteral("The sequence store has not been created."));
    return *instances.last();
}

} // namespace Quillon::Database
