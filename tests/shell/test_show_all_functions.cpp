/*
 * Checks the Options > Show All Functions switch of the main window for the four functions in
 * hiddenFunctions: off by default with their tabs, Modules items and tables absent; showing and
 * hiding them by menu click or Ctrl+Shift+A; writing their tables into the database file and
 * keeping them there when hidden again; remembering the choice across a new main window through
 * QSettings; and naming the switch in the help. The fixture skips every test when all functions
 * are already published. Each test first creates the window with OpenWindow, because every helper
 * reads FWindow.
 */
#include "base/FuncDecl.h"
#include "data/AEDB.h"
#include "shell/TabSet.h"
#include "shell/Win_Help.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Quillon::Presentation;

namespace {

// The functions hidden by default: tab object name, Modules item, table (Ref has none of its own).
struct HiddenFunction
{
    // Object name of the function's QToolButton inside the main window's TabSet.
    const char* Tab;
    // Object name of the action, looked up through ModuleAction rather than findChild.
    const char* MenuItem;
    // Null for Ref, so every loop that checks tables skips that entry.
    const char* Table;
};
// Every loop below walks all four entries, and the second test expects exactly four extra tabs, so
// adding an entry here also changes that count.
const HiddenFunction hiddenFunctions[] = {
    { "tabHPLC", "mnuFuncHPLC", "tblHPLC" },
    { "tabZ-pH", "mnuFuncZpH", "tblpKa" },
    { "tabSeq", "mnuFuncSeq", "tblSeqPara" },
    { "tabRef", "mnuFuncRef", nullptr },
};

class ShowAllFunctionsTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // When the build or the environment already offers every function, nothing is hidden by
        // default and these tests have nothing to check; GTEST_SKIP in SetUp skips the test body,
        // but TearDown still runs.
        if (Quillon::Logic::PublishesAll())
            GTEST_SKIP() << "every function is offered by the build or the environment";
        // The program's settings live in the test's folder, never in the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.filePath(QStringLiteral("settings")));
        // Both scopes are redirected, so the restart test reads back only what the click in this
        // test stored, and no user or system value decides the default state.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FDir.filePath(QStringLiteral("system")));
    }

    void TearDown() override
    {
        // The window goes first, then the in-process choice is cleared so the next test starts
        // hidden. Resetting an empty unique_ptr does nothing, so a skipped test gets through here
        // too.
        FWindow.reset();
        Quillon::Logic::SetPublishAllChosen(false);
        UiFixture::TearDown();
    }

    TmWin_MDI& OpenWindow()
    {
        // Assigning to the unique_ptr destroys any window that was open, which is how the restart
        // test simulates quitting and starting again.
        FWindow = std::make_unique<TmWin_MDI>();
        FWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
        return *FWindow;
    }

    // Opens the Options menu and clicks "Show All Functions", as a user does. The menu bar keeps Options
    // hidden, so the menu is opened where the bar would open it.
    void ClickShowAllFunctions()
    {
        auto* options = FWindow->findChild<QMenu*>(QStringLiteral("mnuOptions"));
        auto* item = FWindow->findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"));
        ASSERT_NE(options, nullptr);
        ASSERT_NE(item, nullptr);
        // The popup opens at the menu bar's bottom-left corner, mapped to global coordinates,
        // which is where the bar would drop a menu of its own.
        options->popup(FWindow->menuBar()->mapToGlobal(FWindow->menuBar()->rect().bottomLeft()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        // A real click at the centre of the item's rectangle goes through the menu's own handling,
        // so the checkable action toggles and the menu closes exactly as it would for a user;
        // trigger() would skip both.
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(item).center());
        EXPECT_FALSE(options->isVisible()) << "the click closed the menu";
    }

    bool TabShown(const char* name) const
    {
        const auto* tab = FWindow->TabSet()->findChild<QToolButton*>(QLatin1String(name));
        // A tab that does not exist counts as not shown; isHidden reports only an explicit hide,
        // so the result does not depend on whether the bar itself is visible.
        return tab && !tab->isHidden();
    }

    bool MenuItemShown(const char* name) const
    {
        const QAction* action = FWindow->ModuleAction(QLatin1String(name));
        // A null action from ModuleAction counts as not shown.
        return action && action->isVisible();
    }

    QString DatabaseText() const
    {
        QFile file(DatabasePath());
        // A file that cannot be read gives an empty string, which no contains() check matches.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void ExpectShown(bool shown)
    {
        // Tab and menu item are checked separately for each function, and the failure message
        // names whichever one differs.
        for (const HiddenFunction& f : hiddenFunctions) {
            EXPECT_EQ(TabShown(f.Tab), shown) << f.Tab;
            EXPECT_EQ(MenuItemShown(f.MenuItem), shown) << f.MenuItem;
        }
    }

    std::unique_ptr<TmWin_MDI> FWindow;
};

TEST_F(ShowAllFunctionsTest, OffByDefaultBesideGraphicsSetting)
{
    TmWin_MDI& w = OpenWindow();
    auto* item = w.findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Show All Functions"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    const QList<QAction*> options = w.findChild<QMenu*>(QStringLiteral("mnuOptions"))->actions();
    // Options holds exactly two actions, the graphics setting followed by this switch.
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0]->objectName(), QStringLiteral("mnuGraphicsSetting"));
    EXPECT_EQ(options[1], item);
    ExpectShown(false);
    for (const HiddenFunction& f : hiddenFunctions) {
        if (f.Table) {
            EXPECT_FALSE(DatabaseText().contains(QLatin1String(f.Table))) << f.Table;
        }
    }
}

