// The whole start-up path of the reference database from the user's file: read, complete from the built-in
// document, load every table. Besides not crashing: a table the file does not hold comes from the built-in
// document and opens with its columns; and loading is stable, so a second start on the file that the first
// left behind loads the same tables with the same rows and has nothing left to complete.
#include "FuzzSupport.h"

#include "data/AEDB.h"
#include "data/AEHelper.h"

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace {

using namespace Quillon;
using Database::TmAEDB;
using Database::TmAEHelper;
using Database::TmMemoryData;
using Fuzz::require;
using Fuzz::TableTexts;

QString databasePath;
QHash<QString, QStringList> defaultColumns;

bool everyTable(Logic::TnFuncIndex)
{
    return true;
}

// Whether the column names of the built-in table are all among the table's (the lookups go by name).
bool hasDefaultColumns(const TmMemoryData& table)
{
    for (const QString& name : defaultColumns.value(table.TableName()))
        if (table.FindField(name) < 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QDir dir(Fuzz::StartFileTarget(argc, argv));
    databasePath = dir.filePath(QStringLiteral("Quillon.DB"));
    const QString defaults = TmAEDB::DefaultDocument();
    TmAEDB names(dir.filePath(QStringLiteral("names.DB")), &everyTable);
    for (const TmMemoryData* table : names.Tables()) {
        TmMemoryData builtIn(table->TableName());
        TmAEHelper::XMLToData(defaults, table->TableName(), builtIn);
        for (const Database::TmFieldDef& def : builtIn.FieldDefs())
            defaultColumns[table->TableName()] << def.Name;
        require(!defaultColumns[table->TableName()].isEmpty(), "the built-in document holds every table");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Fuzz::WriteInputFile(databasePath, input);
    // The tags are ASCII, so whether the file names a table does not depend on how its bytes decode.
    const QString inputText = QString::fromLatin1(input);

    std::vector<TableTexts> firstLoad;
    bool wrote = false;
    {
        TmAEDB db(databasePath, &everyTable);
        require(db.OpenError().isEmpty(), "a writable database file is written");
        for (const TmMemoryData* table : db.Tables()) {
            require(TmAEDB::IsLoadableTable(*table), "every table is loadable");
            // A table the file names may be damaged there; one it does not name is the built-in one.
            if (!inputText.contains(TmAEHelper::TableOpenTag(table->TableName()))) {
                require(table->Active(), "a table missing from the file opens");
                require(hasDefaultColumns(*table), "a table missing from the file has the built-in columns");
            }
            firstLoad.push_back(TableTexts::Of(*table));
        }
        wrote = db.FileWriteCount() > 0;
    }
    // Never require that a damaged file is rewritten: compare only what the second start reads the same way.
    if (!wrote && Fuzz::ReadFile(databasePath) != input)
        return 0;

    TmAEDB again(databasePath, &everyTable);
    require(again.FileWriteCount() == 0, "a loaded file needs no completion at the next start");
    for (std::size_t i = 0; i < firstLoad.size(); ++i) {
        const TableTexts second = TableTexts::Of(*again.Tables()[i]);
        require(second.Active == firstLoad[i].Active, "a table opens again as it did");
        require(second.SameDefs(firstLoad[i]), "a table has the same columns at the next start");
        require(second.Rows == firstLoad[i].Rows, "a table has the same rows at the next start");
    }
    return 0;
}
