/*
 * Tests the main MDI window by building it once per test, driving it with tab clicks, menu
 * actions, tool buttons, key presses and direct calls, and checking tabs, status panels, the
 * progress bar, recorded message boxes and files on disk. The fixture installs a factory for every
 * function that creates a TmRecordingFunctionWindow, so each test can read what a function window
 * received or was asked to do. Message boxes, dialogs, pauses and browser openings are captured by
 * the fixture's FBoxes and FUi objects, which tests prime with answers before acting. Window()
 * must run before Open() or Button(), and any test that closes or adopts a window resets FWindow
 * so TearDown does not delete it twice.
 */
#include "data/ProgramMetaData.h"
#include "paint/GraphicOption.h"
#include "shell/CTL_Progress.h"
#include "shell/EntryLine.h"
#include "shell/FormHelper.h"
#include "shell/Icons.h"
#include "shell/Splash.h"
#include "shell/StringGrid.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Logic::TmSequenceLoadDirection;
using Quillon::Logic::TnFuncIndex;
using Quillon::Test::TmRecordingFunctionWindow;

namespace {

// Holds at most one main window per test in FWindow, which the fixture owns and deletes. A test
// that destroys the window itself, or adopts one from RunStartup, must set FWindow back to nullptr
// afterwards.
class MainWindowTest : public Quillon::Test::UiFixture
{
protected:
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that never built a window or already
        // released it pass through safely; the window goes before UiFixture::TearDown runs.
        delete FWindow;
        UiFixture::TearDown();
    }

    // Creates the window on first use and returns the same one afterwards. Factories are swapped
    // before show(), so every function opened later by tab, menu or direct call yields a recording
    // window. The exposure wait only records a failure, so the window is still returned if it
    // never appears.
    TmWin_MDI& Window()
    {
        if (!FWindow) {
            FWindow = new TmWin_MDI;
            // Every tab function opens a recording window.
            for (const TnFuncIndex index : FWindow->FuncXItemList().OrderedKeys())
                if (index != TnFuncIndex::FNC_None)
                    FWindow->FuncXItemList().SetFuncClass(
                        index, [](QWidget* parent) { return new TmRecordingFunctionWindow(parent); });
            FWindow->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow));
        }
        return *FWindow;
    }

    // The static_cast holds only because Window() gave every function a factory that builds a
    // TmRecordingFunctionWindow.
    TmRecordingFunctionWindow* Open(TnFuncIndex index)
    {
        return static_cast<TmRecordingFunctionWindow*>(Window().SwitchToFuncX(index));
    }

    // Finds a tool button by object name; the result is nullptr when no button has that name, and
    // callers click it without checking.
    QToolButton* Button(const char* name) { return Window().findChild<QToolButton*>(QLatin1String(name)); }

    // Flattens the recorded message boxes into "Caption/Text" strings so a whole sequence can be
    // compared with one list; a box captioned "Information" with text "Done." becomes
    // "Information/Done.".
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u'/' + box.Text;
        return texts;
    }

    TmWin_MDI* FWindow = nullptr;
};

} // namespace

TEST_F(MainWindowTest, TenTabsInIndexOrderAndNoMenuItemsForUnpublishedFunctions)
{
    TmWin_MDI& w = Window();
    QStringList tabs;
    for (int i = 0; i < w.TabSet()->TabCount(); ++i)
        tabs << w.TabSet()->TabText(i);
    // Tab captions carry a blank on each side, while IndexOfText is given the bare text elsewhere
    // in these tests.
    EXPECT_EQ(tabs,
        (QStringList {
            " AAA ", " Comp ", " Digest ", " E A ", " Frag ", " Helix ", " Iso ", " Lib ", " Motif ", " M W " }));
    // Before any function opens, no tab is selected and the index is -1.
    EXPECT_EQ(w.TabSet()->TabIndex(), -1);

    for (const char* hidden : { "mnuFuncHPLC", "mnuFuncRef", "mnuFuncSeq", "mnuFuncZpH" }) {
        SCOPED_TRACE(hidden);
        // ASSERT stops at a missing action before it is dereferenced; the loop for shown items
        // below has no such guard.
        ASSERT_NE(w.ModuleAction(QLatin1String(hidden)), nullptr);
        EXPECT_FALSE(w.ModuleAction(QLatin1String(hidden))->isVisible());
    }
    for (const char* shown : { "mnuFuncAAA", "mnuFuncMW", "mnuFuncMotif", "mnuFuncEA" }) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(w.ModuleAction(QLatin1String(shown))->isVisible());
    }
    // Each module action carries its function index as an int in its data.
    EXPECT_EQ(w.ModuleAction(QStringLiteral("mnuFuncMW"))->data().toInt(), static_cast<int>(TnFuncIndex::FNC_MW));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Corvane :: Quillon"));

    const auto& registry = w.FuncXItemList();
    EXPECT_TRUE(registry.IsItemPublished(TnFuncIndex::FNC_DB));
    EXPECT_FALSE(registry.IsItemPublished(TnFuncIndex::FNC_ZpH));
    // FNC_None belongs to the menu set but never gets a tab.
    EXPECT_FALSE(registry.FuncTabSet().Contains(TnFuncIndex::FNC_None));
    EXPECT_TRUE(registry.FuncMenuSet().Contains(TnFuncIndex::FNC_None));
    // ChangeMark -1 on the HPLC table ties the registry's hidden functions to the tables the
    // database leaves out.
    EXPECT_EQ(Quillon::Database::AEDB().tblHPLC.ChangeMark(), -1) << "the database excludes what the registry hides";

    QMenuBar* bar = w.menuBar();
    QStringList menus;
    // Only visible actions that own a submenu count, so a hidden top-level menu does not appear in
    // the list.
    for (QAction* action : bar->actions())
        if (action->isVisible() && action->menu())
            menus << action->text();
    EXPECT_EQ(menus, (QStringList { "&File", "&Modules", "&Windows", "&Help" }));
}

