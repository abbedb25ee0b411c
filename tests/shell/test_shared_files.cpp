// The desktop beside other programs on one data folder, and a recovered database: what the desktop shows
// and writes is what the files hold.
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "functions/mw/Proc_MW.h"
#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Database::TmAESeq;

namespace {

class SharedFilesTest : public Quillon::Test::UiFixture
{
protected:
    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    void Open()
    {
        FMain = new TmWin_MDI;
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
    }

    template <class T> T* Find(const char* name) const { return FMain->findChild<T*>(QLatin1String(name)); }

    [[nodiscard]] static QStringList Names(const Quillon::Database::TmMemoryData& table)
    {
        QStringList names;
        for (int row = 0; row < table.RecordCount(); ++row)
            names << table.Text(row, 0);
        names.sort();
        return names;
    }

    /** The average mass of a peptide as the molecular-weight function computes it with the run's tables. */
    [[nodiscard]] static QString Weigh(const QString& seq)
    {
        Quillon::Logic::TmMWData data(Quillon::Database::AEDB());
        EXPECT_TRUE(data.CollectInput(Quillon::Logic::TmMWInput::FromSequence(seq), false));
        return Quillon::Logic::TmMWProcessor().GetMWString(data).trimmed();
    }

    TmWin_MDI* FMain = nullptr;
};

} // namespace

// With a group open in the loader pane, rows that quillon-cli added were erased by the desktop's next Add.
TEST_F(SharedFilesTest, ThePaneShowsRowsACommandLineAddWroteAndKeepsThemWhenItAdds)
{
    {
        TmAESeq store(DataDir() + QStringLiteral("/SeqGroups"));
        QDir().mkpath(store.SeqDataDirectory());
        store.NewSeqGroup(QStringLiteral("Shared"));
        store.LoadSeqGroup(QStringLiteral("Shared"));
        ASSERT_EQ(store.AddSequence(QStringLiteral("first"), QStringLiteral("AG")),
            Quillon::Database::TnSeqGroupEdit::sgeDone);
    }
    Open();
    QTest::mouseClick(Find<QToolButton>("btnSeqLoader"), Qt::LeftButton);
    TmAESeq& store = Quillon::Database::AESeq();
    ASSERT_EQ(store.CurrentSeqGroupName(), QStringLiteral("Shared"));

    QProcess cli;
    cli.start(QStringLiteral(QUILLON_CLI_PATH),
        { "--data-dir", DataDir(), "group", "add", "Shared", "from-cli", "H-Gly-Gly-OH" });
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.FindSequenceRow(QStringLiteral("from-cli")) >= 0; }, 20000))
        << "the pane's file watcher shows the new row";

    Find<QLineEdit>("edtSeqName")->setText(QStringLiteral("from-pane"));
    Find<QPlainTextEdit>("memSeq")->setPlainText(QStringLiteral("AGK"));
    QTest::mouseClick(Find<QToolButton>("btnAdd"), Qt::LeftButton);
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());

    TmAESeq reread(DataDir() + QStringLiteral("/SeqGroups"));
    reread.LoadSeqGroup(QStringLiteral("Shared"));
    EXPECT_EQ(Names(reread.tblSequence), (QStringList { "first", "from-cli", "from-pane" }));
}

// Recover Database used to report success while the desktop went on with the edited tables, and the next
// save of that table wrote them over the recovered file.
TEST_F(SharedFilesTest, AfterRecoverTheDesktopComputesWithTheRecoveredTablesAndWritesNothingStale)
{
    Open();
    FMain->BackupDatabase();
    const QString recoveredMass = Weigh(QStringLiteral("H-Ala-Gly-OH"));

    auto& db = Quillon::Database::AEDB();
    db.tblAmino.SetText(db.tblAmino.FindKey(QStringLiteral("Ala")), 1, QStringLiteral("100"));
    db.tblAmino.SetChangeMark(1);
    db.PostModifiedTable();
    ASSERT_NE(Weigh(QStringLiteral("H-Ala-Gly-OH")), recoveredMass);

    (*FBoxes)->Boxes.clear();
    FMain->RecoverDatabase();
    ASSERT_FALSE((*FBoxes)->Boxes.isEmpty());
    EXPECT_EQ((*FBoxes)->Boxes.last().Text, QStringLiteral("Database recovery succeeded."));
    EXPECT_EQ(Weigh(QStringLiteral("H-Ala-Gly-OH")), recoveredMass) << "the recovered tables are in use";

    // A later change of another row of the same table writes the recovered values with it.
    db.tblAmino.SetText(db.tblAmino.FindKey(QStringLiteral("Gly")), 3, QStringLiteral("Glycine (changed)"));
    db.tblAmino.SetChangeMark(1);
    db.PostModifiedTable();
    Quillon::Database::TmAEDB reread(DatabasePath());
    EXPECT_EQ(reread.tblAmino.FloatOf(QStringLiteral("Ala"), QStringLiteral("MW")), 89.0938);
    EXPECT_EQ(
        reread.tblAmino.TextOf(QStringLiteral("Gly"), QStringLiteral("Name")), QStringLiteral("Glycine (changed)"));
}
