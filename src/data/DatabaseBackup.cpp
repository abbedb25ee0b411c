#include "DatabaseBackup.h"

#include "Definition.h"
#include "FileHelper.h"
#include "MessageBox.h"

#include <QFile>
#include <QFileInfo>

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
    if (source.error() != QFileDevice::NoError)
        return false;
    try {
        Corvane::LmFileHelper::SaveFile(sTarget, bytes);
        return true;
    } catch (const Corvane::EFileError&) {
        return false;
    }
}

bool BackupDatabase(const QString& sDatabasePathName)
{
    const QString backup = sDatabasePathName + QStringLiteral(".BAK");
    if (CopyFileOver(sDatabasePathName, backup)) {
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

bool RecoverDatabase(const QString& sDatabasePathName)
{
    const TmMsgDlgBtn answer = MessageBox::Show(QStringLiteral("Confirmation"),
        QStringLiteral(
            "This function should only be used when there is a database corruption, i.e. due to power failure.  "
            "All changes made after last backup will be lost. Proceed?"),
        TmMsgDlgType::mtConfirmation, { TmMsgDlgBtn::mbOK, TmMsgDlgBtn::mbCancel }, TmMsgDlgBtn::mbOK);
    if (answer != TmMsgDlgBtn::mbOK)
        return false;
    if (!CopyFileOver(sDatabasePathName, sDatabasePathName + QStringLiteral(".OLD")))
        return false;
    if (CopyFileOver(sDatabasePathName + QStringLiteral(".BAK"), sDatabasePathName)) {
        MessageBox::Show(
            QStringLiteral("Information"), QStringLiteral("Database recovery succeeded."), TmMsgDlgType::mtInformation);
        return true;
    }
    MessageBox::Show(QStringLiteral("Warning"),
        QStringLiteral(
            "An error occured in recovery process. Check to see if you have write permission to the program folder."),
        TmMsgDlgType::mtWarning);
    return false;
}

} // namespace Quillon::Database
