#include "AEDB.h"

#include "AEHelper.h"
#include "Definition.h"
#include "FileHelper.h"
#include "TableMerge.h"
#include "XmlHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <memory>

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
    , FTables { &tblAmino, &tblDigest, &tblElement, &tbl321, &tblDeriv, &tblFrag, &tblOpt, &tblHPLC, &tblpKa,
        &tblSeqPara }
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

void TmAEDB::RememberElements(const QString& sText)
{
    FBaseElements.clear();
    for (const TmMemoryData* table : FTables)
        if (IsLoadableTable(*table))
            FBaseElements.insert(table->TableName(),
                LmXmlHelper::GetTag(TmAEHelper::TableOpenTag(table->TableName()), TmAEHelper::TableCloseTag(), sText));
}

void TmAEDB::ReloadAllTable()
{
    for (TmMemoryData* table : FTables)
        if (table->ChangeMark() == 1)
            table->SetChangeMark(0);
    FDamagedCopyPathName.clear();
    OpenAllTable();
}

void TmAEDB::UpdatePublication(const TmPublication& isPublished)
{
    // Changes go to the file first: the reload below must not drop them, and a table that is hidden keeps
    // them in the file for when it is offered again.
    PostModifiedTable();
    using enum Logic::TnFuncIndex;
    const std::pair<TmMemoryData*, Logic::TnFuncIndex> owned[]
        = { { &tblHPLC, FNC_HPLC }, { &tblpKa, FNC_ZpH }, { &tblSeqPara, FNC_Seq } };
    bool offeredNow = false;
    for (const auto& [table, index] : owned) {
        if (!isPublished(index)) {
            table->SetChangeMark(-1);
        } else if (table->ChangeMark() == -1) {
            table->SetChangeMark(0);
            offeredNow = true;
        }
    }
    if (offeredNow)
        OpenAllTable();
}

void TmAEDB::OpenAllTable()
{
    QString writeError;
    // Two programs starting at once complete the file one after the other.
    std::unique_ptr<Corvane::TmFileLock> lock;
    try {
        lock = std::make_unique<Corvane::TmFileLock>(FDatabasePathName);
    } catch (const Corvane::Exception& e) {
        writeError = e.Message();
    }
    QString encodingProblem;
    QString working = LmXmlHelper::LoadXML(FDatabasePathName, encodingProblem);
    const QString defaults = DefaultDocument();
    FLoadReport.clear();
    if (!encodingProblem.isEmpty())
        FLoadReport.append(QStringLiteral("The file ") + encodingProblem + QStringLiteral("."));
    else if (!working.trimmed().isEmpty() && !working.contains(QStringLiteral("<Qlon_Database"))
        && !working.contains(QStringLiteral("<Qlon_Table ")))
        FLoadReport.append(QStringLiteral("The file holds no database document."));
    else if (working.contains(QStringLiteral("<Qlon_Database")) && !working.contains(rootClose))
        FLoadReport.append(QStringLiteral("The file ends before its closing tag: it is cut off."));
    // A table the run does not load, cut off or broken, still makes the file one not to write over.
    for (const TmMemoryData* table : FTables)
        if (!IsLoadableTable(*table)
            && TmAEHelper::TableElement(working, table->TableName()) == TmAEHelper::TnTableElement::teUnclosed)
            FLoadReport.append(
                table->TableName() + QStringLiteral(" (not used in this run): the table is not closed."));

    // The tables the file has are read first, so that a file with anything unreadable in it is known before
    // the completion below would write it: such a file is completed in memory only and left as it is.
    const auto element = [](const QString& text, const TmMemoryData& table) {
        return TmAEHelper::TableElement(text, table.TableName());
    };
    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (!IsLoadableTable(table) || element(working, table) == TmAEHelper::TnTableElement::teMissing)
            continue;
        QStringList problems;
        TmAEHelper::XMLToData(working, table.TableName(), table, &problems);
        for (const QString& problem : problems)
            FLoadReport.append(table.TableName() + QStringLiteral(": ") + problem + QStringLiteral("."));
    }
    const bool damaged = !FLoadReport.isEmpty();

    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (!IsLoadableTable(table))
            continue;
        const TmAEHelper::TnTableElement inFile = element(working, table);
        if (inFile == TmAEHelper::TnTableElement::teWhole
            || element(defaults, table) != TmAEHelper::TnTableElement::teWhole)
            continue;
        if (damaged) {
            // A whole table whose columns do not read stays closed, as it would in a sound file; a missing or
            // cut-off one that cannot be used is taken from the default document for this run.
            if (table.Active())
                continue;
            TmAEHelper::XMLToData(defaults, table.TableName(), table);
            FLoadReport.append(table.TableName()
                + (inFile == TmAEHelper::TnTableElement::teMissing
                        ? QStringLiteral(": missing from the file; the built-in table is used for this run.")
                        : QStringLiteral(": the built-in table is used for this run.")));
            continue;
        }
        working = InsertTableElement(working,
            LmXmlHelper::GetTag(TmAEHelper::TableOpenTag(table.TableName()), TmAEHelper::TableCloseTag(), defaults));
        // Keep completing in memory when the file cannot be written, so the program still has its data.
        if (writeError.isEmpty()) {
            try {
                WriteFile(working);
            } catch (const Corvane::Exception& e) {
                writeError = e.Message();
            }
        }
        TmAEHelper::XMLToData(working, table.TableName(), table);
    }
    RememberElements(working);
    if (!writeError.isEmpty())
        throw Corvane::EFileError(writeError);
}

