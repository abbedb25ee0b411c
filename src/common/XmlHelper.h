#pragma once

#include <QString>
#include <QStringList>

namespace Corvane {

/**
 * @brief Plain text-search helpers for the tagged document format: no parsing, only forward searches.
 * A pair is an opening text and the first closing text after it.
 */
class LmXmlHelper
{
public:
    LmXmlHelper() = delete;

    /** @return the first pair including both tags, or empty when either tag is missing. */
    [[nodiscard]] static QString GetTag(const QString& sOpen, const QString& sClose, const QString& sText);
    /** @return the text strictly between the first pair, or empty. */
    [[nodiscard]] static QString GetTagContent(const QString& sOpen, const QString& sClose, const QString& sText);
    /** @return the contents of all successive pairs, each search starting after the previous closing text. */
    [[nodiscard]] static QStringList GetTagContentList(
        const QString& sOpen, const QString& sClose, const QString& sText);
    /** @return sText with the first pair (tags included) replaced; sText unchanged when there is no pair. */
    [[nodiscard]] static QString SetTag(
        const QString& sOpen, const QString& sClose, const QString& sText, const QString& sReplacement);
    /**
     * @return the first iPos characters of sTarget, then sInsert, then the rest; iPos below 1 puts sInsert
     * at the beginning.
     */
    [[nodiscard]] static QString InjectText(int iPos, const QString& sInsert, const QString& sTarget);

    /** @brief Escapes &, <, >, " and ' (in that order). */
    [[nodiscard]] static QString XmlEncode(const QString& sValue);
    /** @brief Turns the five references back into characters, matching them without regard to case. */
    [[nodiscard]] static QString XmlDecode(const QString& sValue);

    /** @return the file decoded as UTF-8; empty text when it does not exist. @throws EFileError when it cannot be read.
     */
    [[nodiscard]] static QString LoadXML(const QString& sPath);
    /**
     * @brief The same, telling in sProblem what was wrong with the bytes (empty when they are UTF-8): a file
     * whose byte-order mark names UTF-16 or UTF-32 is decoded as such, and bytes that are not UTF-8 are read
     * as Latin-1, so that every byte still reaches the text. A UTF-8 byte-order mark is dropped.
     */
    [[nodiscard]] static QString LoadXML(const QString& sPath, QString& sProblem);
    /** @brief The decoding of LoadXML for bytes already read. */
    [[nodiscard]] static QString DecodeDocument(const QByteArray& aBytes, QString& sProblem);
    /**
     * @brief Writes the text as UTF-8 without byte-order mark, replacing the file atomically
     * (LmFileHelper::SaveFile).
     * @throws EFileError with the system's text when the file cannot be written.
     */
    static void SaveXML(const QString& sText, const QString& sPath);

    /** @return the start index (0-based) and end index (one past the closing text) of the first pair at or after iFrom.
     */
    [[nodiscard]] static bool FindPair(const QString& sOpen, const QString& sClose, const QString& sText,
        qsizetype iFrom, qsizetype& iStart, qsizetype& iEnd);
};

} // namespace Corvane
