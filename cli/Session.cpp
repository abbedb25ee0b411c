/*
 * Creates the data context, the reference database and the sequence store lazily, each on its
 * first request. Database and Sequences both go through Context, so the data folder is set up
 * before either of them. The destructor tears them down in the reverse of that dependency.
 */
#include "Session.h"

#include "Console.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"

#include <QCoreApplication>

namespace Quillon::Cli {

TmSession::TmSession() = default;

TmSession::~TmSession()
{
    // The database goes first: it may write changed tables into the data folder.
    FSequences.reset();
    FDatabase.reset();
    // The context goes last, since the database and the sequences were built from its paths.
    FContext.reset();
}

Database::TmDataContext& TmSession::Context()
{
    if (!FContext) {
        // The data folder belongs to the desktop program, so both front ends share it.
        FContext = std::make_unique<Database::TmDataContext>(
            Database::TcProgramFolderSet::Create(QCoreApplication::applicationFilePath(), QStringLiteral("quillon")));
        Database::TmAESeq::CreateSampleSeqGroup(*FContext);
    }
    return *FContext;
}

Database::TmAEDB& TmSession::Database()
{
    if (!FDatabase) {
        // AllTables is read only here, so setting it after the first call changes nothing until
        // CloseDatabase lets the next call reopen the database.
        FDatabase = AllTables ? std::make_unique<Database::TmAEDB>(
                        Context().QuillonDatabasePathName, [](Logic::TnFuncIndex) { return true; })
                              : std::make_unique<Database::TmAEDB>(Context().QuillonDatabasePathName);
        if (!FDatabase->OpenError().isEmpty())
            LmConsole::Error(QStringLiteral("Error: ") + FDatabase->OpenError());
        if (!FDatabase->LoadReport().isEmpty())
            LmConsole::Error(QStringLiteral("Warning: ") + FDatabase->LoadReportText());
    }
    return *FDatabase;
}

void TmSession::CloseDatabase()
{
    FDatabase.reset();
}

Database::TmAESeq& TmSession::Sequences()
{
    if (!FSequences)
        FSequences = std::make_unique<Database::TmAESeq>(Context().SeqDataDirectory);
    return *FSequences;
}

} // namespace Quillon::Cli
