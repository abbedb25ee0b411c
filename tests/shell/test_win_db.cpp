/*
 * Checks the Database Management window (TmWin_DB) inside the main window. The table list keeps
 * exactly one entry checked, and that entry picks the table shown in the grid. The entry pad of up
 * to PadSize label and edit pairs mirrors the picked row, and Add, Change and Delete validate the
 * pad and write the database file at once. Further tests cover grid column sizing, copying and
 * printing the pad, and the reports for rows that fail to post, a file that cannot be written and
 * a table that did not load. Open can first write a hand-built database file, then starts the main
 * window with TmWin_DB registered for FNC_DB and caches the list, grid and pad widgets by object
 * name. Every helper needs Open to have run.
 */
#include "data/AEHelper.h"
#include "shell/Win_DB.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Database::TmAEHelper;
using Quillon::Database::TmMemoryData;
using Quillon::Logic::TnFuncIndex;
using Quillon::Test::ReadBytes;

namespace {

// A database file holding one hand-written tblDeriv; every other table comes from the default document.
QByteArray derivFile(const QByteArray& columns, const QByteArray& rows)
{
    // The columns go inside Qlon_Schema and the rows after it, all within a single Qlon_Table, so
    // the file describes exactly one table.
    return "<Qlon_Database Name=\"Quillon60\">\r\n<Qlon_Table Name=\"tblDeriv\">\r\n<Qlon_Schema>\r\n" + columns
        + "</Qlon_Schema>\r\n" + rows + "</Qlon_Table>\r\n</Qlon_Database>";
}

QByteArray column(const QByteArray& name, const QByteArray& type, const QByteArray& size)
{
    // Every column is written with DefRequired True; type and size are pasted in as given, for
    // example ftString with 200 or ftSmallint with 0.
    return "<Qlon_ColumnDef><Qlon_DefName>" + name + "</Qlon_DefName><Qlon_DefType>" + type
        + "</Qlon_DefType><Qlon_DefSize>" + size
        + "</Qlon_DefSize><Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>\r\n";
}

QByteArray row(const QByteArray& a, const QByteArray& b)
{
    // Exactly two fields per row, so only two-column tables can be built with these helpers.
    return "<Qlon_Row><Qlon_Field>" + a + "</Qlon_Field><Qlon_Field>" + b + "</Qlon_Field></Qlon_Row>\r\n";
}

class WinDBTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Printing goes to a PDF in the test folder, read back later by CopyAndPrintThePad.
        FUi->PdfPath = FDir.filePath(QStringLiteral("db.pdf"));
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    // Starts the main window on the given database file (the default one when empty) and opens the window.
    void Open(const QByteArray& databaseFile = {})
    {
        // The file has to exist before the main window is constructed: the load-failure test shows
        // the start-up warning reporting the table.
        if (!databaseFile.isEmpty())
            Quillon::Test::WriteBytes(DatabasePath(), databaseFile);
        FMain = new TmWin_MDI;
        FMain->FuncXItemList().SetFuncClass(TnFuncIndex::FNC_DB, [](QWidget* p) { return new TmWin_DB(p); });
        // A fixed starting size keeps the width and row-height checks repeatable; the sizing test
        // later shrinks the window from here.
        FMain->resize(890, 680);
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
        // qobject_cast gives null if the window created is not a TmWin_DB, and the assert below
        // stops the test there.
        FWindow = qobject_cast<TmWin_DB*>(FMain->SwitchToFuncX(TnFuncIndex::FNC_DB));
        ASSERT_NE(FWindow, nullptr);
        FList = FWindow->findChild<QListWidget*>(QStringLiteral("lvTableNames"));
        FGrid = FWindow->findChild<QTableView*>(QStringLiteral("AllGrid"));
        FGridBox = FWindow->findChild<QGroupBox*>(QStringLiteral("grpSelectedDatabase"));
        ASSERT_TRUE(FList && FGrid && FGridBox);
        // The pad's pairs are found as lblDBSeven_i and edtDBSeven_i for i from 0 to PadSize - 1.
        for (int i = 0; i < TmWin_DB::PadSize; ++i) {
            FLabels[i] = FWindow->findChild<QLabel*>(QStringLiteral("lblDBSeven_%1").arg(i));
            FEdits[i] = FWindow->findChild<QLineEdit*>(QStringLiteral("edtDBSeven_%1").arg(i));
            ASSERT_TRUE(FLabels[i] && FEdits[i]);
        }
        // Lets pending events run before the tests read geometry or contents.
        QApplication::processEvents();
    }

