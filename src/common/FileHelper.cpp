/*
 * Checks proposed file names, puts error text on one line for a status label, writes files
 * atomically through QSaveFile, and copies files aside under numbered names. SaveFile takes the
 * bytes through open, write, flush, fsync and commit. At the first step that fails it cancels the
 * temporary file and throws an EFileError. KeepCopy reads the source and writes each new copy with
 * SaveFile. Two process-wide hooks, set by SetWriteFault and SetStepFault, can make the write or a
 * later step fail as a full disk would. TmFileLock keeps a QLockFile beside the path and waits up
 * to WaitMilliseconds for another holder.
 */
#include "FileHelper.h"

#include "Definition.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace Corvane {

namespace {
// Empty unless a test installs one; SaveFile then treats the whole write as reaching the disk.
LmFileHelper::TmWriteFault writeFault;
LmFileHelper::TmStepFault stepFault;

// False when no step hook is installed, so the program's own saves never fail at this check.
bool stepFails(const QString& path, LmFileHelper::TnSaveStep step)
{
    return stepFault && stepFault(path, step);
}

// Qt's error text of a file, or the system's own when Qt has none to give.
QString reasonOf(const QFileDevice& file, int errorNumber)
{
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error"))
        return text;
    // With no Qt text and an errno of 0, the plain "Unknown error" text is all that is left to
    // report.
    return errorNumber != 0 ? LmFileHelper::SystemErrorText(errorNumber) : QStringLiteral("Unknown error");
}
} // namespace

// Sixteen characters are refused; every other code unit passes, including blank, "?" and
// characters outside ASCII.
bool LmFileHelper::IsInvalidFileNameChar(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'*':
    case u'+':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'[':
    case u'\\':
    case u']':
    case u'|':
        return true;
    default:
        return false;
    }
}

bool LmFileHelper::IsValidFileName(const QString& sFileName, QString& sError)
{
    QStringList lines;
    if (sFileName.isEmpty())
        lines.append(QStringLiteral("File Name Can Not Be Empty. "));
    QString refused;
    // A refused character is listed each time it occurs: "a.b.c" gives ". . " and then the text
    // that starts with a blank, so two blanks come before "Can".
    for (const QChar c : sFileName)
        if (IsInvalidFileNameChar(c))
            refused += c + QStringLiteral(" ");
    if (!refused.isEmpty())
        lines.append(refused + QStringLiteral(" Can Not Be Used In File Name. "));
    sError = lines.join(QStringLiteral("\r\n"));
    // The name is valid exactly when no line was added, so sError is empty on success.
    return lines.isEmpty();
}

QString LmFileHelper::StatusText(const QString& sText)
{
    QString text = sText;
    // Example: "a\r\nb\nc" becomes "a  b c".
    text.replace(QLatin1String("\r\n"), QLatin1String("  "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

LmFileHelper::TmWriteFault LmFileHelper::SetWriteFault(TmWriteFault fault)
{
    // Returns the previous hook so a test can put it back after its case.
    return std::exchange(writeFault, std::move(fault));
}

LmFileHelper::TmStepFault LmFileHelper::SetStepFault(TmStepFault fault)
{
    return std::exchange(stepFault, std::move(fault));
}

QString LmFileHelper::SystemErrorText(int iErrorNumber)
{
    return QString::fromLocal8Bit(std::strerror(iErrorNumber));
}

void LmFileHelper::SaveFile(const QString& sPath, const QByteArray& aBytes)
{
    QSaveFile file(sPath);
    const auto fail = [&](const QString& reason) {
        // The temporary file goes; the old file was never touched.
        file.cancelWriting();
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(sPath, reason));
    };
    // The full-disk text, used when a simulated failure hits the write or the flush.
    const QString noSpace = SystemErrorText(ENOSPC);
    // errno is cleared before each step so that reasonOf reports only a number set by that step,
    // not an older error.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(reasonOf(file, errno));
    // Without a hook, reach is one past the size, so there is no partial write and the rename
    // check below passes. Example: with 10 bytes, a hook that answers 4 writes 4 bytes and fails
    // with the ENOSPC text, and a hook that answers 10 writes all 10 and fails before commit.
    const qint64 reach = writeFault ? writeFault(sPath, aBytes.size()) : aBytes.size() + 1;
    if (reach < aBytes.size()) {
        // Part of the bytes reach the temporary file first, so the failure happens with a partly
        // written file, as a full disk leaves it.
        if (reach > 0)
            file.write(aBytes.constData(), reach);
        fail(noSpace);
    }
    errno = 0;
    if (file.write(aBytes) != aBytes.size())
        fail(reasonOf(file, errno));
    // A small file stays in Qt's buffer until now: a full disk shows only here.
    errno = 0;
    if (stepFails(sPath, TnSaveStep::ssFlush))
        fail(noSpace);
    if (!file.flush())
        fail(reasonOf(file, errno));
    // Some file systems only say at the sync that the blocks cannot be had.
    errno = 0;
    if (stepFails(sPath, TnSaveStep::ssSync))
        fail(SystemErrorText(EIO));
    // A handle below 0 leaves nothing to sync. EINVAL and EROFS come from files that do not
    // support syncing, so they are not treated as lost bytes.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(SystemErrorText(errno));
    // A hook that answers exactly the size fails here, after every earlier step has passed and
    // before commit renames the file.
    if (reach == aBytes.size() || stepFails(sPath, TnSaveStep::ssRename))
        fail(QStringLiteral("The file could not be put in place."));
    errno = 0;
    if (!file.commit()) {
        // errno is saved at once, before the errorString calls below can change it.
        const int error = errno;
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2")
                .arg(sPath,
                    file.errorString().isEmpty() || file.errorString() == QLatin1String("Unknown error")
                        ? (error != 0 ? SystemErrorText(error) : QStringLiteral("The file could not be put in place."))
                        : file.errorString()));
    }
}

TmFileLock::TmFileLock(const QString& sPath)
    : FLock(std::make_unique<QLockFile>(sPath + QStringLiteral(".lock")))
{
    // Only a lock whose program has ended is stale: a long write of a large file is waited for.
    FLock->setStaleLockTime(0);
    // Returns with the lock held, possibly after waiting up to 60 000 ms for another holder.
    if (FLock->tryLock(WaitMilliseconds))
        return;
    // Only a lock held elsewhere throws. Other errors, such as a folder that cannot be written,
    // leave the object unlocked, and Held reports false.
    if (FLock->error() == QLockFile::LockFailedError)
        throw EFileError(
            QStringLiteral("The file \"%1\" is being written by another program; it was not changed. Try again.")
                .arg(sPath));
}

// Defined here, where QLockFile is complete; destroying FLock releases the lock.
TmFileLock::~TmFileLock() = default;

bool TmFileLock::Held() const
{
    return FLock->isLocked();
}

// Returns an empty string when the source cannot be read, when a write fails, or when all names
// are taken by different bytes.
QString LmFileHelper::KeepCopy(const QString& sSource, const QString& sTarget)
{
    QFile source(sSource);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {};
    // Tries sTarget, then sTarget2 up to sTarget999; for example, "a.bak" holding other bytes
    // leads on to "a.bak2".
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? sTarget : sTarget + QString::number(n);
        QFile existing(target);
        if (existing.exists()) {
            // An existing copy with identical bytes is reused instead of adding another; an
            // existing file that cannot be opened counts as different.
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
                return target;
            continue;
        }
        try {
            SaveFile(target, bytes);
            return target;
        } catch (const EFileError&) {
            // The first free name that fails to be written ends the search; later names are not
            // tried.
            return {};
        }
    }
    return {};
}

} // namespace Corvane