TEST_F(MainWindowTest, SwitchingTabFunctionsClosesTheOtherAndItsResultWindowsButNotTheDatabaseWindow)
{
    TmWin_MDI& w = Window();
    Open(TnFuncIndex::FNC_DB);
    TmRecordingFunctionWindow* iso = Open(TnFuncIndex::FNC_Iso);
    // The result window has no parent; mCreatorFuncIndex ties it to Iso, which is how the main
    // window knows whose tab to show and which windows to close with Iso.
    auto* spectrum = new TmRecordingFunctionWindow;
    spectrum->mCreatorFuncIndex = TnFuncIndex::FNC_Iso;
    w.ShowResultWindow(spectrum);
    // DB, Iso and the spectrum result window make three.
    EXPECT_EQ(w.FunctionWindows().size(), 3);
    EXPECT_EQ(w.TabSet()->TabIndex(), w.TabSet()->IndexOfText(QStringLiteral("Iso")))
        << "a result window shows its creator's tab";

    // The same tab again closes only the result windows.
    EXPECT_EQ(Open(TnFuncIndex::FNC_Iso), iso);
    // Closing happens through queued events, so they must run before the windows are counted
    // again.
    QApplication::processEvents();
    EXPECT_EQ(w.FunctionWindows().size(), 2);

    auto* again = new TmRecordingFunctionWindow;
    again->mCreatorFuncIndex = TnFuncIndex::FNC_Iso;
    w.ShowResultWindow(again);
    // Switching to Frag closes Iso together with its new result window, while the DB window stays
    // first in the list.
    TmRecordingFunctionWindow* frag = Open(TnFuncIndex::FNC_Frag);
    QApplication::processEvents();
    QList<TnFuncIndex> open;
    for (TmWin_FuncXChildTemplate* window : w.FunctionWindows())
        open << window->mFuncIndex;
    EXPECT_EQ(open, (QList<TnFuncIndex> { TnFuncIndex::FNC_DB, TnFuncIndex::FNC_Frag }));
    EXPECT_EQ(w.ActiveFunctionWindow(), frag);
    EXPECT_TRUE(w.MdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(w.TabSet()->TabIndex(), w.TabSet()->IndexOfText(QStringLiteral("Frag")));
    // The Frag function loads sequences downward, so only the down-load button is shown.
    EXPECT_EQ(w.SeqUpDownArrow(), TmSequenceLoadDirection::arSeqDn);
    EXPECT_TRUE(Button("btnSeqDnLoad")->isVisible());
    EXPECT_FALSE(Button("btnSeqUpLoad")->isVisible());
}

TEST_F(MainWindowTest, TabClicksAndMenuItemsOpenTheirFunctionAndClosingTheLastClearsTheTab)
{
    TmWin_MDI& w = Window();
    // Clicks the real tab button, found by its bare caption, to exercise the click path rather
    // than SwitchToFuncX.
    QTest::mouseClick(w.TabSet()->TabButton(w.TabSet()->IndexOfText(QStringLiteral("M W"))), Qt::LeftButton);
    ASSERT_NE(w.ActiveFunctionWindow(), nullptr);
    EXPECT_EQ(w.ActiveFunctionWindow()->mFuncIndex, TnFuncIndex::FNC_MW);

    w.ModuleAction(QStringLiteral("mnuFuncDigest"))->trigger();
    EXPECT_EQ(w.ActiveFunctionWindow()->mFuncIndex, TnFuncIndex::FNC_Digest);
    // Opening Digest from the menu replaced the M W window, leaving exactly one.
    EXPECT_EQ(w.FunctionWindows().size(), 1);

    w.MdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    // Runs the deleteLater deletions that closing queued, so the window list is empty and the tab
    // index returns to -1.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.FunctionWindows().isEmpty());
    EXPECT_EQ(w.TabSet()->TabIndex(), -1);
}

TEST_F(MainWindowTest, ActivationColoursBoldGroupCaptionsTeal)
{
    TmWin_MDI& w = Window();
    // Replaced after Window() so only AAA windows get the three group boxes; the cases are a bold
    // caption, a plain one and a bold caption padded with blanks.
    w.FuncXItemList().SetFuncClass(TnFuncIndex::FNC_AAA, [](QWidget* parent) {
        auto* window = new TmRecordingFunctionWindow(parent);
        const struct
        {
            const char* Name;
            const char* Caption;
            bool Bold;
        } boxes[]
            = { { "grpBold", "Residues", true }, { "grpPlain", "Plain", false }, { "grpSpaced", " Spaced ", true } };
        for (const auto& b : boxes) {
            auto* box = new QGroupBox(QLatin1String(b.Caption), window);
            box->setObjectName(QLatin1String(b.Name));
            QFont font = box->font();
            font.setBold(b.Bold);
            box->setFont(font);
        }
        return window;
    });
    TmWin_FuncXChildTemplate* window = w.SwitchToFuncX(TnFuncIndex::FNC_AAA);
    // Calls the activation callback directly instead of waiting for the MDI area to report
    // activation.
    w.ChildActivateCallBack(window);
    // Teal here is RGB 0x00, 0x80, 0x80, compared exactly against each box's WindowText colour.
    const QColor teal(0x00, 0x80, 0x80);
    const auto colour = [&](const char* name) {
        return window->findChild<QGroupBox*>(QLatin1String(name))->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colour("grpBold"), teal);
    EXPECT_NE(colour("grpPlain"), teal);
    EXPECT_NE(colour("grpSpaced"), teal) << "a caption with blanks around it keeps its colour";
}

// A plain TEST because the size calculation takes only a work area and needs no window.
TEST(MainWindowSizeTest, GoldenSizeOnSeveralScreens)
{
    struct Case
    {
        QRect WorkArea;
        int W, H, Left, Top;
    };
    // Each case centres the golden size in the work area: 1280x984 gives left (1280-890)/2 = 195
    // and top (984-680)/2 = 152; 1024x738 gives 67 and 29; at 800x570 the window shrinks to
    // 755x570 with left 22 from 45/2 rounded down and top 0; the offset area adds its origin, 100
    // + 515 and 40 + 180.
    const Case cases[] = {
        { { 0, 0, 1280, 984 }, 890, 680, 195, 152 },
        { { 0, 0, 1024, 738 }, 890, 680, 67, 29 },
        { { 0, 0, 800, 570 }, 755, 570, 22, 0 },
        { { 100, 40, 1920, 1040 }, 890, 680, 100 + 515, 40 + 180 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        Quillon::Logic::TmMainWinInitSizeInfo size;
        size.CalculateGoldenSize(c.WorkArea);
        EXPECT_EQ(size.WInit, c.W);
        EXPECT_EQ(size.HInit, c.H);
        EXPECT_EQ(size.LeftInit, c.Left);
        EXPECT_EQ(size.TopInit, c.Top);
    }
    Quillon::Logic::TmMainWinInitSizeInfo tiny;
    // A 10x10 area must still finish, with the height ending at the area's 10 pixels.
    tiny.CalculateGoldenSize(QRect(0, 0, 10, 10));
    EXPECT_EQ(tiny.HInit, 10) << "a tiny screen ends the search instead of looping";
}

TEST_F(MainWindowTest, PasteCleansTheTextAndForgetsTheName)
{
    TmWin_MDI& w = Window();
    TmEntryLine* line = w.EntryLine();
    line->SetText(QStringLiteral("AGK"));
    line->SetHint(QStringLiteral("Peptide 1"));
    line->setFocus();
    // The cursor sits at the end so the pasted text is appended after "AGK".
    line->moveCursor(QTextCursor::End);
    // The clipboard holds line breaks, blanks, a tab, a control character and a non-ASCII letter;
    // the expected text keeps only the joined sequence.
    QApplication::clipboard()->setText(QStringLiteral("\r\nH-Ala -\tGly\x01-OH \u00e9\n"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->Text(), QStringLiteral("AGKH-Ala-Gly-OH"));
    // Pasting drops the old name, so both hint and tooltip are emptied.
    EXPECT_TRUE(line->Hint().isEmpty());
    EXPECT_TRUE(line->toolTip().isEmpty());

    // Enter neither changes the text nor adds a line.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(line->Text(), QStringLiteral("AGKH-Ala-Gly-OH"));
}

TEST_F(MainWindowTest, SendingTheEntryLineChecksAndCleansFirst)
{
    TmWin_MDI& w = Window();
    TmRecordingFunctionWindow* mw = Open(TnFuncIndex::FNC_MW);

    // An empty line only produces an information box, and the function window receives nothing.
    w.EntryLine()->SetText(QString());
    QTest::mouseClick(Button("btnSeqDnLoad"), Qt::LeftButton);
    EXPECT_EQ(BoxTexts(),
        QStringList { "Information/Sequence Work List is empty, click Sequence button to load sequence(s)." });
    EXPECT_TRUE(mw->Received.isEmpty());

    (*FBoxes)->Boxes.clear();
    // Unbalanced parentheses fail validation; the blank before "-OH" is still removed and the
    // cleaned text is written back to the line.
    w.EntryLine()->SetText(QStringLiteral("H-Lys(Boc -OH"));
    QTest::mouseClick(Button("btnSeqDnLoad"), Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), QStringList { "Validation Error/Count Of \"(\" Is Not Equal To \")\".\r\n" });
    EXPECT_TRUE(mw->Received.isEmpty());
    EXPECT_EQ(w.EntryLine()->Text(), QStringLiteral("H-Lys(Boc-OH")) << "the cleaned text replaces the line";

    (*FBoxes)->Boxes.clear();
    // Surrounding blanks and the embedded newline are stripped, and the window receives the hint
    // and text joined by "|".
    w.EntryLine()->SetText(QStringLiteral(" H-Ala-\nGly-OH "));
    w.EntryLine()->SetHint(QStringLiteral("Dipeptide"));
    QTest::mouseClick(Button("btnSeqDnLoad"), Qt::LeftButton);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(mw->Received, QStringList { "Dipeptide|H-Ala-Gly-OH" });
}

TEST_F(MainWindowTest, CodeTogglesConvertTheEntryLineAndAskTheWindow)
{
    TmWin_MDI& w = Window();
    TmRecordingFunctionWindow* mw = Open(TnFuncIndex::FNC_MW);
    w.EntryLine()->SetText(QStringLiteral("H-Ala-Gly-Lys-OH"));
    // btn321 turns three-letter code into one-letter code and btn123 turns it back; each click is
    // also forwarded to the window as "321" or "123".
    QTest::mouseClick(Button("btn321"), Qt::LeftButton);
    EXPECT_EQ(w.EntryLine()->Text(), QStringLiteral("AGK"));
    QTest::mouseClick(Button("btn123"), Qt::LeftButton);
    EXPECT_EQ(w.EntryLine()->Text(), QStringLiteral("H-Ala-Gly-Lys-OH"));
    // Already three-letter code: the line stays, the window still converts its own inputs.
    QTest::mouseClick(Button("btn123"), Qt::LeftButton);
    EXPECT_EQ(w.EntryLine()->Text(), QStringLiteral("H-Ala-Gly-Lys-OH"));
    EXPECT_EQ(mw->Calls, (QStringList { "321", "123", "123" }));

    // The one-letter code has no place for D-/L- prefixes: the status bar says how many were dropped.
    struct Case
    {
        const char* Seq;
        const char* Notice;
    };
    for (const Case& c :
        { Case { "Ac-Cys(Acm)-D-Ala-Lys(Boc)-Gly-NH2", "3 > 1 dropped the D-/L- prefix of 1 residue." },
            Case { "H-D-Ala-L-Lys-D-Phe-OH", "3 > 1 dropped the D-/L- prefix of 3 residues." },
            Case { "H-Ala-Asp-Leu-OH", "" } }) {
        SCOPED_TRACE(c.Seq);
        // Status panels are cleared before each case, so the case with no prefixes is checked
        // against an empty panel rather than the previous notice.
        w.ShowStatusMessage(QString(), QString());
        // The first sequence has one prefixed residue, D-Ala, and the second has three, D-, L- and
        // D-, matching the counts in the notices.
        w.EntryLine()->SetText(QLatin1String(c.Seq));
        QTest::mouseClick(Button("btn321"), Qt::LeftButton);
        EXPECT_EQ(w.StatusText(1), QLatin1String(c.Notice));
    }
}

// The main window and every child window carry the program's icon, not the toolkit's logo.
TEST_F(MainWindowTest, EveryWindowCarriesTheProgramsIcon)
{
    TmWin_MDI& w = Window();
    Open(TnFuncIndex::FNC_MW);
    Open(TnFuncIndex::FNC_DB);
    // QIcon has no equality operator, so icons are compared as rendered 32x32 images.
    const QImage program = TmIcons::Program().pixmap(32, 32).toImage();
    EXPECT_EQ(w.windowIcon().pixmap(32, 32).toImage(), program);
    const QList<QMdiSubWindow*> subs = w.MdiArea()->subWindowList();
    // MW and DB were opened, so exactly two sub-windows exist.
    ASSERT_EQ(subs.size(), 2);
    for (const QMdiSubWindow* sub : subs)
        EXPECT_EQ(sub->windowIcon().pixmap(32, 32).toImage(), program) << sub->windowTitle().toStdString();
}

TEST_F(MainWindowTest, PrintAsksForThePrinterFirst)
{
    TmWin_MDI& w = Window();
    TmRecordingFunctionWindow* mw = Open(TnFuncIndex::FNC_MW);
    // PrintAnswer decides whether the fixture's printer dialog is accepted; first it is refused,
    // then accepted.
    FUi->PrintAnswer = false;
    QTest::mouseClick(Button("btnPrint"), Qt::LeftButton);
    EXPECT_EQ(FUi->PrintDialogs, 1);
    EXPECT_TRUE(mw->Calls.isEmpty()) << "a cancelled print dialog prints nothing";
    FUi->PrintAnswer = true;
    QTest::mouseClick(Button("btnPrint"), Qt::LeftButton);
    QTest::mouseClick(Button("btnCopy"), Qt::LeftButton);
    // Only the accepted print and the copy reach the window, in click order.
    EXPECT_EQ(mw->Calls, (QStringList { "print", "copy" }));
    (void)w;
}

TEST_F(MainWindowTest, GridCopyAndPrintCarryTheTable)
{
    // A processor's result grid, shown by the widget.
    Corvane::TmStringGridCells cells(3, 4);
    // The last row is all blank, to check that empty rows are still copied as tabs and a line
    // break.
    const QStringList rows[]
        = { { "No.", "Fragment", "MW" }, { "1", "Ala-Gly", "146.1455" }, { "2", "Lys", "146.1888" }, { "", "", "" } };
    for (int row = 0; row < 4; ++row)
        cells.SetRows(row, rows[row]);
    cells.SetFixedCols(1);
    TmStringGrid grid;
    grid.ShowCells(cells);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Fragment"));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("146.1888"));
    // With true the fixed header row is included; cells are separated by tabs and every row ends
    // in CR LF. With false the copy starts at the first data row.
    LmFormHelper::CopyGridToClipboard(grid, true);
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("No.\tFragment\tMW\r\n1\tAla-Gly\t146.1455\r\n2\tLys\t146.1888\r\n\t\t\r\n"));
    LmFormHelper::CopyGridToClipboard(grid, false);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("1\tAla-Gly")));

    // The grid is printed to a PDF in the fixture's temporary directory and read back through an
    // external text extractor.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FDir.filePath(QStringLiteral("grid.pdf")));
    LmFormHelper::PrintGrid(grid, printer);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { "-layout", printer.outputFileName(), "-" });
    // waitForFinished also returns false when the extractor cannot be started, so a missing tool
    // fails here.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Fragment"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("146.1888")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ala-Gly")));
}