    QListWidgetItem* Item(const QString& caption) const
    {
        // Returns the first exact match, or null if there is none; Check dereferences the result,
        // so its caption must be in the list.
        const QList<QListWidgetItem*> items = FList->findItems(caption, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }

    QStringList Checked() const
    {
        QStringList checked;
        for (int i = 0; i < FList->count(); ++i)
            if (FList->item(i)->checkState() == Qt::Checked)
                checked << FList->item(i)->text();
        return checked;
    }

    void Check(const QString& caption)
    {
        // Sets the state directly instead of clicking, then runs events so the window switches
        // table before the next check.
        Item(caption)->setCheckState(Qt::Checked);
        QApplication::processEvents();
    }

    QStringList Labels() const
    {
        QStringList labels;
        // Only visible labels count, so a four-column table yields four entries even though
        // PadSize pairs exist.
        for (QLabel* label : FLabels)
            if (label->isVisible())
                labels << label->text();
        return labels;
    }

    QStringList Pad() const
    {
        QStringList pad;
        for (QLineEdit* edit : FEdits)
            if (edit->isVisible())
                pad << edit->text();
        return pad;
    }

    // Only the first texts.size() edits are cleared and typed into, key by key as a user would;
    // the others keep their text.
    void Fill(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            FEdits[i]->clear();
            QTest::keyClicks(FEdits[i], texts[i]);
        }
    }

    void Press(const char* button)
    {
        QTest::mouseClick(FWindow->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    void ClickRow(int row)
    {
        // Scrolling first puts the row's rectangle inside the viewport, so the click lands on it.
        const QModelIndex index = FGrid->model()->index(row, 0);
        FGrid->scrollTo(index);
        QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, FGrid->visualRect(index).center());
    }

    TmMemoryData& Table(const char* name) const { return *Quillon::Database::AEDB().TableByName(QLatin1String(name)); }

    static QStringList RowTexts(TmMemoryData& table, const QString& key)
    {
        // Locate gives a negative row for a missing key; the loop condition then adds nothing, so
        // the result is empty.
        const int row = table.Locate(key);
        QStringList texts;
        for (int col = 0; row >= 0 && col < table.FieldCount(); ++col)
            texts << table.Text(row, col);
        return texts;
    }

    // The row of a table as the database file now holds it.
    QStringList FileRow(const char* tableName, const QString& key) const
    {
        // Parses the file freshly into a separate table, so the result shows what was written to
        // disk, not the in-memory copy.
        TmMemoryData table { QLatin1String(tableName) };
        TmAEHelper::XMLToData(QString::fromUtf8(ReadBytes(DatabasePath())), QLatin1String(tableName), table);
        return RowTexts(table, key);
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        // Each box is flattened to Caption|Text for whole-list comparisons.
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u'|' + box.Text;
        return texts;
    }

    int VisibleColumnsWidth() const
    {
        int width = 0;
        // Adds up the widths of visible columns only; tests compare the sum with the viewport
        // width to check the columns fill it exactly.
        for (int col = 0; col < FGrid->model()->columnCount(); ++col)
            if (!FGrid->isColumnHidden(col))
                width += FGrid->columnWidth(col);
        return width;
    }

    TmWin_MDI* FMain = nullptr;
    TmWin_DB* FWindow = nullptr;
    QListWidget* FList = nullptr;
    QTableView* FGrid = nullptr;
    QGroupBox* FGridBox = nullptr;
    // Both arrays start as null pointers until Open fills them.
    std::array<QLabel*, TmWin_DB::PadSize> FLabels {};
    std::array<QLineEdit*, TmWin_DB::PadSize> FEdits {};
};

} // namespace

