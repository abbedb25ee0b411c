#pragma once

#include <QString>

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

    /** @return the error text on one line, as a status label shows it: CR LF becomes two blanks, a lone CR or LF one. */
    [[nodiscard]] static QString StatusText(const QString& sText);
};

} // namespace Corvane
