#include "AEHelper.h"

#include "Definition.h"
#include "XmlHelper.h"

namespace Quillon::Database {

using Corvane::LmXmlHelper;

namespace {
const QString crlf = QStringLiteral("\r\n");

// Restores the display of bound grids however the reading or writing ends.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(TmMemoryData& table)
        : FTable(table)
    {
        FTable.DisableControls();
    }
    ~ControlsDisabled() { FTable.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    TmMemoryData& FTable;
};
} // namespace

QString TmAEHelper::TableOpenTag(const QString& sTableName)
{
    return QStringLiteral("<Qlon_Table Name=\"") + sTableName + QStringLiteral("\">");
}

QString TmAEHelper::TableCloseTag()
{
    return QStringLiteral("</Qlon_Table>");
}

bool TmAEHelper::XMLToData(const QString& sXml, const QString& sTableName, TmMemoryData& aTable)
{
    const QString content = LmXmlHelper::GetTagContent(TableOpenTag(sTableName), TableCloseTag(), sXml);
    const QString schema = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_Schema>"), QStringLiteral("</Qlon_Schema>"), content);
    const QStringList columnDefs =
        LmXmlHelper::GetTagContentList(QStringLiteral("<Qlon_ColumnDef>"), QStringLiteral("</Qlon_ColumnDef>"), schema);

    ControlsDisabled hold(aTable);
    try {
        aTable.ClearFieldDefs();
        for (const QString& def : columnDefs) {
            TmFieldDef field;
            field.Name = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefName>"), QStringLiteral("</Qlon_DefName>"), def);
            field.DataType = FieldTypeFromName(
                LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefType>"), QStringLiteral("</Qlon_DefType>"), def));
            const QString sizeText = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefSize>"), QStringLiteral("</Qlon_DefSize>"), def);
            bool ok = false;
            field.Size = sizeText.trimmed().toInt(&ok);
            if (!ok)
                throw Corvane::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(sizeText));
            field.Required = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefRequired>"),
                                                        QStringLiteral("</Qlon_DefRequired>"), def)
                == QLatin1String("True");
            aTable.AddFieldDef(field);
        }
        aTable.Open();

        const int columns = aTable.FieldCount();
        bool anyRow = false;
        const QString rowOpen = QStringLiteral("<Qlon_Row>");
        const QString rowClose = QStringLiteral("</Qlon_Row>");
        qsizetype from = 0;
        qsizetype start = 0;
        qsizetype end = 0;
        while (LmXmlHelper::FindPair(rowOpen, rowClose, content, from, start, end)) {
            anyRow = true;
            const QString row = content.mid(start + rowOpen.size(), end - rowClose.size() - start - rowOpen.size());
            from = end;
            const QStringList values = LmXmlHelper::GetTagContentList(QStringLiteral("<Qlon_Field>"), QStringLiteral("</Qlon_Field>"), row);
            if (values.size() != columns)
                continue;
            const int index = aTable.AppendRow();
            try {
                for (int i = 0; i < columns; ++i)
                    aTable.SetText(index, i, LmXmlHelper::XmlDecode(values[i]));
                aTable.CheckRequired(index);
            } catch (...) {
                aTable.DeleteRow(index);
                throw;
            }
        }
        if (anyRow && columns > 0) {
            aTable.First();
            aTable.SortByFirstColumn();
        }
        aTable.SetChangeMark(0);
        aTable.First();
        return true;
    } catch (const Corvane::Exception&) {
        if (aTable.RecordCount() > 0)
            aTable.First();
        return false;
    }
}

bool TmAEHelper::DataToXML(TmMemoryData& aTable, const QString& sTableName, QString& sXml)
{
    ControlsDisabled hold(aTable);
    const int remembered = aTable.RecNo();
    sXml.clear();
    try {
        if (aTable.RecordCount() > 0)
            aTable.SortByFirstColumn();
        sXml += TableOpenTag(sTableName) + crlf;
        sXml += QStringLiteral("<Qlon_Schema>") + crlf;
        for (const TmFieldDef& def : aTable.FieldDefs()) {
            sXml += QStringLiteral("  <Qlon_ColumnDef><Qlon_DefName>") + def.Name + QStringLiteral("</Qlon_DefName><Qlon_DefType>")
                + FieldTypeName(static_cast<int>(def.DataType)) + QStringLiteral("</Qlon_DefType><Qlon_DefSize>")
                + QString::number(def.Size) + QStringLiteral("</Qlon_DefSize><Qlon_DefRequired>")
                + (def.Required ? QStringLiteral("True") : QStringLiteral("False"))
                + QStringLiteral("</Qlon_DefRequired></Qlon_ColumnDef>") + crlf;
        }
        sXml += QStringLiteral("</Qlon_Schema>") + crlf;
        const int columns = aTable.FieldCount();
        for (int row = 0; row < aTable.RecordCount(); ++row) {
            sXml += QStringLiteral("  <Qlon_Row>") + crlf;
            for (int col = 0; col < columns; ++col)
                sXml += QStringLiteral("    <Qlon_Field>") + LmXmlHelper::XmlEncode(aTable.Text(row, col))
                    + QStringLiteral("</Qlon_Field>") + crlf;
            sXml += QStringLiteral("  </Qlon_Row>") + crlf;
        }
        sXml += TableCloseTag();
    } catch (const Corvane::Exception&) {
        return false;
    }
    if (remembered >= 0 && remembered < aTable.RecordCount())
        aTable.SetRecNo(remembered);
    return true;
}

} // namespace Quillon::Database