TEST_F(WinDBTest, OpensOnTheAminoAcidTable)
{
    Open();
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Database Management"));
    QStringList entries;
    for (int i = 0; i < FList->count(); ++i)
        entries << FList->item(i)->text();
    // HPLC Index, pKa and Seq Para belong to functions this build does not publish.
    EXPECT_EQ(entries, (QStringList { "3 <> 1", "Amino Acid", "Derivative", "Digest", "Element", "Fragment" }));
    // Amino Acid is the one checked entry when the window opens.
    EXPECT_EQ(Checked(), QStringList { "Amino Acid" });
    EXPECT_EQ(FList->toolTip(), QStringLiteral("Table Section"));
    EXPECT_EQ(FGridBox->title(), QStringLiteral("Amino Acid"));
    EXPECT_EQ(FGrid->model()->rowCount(), Table("tblAmino").RecordCount());
    EXPECT_EQ(Labels(), (QStringList { "Abbrev", "MW", "Formula", "Name" }));
    EXPECT_EQ(FWindow->findChild<QGroupBox*>(QStringLiteral("grpInputPanel"))->title(), QStringLiteral("Input Panel"));
    for (const auto& [name, text] : { std::pair { "btnAdd", "&Add" }, { "btnChange", "&Change" },
             { "btnDelete", "&Delete" }, { "btnClearEntryPad", "Clear Entry Pad" } })
        EXPECT_EQ(FWindow->findChild<QPushButton*>(QLatin1String(name))->text(), QLatin1String(text));

    // Pairs 0 to 2 down the first column of the pad, 3 to 5 down the second, 6 at the top of the third.
    auto* pad = qobject_cast<QGridLayout*>(FWindow->findChild<QGroupBox*>(QStringLiteral("grpInputPanel"))->layout());
    ASSERT_NE(pad, nullptr);
    for (int i = 0; i < TmWin_DB::PadSize; ++i) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        pad->getItemPosition(pad->indexOf(FEdits[i]), &row, &col, &rowSpan, &colSpan);
        // Edit i sits at row i % 3 and column 2 * (i / 3) + 1. For example, i = 4 gives row 1,
        // column 3, and i = 6 gives row 0, column 5.
        EXPECT_EQ(std::pair(row, col), std::pair(i % 3, 2 * (i / 3) + 1)) << "pair " << i;
    }
    EXPECT_LT(FEdits[0]->x(), FEdits[3]->x());
    EXPECT_EQ(FEdits[0]->y(), FEdits[3]->y());

    // Whole rows, no horizontal scrolling, columns filling the grid, a whole number of rows.
    EXPECT_EQ(FGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(FGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(VisibleColumnsWidth(), FGrid->viewport()->width());
    // The rows' area is the grid's height minus the header and both frame edges; it has to be a
    // whole multiple of the row height, so no row is cut off at the bottom.
    const int rowsHeight = FGrid->height() - FGrid->horizontalHeader()->height() - 2 * FGrid->frameWidth();
    EXPECT_EQ(rowsHeight % FGrid->verticalHeader()->defaultSectionSize(), 0);
    EXPECT_LE(FGrid->geometry().bottom(), FGridBox->contentsRect().bottom());

    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("db-window"), FDir);
}

TEST_F(WinDBTest, ExactlyOneTableIsCheckedAndItsTableIsShown)
{
    Open();
    // Text typed into the pad here must be gone once another table is picked.
    FEdits[0]->setText(QStringLiteral("typed"));
    Check(QStringLiteral("Element"));
    EXPECT_EQ(Checked(), QStringList { "Element" });
    EXPECT_EQ(FGridBox->title(), QStringLiteral("Element"));
    EXPECT_EQ(Labels(), (QStringList { "Symbol", "AW", "Isotope", "Name" }));
    EXPECT_EQ(Pad(), (QStringList { "", "", "", "" })) << "a new table empties the pad";
    EXPECT_EQ(FGrid->model()->rowCount(), Table("tblElement").RecordCount());

    // Unchecking the one checked entry is undone.
    Item(QStringLiteral("Element"))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Checked(), QStringList { "Element" });

    // Selecting an entry checks it.
    QTest::mouseClick(
        FList->viewport(), Qt::LeftButton, {}, FList->visualItemRect(Item(QStringLiteral("3 <> 1"))).center());
    EXPECT_EQ(Checked(), QStringList { "3 <> 1" });
    EXPECT_EQ(FGridBox->title(), QStringLiteral("3 <> 1"));
    EXPECT_EQ(Labels(), (QStringList { "Code3", "Code1", "Name" }));
    // The space key toggles the current entry's box: it stays checked.
    QTest::keyClick(FList, Qt::Key_Space);
    EXPECT_EQ(Checked(), QStringList { "3 <> 1" });
    // Moving down from 3 <> 1 makes Amino Acid current, and a current entry is also checked.
    QTest::keyClick(FList, Qt::Key_Down);
    EXPECT_EQ(Checked(), QStringList { "Amino Acid" });
    EXPECT_EQ(FGridBox->title(), QStringLiteral("Amino Acid"));
}

