// The import file parser. The first bytes choose the settings: byte 0 the mode (odd: "Sequence Only"), then a
// length byte (0 to 3) and that many characters of field delimiter, then the same for the text qualifier; the
// rest is the file's text. Besides not crashing: lines are cut at every kind of line end and nothing else; a
// line cut without a qualifier gives back the line when its pieces are joined; "Sequence Only" numbers its
// entries from "Seq_1" up, one per non-empty line; a pair comes from a line of exactly two pieces, in file
// order; and nothing is parsed without a delimiter. The fuzzer's timeout catches a parse that is not linear.
#include "FuzzSupport.h"

#include "data/SeqImport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

using namespace Quillon;
using Database::LmSeqImport;
using Database::TmSeqImportSettings;
using Database::TnSeqImportMode;
using Fuzz::require;

// Takes a length byte (0 to 3) and that many bytes, one character each.
QString takeShortText(const std::uint8_t*& data, std::size_t& size)
{
    if (size == 0)
        return {};
    std::size_t length = *data % 4;
    ++data;
    --size;
    length = std::min(length, size);
    QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    data += length;
    size -= length;
    return text;
}

// The lines as a different way of cutting gives them: every line end made a LF, then cut at LF.
QStringList expectedLines(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (normal.isEmpty())
        return {};
    QStringList lines = normal.split(u'\n');
    if (normal.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

// Whether the line holds the delimiter once: one cut, so two pieces.
bool holdsDelimiterOnce(const QString& line, const QString& delimiter)
{
    const qsizetype first = line.indexOf(delimiter);
    return first >= 0 && line.indexOf(delimiter, first + delimiter.size()) < 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    TmSeqImportSettings settings;
    settings.Mode = (*data & 1) != 0 ? TnSeqImportMode::simSeqOnly : TnSeqImportMode::simNameSeqPair;
    ++data;
    --size;
    settings.Delimiter = takeShortText(data, size);
    settings.Qualifier = takeShortText(data, size);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString delimiter = settings.EffectiveDelimiter();
    const QString& qualifier = settings.Qualifier;

    const QStringList lines = LmSeqImport::SplitLines(text);
    require(lines == expectedLines(text), "lines end at CR LF, a lone CR and a lone LF, and only there");
    for (const QString& line : lines) {
        const QStringList pieces = LmSeqImport::SplitFields(line, delimiter, qualifier);
        require(line.isEmpty() == pieces.isEmpty(), "an empty line and only an empty line gives no piece");
        if (line.isEmpty())
            continue;
        if (qualifier.isEmpty() && !delimiter.isEmpty())
            require(pieces.join(delimiter) == line, "the pieces joined at the delimiter give the line");
        qsizetype length = 0;
        for (const QString& piece : pieces)
            length += piece.size();
        require(length <= line.size(), "the pieces are no longer than the line");
    }

    Corvane::TmEntityList<Logic::TmNameSeq> entries;
    LmSeqImport::ParseText(text, settings, entries);
    if (!settings.HasDelimiter()) {
        require(entries.Count() == 0, "nothing is parsed without a delimiter");
        return 0;
    }

    if (settings.Mode == TnSeqImportMode::simSeqOnly) {
        int n = 0;
        for (const QString& line : lines) {
            if (line.isEmpty())
                continue;
            require(n < entries.Count(), "every non-empty line is a sequence");
            const Logic::TmNameSeq& entry = entries[n];
            require(
                entry.Name == QStringLiteral("Seq_") + QString::number(n + 1), "sequences are numbered from Seq_1 up");
            if (qualifier.isEmpty())
                require(entry.Seq == line, "a sequence is its line");
            ++n;
        }
        require(n == entries.Count(), "a sequence comes from a line");
        return 0;
    }

    // Pairs come from lines in file order; without a qualifier each is its line cut at its one delimiter.
    int n = 0;
    for (const QString& line : lines) {
        if (qualifier.isEmpty()) {
            if (!holdsDelimiterOnce(line, delimiter))
                continue;
            require(n < entries.Count(), "every line of two pieces is a pair");
            const Logic::TmNameSeq& entry = entries[n];
            require(entry.Name + delimiter + entry.Seq == line, "a pair is its line cut at the delimiter");
            ++n;
        } else if (n < entries.Count() && LmSeqImport::SplitFields(line, delimiter, qualifier).size() == 2) {
            const Logic::TmNameSeq& entry = entries[n];
            require(line.contains(entry.Name) && line.contains(entry.Seq), "a pair's texts are parts of its line");
            require(entry.Name.size() + entry.Seq.size() + delimiter.size() <= line.size(),
                "a pair and its delimiter fit in its line");
            ++n;
        }
    }
    require(n == entries.Count(), "a pair comes from a line of two pieces");
    return 0;
}
