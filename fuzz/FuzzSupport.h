// What the targets for the document readers share: the check that aborts with the broken promise, a silent
// message box, and a table taken down as texts so that two loads can be compared.
#pragma once

#include "MessageBox.h"
#include "data/MemoryData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Quillon::Fuzz {

inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

/** @brief Puts the input in place as a new file. */
inline void WriteInputFile(const QString& path, const QByteArray& input)
{
    QFile::remove(path);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "the input is written");
}

/** @return the file's bytes; empty when it cannot be read. */
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SilentBoxes : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override { return request.DefaultButton; }
};

/**
 * @brief Whether a column name holds markup. The document writes names as they stand, so such a name (only a
 * damaged schema has one) reads back as that markup: a known limit that the round-trip checks step over.
 */
inline bool NameHoldsMarkup(const Database::TmMemoryData& table)
{
    for (const Database::TmFieldDef& def : table.FieldDefs())
        if (def.Name.contains(u'<'))
            return true;
    return false;
}

/**
 * @brief What a target that writes files starts with: the application, silent message boxes and a folder of
 * its own, in memory where the system offers it (every save of a document is synced to disk, and the disk
 * would set the pace). libFuzzer ends the process without running destructors, so the folder is named after
 * the process and the folders of processes that are gone are removed here. @return the folder.
 */
inline QString StartFileTarget(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Corvane::MessageBox::SetService(std::make_unique<SilentBoxes>());
    const QString shm = QStringLiteral("/dev/shm");
    QDir base(QDir(shm).exists() ? shm : QDir::tempPath());
    const QString prefix = QStringLiteral("quillon-fuzz-");
    for (const QString& name : base.entryList({ prefix + QLatin1Char('*') }, QDir::Dirs)) {
        const QString pid = name.mid(prefix.size());
        if (!QDir(QStringLiteral("/proc/") + pid).exists())
            QDir(base.filePath(name)).removeRecursively();
    }
    const QString folder = base.filePath(prefix + QString::number(QCoreApplication::applicationPid()));
    require(QDir().mkpath(folder), "a folder of its own is made");
    return folder;
}

/** @brief A table as the document would write it: open or not, its column definitions and every cell's text. */
struct TableTexts
{
    bool Active = false;
    QList<Database::TmFieldDef> Defs;
    QList<QStringList> Rows;

    static TableTexts Of(const Database::TmMemoryData& table)
    {
        TableTexts texts;
        texts.Active = table.Active();
        texts.Defs = table.FieldDefs();
        for (int row = 0; row < table.RecordCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < table.FieldCount(); ++col)
                cells << table.Text(row, col);
            texts.Rows << cells;
        }
        return texts;
    }

    [[nodiscard]] bool SameDefs(const TableTexts& other) const
    {
        if (Defs.size() != other.Defs.size())
            return false;
        for (qsizetype i = 0; i < Defs.size(); ++i) {
            const Database::TmFieldDef& a = Defs[i];
            const Database::TmFieldDef& b = other.Defs[i];
            if (a.Name != b.Name || a.DataType != b.DataType || a.Size != b.Size || a.Required != b.Required)
                return false;
        }
        return true;
    }

    bool operator==(const TableTexts& other) const
    {
        return Active == other.Active && SameDefs(other) && Rows == other.Rows;
    }
};

} // namespace Quillon::Fuzz
