#pragma once

#include "MemoryData.h"

#include <QString>

namespace Quillon::Database {

/** @brief Reads and writes tables in the system's tagged document format. */
class TmAEHelper
{
public:
    TmAEHelper() = delete;

    /** @return the opening tag of a table's element: `<Qlon_Table Name="name">`. */
    [[nodiscard]] static QString TableOpenTag(const QString& sTableName);
    [[nodiscard]] static QString TableCloseTag();

    /**
     * @brief Replaces the table's columns and rows by those of the named table element of the document.
     * Rows with a wrong number of fields are skipped; the first value that does not convert (or a bad
     * column definition) ends the reading, keeping the rows read before it.
     * @return true on success, false when an error stopped the reading (the change mark is then kept).
     */
    static bool XMLToData(const QString& sXml, const QString& sTableName, TmMemoryData& aTable);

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
