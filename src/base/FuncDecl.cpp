#include "FuncDecl.h"

#include <array>

namespace Quillon::Logic {

namespace {

// The shell's own windows: the template, the database window, help and the web browser. They have
// neither a tab nor a "Modules" item of their own.
std::vector<TmFuncDecl> shellWindows()
{
    using enum TnFuncIndex;
    return {
        { .FuncIndex = FNC_None, .Caption = QStringLiteral("Function") },
        { .FuncIndex = FNC_DB, .Caption = QStringLiteral("Database Management") },
        { .FuncIndex = FNC_Help, .Caption = QStringLiteral("Help") },
        { .FuncIndex = FNC_Net, .Caption = QStringLiteral("Web Browser") },
    };
}

struct Catalog
{
    Catalog()
    {
        Items = DeclaredFunctions();
        for (TmFuncDecl& decl : shellWindows())
            Items.push_back(std::move(decl));
        for (const TmFuncDecl& decl : Items)
            ByIndex[static_cast<std::size_t>(decl.FuncIndex)] = &decl;
        for (std::size_t i = 0; i < ByIndex.size(); ++i) {
            if (!ByIndex[i]) {
                Missing[i].FuncIndex = static_cast<TnFuncIndex>(i);
                Missing[i].Caption = QStringLiteral("Function");
                ByIndex[i] = &Missing[i];
            }
        }
    }

    std::vector<TmFuncDecl> Items;
    std::array<const TmFuncDecl*, FuncIndexCount> ByIndex {};
    std::array<TmFuncDecl, FuncIndexCount> Missing {};
};

const Catalog& catalog()
{
    static const Catalog instance;
    return instance;
}

} // namespace

bool TmFuncDecl::IsPublished() const
{
    return PublishedByDefault || PublishesAll();
}

namespace {
// The user's "Show All Functions" choice, set by the main window from the program's settings.
bool publishAllChosen = false;
} // namespace

bool PublishesAll()
{
    // The build's choice, which the environment (the tests run the hidden functions that way) or the user's
    // setting can widen.
#ifdef QUILLON_PUBLISH_ALL
    return true;
#else
    return publishAllChosen || qEnvironmentVariable("QUILLON_PUBLISH_ALL") == QLatin1String("1");
#endif
}

void SetPublishAllChosen(bool isChosen)
{
    publishAllChosen = isChosen;
}

QString TmFuncDecl::MenuName() const
{
    if (MenuCaption.isEmpty())
        return {};
    return QStringLiteral("mnuFunc") + QLatin1String(FuncIndexName(FuncIndex)).mid(4);
}

const std::vector<TmFuncDecl>& TmFuncCatalog::Items()
{
    return catalog().Items;
}

const TmFuncDecl& TmFuncCatalog::Item(TnFuncIndex nIndex)
{
    const auto i = static_cast<std::size_t>(nIndex);
    return i < catalog().ByIndex.size() ? *catalog().ByIndex[i] : *catalog().ByIndex[0];
}

const TmFuncDecl* TmFuncCatalog::FindCommand(const QString& sCommand)
{
    for (const TmFuncDecl& decl : Items())
        if (decl.Commands.contains(sCommand))
            return &decl;
    return nullptr;
}

} // namespace Quillon::Logic