QString TmAEDB::LoadReportText() const
{
    if (FLoadReport.isEmpty())
        return {};
    const QString copyName = QFileInfo(FDatabasePathName).fileName() + QStringLiteral(".DAMAGED");
    return QStringLiteral("The reference database file \"%1\" could not be read completely. It was left as it is and "
                          "loaded as far as it could be:\n")
               .arg(QDir::toNativeSeparators(FDatabasePathName))
        + FLoadReport.join(u'\n')
        + QStringLiteral("\nThe first change to the database keeps the file as \"%1\" and writes a whole new one. "
                         "\"Recover Database\" puts the last backup back instead.")
              .arg(copyName);
}

void TmAEDB::RewriteDamagedFile()
{
    const bool exists = QFileInfo::exists(FDatabasePathName);
    const QString kept = exists
        ? Corvane::LmFileHelper::KeepCopy(FDatabasePathName, FDatabasePathName + QStringLiteral(".DAMAGED"))
        : QString();
    if (exists && kept.isEmpty())
        throw Corvane::EFileError(QStringLiteral("The damaged database file \"%1\" could not be kept as a copy, so it "
                                                 "was not written over; the changes are still waiting to be written.")
                                      .arg(QDir::toNativeSeparators(FDatabasePathName)));
    QString ignored;
    QString old;
    try {
        old = LmXmlHelper::LoadXML(FDatabasePathName, ignored);
    } catch (const Corvane::Exception&) {
        // The copy holds it; the tables in memory are what is written.
    }

    QString text = QStringLiteral("<Qlon_Database Name=\"Quillon60\">") + crlf + crlf;
    for (TmMemoryData* table : FTables) {
        const QString name = table->TableName();
        QString element;
        if (IsLoadableTable(*table))
            DataToXML(*table, name, element);
        else if (TmAEHelper::TableElement(old, name) == TmAEHelper::TnTableElement::teWhole)
            element = LmXmlHelper::GetTag(TmAEHelper::TableOpenTag(name), TmAEHelper::TableCloseTag(), old);
        if (!element.isEmpty())
            text += element + crlf + crlf;
    }
    text += rootClose;
    WriteFile(text);
    RememberElements(text);

    for (TmMemoryData* table : FTables)
        if (table->ChangeMark() == 1)
            table->SetChangeMark(0);
    FLoadReport.clear();
    FDamagedCopyPathName = kept;
}

void TmAEDB::PostModifiedTable()
{
    const bool anyChanged = std::any_of(
        FTables.begin(), FTables.end(), [](const TmMemoryData* table) { return table->ChangeMark() == 1; });
    if (!anyChanged)
        return;
    const Corvane::TmFileLock lock(FDatabasePathName);
    if (!FLoadReport.isEmpty()) {
        RewriteDamagedFile();
        return;
    }

    QList<TmMemoryData*> written;
    QHash<QString, QString> elements;
    QStringList conflicts;
    QList<TmMemoryData*> conflicting;
    QString working;
    for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
        TmMemoryData& table = **it;
        if (table.ChangeMark() != 1)
            continue;
        if (written.isEmpty() && conflicting.isEmpty())
            working = LmXmlHelper::LoadXML(FDatabasePathName);
        const QString open = TmAEHelper::TableOpenTag(table.TableName());
        const QString inFile = LmXmlHelper::GetTag(open, TmAEHelper::TableCloseTag(), working);
        const QString base = FBaseElements.value(table.TableName());
        // Another program wrote this table since it was read here: this program's changes go onto its rows.
        if (!inFile.isEmpty() && !base.isEmpty() && inFile != base) {
            TmMemoryData baseRows(table.TableName());
            TmMemoryData fileRows(table.TableName());
            TmAEHelper::XMLToData(base, table.TableName(), baseRows);
            TmAEHelper::XMLToData(inFile, table.TableName(), fileRows);
            QStringList keys;
            if (!LmTableMerge::Merge(baseRows, table, fileRows, keys)) {
                conflicts.append(LmTableMerge::ConflictText(table.TableName(), keys));
                conflicting.append(&table);
                continue;
            }
        }
        QString element;
        DataToXML(table, table.TableName(), element);
        if (inFile.isEmpty())
            working = InsertTableElement(working, element); // the file lost it; never drop the user's change
        else
            working = LmXmlHelper::SetTag(open, TmAEHelper::TableCloseTag(), working, element);
        table.SetChangeMark(0);
        written.append(&table);
        elements.insert(table.TableName(), element);
    }
    if (!conflicts.isEmpty()) {
        // Nothing is written; a table changed on both sides shows the file's rows, the others stay marked.
        for (TmMemoryData* table : std::as_const(written))
            table->SetChangeMark(1);
        for (TmMemoryData* table : std::as_const(conflicting)) {
            const QString inFile = LmXmlHelper::GetTag(
                TmAEHelper::TableOpenTag(table->TableName()), TmAEHelper::TableCloseTag(), working);
            TmAEHelper::XMLToData(working, table->TableName(), *table);
            table->SetChangeMark(0);
            FBaseElements.insert(table->TableName(), inFile);
        }
        throw Corvane::Exception(conflicts.join(u'\n'));
    }
    try {
        WriteFile(working);
    } catch (...) {
        // Not written: keep the marks, so the change is written at the next chance.
        for (TmMemoryData* table : written)
            table->SetChangeMark(1);
        throw;
    }
    for (auto it = elements.cbegin(); it != elements.cend(); ++it)
        FBaseElements.insert(it.key(), it.value());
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