TEST_F(WinDBTest, PickingARowCopiesItIntoThePad)
{
    Open();
    TmMemoryData& amino = Table("tblAmino");
    const int gly = amino.Locate(QStringLiteral("Gly"));
    ASSERT_GT(gly, 0);
    ClickRow(gly);
    EXPECT_EQ(Pad(), (QStringList { "Gly", "75.067", "C2H5NO2", "Glycine" }));

    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_Down);
    // Moving down shows the next row in the pad, and moving up shows Gly again.
    EXPECT_EQ(Pad(), RowTexts(amino, amino.Text(gly + 1, 0)));
    QTest::keyClick(FGrid, Qt::Key_Up);
    EXPECT_EQ(Pad(), (QStringList { "Gly", "75.067", "C2H5NO2", "Glycine" }));

    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("btnClearEntryPad")), Qt::LeftButton);
    EXPECT_EQ(Pad(), (QStringList { "", "", "", "" }));
}

TEST_F(WinDBTest, AddChangeAndDeleteWriteTheFileAtOnce)
{
    Open();
    Check(QStringLiteral("Element"));
    TmMemoryData& elements = Table("tblElement");
    const int count = elements.RecordCount();

    // Adding an existing key is refused with an Input Error box, and the count stays the same.
    Fill({ "C", "12.011", "[C12]12.0000:100%;", "Carbon" });
    Press("btnAdd");
    EXPECT_EQ(BoxTexts(), QStringList { "Input Error|Section: Input Panel\r\nC is already in the database.\r\n\r\n" });
    EXPECT_EQ(elements.RecordCount(), count);

    (*FBoxes)->Boxes.clear();
    // The surrounding spaces are trimmed from the key before it is stored, as the check of the
    // edit's text shows.
    Fill({ "  Xq ", "300.5", "[Xq300]300.5:100%;", "Quillonium" });
    Press("btnAdd");
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'\n').toStdString();
    EXPECT_EQ(FEdits[0]->text(), QStringLiteral("Xq")) << "the pad is trimmed";
    EXPECT_EQ(FileRow("tblElement", "Xq"), (QStringList { "Xq", "300.5", "[Xq300]300.5:100%;", "Quillonium" }));
    EXPECT_EQ(FGrid->model()->rowCount(), count + 1);
    // After the grid refills, its current row is the one just added.
    EXPECT_EQ(FGrid->model()->index(FGrid->currentIndex().row(), 0).data().toString(), QStringLiteral("Xq"));
    EXPECT_EQ(VisibleColumnsWidth(), FGrid->viewport()->width()) << "widths survive the refill";

    // The pad's key is xq, which is refused as absent even though Xq exists, so the key lookup
    // matches case.
    Fill({ "xq", "301", "[Xq301]301:100%;", "Quillonium II" });
    Press("btnChange");
    EXPECT_EQ(BoxTexts(), QStringList { "Input Error|Section: Input Panel\r\nxq is not in the database.\r\n\r\n" });
    (*FBoxes)->Boxes.clear();
    FEdits[0]->setText(QStringLiteral("Xq"));
    Press("btnChange");
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(FileRow("tblElement", "Xq"), (QStringList { "Xq", "301", "[Xq301]301:100%;", "Quillonium II" }));

    // Delete takes the key from the pad, which still holds Xq after the Change.
    Press("btnDelete");
    EXPECT_TRUE(BoxTexts().isEmpty()) << "no confirmation";
    EXPECT_TRUE(FileRow("tblElement", "Xq").isEmpty());
    EXPECT_EQ(elements.RecordCount(), count);
    EXPECT_EQ(FGrid->model()->rowCount(), count);
}

