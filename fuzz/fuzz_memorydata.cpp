// One table element of a database document (or any text) read into a table, written out and read again.
// Besides not crashing: a table that opened writes a text that reads back to the same column definitions and
// the same rows, cell for cell and in the same order, and that text written once more is the very same text.
// Every field value survives the escaping as it is.
#include "FuzzSupport.h"

#include "XmlHelper.h"
#include "data/AEHelper.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>

namespace {

using namespace Quillon;
using Database::TmAEHelper;
using Database::TmMemoryData;
using Fuzz::require;
using Fuzz::TableTexts;

// The name of the first table element of the text, so mutations of a real element keep reading it.
QString tableNameOf(const QString& text)
{
    const QString open = QStringLiteral("<Qlon_Table Name=\"");
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return QStringLiteral("tblX");
    const qsizetype end = text.indexOf(QStringLiteral("\">"), start + open.size());
    if (end < 0)
        return QStringLiteral("tblX");
    return text.mid(start + open.size(), end - start - open.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = tableNameOf(text);

    TmMemoryData first(name);
    TmAEHelper::XMLToData(text, name, first);
    if (!first.Active())
        return 0;
    if (Fuzz::NameHoldsMarkup(first))
        return 0;
    for (int row = 0; row < first.RecordCount(); ++row)
        for (int col = 0; col < first.FieldCount(); ++col) {
            const QString value = first.Text(row, col);
            require(Corvane::LmXmlHelper::XmlDecode(Corvane::LmXmlHelper::XmlEncode(value)) == value,
                "a field value survives escaping");
        }

    // A table read only up to a bad row is written as far as it was read; that text must read back whole.
    QString written;
    require(TmAEHelper::DataToXML(first, name, written), "an open table is written");
    const TableTexts loaded = TableTexts::Of(first);

    TmMemoryData second(name);
    require(TmAEHelper::XMLToData(written, name, second), "a written table reads back without an error");
    const TableTexts reread = TableTexts::Of(second);
    require(loaded.SameDefs(reread), "a written table reads back with the same column definitions");
    require(loaded.Rows.size() == reread.Rows.size(), "a written table reads back with as many rows");
    require(loaded.Rows == reread.Rows, "a written table reads back with the same rows in the same order");

    QString rewritten;
    require(TmAEHelper::DataToXML(second, name, rewritten), "a table read back is written");
    require(rewritten == written, "writing what was read back gives the same text");
    return 0;
}
