/*
 * Starts the main window on a temporary data folder and checks its title, its MDI area, the
 * database file and amino table it loads, and that no boxes exist.
 */
#include "shell/Win_MDI.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Setup leaves the stores for the window to create, so the test sees what the window itself
    // makes.
    MainWindowTest() { FCreateOnSetUp = false; }
};

} // namespace

TEST_F(MainWindowTest, StartsWithItsTitleAndLoadsTheDatabaseIntoTheDataFolder)
{
    Quillon::Presentation::TmWin_MDI window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvane :: Quillon"));
    EXPECT_NE(window.MdiArea(), nullptr);
    EXPECT_EQ(Quillon::Database::AEDB().tblAmino.RecordCount(), 81);
    EXPECT_TRUE(QFileInfo(DatabasePath()).isFile());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
    // The picture is only for a person to look at; nothing compares it.
    window.grab().save(QStringLiteral("/tmp/quillon-main-window.png"));
}