TEST_F(MainWindowTest, ProgressBarWrapsAndEnds)
{
    TmWin_MDI& w = Window();
    QProgressBar* bar = w.findChild<QProgressBar*>(QStringLiteral("pbrProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    // A range of 0 to 0 is widened to 0 to 1, and the message goes to status panel 2.
    w.InitProgress(QStringLiteral("Looping ..."), 0, 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(w.StatusText(2), QStringLiteral("Looping ..."));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1) << "a bar from 0 to 0 becomes 0 to 1";
    w.InitProgress(QStringLiteral("Sampling ..."), 0, 100);
    // With the range 0 to 100, the test expects 250 to show as 50 and a negative value to show as
    // 0.
    w.ShowProgress(250);
    EXPECT_EQ(bar->value(), 50);
    w.ShowProgress(-5);
    EXPECT_EQ(bar->value(), 0);
    // BarToPercent takes the whole first and the part second: 50 of 200 gives 25, 500 of 200 is
    // held at 100, and a whole of 0 gives 0.
    w.Progress()->BarToPercent(0, 50);
    EXPECT_EQ(bar->value(), 0);
    w.Progress()->BarToPercent(200, 50);
    EXPECT_EQ(bar->value(), 25);
    w.Progress()->BarToPercent(200, 500);
    EXPECT_EQ(bar->value(), 100);
    // A maximum below the minimum is treated like an empty range and becomes minimum to minimum +
    // 1, here 50 to 51.
    w.InitProgress(QStringLiteral("Scanning ..."), 50, 10);
    EXPECT_EQ(bar->minimum(), 50);
    EXPECT_EQ(bar->maximum(), 51);
    // A negative value of -1 ends the progress display, hiding the bar and clearing panel 2, and
    // End_ then writes its closing text.
    w.ShowProgress(-1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(w.StatusText(2).isEmpty());
    w.Progress()->End_(QStringLiteral("Done"));
    EXPECT_EQ(w.StatusText(2), QStringLiteral("Done"));
}

// The bar lies inside status panel 3 with a one-pixel margin all round, so the panel's sunken border
// stays visible around it; it used to keep its first size at the panel's top left.
TEST_F(MainWindowTest, ProgressBarFillsItsPanelLessOnePixel)
{
    TmWin_MDI& w = Window();
    w.resize(890, 680);
    w.InitProgress(QStringLiteral("Looping ..."), 0, 10);
    auto* panel = w.findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("pbrProgress"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->parentWidget(), panel);
    // Layout is applied through events, so the fit to the panel inset by one pixel on each side is
    // polled rather than checked once.
    const auto fitted = [&] { return bar->geometry() == panel->rect().adjusted(1, 1, -1, -1); };
    EXPECT_TRUE(QTest::qWaitFor(fitted, 2000)) << bar->geometry().width() << 'x' << bar->geometry().height() << " in "
                                               << panel->width() << 'x' << panel->height();

    // A larger status font makes the panel taller; the bar follows.
    const int before = panel->height();
    QFont font = w.statusBar()->font();
    font.setPointSize(30);
    // A 30-point status font must make the panel taller before the bar's fit is checked again.
    w.statusBar()->setFont(font);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() > before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(fitted, 2000)) << bar->geometry().height() << " in " << panel->height();
}

// The hidden Options menu opens the graphic options through the dialog service; Apply takes effect at once.
TEST_F(MainWindowTest, GraphicsSettingOpensTheGraphicOptions)
{
    TmWin_MDI& w = Window();
    auto* item = w.findChild<QAction*>(QStringLiteral("mnuGraphicsSetting"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Graphics Setting For Printers"));
    QString title;
    // Registers a script that runs when a TmWin_OptGraphics dialog opens: it sets cboSize3 to 20,
    // presses Apply and returns the dialog's result. The script list is empty afterwards only if
    // the dialog actually opened.
    FUi->Script<TmWin_OptGraphics>([&title](TmWin_OptGraphics& dialog) {
        title = dialog.windowTitle();
        dialog.findChild<QComboBox*>(QStringLiteral("cboSize3"))->setCurrentText(QStringLiteral("20"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
        return dialog.result();
    });
    item->trigger();
    EXPECT_TRUE(FUi->DialogScripts.isEmpty()) << "the dialog opened";
    EXPECT_EQ(title, QStringLiteral("Graphic Options"));
    // A fresh printer option object at scale 1.0 reads marker size 20, showing that Apply stored
    // the value before the dialog closed.
    EXPECT_EQ(TmGraphicOption(TmGraphicOption::TmTarget::Printer, 1.0).MarkerSize, 20);
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'\n').toStdString();
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileACalculationRuns)
{
    TmWin_MDI& w = Window();
    TmRecordingFunctionWindow* iso = Open(TnFuncIndex::FNC_Iso);
    // With Running set, close() is refused and the window is asked to stop instead.
    iso->Running = true;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(iso->Calls, QStringList { "stop" });
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.FunctionWindows().size(), 1) << "no half-closed window";

    // Switching tabs cannot pull the running window away either.
    Open(TnFuncIndex::FNC_MW);
    QApplication::processEvents();
    EXPECT_TRUE(w.FunctionWindows().contains(iso));

    iso->Running = false;
    const QString dbPath = DatabasePath();
    // Setting the change mark flags the derivatives table as changed, so the successful close
    // writes it to the database file.
    Quillon::Database::AEDB().tblDeriv.SetChangeMark(1);
    const int row = Quillon::Database::AEDB().tblDeriv.Locate(QStringLiteral("Methyl"));
    Quillon::Database::AEDB().tblDeriv.SetText(row, 1, QStringLiteral("14.5"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(Quillon::Test::ReadBytes(dbPath).contains("<Qlon_Field>14.5</Qlon_Field>"))
        << "changed tables are written at close";
    // This test destroys the window itself and clears FWindow so TearDown does not delete it
    // again.
    delete FWindow;
    FWindow = nullptr;
}

TEST_F(MainWindowTest, BackupAndRecoverShowTheirBoxes)
{
    TmWin_MDI& w = Window();
    w.BackupDatabase();
    w.BackupDatabase();
    // Backing up twice gives two identical boxes, and the .BAK file then matches the database byte
    // for byte.
    EXPECT_EQ(BoxTexts(),
        (QStringList { "Informaiton/Database has been backed up as Quillon.DB.BAK.",
            "Informaiton/Database has been backed up as Quillon.DB.BAK." }));
    EXPECT_EQ(
        Quillon::Test::ReadBytes(DatabasePath() + QStringLiteral(".BAK")), Quillon::Test::ReadBytes(DatabasePath()));

    (*FBoxes)->Boxes.clear();
    (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbCancel };
    Quillon::Test::WriteBytes(DatabasePath(), "current");
    // The queued mbCancel answers the confirmation, so the database keeps its contents and no .OLD
    // copy appears.
    w.RecoverDatabase();
    EXPECT_EQ(Quillon::Test::ReadBytes(DatabasePath()), "current") << "cancel changes nothing";
    EXPECT_FALSE(QFileInfo::exists(DatabasePath() + QStringLiteral(".OLD")));

    (*FBoxes)->Boxes.clear();
    // With no cancel queued, recovery keeps the current file as .OLD and restores the database
    // from .BAK.
    w.RecoverDatabase();
    EXPECT_EQ(BoxTexts().last(), QStringLiteral("Information/Database recovery succeeded."));
    EXPECT_EQ(Quillon::Test::ReadBytes(DatabasePath() + QStringLiteral(".OLD")), "current");
    EXPECT_EQ(
        Quillon::Test::ReadBytes(DatabasePath()), Quillon::Test::ReadBytes(DatabasePath() + QStringLiteral(".BAK")));

    QFile::remove(DatabasePath() + QStringLiteral(".BAK"));
    (*FBoxes)->Boxes.clear();
    // Without a .BAK file, recovery still asks for confirmation and then reports a warning.
    w.RecoverDatabase();
    EXPECT_EQ(BoxTexts(),
        (QStringList {
            "Confirmation/This function should only be used when there is a database corruption, i.e. due to power "
            "failure.  All changes made after last backup will be lost. Proceed?",
            "Warning/An error occured in recovery process. Check to see if you have write permission to the program "
            "folder." }));

    w.LocateFolder();
    // The fixture records the folder opened instead of launching a file browser.
    EXPECT_EQ(FUi->Opened, QStringList { DataDir() });
}

TEST_F(MainWindowTest, StartupShowsTheSplashLinesAndOpensMolecularWeight)
{
    // RunStartup builds its own window; storing it in FWindow lets TearDown delete it if an
    // assertion ends the test early.
    TmWin_MDI* w = RunStartup();
    FWindow = w;
    EXPECT_TRUE(w->isVisible());
    // The fixture records each splash pause in milliseconds: eight short pauses, then three long
    // ones.
    EXPECT_EQ(FUi->Pauses, (QList<int> { 180, 180, 180, 180, 180, 180, 180, 180, 800, 800, 800 }));
    ASSERT_NE(w->ActiveFunctionWindow(), nullptr);
    EXPECT_EQ(w->ActiveFunctionWindow()->mFuncIndex, TnFuncIndex::FNC_MW);
    EXPECT_EQ(w->TabSet()->TabIndex(), w->TabSet()->IndexOfText(QStringLiteral("M W")));
    // The golden size at least, larger where the largest function window needs it, and always on the screen.
    EXPECT_GE(w->geometry().width(), 890);
    EXPECT_GE(w->height(), 680);
    // The whole frame, title bar included, must lie inside the fixture's work area.
    EXPECT_TRUE(FUi->WorkArea.contains(w->frameGeometry()));
    EXPECT_GT(TmWin_FuncXChildTemplate::ReferenceHeight(), 0);
    EXPECT_GE(w->EntryLine()->height(), 40) << "the entry line is opened up at the end";
    Quillon::Test::SaveScreenshot(*w, QStringLiteral("main-window"), FDir);
    EXPECT_TRUE(w->close());
    // The test relies on the closed startup window being deleted by the posted deferred deletion,
    // so FWindow is cleared rather than deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FWindow = nullptr;
}

// The monthly release reminder: only with a release page set, only when a month has passed and the computer
// is on-line; the system browser opens the page. "Corvane On-Line" opens the address the user set.
TEST_F(MainWindowTest, TheReleaseReminderAndTheWebSiteFollowTheAddressesTheUserSet)
{
    using Quillon::Database::TmProgramMetaData;
    // Forty days ago, which is past the one-month interval; the three-day case below stays inside
    // it.
    const QString old = QDateTime::currentDateTimeUtc().addDays(-40).toString(Qt::ISODate);
    struct Case
    {
        const char* Page;
        QString Last;
        bool Online;
        bool Due;
    };
    const Case cases[] = {
        { "", old, true, false }, // no page: no network at all
        { "https://example.org/releases", old, true, true }, { "https://example.org/releases", old, false, false },
        { "https://example.org/releases", QDateTime::currentDateTimeUtc().addDays(-3).toString(Qt::ISODate), true,
            false },
        { "https://example.org/releases", QString(), true, false }, // a first start only records the date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Page) + " " + c.Last.toStdString());
        {
            // Removing the file first means each case starts only from the values written here;
            // the inner block lets metaData save and go out of scope before startup reads the
            // file.
            QFile::remove(TmProgramMetaData(DataDir()).FilePathName());
            TmProgramMetaData metaData(DataDir());
            metaData.SetValue(TmProgramMetaData::DownloadPageAddressKey, QLatin1String(c.Page));
            if (!c.Last.isEmpty())
                metaData.SetValue(TmProgramMetaData::LastProgramUpdateCheckDateKey, c.Last);
            metaData.Save();
        }
        FUi->Opened.clear();
        FUi->OnlineQuestions = 0;
        FUi->Online = c.Online;
        TmWin_MDI* w = RunStartup();
        FWindow = w;
        // A due reminder opens the release page once and writes the reminder to status panel 1;
        // otherwise nothing is opened and the panel stays empty.
        EXPECT_EQ(FUi->Opened, c.Due ? QStringList { QLatin1String(c.Page) } : QStringList());
        EXPECT_EQ(w->StatusText(1), c.Due ? QStringLiteral("Please check latest release.") : QString());
        if (QByteArray(c.Page).isEmpty()) {
            EXPECT_EQ(FUi->OnlineQuestions, 0);
        }
        ASSERT_NE(w->ActiveFunctionWindow(), nullptr);
        EXPECT_EQ(w->ActiveFunctionWindow()->mFuncIndex, TnFuncIndex::FNC_MW);
        const TmProgramMetaData after(DataDir());
        const QString last = after.Value(TmProgramMetaData::LastProgramUpdateCheckDateKey);
        // With no page the stored date is untouched; when due or on a first start it becomes a
        // date within the last day; otherwise the old date stays.
        if (QByteArray(c.Page).isEmpty())
            EXPECT_EQ(last, c.Last);
        else if (c.Due || c.Last.isEmpty())
            EXPECT_GT(QDateTime::fromString(last, Qt::ISODate), QDateTime::currentDateTimeUtc().addDays(-1));
        else
            EXPECT_EQ(last, c.Last);
        EXPECT_TRUE(w->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FWindow = nullptr;
    }

    // FWindow was cleared in the loop, so Window() builds a fresh main window here.
    TmWin_MDI& w = Window();
    QAction* online = w.findChild<QAction*>(QStringLiteral("mnuCorvaneOnLine"));
    ASSERT_NE(online, nullptr);
    FUi->Opened.clear();
    online->trigger();
    // With no address configured, the default site address is opened.
    EXPECT_EQ(FUi->Opened, QStringList { TmProgramMetaData::DefaultWebSiteAddress });
    {
        TmProgramMetaData metaData(DataDir());
        metaData.SetValue(TmProgramMetaData::WebSiteAddressKey, QStringLiteral("https://example.org/"));
        metaData.Save();
    }
    FUi->Opened.clear();
    // When the browser call fails, the address is still recorded and status panel 1 reports the
    // failure.
    FUi->OpenUrlWorks = false;
    online->trigger();
    EXPECT_EQ(FUi->Opened, QStringList { QStringLiteral("https://example.org/") });
    EXPECT_EQ(w.StatusText(1), QStringLiteral("Browse Web Page Failed."));

    (*FBoxes)->Boxes.clear();
    w.findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("About"));
    // The About text is built from the program and Qt version macros at compile time and names the
    // license.
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.startsWith(QStringLiteral("Quillon " QUILLON_VERSION "\r\n")));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Qt " QT_VERSION_STR)));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("Lesser General Public License")));
}
