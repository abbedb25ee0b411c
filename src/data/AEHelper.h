#pragma once

#include "MemoryData.h"

#include <QString>
#include <QStringList>

namespace Quillon::Database {

/**
 * @brief While one lives, reading and writing a table lets pending events run every 1024 rows, so a long group
 * does not freeze the window. Only a window that refuses a second start while it works opens one.
 */
class TmTableEventScope
{
public:
    TmTableEventScope();
    ~TmTableEventScope();
    TmTableEventScope(const TmTableEventScope&) = delete;
    TmTableEventScope& operator=(const TmTableEventScope&) = delete;
    [[nodiscard]] static bool Active();
};

/** @brief Reads and writes tables in the system's tagged document format. */
class TmAEHelper
{
public:
    TmAEHelper() = delete;

    /** @return the opening tag of a table's element: `<Qlon_Table Name="name">`. */
    [[nodiscard]] static QString TableOpenTag(const QString& sTableName);
    [[nodiscard]] static QString TableCloseTag();

    /** @brief How a table's element stands in a document. */
    enum class TnTableElement {
        teMissing, ///< no opening tag
        teWhole, ///< opened and closed before any other table begins
        teUnclosed ///< opened, but the text ends (or another table begins) before its closing tag
    };
    [[nodiscard]] static TnTableElement TableElement(const QString& sXml, const QString& sTableName);

    /**
     * @brief Replaces the table's columns and rows by those of the named table element of the document.
     * Rows with a wrong number of fields are skipped; the first value that does not convert (or a bad
     * column definition) ends the reading, keeping the rows read before it. An element that is not closed
     * (a file cut off) is read as far as it goes: every whole row in it.
     * @param pProblems when given, receives one line for each thing that could not be read.
     * @return true on success, false when an error stopped the reading (the change mark is then kept).
     */
    static bool XMLToData(
        const QString& sXml, const QString& sTableName, TmMemoryData& aTable, QStringList* pProblems = nullptr);

    /**
     * @brief The text of one table element, sorting the table's rows by the first column first.
     * @return true on success; false with the text as far as it got.
     */
    static bool DataToXML(TmMemoryData& aTable, const QString& sTableName, QString& sXml);

    [[nodiscard]] static QString FieldTypeToString(int iFieldType) { return FieldTypeName(iFieldType); }
    [[nodiscard]] static int StringToFieldType(const QString& sFieldType)
    {
        return static_cast<int>(FieldTypeFromName(sFieldType));
    }
};

} // namespace Quillon::Database
