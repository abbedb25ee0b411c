#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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
     * place only when all of them are on the disk, so a failed write leaves the old file as it was.
     * @throws EFileError with the system's text when the file cannot be written.
     */
    static void SaveFile(const QString& sPath, const QByteArray& aBytes);

    /**
     * @brief Copies a file byte for byte to sTarget, or, when that name is taken, to sTarget + "2", "3", ...
     * (a copy with the same bytes is reused). @return the name written, or empty when the copy failed.
     */
    [[nodiscard]] static QString KeepCopy(const QString& sSource, const QString& sTarget);

    /**
     * @brief How many bytes of a write of iSize bytes reach the disk: fewer than iSize fail the write there
     * (as a full disk does), exactly iSize fail it when the file is put in place, more let it succeed.
     * Tests install one to fail writes anywhere; the program has none.
     */
    using TmWriteFault = std::function<qint64(const QString& sPath, qint64 iSize)>;
    /** @return the fault that was installed before. */
    static TmWriteFault SetWriteFault(TmWriteFault fault);
};

} // namespace Corvane
