/*
 * Tests TmFuncCatalog, the static table of TmFuncDecl entries that describe each function. Each
 * TnFuncIndex appears exactly once and Item(i) returns the entry for index i. Menu entries keep
 * their own order and captions, which may differ from Caption. Further checks cover lookup by
 * command text and the publishing of hidden functions, which the QUILLON_PUBLISH_ALL build flag or
 * environment variable can turn on.
 */
#include "base/FuncDecl.h"

#include <gtest/gtest.h>

#include <set>

using Quillon::Logic::TmFuncCatalog;
using Quillon::Logic::TmFuncDecl;
using Quillon::Logic::TnFuncIndex;

TEST(FuncCatalogTest, EveryIndexIsDeclaredExactlyOnce)
{
    std::set<TnFuncIndex> seen;
    // insert(...).second is false for an index already seen, and the message names the duplicate
    // by its help keyword.
    for (const TmFuncDecl& decl : TmFuncCatalog::Items())
        EXPECT_TRUE(seen.insert(decl.FuncIndex).second) << decl.HelpKeyword().toStdString() << " is declared twice";
    // Once no index repeats, the count shows the table covers exactly the indexes 0 to
    // FuncIndexCount - 1, and the loop below checks that Item finds each one.
    EXPECT_EQ(static_cast<int>(seen.size()), Quillon::Logic::FuncIndexCount);
    for (int i = 0; i < Quillon::Logic::FuncIndexCount; ++i)
        EXPECT_EQ(TmFuncCatalog::Item(static_cast<TnFuncIndex>(i)).FuncIndex, static_cast<TnFuncIndex>(i));
}

TEST(FuncCatalogTest, ModulesItemsInMenuOrderWithTheirOwnCaptions)
{
    QStringList captions;
    QStringList names;
    for (const TmFuncDecl& decl : TmFuncCatalog::Items()) {
        // Entries without a MenuCaption are not on the menu and are skipped, so only menu items
        // are compared.
        if (decl.MenuCaption.isEmpty())
            continue;
        captions << decl.MenuCaption;
        names << decl.MenuName();
    }
    // The menu keeps its own order (HPLC before Frag) and its own captions ("Reference").
    EXPECT_EQ(captions,
        (QStringList { "Amino Acid Analysis", "Building Block Composition", "Digest", "Elemental Analysis",
            "HPLC Retention Time", "Fragmentation", "Helix Wheel/Net", "Isotopic Profile", "Combinatorial Library",
            "Motif", "Molecular Weight", "Reference", "Sequence Parameters", "Z - pH Profile" }));
    EXPECT_EQ(names.first(), QStringLiteral("mnuFuncAAA"));
    EXPECT_EQ(names.last(), QStringLiteral("mnuFuncZpH"));
}

TEST(FuncCatalogTest, IdentityOfAFunctionAndOfTheShellWindows)
{
    const TmFuncDecl& mw = TmFuncCatalog::Item(TnFuncIndex::FNC_MW);
    EXPECT_EQ(mw.Caption, QStringLiteral("Molecular Weight"));
    EXPECT_EQ(mw.TabString, QStringLiteral("M W"));
    EXPECT_EQ(mw.HelpKeyword(), QStringLiteral("FNC_MW"));
    // FindCommand returns the entry's own address for "mw" and nullptr for unknown text.
    EXPECT_EQ(TmFuncCatalog::FindCommand(QStringLiteral("mw")), &mw);
    EXPECT_EQ(TmFuncCatalog::FindCommand(QStringLiteral("nosuch")), nullptr);

    const TmFuncDecl& db = TmFuncCatalog::Item(TnFuncIndex::FNC_DB);
    EXPECT_EQ(db.Caption, QStringLiteral("Database Management"));
    EXPECT_TRUE(db.TabString.isEmpty());
    EXPECT_TRUE(db.MenuName().isEmpty());

    const auto hiddenOnes = { TnFuncIndex::FNC_HPLC, TnFuncIndex::FNC_Ref, TnFuncIndex::FNC_Seq, TnFuncIndex::FNC_ZpH };
#ifndef QUILLON_PUBLISH_ALL
    for (const TnFuncIndex hidden : hiddenOnes)
        EXPECT_FALSE(TmFuncCatalog::IsPublished(hidden)) << TmFuncCatalog::Item(hidden).HelpKeyword().toStdString();
    // The environment publishes them in this build too; anything but "1" leaves them hidden.
    qputenv("QUILLON_PUBLISH_ALL", "yes");
    // The value "yes" publishes nothing; the loop below shows that "1" publishes all four.
    EXPECT_FALSE(TmFuncCatalog::IsPublished(TnFuncIndex::FNC_ZpH));
    qputenv("QUILLON_PUBLISH_ALL", "1");
    for (const TnFuncIndex hidden : hiddenOnes)
        EXPECT_TRUE(TmFuncCatalog::IsPublished(hidden));
    // Unsetting the variable keeps later tests in the same process from seeing the functions
    // published.
    qunsetenv("QUILLON_PUBLISH_ALL");
#endif
    // FNC_Help is published whichever way the build is configured.
    EXPECT_TRUE(TmFuncCatalog::IsPublished(TnFuncIndex::FNC_Help));
}