TEST_F(WinDBTest, RefusedEntriesChangeNothing)
{
    Open();
    const QByteArray file = ReadBytes(DatabasePath());
    TmMemoryData& amino = Table("tblAmino");
    const int count = amino.RecordCount();

    // An empty MW fails the numeric check; the empty entry is why the message shows two spaces
    // after Entry.
    Fill({ "Xaa", "", "C3H7NO2", "Unknown" });
    Press("btnAdd");
    // Deleting needs every column valid, not only the key.
    ClickRow(amino.Locate(QStringLiteral("Gly")));
    // With MW empty and Name only spaces, Delete is refused with both errors: text that is all
    // whitespace counts as empty.
    FEdits[1]->clear();
    FEdits[3]->setText(QStringLiteral("   "));
    Press("btnDelete");
    EXPECT_EQ(BoxTexts(),
        (QStringList { "Input Error|Section: Input Panel\r\nMW: Entry  is not numeric.\r\n\r\n",
            "Input Error|Section: Input Panel\r\nMW: Entry  is not numeric.\r\nName: Entry is empty.\r\n\r\n" }));
    EXPECT_EQ(amino.RecordCount(), count);
    EXPECT_GE(amino.Locate(QStringLiteral("Gly")), 0);
    // The file bytes are unchanged after both refusals.
    EXPECT_EQ(ReadBytes(DatabasePath()), file);
}

