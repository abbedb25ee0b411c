#pragma once

#include <QString>

#include <functional>

namespace Quillon::Database {

/**
 * @brief Copies the database file to "Quillon.DB.BAK" beside it, replacing an older backup, and tells the
 * user how that went in a box.
 * @return whether the backup was written.
 */
bool BackupDatabase(const QString& sDatabasePathName);

/**
 * @brief After the user confirms, keeps the database file as "Quillon.DB.OLD" and puts the backup in its
 * place, holding the database's lock. Then aReload (when given) reads the tables in again from the
 * recovered file, before the box that tells the user how that went.
 * @return whether the backup was restored.
 */
bool RecoverDatabase(const QString& sDatabasePathName, const std::function<void()>& aReload = {});

/** @brief Copies a file over another, atomically. @return whether it worked (a missing source fails). */
bool CopyFileOver(const QString& sSource, const QString& sTarget);

} // namespace Quillon::Database
