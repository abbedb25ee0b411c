/*
 * Reads and writes one table element of the tagged document. FindTableSpan finds where a table's
 * content lies. XMLToData rebuilds a TmMemoryData's columns from that content's schema and then
 * appends its rows. DataToXML writes the columns and rows back in the same tags. Both keep the
 * table's bound grids disabled through ControlsDisabled, and while any TmTableEventScope lives
 * they let pending events run through a counter that all scopes share. XMLToData can report what
 * it could not read into an optional list of problems.
 */
#include "AEHelper.h"

#include "Definition.h"
#include "Progress.h"
#include "XmlHelper.h"

namespace Quillon::Database {

using Corvane::LmXmlHelper;

namespace {
// Every line DataToXML writes ends with this, except the closing table tag, which the caller
// places.
const QString crlf = QStringLiteral("\r\n");

// Restores the display of bound grids however the reading or writing ends.
class ControlsDisabled
{
public:
    // Disabling in the constructor lets the destructor re-enable the grids on every return and on
    // an exception alike.
    explicit ControlsDisabled(TmMemoryData& table)
        : FTable(table)
    {
        FTable.DisableControls();
    }
    ~ControlsDisabled() { FTable.EnableControls(); }
    // Copying is refused so that each DisableControls is matched by exactly one EnableControls.
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    TmMemoryData& FTable;
};

// This is the common prefix of every table's opening tag, whatever its name. FindTableSpan uses it
// to notice that another table begins before the searched table's closing tag.
const QString anyTableOpen = QStringLiteral("<Qlon_Table ");

// The number of live TmTableEventScope objects. Nested scopes each add one, so events keep running
// until the last scope ends.
int eventScopes = 0;

void letEventsRun(int row)
{
    // (row & 1023) == 0 holds for multiples of 1024, for example rows 1024 and 2048. Both callers
    // pass 1-based numbers, so row 1 never pauses.
    if (eventScopes > 0 && (row & 1023) == 0)
        Corvane::LmProgress::ProcessPendingEvents();
}

// Where a table's content lies: from its opening tag to its closing tag, or, when that is missing or comes
// only after another table begins, to the end of the text or that next table.
struct TableSpan
{
    // Begin is -1 when there is no opening tag; otherwise it is the first character after the
    // opening tag.
    qsizetype Begin = -1;
    qsizetype End = -1;
    bool Closed = false;
};

// The opening tag includes the closing quote of the name, so tblA never matches tblAmino. Only the
// first occurrence of the tag is used. Example: A opens, then B opens before A's closing tag; A is
// not Closed and its End is B's opening tag, so A's content never takes B's rows.
TableSpan FindTableSpan(const QString& sXml, const QString& sTableName)
{
    TableSpan span;
    const QString open = TmAEHelper::TableOpenTag(sTableName);
    const qsizetype start = sXml.indexOf(open);
    if (start < 0)
        return span;
    span.Begin = start + open.size();
    const qsizetype close = sXml.indexOf(TmAEHelper::TableCloseTag(), span.Begin);
    const qsizetype next = sXml.indexOf(anyTableOpen, span.Begin);
    // A closing tag counts only when it comes before any later table's opening tag.
    span.Closed = close >= 0 && (next < 0 || close < next);
    span.End = span.Closed ? close : (next >= 0 ? next : sXml.size());
    return span;
}
} // namespace

TmTableEventScope::TmTableEventScope()
{
    ++eventScopes;
}

TmTableEventScope::~TmTableEventScope()
{
    --eventScopes;
}

bool TmTableEventScope::Active()
{
    return eventScopes > 0;
}

// teWhole means FindTableSpan found a closing tag ahead of any other table.
TmAEHelper::TnTableElement TmAEHelper::TableElement(const QString& sXml, const QString& sTableName)
{
    const TableSpan span = FindTableSpan(sXml, sTableName);
    if (span.Begin < 0)
        return TnTableElement::teMissing;
    return span.Closed ? TnTableElement::teWhole : TnTableElement::teUnclosed;
}

QString TmAEHelper::TableOpenTag(const QString& sTableName)
{
    return QStringLiteral("<Qlon_Table Name=\"") + sTableName + QStringLiteral("\">");
}

QString TmAEHelper::TableCloseTag()
{
    return QStringLiteral("</Qlon_Table>");
}

// When the element is missing, the content is empty, so no column definitions or rows are found.
// Each problem line is added only when pProblems is given.
bool TmAEHelper::XMLToData(const QString& sXml, const QString& sTableName, TmMemoryData& aTable, QStringList* pProblems)
{
    const auto problem = [pProblems](const QString& text) {
        if (pProblems)
            pProblems->append(text);
    };
    const TableSpan span = FindTableSpan(sXml, sTableName);
    const QString content = span.Begin < 0 ? QString() : sXml.mid(span.Begin, span.End - span.Begin);
    const QString schema
        = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_Schema>"), QStringLiteral("</Qlon_Schema>"), content);
    // Rows follow the schema: a column name that holds a row's tags is not a row.
    const qsizetype schemaEnd = content.indexOf(QStringLiteral("</Qlon_Schema>"));
    const QStringList columnDefs = LmXmlHelper::GetTagContentList(
        QStringLiteral("<Qlon_ColumnDef>"), QStringLiteral("</Qlon_ColumnDef>"), schema);

    // The grids stay disabled until every return or throw below.
    ControlsDisabled hold(aTable);
    // Counts each row found, including skipped ones; it is the row named when reading stops.
    int rowNumber = 0;
    int skipped = 0;
    // This runs on both the success and the failure path, so a cut-off element and skipped rows
    // are reported either way. The row count it reports is the one at that moment.
    const auto countSkipped = [&] {
        if (span.Begin >= 0 && !span.Closed)
            problem(
                QStringLiteral("the table is not closed (the file is cut off or damaged there); %1 row(s) were read")
                    .arg(aTable.RecordCount()));
        if (skipped > 0)
            problem(QStringLiteral("%1 row(s) with a wrong number of fields were skipped").arg(skipped));
    };
    try {
        // The old columns are dropped before any definition is read, so a bad definition leaves
        // the table without its former layout.
        aTable.ClearFieldDefs();
        for (const QString& def : columnDefs) {
            TmFieldDef field;
            field.Name
                = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefName>"), QStringLiteral("</Qlon_DefName>"), def);
            field.DataType = FieldTypeFromName(
                LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefType>"), QStringLiteral("</Qlon_DefType>"), def));
            const QString sizeText
                = LmXmlHelper::GetTagContent(QStringLiteral("<Qlon_DefSize>"), QStringLiteral("</Qlon_DefSize>"), def);
            bool ok = false;
            // An empty or non-numeric size throws here, ending the reading before the table is
            // opened.
            field.Size = sizeText.trimmed().toInt(&ok);
            if (!ok)
                throw Corvane::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(sizeText));
            // Only the exact text True makes a column required; anything else means not required.
            field.Required = LmXmlHelper::GetTagContent(
                                 QStringLiteral("<Qlon_DefRequired>"), QStringLiteral("</Qlon_DefRequired>"), def)
                == QLatin1String("True");
            aTable.AddFieldDef(field);
        }
        aTable.Open();

        const int columns = aTable.FieldCount();
        bool anyRow = false;
        const QString rowOpen = QStringLiteral("<Qlon_Row>");
        const QString rowClose = QStringLiteral("</Qlon_Row>");
        qsizetype from = schemaEnd < 0 ? 0 : schemaEnd;
        qsizetype start = 0;
        qsizetype end = 0;
        // The length taken assumes end lies just past the closing tag. Example: in
        // <Qlon_Row>ab</Qlon_Row>, start is 0 and end is 23, so mid(10, 23-11-0-10) gives "ab".
        while (LmXmlHelper::FindPair(rowOpen, rowClose, content, from, start, end)) {
            anyRow = true;
            letEventsRun(++rowNumber);
            const QString row = content.mid(start + rowOpen.size(), end - rowClose.size() - start - rowOpen.size());
            from = end;
            const QStringList values
                = LmXmlHelper::GetTagContentList(QStringLiteral("<Qlon_Field>"), QStringLiteral("</Qlon_Field>"), row);
            // A row with the wrong field count is skipped and reading goes on; only a value that
            // fails to convert stops it.
            if (values.size() != columns) {
                ++skipped;
                continue;
            }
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
        // Sorting is done only when there is something to sort.
        if (anyRow && columns > 0) {
            aTable.First();
            aTable.SortByFirstColumn();
        }
        countSkipped();
        // The change mark is cleared only on success; a failure keeps it, as the header promises.
        aTable.SetChangeMark(0);
        aTable.First();
        return true;
    } catch (const Corvane::Exception& e) {
        countSkipped();
        // Active() tells a failure while reading rows, after Open, apart from one while reading
        // column definitions.
        if (aTable.Active())
            problem(QStringLiteral("reading stopped at row %1 (%2); %3 row(s) were read")
                        .arg(rowNumber)
                        .arg(e.Message())
                        .arg(aTable.RecordCount()));
        else
            problem(QStringLiteral("the table's columns could not be read (%1)").arg(e.Message()));
        if (aTable.RecordCount() > 0)
            aTable.First();
        return false;
    }
}

// The record number is kept before sorting and restored as the same position afterwards. It is
// skipped when out of range and is not restored on an exception.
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
            sXml += QStringLiteral("  <Qlon_ColumnDef><Qlon_DefName>") + def.Name
                + QStringLiteral("</Qlon_DefName><Qlon_DefType>") + FieldTypeName(static_cast<int>(def.DataType))
                + QStringLiteral("</Qlon_DefType><Qlon_DefSize>") + QString::number(def.Size)
                + QStringLiteral("</Qlon_DefSize><Qlon_DefRequired>")
                + (def.Required ? QStringLiteral("True") : QStringLiteral("False"))
                + QStringLiteral("</Qlon_DefRequired></Qlon_ColumnDef>") + crlf;
        }
        sXml += QStringLiteral("</Qlon_Schema>") + crlf;
        const int columns = aTable.FieldCount();
        // RecordCount is asked on each pass; every row's fields are written in column order.
        for (int row = 0; row < aTable.RecordCount(); ++row) {
            letEventsRun(row + 1);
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
