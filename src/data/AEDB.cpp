#include "AEDB.h"

#include "AEHelper.h"
#include "Definition.h"
#include "XmlHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

namespace Quillon::Database {

using Corvane::LmXmlHelper;

namespace {
// Every live instance, newest last; the newest serves the run.
QList<TmAEDB*> instances;
const QString rootClose = QStringLiteral("</Qlon_Database>");
const QString crlf = QStringLiteral("\r\n");
} // namespace

TmAEDB::TmAEDB()
    : TmAEDB(DataContext().QuillonDatabasePathName)
{
    FProgramFolderSet = DataContext().ProgramFolderSet();
}

TmAEDB::TmAEDB(const QString& sDatabasePathName, TmPublication isPublished)
    : FDatabasePathName(sDatabasePathName)
    , FTables {&tblAmino, &tblDigest, &tblElement, &tbl321, &tblDeriv, &tblFrag, &tblOpt, &tblHPLC, &tblpKa, &tblSeqPara}
{
    if (HasDataContext())
        FProgramFolderSet = DataContext().ProgramFolderSet();
    else if (QCoreApplication::instance())
        FProgramFolderSet = TcProgramFolderSet::Create(QCoreApplication::applicationFilePath());

    using enum Logic::TnFuncIndex;
    if (!isPublished(FNC_HPLC))
        tblHPLC.SetChangeMark(-1);
    if (!isPublished(FNC_ZpH))
        tblpKa.SetChangeMark(-1);
    if (!isPublished(FNC_Seq))
        tblSeqPara.SetChangeMark(-1);

    try {
        OpenAllTable();
    } catch (const Corvane::Exception& e) {
        FOpenError = e.Message();
    }
    instances.append(this);
}

TmAEDB::~TmAEDB()
{
    try {
        CloseAllTable();
    } catch (...) {
        // Shutdown goes on whatever the disk says.
    }
    instances.removeAll(this);
}

TmMemoryData* TmAEDB::TableByName(const QString& sName) const
{
    for (TmMemoryData* table : FTables)
        if (table->TableName() == sName)
            return table;
    return nullptr;
}

QString TmAEDB::DefaultDocument()
{
    QFile resource(QStringLiteral(":/_RS_Quillon_Database"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(resource.readAll());
}

QString TmAEDB::InsertTableElement(const QString& sWorking, const QString& sElement)
{
    const qsizetype rootPos = sWorking.indexOf(rootClose);
    // With no closing root tag (a missing file) the element goes to the very beginning.
    return LmXmlHelper::InjectText(rootPos < 0 ? 0 : static_cast<int>(rootPos), crlf + sElement + crlf, sWorking);
}

void TmAEDB::WriteFile(const QString& sText)
{
    LmXmlHelper::SaveXML(sText, FDatabasePathName);
    ++FFileWriteCount;
}

void TmAEDB::OpenAllTable()
{
    QString working = LmXmlHelper::LoadXML(FDatabasePathName);
    const QString defaults = DefaultDocument();
    QString writeError;

    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (!IsLoadableTable(table))
            continue;
        const QString open = TmAEHelper::TableOpenTag(table.TableName());
        if (!LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), working).isEmpty())
            continue;
        const QString element = LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), defaults);
        if (element.isEmpty())
            continue;
        working = InsertTableElement(working, element);
        // Keep completing in memory when the file cannot be written, so the program still has its data.
        if (writeError.isEmpty()) {
            try {
                WriteFile(working);
            } catch (const Corvane::Exception& e) {
                writeError = e.Message();
            }
        }
    }

    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (IsLoadableTable(table))
            TmAEHelper::XMLToData(working, table.TableName(), table);
    }
    if (!writeError.isEmpty())
        throw Corvane::EFileError(writeError);
}

void TmAEDB::PostModifiedTable()
{
    QList<TmMemoryData*> written;
    QString working;
    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (table.ChangeMark() != 1)
            continue;
        if (written.isEmpty())
            working = LmXmlHelper::LoadXML(FDatabasePathName);
        QString element;
        DataToXML(table, table.TableName(), element);
        const QString open = TmAEHelper::TableOpenTag(table.TableName());
        if (LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), working).isEmpty())
            working = InsertTableElement(working, element); // the file lost it; never drop the user's change
        else
            working = LmXmlHelper::SetTag(open, TmAEHelper::TableCloseTag(), working, element);
        table.SetChangeMark(0);
        written.append(&table);
    }
    if (written.isEmpty())
        return;
    try {
        WriteFile(working);
    } catch (...) {
        // Not written: keep the marks, so the change is written at the next chance.
        for (TmMemoryData* table : written)
            table->SetChangeMark(1);
        throw;
    }
}

void TmAEDB::CloseAllTable()
{
    QString error;
    try {
        PostModifiedTable();
    } catch (const Corvane::Exception& e) {
        error = e.Message();
    }
    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it)
        (*it)->Close();
    if (!error.isEmpty())
        throw Corvane::EFileError(error);
}

bool TmAEDB::DataToXML(TmMemoryData& aTable, const QString& sTableName, QString& sXml)
{
    return TmAEHelper::DataToXML(aTable, sTableName, sXml);
}

TmAEDB& AEDB()
{
    if (instances.isEmpty())
        throw Corvane::Exception(QStringLiteral("The reference database has not been created."));
    return *instances.last();
}

TmAEDB* AEDBOrNull()
{
    return instances.isEmpty() ? nullptr : instances.last();
}

} // namespace Quillon::Database
