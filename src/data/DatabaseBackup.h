#pragma once

#include <QString>

namespace Quillon::Database {

/**
 * @brief Copies the database file to "Quillon.DB.BAK" beside it, replacing an older backup, and tells the
 * user how that went in a box.
 * @return whether the backup was written.
 */
bool BackupDatabase(const QString& sDatabasePathName);

/**
 * @brief After the user confirms, keeps the database file as "Quillon.DB.OLD" and puts the backup in its
 * place; the tables in memory are not reloaded. Boxes tell the user how that went.
 * @return whether the backup was restored.
 */
bool RecoverDatabase(const QString& sDatabasePathName);

/** @brief Copies a file over another, atomically. @return whether it worked (a missing source fails). */
bool CopyFileOver(const QString& sSource, const QString& sTarget);

} // namespace Quillon::Database