TEST_F(ShowAllFunctionsTest, ShowsAndHidesTheHiddenFunctionsAndKeepsTheirTables)
{
    TmWin_MDI& w = OpenWindow();
    // Baseline taken before the switch, because the tab count differs between builds.
    const int tabsBefore = w.TabSet()->TabCount();

    ClickShowAllFunctions();
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"))->isChecked());
    ExpectShown(true);
    // One extra tab for each entry in hiddenFunctions.
    EXPECT_EQ(w.TabSet()->TabCount(), tabsBefore + 4);
    for (const HiddenFunction& f : hiddenFunctions) {
        if (!f.Table)
            continue;
        EXPECT_TRUE(DatabaseText().contains(QLatin1String(f.Table))) << f.Table << " added to the file";
        // The table is in the file and also loaded with rows in memory.
        EXPECT_GT(Quillon::Database::AEDB().TableByName(QLatin1String(f.Table))->RecordCount(), 0) << f.Table;
    }
    // A newly offered tab opens its function.
    QTest::mouseClick(w.TabSet()->findChild<QToolButton*>(QStringLiteral("tabSeq")), Qt::LeftButton);
    ASSERT_NE(w.ActiveFunctionWindow(), nullptr);
    // The newly shown tab opens the Seq function.
    EXPECT_EQ(w.ActiveFunctionWindow()->mFuncIndex, Quillon::Logic::TnFuncIndex::FNC_Seq);

    ClickShowAllFunctions();
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"))->isChecked());
    ExpectShown(false);
    EXPECT_EQ(w.TabSet()->TabCount(), tabsBefore);
    // Hiding the functions closes the Seq window that was opened above.
    EXPECT_EQ(w.ActiveFunctionWindow(), nullptr) << "the window of a hidden function closes";
    for (const HiddenFunction& f : hiddenFunctions) {
        if (f.Table) {
            EXPECT_TRUE(DatabaseText().contains(QLatin1String(f.Table))) << f.Table << " kept in the file";
        }
    }
    // Neither toggle raised a message box.
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty()) << "no message box";
}

TEST_F(ShowAllFunctionsTest, TheChoiceSurvivesARestart)
{
    OpenWindow();
    ClickShowAllFunctions();
    FWindow.reset();
    // With the window gone and the in-memory choice cleared, the next window can learn the state
    // only from the stored settings.
    Quillon::Logic::SetPublishAllChosen(false); // a new start knows only the settings

    OpenWindow();
    EXPECT_TRUE(FWindow->findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"))->isChecked());
    ExpectShown(true);

    // Switching off is stored as well: a new window after this starts unchecked and hidden.
    ClickShowAllFunctions();
    FWindow.reset();
    OpenWindow();
    EXPECT_FALSE(FWindow->findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"))->isChecked());
    ExpectShown(false);
}

TEST_F(ShowAllFunctionsTest, TheHelpSaysWhereTheSwitchIs)
{
    TmWin_MDI& w = OpenWindow();
    w.findChild<QAction*>(QStringLiteral("mnuContents"))->trigger();
    auto* help = w.findChild<TmWin_Help*>();
    ASSERT_NE(help, nullptr);
    const QString text = help->findChild<QTextBrowser*>(QStringLiteral("HtmlViewer"))->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+Shift+A"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Options > Show All Functions"))) << text.toStdString();
}

// The Options menu stays hidden as the menu bar is laid out; the switch answers its keys in the main window.
TEST_F(ShowAllFunctionsTest, CtrlShiftATogglesTheSwitch)
{
    TmWin_MDI& w = OpenWindow();
    auto* action = w.findChild<QAction*>(QStringLiteral("mnuShowAllFunctions"));
    ASSERT_NE(action, nullptr);
    ASSERT_FALSE(action->isChecked());
    // Activation lets the key click reach the main window's shortcut even though the Options menu
    // is never opened.
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(action->isChecked());
    // IndexOfText gives a non-negative index while the Seq tab is present and a negative one after
    // the second toggle removes it.
    EXPECT_GE(w.TabSet()->IndexOfText(QStringLiteral("Seq")), 0);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(action->isChecked());
    EXPECT_LT(w.TabSet()->IndexOfText(QStringLiteral("Seq")), 0);
}

} // namespace
