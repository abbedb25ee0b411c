#pragma once

#include <memory>

namespace Quillon::Database {
class TmAEDB;
class TmAESeq;
class TmDataContext;
} // namespace Quillon::Database

namespace Quillon::Cli {

/** @brief The stores a command works on, each created on first use in the chosen data folder. */
class TmSession
{
public:
    TmSession();
    ~TmSession();
    TmSession(const TmSession&) = delete;
    TmSession& operator=(const TmSession&) = delete;

    Database::TmDataContext& Context();
    /**
     * @brief The reference database; opening it rebuilds or completes Quillon.DB. A file that cannot be
     * written is reported on standard error, and the tables are served all the same.
     */
    Database::TmAEDB& Database();
    /** @brief Closes the reference database; it writes only tables that were changed. */
    void CloseDatabase();
    Database::TmAESeq& Sequences();

    /** @brief Open the database with the tables of every function, published or not (before Database()). */
    bool AllTables = false;

private:
    std::unique_ptr<Database::TmDataContext> FContext;
    std::unique_ptr<Database::TmAEDB> FDatabase;
    std::unique_ptr<Database::TmAESeq> FSequences;
};

} // namespace Quillon::Cli
