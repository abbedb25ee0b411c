#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"

#include <QString>
#include <QStringList>

namespace Quillon::Database {

class TmAESeq;

/** @brief What one line of an import file holds. */
enum class TnSeqImportMode {
    simNameSeqPair, ///< a name and a sequence, cut at the field delimiter
    simSeqOnly ///< one sequence; names are made up ("Seq_" + number)
};

/** @brief How an import file is cut into entries. */
struct TmSeqImportSettings
{
    TnSeqImportMode Mode = TnSeqImportMode::simNameSeqPair;
    /** @brief The field delimiter; "Sequence Only" ignores it and cuts at line ends. */
    QString Delimiter;
    /** @brief The text qualifier around fields; empty for none. */
    QString Qualifier;

    /** @return the delimiter the mode uses: CR LF for "Sequence Only", else Delimiter. */
    [[nodiscard]] QString EffectiveDelimiter() const;
    /** @return whether there is a delimiter to cut at; when not, the import is refused with NoDelimiterText. */
    [[nodiscard]] bool HasDelimiter() const { return !EffectiveDelimiter().isEmpty(); }
};

/**
 * @brief Reading sequences from delimited text files into a sequence group: what the import wizard and the
 * command line's "group import" share.
 */
class LmSeqImport
{
public:
    LmSeqImport() = delete;

    static const QString FileNameEmptyText; ///< "File Name Is Empty"
    static const QString FileNotExistText; ///< "File Does Not Exist"
    static const QString FileEmptyText; ///< "File is empty"
    static const QString NoDelimiterText; ///< "Select or enter a delimiter."

    /**
     * @brief Reading, parsing and inserting let the window system process pending events (the event pump of
     * Corvane::LmProgress) every ReadBlock bytes and every PumpRows lines; the caller keeps the user's input
     * away meanwhile.
     */
    static constexpr qint64 ReadBlock = 1 << 20;
    static constexpr int PumpRows = 1024;

    /**
     * @brief Reads a whole import file as text. Bytes are decoded as UTF-8 with invalid sequences replaced
     * (U+FFFD), unless a byte-order mark names UTF-16 or UTF-32; the mark is dropped.
     * @throws Corvane::EFileError with the system's text when the file cannot be read.
     */
    [[nodiscard]] static QString ReadTextFile(const QString& sFileName);

    /**
     * @brief The checks before an import: a name is given, names a file, and the file holds more than blanks.
     * @param sText receives the file's text.
     * @param sError receives FileNameEmptyText, FileNotExistText or FileEmptyText.
     * @return whether the file can be imported.
     * @throws Corvane::EFileError when the file exists but cannot be read.
     */
    [[nodiscard]] static bool LoadImportFile(const QString& sFileName, QString& sText, QString& sError);

    /** @return the lines of a text; CR LF, a lone CR and a lone LF each end a line; a final line end adds no line. */
    [[nodiscard]] static QStringList SplitLines(const QString& sText);

    /**
     * @brief Cuts one line into pieces. With a qualifier q, the line is cut wherever q is followed by the
     * delimiter, the last piece loses its last len(q) characters and every piece its first len(q); without
     * one, the line is cut at every delimiter. An empty line gives no piece.
     */
    [[nodiscard]] static QStringList SplitFields(
        const QString& sLine, const QString& sDelimiter, const QString& sQualifier);

    /**
     * @brief Parses a text into entries, in file order. "Sequence Only": a line of exactly one piece becomes
     * "Seq_" + n (n counting accepted lines from 1). "Name/Sequence Pair": a line of exactly two pieces becomes
     * name and sequence. Every other line is skipped. Without a delimiter (HasDelimiter) nothing is parsed.
     */
    static void ParseText(
        const QString& sText, const TmSeqImportSettings& aSettings, Corvane::TmEntityList<Logic::TmNameSeq>& aList);

    /** @brief What an import wrote. */
    struct TmImportResult
    {
        bool Done = false; ///< the group was loaded and saved
        int Added = 0; ///< sequences inserted
        int Skipped = 0; ///< pairs left out because the group holds their name
        bool Stopped = false; ///< the stop flag was set before the write: nothing was written
    };

    /**
     * @brief Writes parsed entries into a group: creates it first when asked and it is missing, loads it
     * into the store, inserts the entries ("Sequence Only": under the next free "Seq_" + k, k rising from 1
     * and never going back; pairs: unless the group already holds the name) and saves the group.
     * A group that cannot be loaded (missing, or an empty name) shows the store's "Warning" text, and nothing
     * is written; the group that was open stays open. The whole import holds the group's lock, and a new
     * group's file is written only with its sequences.
     *
     * The stop flag (Ctrl+C, the wizard's Cancel) is read while the entries go in and once more just before
     * the write: set by then, nothing is written, the group that was open is open again and the result says
     * Stopped; once the write has begun it completes.
     * @throws Corvane::EFileError when the group file cannot be created or written; the file on disk keeps
     *         its former content.
     * @throws Corvane::Exception for a name that is no plain file name.
     */
    static TmImportResult FinishImport(TmAESeq& aStore, const QString& sTargetName, bool bCreateGroup,
        TnSeqImportMode nMode, const Corvane::TmEntityList<Logic::TmNameSeq>& aList);
};

} // namespace Quillon::Database
