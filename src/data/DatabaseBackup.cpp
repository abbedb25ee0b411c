/*
 * Backs up and restores the database file by copying it whole to files beside it (".BAK" for the
 * backup, ".OLD" for the file a recovery replaces), and tells the user each outcome in a message
 * box. CopyFileOver reads the whole source into memory and hands the bytes to
 * LmFileHelper::SaveFile, so an open failure, a read error or an EFileError from saving all come
 * back as false. Both operations hold a TmFileLock on the database while copying and never copy
 * without it. Recovery asks for confirmation first, keeps the current file as ".OLD" before
 * overwriting it, and calls the reload callback only after the lock is released.
 */
#include "DatabaseBackup.h"

#include "Definition.h"
#include "FileHelper.h"
#include "MessageBox.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace Quillon::Database {

using Corvane::MessageBox;
using Corvane::TmMsgDlgBtn;
using Corvane::TmMsgDlgType;

bool CopyFileOver(const QString& sSource, const QString& sTarget)
{
    QFile source(sSource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it managed to read, so a read error partway through is caught here
    // and a truncated copy is never saved over the target.
    if (source.error() != QFileDevice::NoError)
        return false;
    try {
        Corvane::LmFileHelper::SaveFile(sTarget, bytes);
        return true;
    } catch (const Corvane::EFileError&) {
        return false;
    }
}

namespace {

/** The database's lock, or none when another program holds it too long (the copy then fails). */
std::unique_ptr<Corvane::TmFileLock> lockDatabase(const QString& sDatabasePathName)
{
    // The lock lives as long as the returned pointer; a TmFileLock constructor that throws
    // EFileError becomes a null pointer, which callers treat as failure.
    try {
        return std::make_unique<Corvane::TmFileLock>(sDatabasePathName);
    } catch (const Corvane::EFileError&) {
        return nullptr;
    }
}

} // namespace

bool BackupDatabase(const QString& sDatabasePathName)
{
    // The backup name appends to the full path, e.g. "C:/data/Quillon.DB" gives
    // "C:/data/Quillon.DB.BAK".
    const QString backup = sDatabasePathName + QStringLiteral(".BAK");
    // No other program writes the database while it is copied.
    const auto lock = lockDatabase(sDatabasePathName);
    // The && short-circuits, so without the lock no copy is tried and the warning box is shown
    // instead.
    if (lock && CopyFileOver(sDatabasePathName, backup)) {
        MessageBox::Show(QStringLiteral("Informaiton"),
            QStringLiteral("Database has been backed up as ") + QFileInfo(backup).fileName() + QStringLiteral("."),
            TmMsgDlgType::mtInformation);
        return true;
    }
    MessageBox::Show(QStringLiteral("Warning"),
        QStringLiteral(
            "An error occured in backup process. Check to see if you have write permission to the program folder."),
        TmMsgDlgType::mtWarning);
    return false;
}

bool RecoverDatabase(const QString& sDatabasePathName, const std::function<void()>& aReload)
{
    const TmMsgDlgBtn answer = MessageBox::Show(QStringLiteral("Confirmation"),
        QStringLiteral(
            "This function should only be used when there is a database corruption, i.e. due to power failure.  "
            "All changes made after last backup will be lost. Proceed?"),
        TmMsgDlgType::mtConfirmation, { TmMsgDlgBtn::mbOK, TmMsgDlgBtn::mbCancel }, TmMsgDlgBtn::mbOK);
    if (answer != TmMsgDlgBtn::mbOK)
        return false;
    bool recovered = false;
    {
        // The inner block ends the lock's life right after the restore copy, before the reload
        // reads the file and before any message box waits on the user.
        const auto lock = lockDatabase(sDatabasePathName);
        // The database is only overwritten once its current content is kept as ".OLD"; if the lock
        // or that copy fails, nothing is replaced.
        if (!lock || !CopyFileOver(sDatabasePathName, sDatabasePathName + QStringLiteral(".OLD")))
            return false;
        recovered = CopyFileOver(sDatabasePathName + QStringLiteral(".BAK"), sDatabasePathName);
    }
    if (!recovered) {
        MessageBox::Show(QStringLiteral("Warning"),
            QStringLiteral("An error occured in recovery process. Check to see if you have write permission to the "
                           "program folder."),
            TmMsgDlgType::mtWarning);
        return false;
    }
    // The program goes on with the recovered tables, not the ones it held, so nothing stale is written back.
    if (aReload) {
        try {
            aReload();
        } catch (const Corvane::Exception& e) {
            MessageBox::Show(QStringLiteral("Warning"),
                QStringLiteral("Database recovery succeeded, but the recovered file could not be read in again: ")
                    + e.Message(),
                TmMsgDlgType::mtWarning);
            // The file itself was restored, so this still counts as success even though the
            // program's tables were not refreshed.
            return true;
        }
    }
    MessageBox::Show(
        QStringLiteral("Information"), QStringLiteral("Database recovery succeeded."), TmMsgDlgType::mtInformation);
    return true;
}

} // namespace Quillon::Database
