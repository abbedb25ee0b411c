#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

namespace Corvane {

/** @brief File-name rules of the common library. */
class LmFileHelper
{
public:
    LmFileHelper() = delete;

    /**
     * @brief Checks a name that is to become a file name (a sequence group is stored as a file named after
     * it). An empty name and the characters " ' * + , . / : ; < = > [ \ ] | are refused; blanks, "?" and
     * characters outside printable ASCII are accepted.
     * @param sError receives the error text, its lines joined by CR LF, or empty for a valid name:
     *        "File Name Can Not Be Empty. ", or each refused character followed by one blank and then
     *        " Can Not Be Used In File Name. ".
     * @return whether the name is valid.
     */
    [[nodiscard]] static bool IsValidFileName(const QString& sFileName, QString& sError);

    /** @return whether the character is one a file name must not contain. */
    [[nodiscard]] static bool IsInvalidFileNameChar(QChar c);

    /** @return the error text on one line, as a status label shows it: CR LF becomes two blanks, a lone CR or LF one.
     */
    [[nodiscard]] static QString StatusText(const QString& sText);

    /**
     * @brief Replaces the file with the bytes in one step: they go to a temporary file that takes the file's
     * place only when every byte has been written, flushed and synced to the disk. Each of these steps and
     * the rename are checked; a failure removes the temporary file and leaves the old file byte for byte.
     * @throws EFileError naming the file and the system's reason when the file cannot be written.
     */
    static void SaveFile(const QString& sPath, const QByteArray& aBytes);

    /**
     * @brief Copies a file byte for byte to sTarget, or, when that name is taken, to sTarget + "2", "3", ...
     * (a copy with the same bytes is reused). @return the name written, or empty when the copy failed.
     */
    [[nodiscard]] static QString KeepCopy(const QString& sSource, const QString& sTarget);

    /** @brief The steps of SaveFile after the bytes are written, in order. */
    enum class TnSaveStep { ssFlush, ssSync, ssRename };

    /**
     * @brief How many bytes of a write of iSize bytes reach the disk: fewer than iSize fail the write there
     * (as a full disk does), exactly iSize fail it when the file is put in place, more let it succeed.
     * Tests install one to fail writes anywhere; the program has none.
     */
    using TmWriteFault = std::function<qint64(const QString& sPath, qint64 iSize)>;
    /** @return the fault that was installed before. */
    static TmWriteFault SetWriteFault(TmWriteFault fault);
    /**
     * @brief Fails a step after the write (answering true), with the reason a full disk gives: a flush that
     * cannot place its buffered bytes, a sync the disk refuses, a rename. Tests only.
     */
    using TmStepFault = std::function<bool(const QString& sPath, TnSaveStep nStep)>;
    /** @return the fault that was installed before. */
    static TmStepFault SetStepFault(TmStepFault fault);

    /** @return the system's text for an error number (errno), as the messages of failed writes carry it. */
    [[nodiscard]] static QString SystemErrorText(int iErrorNumber);
};

/**
 * @brief Holds "<file>.lock" beside a file while it lives, so that one program at a time reads, changes and
 * writes the file. A lock left by a program that ended is recovered. Where no lock file can be made (a
 * folder that cannot be written) the holder goes on without one: the write then fails with its own reason.
 */
class TmFileLock
{
public:
    /** @brief How long a program waits for another one's write, in milliseconds. */
    static constexpr int WaitMilliseconds = 60000;

    /** @throws EFileError when another program holds the file longer than WaitMilliseconds. */
    explicit TmFileLock(const QString& sPath);
    ~TmFileLock();
    TmFileLock(const TmFileLock&) = delete;
    TmFileLock& operator=(const TmFileLock&) = delete;

    /** @return whether the lock file is held (false: none could be made). */
    [[nodiscard]] bool Held() const;

private:
    std::unique_ptr<QLockFile> FLock;
};

} // namespace Corvane
