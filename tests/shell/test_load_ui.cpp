#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptImportSeq.h"
#include "support/UiTestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

// The windows a chemist waits on with a whole library open: a group of a hundred thousand rows in the
// loader pane, a 50 MB file in the import wizard. The work is done and the window answers meanwhile.

using namespace Quillon::Presentation;

namespace {

const QString peptides[] = { QStringLiteral("DRVYIHPF"), QStringLiteral("H-Ala-Gly-Lys(Boc)-OH"),
    QStringLiteral("GIGAVLKVLTTGLPALISWIKRKRQQ"), QStringLiteral("Ac-[CYFQNCPRG]-NH2") };

QString rowName(int i)
{
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

/**
 * How often the event loop turned while an operation ran: a window that answers during a long load turns it
 * again and again, one that freezes does not turn it at all until the load is done. (How long the longest
 * freeze lasts is a figure of quillon_bench_windows, not a test: it depends on the machine.)
 */
template <class Operation> int eventLoopTurns(Operation&& operation)
{
    int turns = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&turns] { ++turns; });
    timer.start();
    operation();
    timer.stop();
    return turns;
}

class LoaderPaneLoadTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Quillon::Database::TmAESeq store(DataDir() + QStringLiteral("/SeqGroups"));
        QDir().mkpath(store.SeqDataDirectory());
        store.NewSeqGroup(QStringLiteral("Default"));
        store.NewSeqGroup(QStringLiteral("Library"));
        store.LoadSeqGroup(QStringLiteral("Library"));
        for (int i = 0; i < rows; ++i) {
            const int row = store.tblSequence.AppendRow();
            store.tblSequence.SetText(row, 0, rowName(i));
            store.tblSequence.SetText(row, 1, peptides[i % 4]);
        }
        store.tblSequence.SetChangeMark(1);
        store.SaveSeqGroup();
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    static constexpr int rows = 100000;
    TmWin_MDI* FMain = nullptr;
};

// The wizard is opened from the main window, whose event pump the long loops turn.
class ImportWizardLoadTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        CreateStores();
        FMain = std::make_unique<TmWin_MDI>();
    }

    void TearDown() override
    {
        FMain.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<TmWin_MDI> FMain;
};

} // namespace

TEST_F(LoaderPaneLoadTest, AHundredThousandRowGroupIsShownAndLoadedWhileTheWindowAnswers)
{
    FMain = new TmWin_MDI;
    FMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
    TmCTL_SequenceLoaderPane* pane = FMain->SequenceLoaderPane();
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqLoader")), Qt::LeftButton);
    pane->FillGroups(QStringLiteral("Library"));

    EXPECT_GT(eventLoopTurns([&] { pane->LoadChosenGroup(); }), 0) << "the window answers while the group opens";
    auto* grid = FMain->findChild<QTableView*>(QStringLiteral("AllGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), rows);
    grid->scrollToBottom();
    EXPECT_EQ(grid->model()->index(rows - 1, 0).data().toString(), rowName(rows - 1));

    auto* loadAll = FMain->findChild<QToolButton*>(QStringLiteral("btnLoadAll"));
    EXPECT_GT(eventLoopTurns([&] { QTest::mouseClick(loadAll, Qt::LeftButton); }), 0)
        << "the window answers while every row is loaded";
    ASSERT_EQ(pane->GetSequenceCount(), rows);
    EXPECT_EQ(pane->GetSequence(rows).Name, rowName(rows - 1));
    EXPECT_EQ(pane->WorkList()->model()->rowCount(), rows);
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("load-loader-pane"), FDir);
}

TEST_F(ImportWizardLoadTest, AFiftyMegabyteFileIsReadSampledAndImported)
{
    // About 50 MB: 48 000 rows of a thousand residues.
    constexpr int rows = 48000;
    const QString path = FDir.filePath(QStringLiteral("library.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray line;
        for (int i = 0; i < rows; ++i) {
            const QString& seq = peptides[i % 4];
            line = (rowName(i) + u'\t' + seq.repeated(1000 / seq.size() + 1).left(1000) + QStringLiteral("\r\n"))
                       .toUtf8();
            file.write(line);
        }
    }
    ASSERT_GT(QFileInfo(path).size(), 48'000'000);

    TmWin_OptImportSeq wizard;
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("btnNext"));
    auto* delimiter = wizard.findChild<QComboBox*>(QStringLiteral("cboFieldDelimiter"));
    auto* sample = wizard.findChild<TmStringGrid*>(QStringLiteral("grdSample"));

    wizard.FileChooser()->selectFile(path);
    EXPECT_GT(eventLoopTurns([&] { QTest::mouseClick(next, Qt::LeftButton); }), 0) << "reading the file";
    ASSERT_EQ(wizard.PageIndex(), 1);

    EXPECT_GT(eventLoopTurns([&] { delimiter->setCurrentText(QStringLiteral("{tab}")); }), 0)
        << "parsing and filling the sample";
    ASSERT_EQ(sample->RowCount(), rows + 1);
    EXPECT_EQ(sample->Cells(0, rows), rowName(rows - 1));

    EXPECT_GT(eventLoopTurns([&] { QTest::mouseClick(next, Qt::LeftButton); }), 0) << "parsing again on Next";
    ASSERT_EQ(wizard.PageIndex(), 2);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(wizard.PageIndex(), 3);
    QTest::keyClicks(wizard.findChild<QLineEdit*>(QStringLiteral("edtNewDBName")), QStringLiteral("Library"));
    EXPECT_GT(eventLoopTurns([&] { QTest::mouseClick(next, Qt::LeftButton); }), 0) << "importing";
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE((**FBoxes).Boxes.isEmpty());

    FSeq->LoadSeqGroup(QStringLiteral("Library"));
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), rows);
    EXPECT_EQ(FSeq->tblSequence.Text(rows - 1, 1).size(), 1000) << "the whole sequence is imported";
}