TEST_F(WinDBTest, TheFirstOfTwoTextColumnsTakesAtMostHalfTheGrid)
{
    // Two text columns of size 200 each; the first must not take more than half the grid.
    Open(derivFile(column("Cause", "ftString", "200") + column("Note", "ftString", "200"),
        row("Methyl", "small") + row("Ethyl", "small")));
    Check(QStringLiteral("Derivative"));
    ASSERT_EQ(Labels(), (QStringList { "Cause", "Note" }));
    const int client = FGrid->viewport()->width();
    EXPECT_LE(FGrid->columnWidth(0), client / 2);
    EXPECT_FALSE(FGrid->isColumnHidden(1));
    EXPECT_EQ(FGrid->columnWidth(0) + FGrid->columnWidth(1), client) << "the last column fills the rest";

    // More than two columns: none but the stretched last one is wider than a third.
    Check(QStringLiteral("Element"));
    // The loop stops before the last visible column, which is stretched to fill the rest and so is
    // left out of the one-third check.
    for (int col = 0; col + 1 < FGrid->model()->columnCount() && !FGrid->isColumnHidden(col + 1); ++col)
        EXPECT_LE(FGrid->columnWidth(col), FGrid->viewport()->width() / 3) << "column " << col;
    EXPECT_EQ(VisibleColumnsWidth(), FGrid->viewport()->width());

    // A smaller window fits the columns again.
    const int wide = FGrid->viewport()->width();
    // The main window is shrunk, the test waits until the grid's viewport has narrowed, and events
    // then run so the columns refit.
    FMain->resize(700, 560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->viewport()->width() < wide; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(VisibleColumnsWidth(), FGrid->viewport()->width());
}

TEST_F(WinDBTest, CopyAndPrintThePad)
{
    Open();
    Check(QStringLiteral("Element"));
    TmMemoryData& elements = Table("tblElement");
    ClickRow(elements.Locate(QStringLiteral("C")));
    const QStringList carbon = RowTexts(elements, QStringLiteral("C"));
    ASSERT_EQ(carbon.size(), 4);
    // Copy works from the pad, not the table, so the edited name is what reaches the clipboard.
    FEdits[3]->setText(QStringLiteral("Carbon (edited)"));

    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    // Each pad pair is copied as label, a tab, the value and CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("Symbol\tC\r\nAW\t") + carbon[1] + QStringLiteral("\r\nIsotope\t") + carbon[2]
            + QStringLiteral("\r\nName\tCarbon (edited)\r\n"));

    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QProcess pdftotext;
    // pdftotext writes the PDF's text to standard output when given "-".
    pdftotext.start(QStringLiteral("pdftotext"), { FUi->PdfPath, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* text : { "Symbol", "Isotope", "Carbon (edited)", "12.011" })
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();
}

TEST_F(WinDBTest, AnErrorWhilePostingShowsTheErrorBoxAndLeavesNoHalfRow)
{
    // The collector takes any 32-bit integer; the 16-bit column does not.
    Open(derivFile(column("Cause", "ftString", "30") + column("Difference", "ftSmallint", "0"),
        row("Ethyl", "28") + row("Methyl", "14")));
    Check(QStringLiteral("Derivative"));
    TmMemoryData& deriv = Table("tblDeriv");
    const QByteArray file = ReadBytes(DatabasePath());

    Fill({ "Propyl", "70000" });
    Press("btnAdd");
    // One Error box, and the table, the grid and the file all keep their two rows.
    EXPECT_EQ(BoxTexts(), QStringList { "Error|'70000' is not a valid integer value" });
    EXPECT_EQ(deriv.RecordCount(), 2);
    EXPECT_EQ(FGrid->model()->rowCount(), 2);
    EXPECT_LT(deriv.Locate(QStringLiteral("Propyl")), 0);

    (*FBoxes)->Boxes.clear();
    Fill({ "Methyl", "70000" });
    Press("btnChange");
    EXPECT_EQ(BoxTexts(), QStringList { "Error|'70000' is not a valid integer value" });
    EXPECT_EQ(RowTexts(deriv, QStringLiteral("Methyl")), (QStringList { "Methyl", "14" }));
    EXPECT_EQ(ReadBytes(DatabasePath()), file) << "nothing was written";

    // A file that cannot be written: the box tells why, the row stays in memory for the next write.
    (*FBoxes)->Boxes.clear();
    // A directory put in place of the file makes the write fail.
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    ASSERT_TRUE(QDir().mkdir(DatabasePath()));
    Fill({ "Propyl", "42" });
    Press("btnAdd");
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_FALSE((*FBoxes)->Boxes[0].Text.isEmpty());
    EXPECT_EQ(RowTexts(deriv, QStringLiteral("Propyl")), (QStringList { "Propyl", "42" }));
    // The change mark stays set, so the row is still counted as unwritten.
    EXPECT_EQ(deriv.ChangeMark(), 1);
    ASSERT_TRUE(QDir().rmdir(DatabasePath())) << "the main window writes the change when it closes";
}

TEST_F(WinDBTest, ATableThatDidNotLoadIsReportedAndEditsAreRefused)
{
    // ftNumber is reported as an unknown type, so tblDeriv fails to load.
    Open(derivFile(column("Cause", "ftString", "30") + column("Difference", "ftNumber", "0"), row("Methyl", "14")));
    Check(QStringLiteral("Derivative"));
    // The program said at start what it could not read; the window says it again when the table is chosen.
    const QStringList boxes = BoxTexts();
    // Two boxes: the warning from start-up and the error repeated when the table is chosen.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Warning|The reference database file"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(
        QStringLiteral("tblDeriv: the table's columns could not be read (Field 'Difference' is of an unknown type).")));
    EXPECT_EQ(boxes[1], QStringLiteral("Error|Field 'Difference' is of an unknown type"));
    EXPECT_TRUE(Labels().isEmpty());
    // With the table not open, the pad shows no labels and the grid has no columns.
    EXPECT_EQ(FGrid->model()->columnCount(), 0);

    (*FBoxes)->Boxes.clear();
    // Add and Delete are each refused with the same error.
    Press("btnAdd");
    Press("btnDelete");
    EXPECT_EQ(BoxTexts(),
        (QStringList { "Error|tblDeriv: The table is not open.", "Error|tblDeriv: The table is not open." }));
    // Setting the clipboard beforehand shows whether CopyResult wrote anything to it.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    FWindow->CopyResult();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "an empty pad copies nothing";
}
