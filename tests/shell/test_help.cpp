/*
 * Drives the help window through the main window's actions as a user would: first a function
 * window is opened, then menu actions, tree clicks, link signals and keyword searches run. Each
 * step is checked against the topic list and current index that TmWin_Help exposes. The fixture
 * finds the help window as the active MDI subwindow and fires actions by object name. The second
 * test visits each function in turn. After the first pass it reuses the same main window and
 * checks that topic search shows the function's page with its keyword filled in.
 */
#include "shell/Win_Help.h"
#include "support/FunctionWindowTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

using namespace Quillon::Presentation;
using Quillon::Logic::TnFuncIndex;

class HelpWindowTest : public Quillon::Test::FunctionWindowFixture
{
protected:
    // Returns null when no subwindow is active or the active one is not a help window, so callers
    // assert on the result.
    TmWin_Help* HelpWindow() const
    {
        auto* sub = FMain->findChild<QMdiArea*>()->activeSubWindow();
        return sub ? qobject_cast<TmWin_Help*>(sub->widget()) : nullptr;
    }
    // Finds the action by object name on the main window, so no menu has to be opened.
    void Trigger(const char* name) { FMain->findChild<QAction*>(QLatin1String(name))->trigger(); }
};

} // namespace

// "Contents" opens the first page; the tree holds every topic, and a click on one shows its page.
TEST_F(HelpWindowTest, TheTreeShowsEveryTopicAndAClickOpensItsPage)
{
    // Opening a function first creates the main window whose actions the test triggers.
    ASSERT_NE(OpenFunction<TmWin_FuncXChildTemplate>(TnFuncIndex::FNC_MW), nullptr);
    Trigger("mnuContents");
    TmWin_Help* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Topics().Error().isEmpty()) << help->Topics().Error().toStdString();
    auto* tree = help->findChild<QTreeWidget*>(QStringLiteral("tvTopics"));
    auto* viewer = help->findChild<QTextBrowser*>(QStringLiteral("HtmlViewer"));
    EXPECT_EQ(help->CurrentTopic(), 0);
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Quillon")));

    // Every topic has a readable page, and each published function has a topic of its own.
    int items = 0;
    // Counts nested nodes as well, so the tree must hold exactly one node per topic.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++items;
    EXPECT_EQ(items, help->Topics().Items().size());
    QStringList keywords;
    for (const TmHelpTopic& topic : help->Topics().Items()) {
        EXPECT_FALSE(help->Topics().PageText(topic.File).isEmpty()) << topic.File.toStdString();
        keywords.append(topic.Keyword);
    }
    for (const char* keyword : { "FNC_MW", "FNC_Iso", "FNC_Frag", "FNC_Lib", "FNC_Comp", "FNC_EA", "FNC_AAA",
             "FNC_Digest", "FNC_Helix", "FNC_Motif" })
        EXPECT_TRUE(keywords.contains(QLatin1String(keyword))) << keyword;

    const auto found = tree->findItems(QStringLiteral("Digest"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    const QRect rect = tree->visualItemRect(found.first());
    // Clicks at the item's on-screen centre, the way a real user click would reach it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(help->Topics().Items()[help->CurrentTopic()].File, QStringLiteral("digest.html"));
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Trypsin")));
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("help-digest"), FDir);

    // A link to another page stays in the window.
    emit viewer->anchorClicked(QUrl(QStringLiteral("notation.html")));
    EXPECT_EQ(help->Topics().Items()[help->CurrentTopic()].File, QStringLiteral("notation.html"));

    // A keyword typed into the field finds its pages; one that finds nothing says so.
    auto* keyword = help->findChild<QLineEdit*>(QStringLiteral("edtKeyword"));
    auto* results = help->findChild<QListWidget*>(QStringLiteral("lstSearchResults"));
    keyword->clear();
    // The search button and Return both run a search. The viewer then shows a matching page, so
    // its text contains the word.
    QTest::keyClicks(keyword, QStringLiteral("isotope"));
    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("btnSearch")), Qt::LeftButton);
    ASSERT_GT(results->count(), 0);
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("isotope"), Qt::CaseInsensitive));
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("zzqqxx"));
    QTest::keyClick(keyword, Qt::Key_Return);
    // A search with no hits leaves one placeholder row, not an empty list.
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("No topic found."));
}

// "Topic Search" (F1) opens the help on the page of the function in front, with the keyword field focused.
TEST_F(HelpWindowTest, TopicSearchOpensThePageOfTheActiveFunction)
{
    const std::pair<TnFuncIndex, const char*> functions[]
        = { { TnFuncIndex::FNC_MW, "mw.html" }, { TnFuncIndex::FNC_Iso, "iso.html" },
              { TnFuncIndex::FNC_Frag, "frag.html" }, { TnFuncIndex::FNC_Lib, "lib.html" },
              { TnFuncIndex::FNC_Comp, "comp.html" }, { TnFuncIndex::FNC_EA, "ea.html" },
              { TnFuncIndex::FNC_AAA, "aaa.html" }, { TnFuncIndex::FNC_Digest, "digest.html" },
              { TnFuncIndex::FNC_Helix, "helix.html" }, { TnFuncIndex::FNC_Motif, "motif.html" } };
    for (const auto& [index, page] : functions) {
        SCOPED_TRACE(page);
        // Only the first pass opens a function; later passes switch the existing main window to
        // the next one.
        if (!FMain)
            ASSERT_NE(OpenFunction<TmWin_FuncXChildTemplate>(index), nullptr);
        else
            ASSERT_NE(FMain->SwitchToFuncX(index), nullptr);
        Trigger("mnuTopicSearch");
        TmWin_Help* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        // The keyword field gets the function's index name, such as FNC_MW on the first pass.
        EXPECT_EQ(help->findChild<QLineEdit*>(QStringLiteral("edtKeyword"))->text(),
            QLatin1String(Quillon::Logic::FuncIndexName(index)));
        EXPECT_EQ(help->Topics().Items()[help->CurrentTopic()].File, QLatin1String(page));
        EXPECT_EQ(QApplication::focusWidget(), help->findChild<QLineEdit*>(QStringLiteral("edtKeyword")));
    }
}
